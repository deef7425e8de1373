#pragma once

#include "screens/discovery/discoverykit.h"
#include "ui/pageframe.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;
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
    // The subcategories could not be loaded: the note says so where "Loading..." stood.
    void ShowLoadFailed();
    void HideData();
    void SubcategoryTap(TRectangle *row);
    void FrameResized();

    QWidget *HeaderRect = nullptr;
    QLabel *HeaderLabel = nullptr;
    QScrollArea *VertScrollBox1 = nullptr;
    QLabel *Label1 = nullptr; // "No items found"

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    discovery::RowList m_list;   // the scroll area, its column of rows and the inset holder
    QLabel *m_loading = nullptr; // "Loading...", or why the list could not be loaded
};
