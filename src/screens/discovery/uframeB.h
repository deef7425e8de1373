#pragma once

#include "app/pageframe.h"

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
    explicit TframeB(QWidget *owner = nullptr);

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

    QWidget *m_holder = nullptr;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QTimer *m_wait = nullptr;
};
