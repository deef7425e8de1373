#pragma once

#include "screens/discovery/discoverykit.h"
#include "ui/pageframe.h"

class QLabel;
class TBlockList;
class TRectangle;

// Page "B1": the subcategories of the chosen main category; a tap opens the results "B1B".
class TframeB1 : public TPageFrame {
    Q_OBJECT
public:
    TframeB1(IShell &shell, QWidget *owner = nullptr);
    ~TframeB1() override;

    void initFrame() override;
    void SetLan() override;
    void PreShowData() override;
    void ShowData() override;
    // The subcategory reply, already read into `subcats`.
    void ParseAndShow();
    // The subcategories could not be loaded: the list says so where "Loading..." stood and offers
    // to try again; it also asks again by itself once the server answers.
    void ShowLoadFailed();
    void HideData();
    void SubcategoryTap(TRectangle *row);
    void FrameResized();

    QWidget *HeaderRect = nullptr;
    QLabel *HeaderLabel = nullptr;
    TBlockList *VertScrollBox1 = nullptr;
    QLabel *Label1 = nullptr; // the list's state: "Loading...", "No items found" or a failure

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void AskSubcategories();

    QWidget *m_holder = nullptr; // carries the landscape inset
};
