/*
 * Shows the subcategories of the category held in searchfor and passes the tapped one on to page
 * B1B. ShowData sends the request, and the reply comes back through one of two receivers: one
 * builds rows from the global subcats, the other shows a failure with a retry. The flag
 * searchfor.mustrefresh_subcategories stays set until rows are built, so an unchanged category
 * keeps its list without a new request.
 */
#include "screens/discovery/uframeB1.h"

#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "listing/blocklist.h"
#include "listing/listingstate.h"
#include "net/dataqueries.h"
#include "net/receivers.h"
#include "screens/discovery/discoverykit.h"
#include "ui/shell.h"
#include "ui/trectangle.h"
#include "ui/uistyle.h"

#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

using namespace discovery;

TframeB1::TframeB1(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    setObjectName(QStringLiteral("TframeB1"));
    QVBoxLayout *page =
        PageColumn(this, QStringLiteral("HeaderRect"), QStringLiteral("HeaderLabel"), &HeaderRect, &HeaderLabel);
    VertScrollBox1 = AddCategoryList(this, page, &m_holder);
    Label1 = VertScrollBox1->stateLabel();
    SetLan();
}

TframeB1::~TframeB1()
{
    // Both callbacks capture this, so they are removed before the page is gone.
    receivers::Unregister(Receiver::B1_ParseAndShow);
    receivers::Unregister(Receiver::B1_QueryFailed);
}

void TframeB1::initFrame()
{
    receivers::Register(Receiver::B1_ParseAndShow, [this](const QString &) { ParseAndShow(); });
    receivers::Register(Receiver::B1_QueryFailed, [this](const QString &) { ShowLoadFailed(); });
}

// The header is left out because its text is the category's description, set in PreShowData.
void TframeB1::SetLan() { VertScrollBox1->setEmptyText(lan(153)); }

void TframeB1::PreShowData()
{
    if (searchfor.mustrefresh_subcategories) {
        // Removes the previous category's rows, so they don't stand under the new heading.
        HideData();
        HeaderLabel->setText(searchfor.categorie_description);
    }
    FrameResized();
}

void TframeB1::ShowData()
{
    // Set ahead of the early return, so it also applies when the existing rows are kept.
    resultlistmode = 1;
    if (!searchfor.mustrefresh_subcategories)
        return;
    VertScrollBox1->showLoading();
    AskSubcategories();
}

void TframeB1::AskSubcategories() { dataqueries::LoadSubCats(searchfor.categorie_id); }

void TframeB1::ShowLoadFailed()
{
    // The list stays marked for refreshing, so coming back to the page asks again too.
    VertScrollBox1->showFailed(lan(1122), [this] { AskSubcategories(); });
}

void TframeB1::HideData() { VertScrollBox1->clear(); }

void TframeB1::ParseAndShow()
{
    QList<CategoryEntry> entries;
    // The badge carries the main category's colour, so the path reads as one.
    for (const tSubCat &sub : subcats)
        entries.append({sub.id, sub.title, searchfor.categorie_id});
    ShowCategoryRows(VertScrollBox1, entries, [this](TRectangle *row) { SubcategoryTap(row); });
    searchfor.mustrefresh_subcategories = false;
}

void TframeB1::SubcategoryTap(TRectangle *row)
{
    if (!row)
        return;
    // Must run before the id is replaced. After the agenda has left 1000 here, tapping subcategory
    // 12 marks the items for refreshing; tapping 12 once more doesn't touch the flag.
    if (row->tag() != searchfor.subcategorie_id)
        searchfor.mustrefresh_items = true;
    searchfor.subcategorie_id = row->tag();
    searchfor.subcategorie_description = row->tagString();
    searchfor.search_by_keyword = false;
    shell().ShowPage(QStringLiteral("B1B"), true, QStringLiteral("B1"));
}

void TframeB1::FrameResized()
{
    SetInset(m_holder, LandscapeInset(this));
    SizeHeaderBar(HeaderRect, HeaderLabel);
    VertScrollBox1->setScale(Scale());
}

void TframeB1::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    FrameResized();
}
