/*
 * Asks the server for the events of one ad and lists them under the ad's title block. The shared
 * flag itemagenda_mustrefresh steers it: while it is set, PreShowData blanks the old list, and
 * ShowData then clears the flag, copies the shared ad into m_ad, builds the title and sends the
 * request. The reply goes through ParseAgenda into the shared itemlist, and ShowList copies that
 * into m_events, from which the list builds its blocks by index. A failed exchange sets the flag
 * again, so the next visit asks anew.
 */
#include "screens/discovery/uframeK3.h"

#include "common/shellstate.h"
#include "common/uLanguage.h"
#include "listing/agendareply.h"
#include "listing/blocklist.h"
#include "listing/detailstate.h"
#include "listing/udmitems.h"
#include "net/udmhttp.h"
#include "screens/discovery/discoverykit.h"
#include "ui/shell.h"

#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

using namespace discovery;

namespace {

// Created at the first call. Until a test sets a function it is empty and tests false, which sends
// AskAgenda to dmhttp.
TFrameK3::AgendaFetcher &fetcher()
{
    static TFrameK3::AgendaFetcher instance;
    return instance;
}

} // namespace

void TFrameK3::SetFetcherForTest(AgendaFetcher f) { fetcher() = std::move(f); }

TFrameK3::TFrameK3(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    setObjectName(QStringLiteral("TFrameK3"));
    QVBoxLayout *page = PageColumn(this, QStringLiteral("Rectangle2"), QStringLiteral("Label7"), &Rectangle2, &Label7);

    auto *column = new QWidget(this);
    column->setObjectName(QStringLiteral("Column"));
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    Rectangle1 = new QWidget(column);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    stack->addWidget(Rectangle1);
    VertScrollBox1 = new TBlockList(column);
    VertScrollBox1->setObjectName(QStringLiteral("VertScrollBox1"));
    VertScrollBox1->stateLabel()->setObjectName(QStringLiteral("Label2"));
    stack->addWidget(VertScrollBox1, 1);
    m_holder = InsetHolder(this, column);
    page->addWidget(m_holder, 1);
    SetLan();
}

void TFrameK3::SetLan()
{
    Label7->setText(lan(291));
    VertScrollBox1->setEmptyText(lan(884));
    VertScrollBox1->setAccessibleName(lan(291));
}

void TFrameK3::PreShowData()
{
    // The flag is only read here. ShowData clears it, because it must still see it to know that a
    // load is due.
    if (itemagenda_mustrefresh)
        Hidedata();
    FrameResized();
}

void TFrameK3::ShowData()
{
    VertScrollBox1->setBuildingPaused(false);
    // Without the flag the page keeps its list and title, and only the paused building of blocks
    // goes on.
    if (!itemagenda_mustrefresh)
        return;
    // Cleared before the request, since ParseAgenda may set it again on failure; clearing it
    // afterwards would wipe out that mark.
    itemagenda_mustrefresh = false;
    Hidedata();
    itemlist.clear();
    m_events.clear();
    m_ad = shownitemagenda;
    ShowTitle();
    AskAgenda();
}

void TFrameK3::LeavePage() { VertScrollBox1->setBuildingPaused(true); }

void TFrameK3::Hidedata()
{
    VertScrollBox1->clear();
    VertScrollBox1->showLoading();
}

void TFrameK3::AskAgenda()
{
    VertScrollBox1->showLoading();
    // The "Loading..." state is drawn before the exchange holds the screen.
    VertScrollBox1->repaint();
    const QStringList params{QStringLiteral("z=getagendafromitem"), QStringLiteral("lan=") + profile.language,
                             QStringLiteral("item_id=") + QString::number(agendaitem_id)};
    QString reply;
    bool answered = true;
    if (fetcher()) {
        reply = fetcher()(params);
        // Only a null string counts as no answer; an empty but non-null one goes on to the parser.
        answered = !reply.isNull();
    } else if (dmhttp) {
        reply = dmhttp->doHttp(params);
        answered = dmhttp->LastHttpOk();
    } else {
        answered = false;
    }
    ParseAgenda(reply, answered);
}

void TFrameK3::ParseAgenda(const QString &reply, bool answered)
{
    bool readable = true;
    // Parsed even when there was no answer, so itemlist is replaced in either case and keeps no
    // events of an earlier ad.
    itemlist = agendareply::ReadEvents(reply, true, &readable);
    if (!answered || !readable) {
        m_events.clear();
        itemagenda_mustrefresh = true;
        // The retry clears the flag again and repeats only the request; the title block stays, as
        // m_ad has not changed.
        VertScrollBox1->showFailed(lan(1122), [this] {
            itemagenda_mustrefresh = false;
            AskAgenda();
        });
        return;
    }
    ShowList();
}

void TFrameK3::ShowTitle()
{
    // Direct children are enough, because each deletes its own children with it.
    qDeleteAll(Rectangle1->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    if (m_ad.id <= 0) {
        Rectangle1->setFixedHeight(0);
        return;
    }
    // Remembered so that FrameResized can tell whether the block was built for another width.
    m_titleWidth = Rectangle1->width();
    const int bottom = Items(shell())->showtitle(Rectangle1, 5, 100, m_ad, false, false, false);
    int lowest = bottom;
    for (QWidget *w : Rectangle1->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        w->show();
        // bottom() is the last row inside a widget: one at y 10 with height 20 gives 29, so 30 is
        // the first free row and the block becomes 35 high.
        lowest = std::max(lowest, w->geometry().bottom() + 1);
    }
    Rectangle1->setFixedHeight(lowest + 5);
}

void TFrameK3::ShowList()
{
    m_events = itemlist;
    for (int i = 0; i < m_events.size(); ++i) {
        m_events[i].index = i;
        m_events[i].returnpage = QStringLiteral("B1B");
    }
    if (m_events.isEmpty()) {
        VertScrollBox1->showEmpty();
        return;
    }
    VertScrollBox1->setEntries(int(m_events.size()), [this](QWidget *page, int top, int index) {
        // The callback holds this and not a copy of the list, so the index is checked against the
        // m_events of the moment; returning top unchanged adds no height.
        if (index >= m_events.size())
            return top;
        return Items(shell())->showagenda(page, top, 100, m_events.at(index), false, false, false);
    });
}

void TFrameK3::FrameResized()
{
    landscape = width() > height();
    SetInset(m_holder, LandscapeInset(this));
    SizeHeaderBar(Rectangle2, Label7);
    VertScrollBox1->setScale(Scale());
    // The title block is laid out for its width: a new width builds it again.
    if (m_ad.id > 0 && Rectangle1->width() != m_titleWidth && currentpage == QLatin1String("K3"))
        ShowTitle();
}

void TFrameK3::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    FrameResized();
}
