/*
 * Lists the main categories and turns a tap on a row into the search state that the next page
 * reads. Rows are built from the global maincats. While that list is empty, a request goes out and
 * a timer polls until it fills or a failure is reported. The flag searchfor.mustrefresh_categories
 * decides whether rows are built at all, and building them clears it.
 */
#include "screens/discovery/uframeB.h"

#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "listing/blocklist.h"
#include "net/dataqueries.h"
#include "net/receivers.h"
#include "screens/discovery/discoverykit.h"
#include "screens/discovery/uframeC.h"
#include "ui/shell.h"
#include "ui/trectangle.h"
#include "ui/uistyle.h"

#include <QLabel>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

using namespace discovery;

TframeB::TframeB(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    setObjectName(QStringLiteral("TframeB"));
    QVBoxLayout *page =
        PageColumn(this, QStringLiteral("HeaderRect"), QStringLiteral("HeaderLabel"), &HeaderRect, &HeaderLabel);
    VertScrollBox1 = AddCategoryList(this, page, &m_holder);
    Label1 = VertScrollBox1->stateLabel();

    m_wait = new QTimer(this);
    // The timer repeats, so it checks maincats every 200 ms until WaitForCategories or
    // ShowLoadFailed stops it.
    m_wait->setInterval(200);
    connect(m_wait, &QTimer::timeout, this, &TframeB::WaitForCategories);
    SetLan();
}

// The registered callback captures this, so it must not outlive the page.
TframeB::~TframeB() { receivers::Unregister(Receiver::B_QueryFailed); }

void TframeB::initFrame()
{
    receivers::Register(Receiver::B_QueryFailed, [this](const QString &) { ShowLoadFailed(); });
}

void TframeB::SetLan()
{
    HeaderLabel->setText(lan(131));
    VertScrollBox1->setEmptyText(lan(153));
}

void TframeB::PreShowData() { FrameResized(); }

void TframeB::ShowData()
{
    if (!searchfor.mustrefresh_categories)
        return;
    if (maincats.isEmpty()) {
        // The list comes with the start of the program; ask again when it did not arrive.
        VertScrollBox1->showLoading();
        AskCategories();
        return;
    }
    BuildRows();
}

void TframeB::AskCategories()
{
    dataqueries::LoadMainCats();
    m_wait->start();
}

void TframeB::WaitForCategories()
{
    if (maincats.isEmpty())
        return;
    m_wait->stop();
    // ShowData may already have built the rows from the filled list; the cleared flag then
    // prevents a second build.
    if (searchfor.mustrefresh_categories)
        BuildRows();
}

void TframeB::ShowLoadFailed()
{
    m_wait->stop();
    if (!maincats.isEmpty() && !searchfor.mustrefresh_categories)
        return; // the rows on screen stand
    // Retrying goes through AskCategories, which also restarts the timer stopped above.
    VertScrollBox1->showFailed(lan(1122), [this] { AskCategories(); });
}

void TframeB::HideData() { VertScrollBox1->clear(); }

void TframeB::BuildRows()
{
    QList<CategoryEntry> entries;
    for (const tMainCat &cat : maincats)
        entries.append({cat.id, cat.title, cat.id});
    ShowCategoryRows(VertScrollBox1, entries, [this](TRectangle *row) { CategoryTap(row); });
    searchfor.mustrefresh_categories = false;
}

void TframeB::CategoryTap(TRectangle *row)
{
    if (!row)
        return;
    const int id = row->tag();
    // Compare before the id is overwritten below. Going from category 3 to 5 marks the
    // subcategories for reloading; tapping 3 again leaves the flag as it was.
    if (id != searchfor.categorie_id)
        searchfor.mustrefresh_subcategories = true;
    searchfor.categorie_id = id;
    searchfor.categorie_description = row->tagString();
    // The agenda has no subcategory step here, so its subcategory id and description are filled in
    // before page C opens.
    if (id == kAgendaCategory) {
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
    SetInset(m_holder, LandscapeInset(this));
    SizeHeaderBar(HeaderRect, HeaderLabel);
    VertScrollBox1->setScale(Scale());
}

void TframeB::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    FrameResized();
}
