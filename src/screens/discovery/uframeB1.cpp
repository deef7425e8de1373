/*
 * Asks for the subcategories of the category held in searchfor and shows the reply as rows to tap.
 * PreShowData removes outdated rows, ShowData sends the query, and the reply or the failure comes
 * back through the two receivers registered in initFrame. mustrefresh_subcategories is cleared
 * only after ParseAndShow has built the rows. A tap stores the subcategory and marks the results
 * for refreshing when the choice is a new one.
 */
#include "screens/discovery/uframeB1.h"

#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "listing/listingstate.h"
#include "net/dataqueries.h"
#include "net/receivers.h"
#include "screens/discovery/discoverykit.h"
#include "ui/shell.h"
#include "ui/trectangle.h"
#include "ui/uistyle.h"

#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace discovery;

TframeB1::TframeB1(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    setObjectName(QStringLiteral("TframeB1"));
    QVBoxLayout *page =
        PageColumn(this, QStringLiteral("HeaderRect"), QStringLiteral("HeaderLabel"), &HeaderRect, &HeaderLabel);
    m_list = AddRowList(this, page);
    VertScrollBox1 = m_list.area;

    Label1 = NoteLabel(this, QStringLiteral("Label1"), true);
    m_loading = NoteLabel(this, QStringLiteral("LoadingLabel"), true); // a failure note runs long
    SetLan();
}

TframeB1::~TframeB1()
{
    // Both receivers capture this, so they have to go before the page does; a late reply would
    // otherwise call into a deleted object.
    receivers::Unregister(Receiver::B1_ParseAndShow);
    receivers::Unregister(Receiver::B1_QueryFailed);
}

void TframeB1::initFrame()
{
    receivers::Register(Receiver::B1_ParseAndShow, [this](const QString &) { ParseAndShow(); });
    receivers::Register(Receiver::B1_QueryFailed, [this](const QString &) { ShowLoadFailed(); });
}

void TframeB1::SetLan()
{
    Label1->setText(lan(153));
    m_loading->setText(lan(154));
}

void TframeB1::PreShowData()
{
    // Rows and title of the previous category go before the page is shown. Without the flag both
    // stay, and ShowData sends no query.
    if (searchfor.mustrefresh_subcategories) {
        HideData();
        Label1->hide();
        HeaderLabel->setText(searchfor.categorie_description);
    }
    FrameResized();
}

void TframeB1::ShowData()
{
    // Set before the early return, so the results page runs as an ordinary search even when the
    // rows here are kept.
    resultlistmode = 1;
    if (!searchfor.mustrefresh_subcategories)
        return;
    Label1->hide();
    // The text is set again because ShowLoadFailed writes its message into this same label.
    m_loading->setText(lan(154));
    m_loading->show();
    dataqueries::LoadSubCats(searchfor.categorie_id);
}

void TframeB1::ShowLoadFailed()
{
    // The list stays marked for refreshing, so coming back to the page asks again.
    HideData();
    Label1->hide();
    m_loading->setText(lan(1122));
    m_loading->show();
}

void TframeB1::HideData()
{
    for (TRectangle *row : m_list.column->findChildren<TRectangle *>(QString(), Qt::FindDirectChildrenOnly))
        delete row;
}

void TframeB1::ParseAndShow()
{
    HideData();
    m_loading->hide();
    // An empty reply still counts as loaded: the note appears, the loop adds nothing and the flag
    // is cleared below.
    Label1->setVisible(subcats.isEmpty());
    int at = 0;
    for (const tSubCat &sub : subcats) {
        // The badge carries the main category's colour, so the path reads as one.
        TRectangle *row = CategoryRow(m_list.column, sub.id, sub.title, searchfor.categorie_id, sub.title);
        connect(row, &TRectangle::tapped, this, [this, row] { SubcategoryTap(row); });
        m_list.rows->insertWidget(at++, row);
        row->show();
    }
    FitColumn(VertScrollBox1);
    searchfor.mustrefresh_subcategories = false;
}

void TframeB1::SubcategoryTap(TRectangle *row)
{
    if (!row)
        return;
    // The comparison must come before the assignment; afterwards both ids would be equal and a new
    // choice would not mark the results for refreshing.
    if (row->tag() != searchfor.subcategorie_id)
        searchfor.mustrefresh_items = true;
    searchfor.subcategorie_id = row->tag();
    searchfor.subcategorie_description = row->tagString();
    searchfor.search_by_keyword = false;
    shell().ShowPage(QStringLiteral("B1B"), true, QStringLiteral("B1"));
}

void TframeB1::FrameResized()
{
    SetInset(m_list.holder, LandscapeInset(this));
    SizeHeaderBar(HeaderRect, HeaderLabel);
    ui::SetScaledFont(Label1, 14, Scale());
    ui::SetScaledFont(m_loading, 14, Scale());
    // The notes share the area under the header. The lower bound matters while the page is shorter
    // than its header: 40 high with a header of 50 gives 0, not -10.
    const QRect below(0, HeaderRect->height(), width(), std::max(0, height() - HeaderRect->height()));
    Label1->setGeometry(below.adjusted(px(20), 0, -px(20), 0));
    m_loading->setGeometry(below.adjusted(px(20), 0, -px(20), 0));
}

void TframeB1::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    FrameResized();
}
