/*
 * Shows one tappable line per entry of the shared mycontent_rangetexts and turns the choice into a
 * page number. ShowData rebuilds the lines on each call, FrameResized gives them their size, and a
 * tap stores the line's index in mycontent_page and opens page D. That page multiplies the index
 * by its range size, so a line's position has to equal its range number.
 */
#include "screens/advertiser/uframeA6.h"

#include "common/shellstate.h"
#include "common/uLanguage.h"
#include "screens/discovery/discoverykit.h"
#include "ui/shell.h"
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace discovery;

TFrameA6::TFrameA6(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    setObjectName(QStringLiteral("TFrameA6"));
    QVBoxLayout *page = PageColumn(this, QStringLiteral("Rectangle2"), QStringLiteral("Label7"), &Rectangle2, &Label7);
    ListBox1 = KineticScrollArea(this, QStringLiteral("ListBox1"));
    ListBox1->setFrameShape(QFrame::NoFrame);
    ListBox1->setStyleSheet(ThinScrollBars());
    ListBox1->viewport()->setAutoFillBackground(false);
    m_column = RowColumn(ListBox1, &m_rows);
    m_rows->setSpacing(0);
    // The stretch stays the last item; ShowData inserts the lines before it, which keeps them at
    // the top.
    m_rows->addStretch(1);
    page->addWidget(ListBox1, 1);
    SetLan();
}

void TFrameA6::initFrame() {}

void TFrameA6::SetLan()
{
    Label7->setText(mycontent_all ? QStringLiteral("Alle vermeldingen") : lan(122));
    ListBox1->setAccessibleName(Label7->text());
}

void TFrameA6::ShowData()
{
    // Deleting a widget also removes its layout item, so only the stretch remains and index 0 is
    // right for the first new line.
    qDeleteAll(m_lines);
    m_lines.clear();
    m_column->setUpdatesEnabled(false);
    for (int i = 0; i < mycontent_rangetexts.size(); ++i) {
        auto *line = new TTapButton(m_column);
        line->setObjectName(QStringLiteral("Range%1").arg(i));
        line->setProperty("Tag", i);
        line->setText(mycontent_rangetexts.at(i));
        line->setAccessibleName(mycontent_rangetexts.at(i));
        line->setFill(QColor(0xFA, 0xFA, 0xD2));
        line->setStroke(QColor(0x80, 0x80, 0x80), 1);
        line->setCornerRadius(5);
        line->setTextColor(QColor(0x00, 0x00, 0xFF));
        line->setCursor(Qt::PointingHandCursor);
        // The number is captured by value, so each line keeps its own.
        connect(line, &TTapButton::tapped, this, [this, i] { ListBox1ItemClick(i); });
        m_rows->insertWidget(i, line);
        m_lines.append(line);
    }
    // New lines have no scaled height or font yet; they get them before painting is switched on
    // again.
    FrameResized();
    m_column->setUpdatesEnabled(true);
}

void TFrameA6::ListBox1ItemClick(int tag)
{
    // Stored before the page change, because D works out its offset from it: tag 3 becomes offset
    // 300.
    mycontent_page = tag;
    shell().ShowPage(QStringLiteral("D"));
}

void TFrameA6::FrameResized()
{
    SizeHeaderBar(Rectangle2, Label7);
    const double sc = Scale();
    const bool wide = height() < width();
    // Wide windows keep the lines narrower, so a caption stays easy to read.
    const int side = px(wide ? 60 : 10);
    m_rows->setContentsMargins(side, px(5), side, px(5));
    m_rows->setSpacing(px(10));
    for (TTapButton *line : m_lines) {
        line->setFixedHeight(px(40));
        ui::SetScaledFont(line, 14, sc);
    }
    FitColumn(ListBox1);
}

void TFrameA6::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    FrameResized();
}
