/*
 * Fills a scrolling column with one row per entry of the shared maincats list and turns a tap into
 * the next step of the search. ShowData builds only while searchfor.mustrefresh_categories is set;
 * with an empty list it requests one and lets a timer look until entries appear. BuildRows clears
 * the flag, so later visits keep their rows. CategoryTap writes the choice into searchfor before
 * it opens the next page.
 */
#include "screens/discovery/uframeB.h"

#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "net/dataqueries.h"
#include "screens/discovery/discoverykit.h"
#include "screens/discovery/uframeC.h"
#include "ui/shell.h"
#include "ui/trectangle.h"
#include "ui/uistyle.h"

#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace discovery;

TframeB::TframeB(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    setObjectName(QStringLiteral("TframeB"));
    QVBoxLayout *page =
        PageColumn(this, QStringLiteral("HeaderRect"), QStringLiteral("HeaderLabel"), &HeaderRect, &HeaderLabel);
    m_list = AddRowList(this, page);
    VertScrollBox1 = m_list.area;

    Label1 = NoteLabel(this, QStringLiteral("Label1"), false);

    m_wait = new QTimer(this);
    // Five looks a second; the timer repeats until WaitForCategories stops it.
    m_wait->setInterval(200);
    connect(m_wait, &QTimer::timeout, this, &TframeB::WaitForCategories);
    SetLan();
}

void TframeB::SetLan()
{
    HeaderLabel->setText(lan(131));
    Label1->setText(lan(154));
}

void TframeB::PreShowData() { FrameResized(); }

void TframeB::ShowData()
{
    if (!searchfor.mustrefresh_categories)
        return;
    if (maincats.isEmpty()) {
        // The list comes with the start of the program; ask again when it did not arrive.
        dataqueries::LoadMainCats();
        Label1->show();
        m_wait->start();
        return;
    }
    BuildRows();
}

void TframeB::WaitForCategories()
{
    if (maincats.isEmpty())
        return;
    m_wait->stop();
    // The flag is tested again because ShowData may have built the rows between two ticks; the
    // tick then only stops the timer.
    if (searchfor.mustrefresh_categories)
        BuildRows();
}

void TframeB::HideData()
{
    // Deleting at once, not through deleteLater, takes the old rows out of the layout before
    // BuildRows inserts at index 0.
    for (TRectangle *row : m_list.column->findChildren<TRectangle *>(QString(), Qt::FindDirectChildrenOnly))
        delete row;
}

void TframeB::BuildRows()
{
    HideData();
    Label1->hide();
    int at = 0;
    for (const tMainCat &cat : maincats) {
        TRectangle *row = CategoryRow(m_list.column, cat.id, cat.title, cat.id, cat.title);
        connect(row, &TRectangle::tapped, this, [this, row] { CategoryTap(row); });
        // Inserting at 0, 1, 2 keeps the order of maincats and puts the rows before whatever else
        // the layout holds.
        m_list.rows->insertWidget(at++, row);
        row->show();
    }
    FitColumn(VertScrollBox1);
    searchfor.mustrefresh_categories = false;
}

void TframeB::CategoryTap(TRectangle *row)
{
    if (!row)
        return;
    const int id = row->tag();
    // Compared before the id is overwritten below; tapping the same category again does not mark
    // its subcategories for reloading.
    if (id != searchfor.categorie_id)
        searchfor.mustrefresh_subcategories = true;
    searchfor.categorie_id = id;
    searchfor.categorie_description = row->tagString();
    if (id == kAgendaCategory) {
        // This path skips the subcategory page, so the subcategory fields are filled here.
        searchfor.subcategorie_id = 1000;
        searchfor.subcategorie_description = row->tagString();
        daterangemode = 2;
        shell().ShowPage(QStringLiteral("C"), true, QStringLiteral("B"));
    } else {
        shell().ShowPage(QStringLiteral("B1"), true);
    }
}

void TframeB::FrameResized()
{
    const int inset = LandscapeInset(this);
    SetInset(m_list.holder, inset);
    SizeHeaderBar(HeaderRect, HeaderLabel);
    ui::SetScaledFont(Label1, 14, Scale());
    Label1->setGeometry(0, HeaderRect->height(), width(), height() - HeaderRect->height());
    FitColumn(VertScrollBox1);
}

void TframeB::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    FrameResized();
}
