#pragma once

#include "screens/discovery/discoverykit.h"
#include "ui/pageframe.h"

class QLabel;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class TRectangle;

// Page "B": the main categories, one row each. The agenda's category leads to the date range
// "C", every other one to its subcategories "B1".
class TframeB : public TPageFrame {
    Q_OBJECT
public:
    TframeB(IShell &shell, QWidget *owner = nullptr);

    void SetLan() override;
    void PreShowData() override;
    void ShowData() override;
    void HideData();
    // A tap on a category row.
    void CategoryTap(TRectangle *row);
    void FrameResized();

    QWidget *HeaderRect = nullptr;
    QLabel *HeaderLabel = nullptr;
    QScrollArea *VertScrollBox1 = nullptr;
    QLabel *Label1 = nullptr; // "Loading..." while the category list is on its way

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void BuildRows();
    void WaitForCategories();

    discovery::RowList m_list; // the scroll area, its column of rows and the inset holder
    QTimer *m_wait = nullptr;
};
