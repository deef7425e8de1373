#pragma once

#include "screens/discovery/discoverykit.h"
#include "ui/pageframe.h"

class QLabel;
class QTimer;
class TBlockList;
class TRectangle;

// Page "B": the main categories, one row each. The agenda's category leads to the date range
// "C", every other one to its subcategories "B1".
class TframeB : public TPageFrame {
    Q_OBJECT
public:
    TframeB(IShell &shell, QWidget *owner = nullptr);
    ~TframeB() override;

    void initFrame() override;

    void SetLan() override;
    void PreShowData() override;
    void ShowData() override;
    void HideData();
    // The main categories did not come (no answer, or no list): the list says so and offers to
    // try again; it also asks again by itself once the server answers.
    void ShowLoadFailed();
    // A tap on a category row.
    void CategoryTap(TRectangle *row);
    void FrameResized();

    QWidget *HeaderRect = nullptr;
    QLabel *HeaderLabel = nullptr;
    TBlockList *VertScrollBox1 = nullptr;
    QLabel *Label1 = nullptr; // the list's state: "Loading...", or why there are no categories

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void BuildRows();
    void AskCategories();
    void WaitForCategories();

    QWidget *m_holder = nullptr; // carries the landscape inset
    QTimer *m_wait = nullptr;
};
