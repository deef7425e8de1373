#pragma once

#include "ui/pageframe.h"

#include <QList>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class TTapButton;

// Page "A6": for team members whose ad list is long, the ranges of 100 ads ("first title - last
// title") to choose from; a choice opens My Content "D" on that range.
class TFrameA6 : public TPageFrame {
    Q_OBJECT
public:
    TFrameA6(IShell &shell, QWidget *owner = nullptr);

    void initFrame() override;
    void SetLan() override;
    void ShowData() override;
    void ListBox1ItemClick(int tag);

    // The range lines, in order; each carries its range number as "Tag".
    QList<TTapButton *> Lines() const { return m_lines; }

    QWidget *Rectangle2 = nullptr;
    QLabel *Label7 = nullptr;
    QScrollArea *ListBox1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void FrameResized();

    QList<TTapButton *> m_lines;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_rows = nullptr;
};
