#include "listing/blocklist.h"

#include "common/uLanguage.h"
#include "listing/blockstack.h"
#include "net/serverreach.h"
#include "ui/busyindicator.h"
#include "ui/kineticscroll.h"
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Until the list has its size, the view counts as this high, so the first step is not too short.
constexpr int kMinViewHeight = 320;
// A width change waits this long for the next one, so a window being dragged wider rebuilds once.
constexpr int kWidthSettleMs = 60;

int scaled(double size, double scale) { return int(std::lround(size * scale)); }

} // namespace

TBlockList::TBlockList(QWidget *parent) : QScrollArea(parent)
{
    setWidgetResizable(false);
    ui::ScrollKinetically(this);
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("BlockPage"));
    setWidget(m_page);
    m_stack = new TBlockStack(m_page);
    // A block that changed its height moved the ones under it, and the end of the list with them.
    connect(m_stack, &TBlockStack::heightChanged, this, [this](int height) { m_nextTop = height - m_bottomMargin; });

    m_statePanel = new QWidget(this);
    m_statePanel->setObjectName(QStringLiteral("StatePanel"));
    auto *column = new QVBoxLayout(m_statePanel);
    column->addStretch(1);
    m_busy = new TBusyIndicator(m_statePanel);
    m_busy->setObjectName(QStringLiteral("BusyIndicator"));
    column->addWidget(m_busy, 0, Qt::AlignHCenter);
    m_stateLabel = new QLabel(m_statePanel);
    m_stateLabel->setObjectName(QStringLiteral("StateLabel"));
    m_stateLabel->setTextFormat(Qt::PlainText);
    m_stateLabel->setAlignment(Qt::AlignCenter);
    m_stateLabel->setWordWrap(true);
    QPalette ink = m_stateLabel->palette();
    ink.setColor(QPalette::WindowText, ui::kMutedInk);
    m_stateLabel->setPalette(ink);
    column->addWidget(m_stateLabel);
    m_retry = new TTapButton(m_statePanel);
    m_retry->setObjectName(QStringLiteral("RetryButton"));
    m_retry->setFill(ui::kButtonBlue);
    m_retry->setTextColor(Qt::white);
    m_retry->setCornerRadius(8);
    m_retry->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    connect(m_retry, &TTapButton::tapped, this, &TBlockList::retryNow);
    m_statePanel->hide();
    nameControls();
    setScale(1);

    m_elapsed.start();
    m_stepTimer = new QTimer(this);
    m_stepTimer->setSingleShot(true);
    m_stepTimer->setInterval(0);
    connect(m_stepTimer, &QTimer::timeout, this, &TBlockList::buildStep);
    m_widthTimer = new QTimer(this);
    m_widthTimer->setSingleShot(true);
    m_widthTimer->setInterval(kWidthSettleMs);
    connect(m_widthTimer, &QTimer::timeout, this, [this] {
        if (m_widthStale && canBuild())
            rebuild();
    });
}

TBlockList::~TBlockList() { serverreach::CancelRetry(this); }

void TBlockList::retryNow()
{
    if (m_state != State::Failed)
        return;
    // The action may fill the list at once, so it runs last.
    const std::function<void()> retry = m_retryAction;
    showLoading();
    if (retry)
        retry();
}

// --- entries ----------------------------------------------------------------------------------

void TBlockList::setEntries(int count, BuildBlock build)
{
    removeBlocks();
    m_build = std::move(build);
    m_count = m_build ? std::max(0, count) : 0;
    if (m_count == 0) {
        showEmpty();
        return;
    }
    setState(State::Blocks, QString());
    fillView(0);
    scheduleStep();
}

void TBlockList::clear()
{
    removeBlocks();
    m_count = 0;
    setState(State::Blocks, QString());
}

void TBlockList::rebuild()
{
    if (m_state != State::Blocks || m_count == 0)
        return;
    const Position where = position();
    removeBlocks();
    setPosition(where);
    scheduleStep();
}

void TBlockList::removeBlocks()
{
    m_stepTimer->stop();
    m_widthTimer->stop();
    m_widthStale = false;
    m_stack->clear();
    m_widgets.clear();
    m_firstWidget.clear();
    // Everything on the page goes, also what a builder put there beside its blocks.
    const auto children = m_page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
    m_nextTop = m_topMargin;
    m_builtWidth = buildWidth();
    m_page->resize(m_builtWidth, 0);
}

void TBlockList::buildEntry()
{
    const int index = builtCount();
    const QObjectList &children = m_page->children();
    const qsizetype before = children.size();
    const qsizetype first = m_widgets.size();
    m_firstWidget.append(first);
    m_nextTop = m_build(m_page, m_nextTop, index);
    for (qsizetype i = before; i < children.size(); ++i)
        if (auto *w = qobject_cast<QWidget *>(children.at(i)); w && !w->isWindow())
            m_widgets.append(w);
    // A block its builder did not name is read out by its place in the list.
    if (m_widgets.size() > first && m_widgets.last()->accessibleName().isEmpty())
        m_widgets.last()->setAccessibleName(lan(1121)
                                                .replace(QLatin1String("%1"), QString::number(index + 1))
                                                .replace(QLatin1String("%2"), QString::number(m_count)));
}

void TBlockList::finishBatch(qsizetype firstNew)
{
    for (qsizetype i = firstNew; i < m_widgets.size(); ++i) {
        QWidget *w = m_widgets.at(i);
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            continue; // hidden by its builder
        // Blocks built into a page on screen wait to be shown; once shown, their sizes are final
        // and the stack watches them.
        w->show();
        m_stack->append(w);
    }
    const int height = m_nextTop + m_bottomMargin;
    m_stack->setRoomBelow(height - m_stack->bottom());
    m_page->resize(m_page->width(), height);
    emit blocksBuilt(builtCount());
}

void TBlockList::fillView(int viewTop)
{
    if (buildingDone())
        return;
    const qsizetype firstNew = m_widgets.size();
    const int viewBottom = viewTop + std::max(kMinViewHeight, viewport()->height());
    // What the user sees, and one block more, so the first step after it stays short.
    bool pastView = false;
    while (!buildingDone()) {
        buildEntry();
        if (pastView)
            break;
        pastView = m_nextTop > viewBottom;
    }
    finishBatch(firstNew);
}

void TBlockList::buildStep()
{
    if (!canBuild() || buildingDone())
        return;
    const qsizetype firstNew = m_widgets.size();
    const qint64 start = now();
    // No paint can happen inside a step, so updates stay on: switching them off and on would
    // repaint every block built so far, a cost that grows with the list.
    do {
        buildEntry();
    } while (!buildingDone() && now() - start <= m_stepBudgetNs);
    finishBatch(firstNew);
    scheduleStep();
}

void TBlockList::scheduleStep()
{
    if (m_state == State::Blocks && canBuild() && !buildingDone())
        m_stepTimer->start();
}

bool TBlockList::canBuild() const { return !m_paused && isVisible(); }

void TBlockList::ensureBuilt(int index)
{
    index = std::min(index, m_count - 1);
    if (builtCount() > index)
        return;
    const qsizetype firstNew = m_widgets.size();
    while (builtCount() <= index)
        buildEntry();
    finishBatch(firstNew);
}

QWidget *TBlockList::block(int index) const
{
    if (index < 0 || index >= builtCount())
        return nullptr;
    const qsizetype end = entryEnd(index);
    return end > m_firstWidget.at(index) ? m_widgets.at(end - 1) : nullptr;
}

int TBlockList::indexOf(const QWidget *widget) const
{
    while (widget && widget->parentWidget() != m_page)
        widget = widget->parentWidget();
    const qsizetype at = widget ? m_widgets.indexOf(const_cast<QWidget *>(widget)) : -1;
    if (at < 0)
        return -1;
    // The entry whose first widget is the last one at or before it.
    return int(std::upper_bound(m_firstWidget.begin(), m_firstWidget.end(), at) - m_firstWidget.begin()) - 1;
}

qsizetype TBlockList::entryEnd(int index) const
{
    return index + 1 < builtCount() ? m_firstWidget.at(index + 1) : m_widgets.size();
}

int TBlockList::entryTop(int index) const
{
    // An entry whose builder put nothing on the page starts where the next one does.
    for (int i = index; i < builtCount(); ++i)
        if (entryEnd(i) > m_firstWidget.at(i))
            return m_widgets.at(m_firstWidget.at(i))->y();
    return m_nextTop;
}

TBlockList::Position TBlockList::position() const
{
    if (builtCount() == 0)
        return {};
    const int y = verticalScrollBar()->value();
    // Entries are stacked in order, so their tops rise with the index.
    int low = 0;
    int high = builtCount() - 1;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (entryTop(mid) <= y)
            low = mid;
        else
            high = mid - 1;
    }
    return {low, y - entryTop(low)};
}

void TBlockList::setPosition(Position where)
{
    if (m_state != State::Blocks || m_count == 0)
        return;
    const int index = std::clamp(where.index, 0, m_count - 1);
    ensureBuilt(index);
    const int viewTop = std::max(0, entryTop(index) + where.offset);
    fillView(viewTop);
    verticalScrollBar()->setValue(viewTop);
    scheduleStep();
}

void TBlockList::setBuildingPaused(bool paused)
{
    m_paused = paused;
    if (paused) {
        m_stepTimer->stop();
        return;
    }
    if (m_widthStale && canBuild())
        rebuild();
    scheduleStep();
}

// --- states -----------------------------------------------------------------------------------

void TBlockList::showLoading()
{
    removeBlocks();
    m_count = 0;
    setState(State::Loading, lan(154));
}

void TBlockList::showEmpty()
{
    removeBlocks();
    m_count = 0;
    setState(State::Empty, m_emptyText);
}

void TBlockList::setEmptyText(const QString &text)
{
    m_emptyText = text;
    if (m_state == State::Empty)
        setState(State::Empty, text);
}

void TBlockList::showFailed(const QString &text, std::function<void()> retry)
{
    removeBlocks();
    m_count = 0;
    m_retryAction = std::move(retry);
    setState(State::Failed, text);
}

void TBlockList::setState(State state, const QString &text)
{
    m_state = state;
    if (state != State::Failed)
        m_retryAction = nullptr;
    // A failed load tries again by itself once the server answers, while the list is shown.
    if (state == State::Failed && m_retryAction)
        serverreach::RetryWhenAnswering(
            this, [this] { return isVisible(); }, [this] { retryNow(); });
    else
        serverreach::CancelRetry(this);
    if (state == State::Blocks) {
        // The blocks' own state: nothing else to set up on the way to building them.
        m_statePanel->hide();
        updateSpinner();
        return;
    }
    m_stateLabel->setText(text);
    m_stateLabel->setAccessibleName(text);
    nameControls(); // in the language of the moment
    m_busy->setVisible(state == State::Loading);
    // Without an action there is nothing to try again.
    m_retry->setVisible(state == State::Failed && m_retryAction);
    layoutStatePanel();
    m_statePanel->show();
    m_statePanel->raise();
    updateSpinner();
}

void TBlockList::nameControls()
{
    m_busy->setAccessibleName(lan(154));
    m_retry->setText(lan(1042));
    m_retry->setAccessibleName(lan(1042));
}

void TBlockList::updateSpinner() { m_busy->setAnimating(m_state == State::Loading && isVisible()); }

void TBlockList::setScale(double scale)
{
    m_scale = scale > 0 ? scale : 1;
    const double s = m_scale;
    m_stateLabel->setFont(ui::ScaledFont(14, s));
    m_retry->setFont(ui::ScaledFont(16, s));
    m_retry->setFixedSize(scaled(200, s), scaled(41, s));
    m_busy->setFixedSize(scaled(36, s), scaled(36, s));
    auto *column = static_cast<QVBoxLayout *>(m_statePanel->layout());
    column->setContentsMargins(scaled(20, s), scaled(10, s), scaled(20, s), scaled(10, s));
    column->setSpacing(scaled(14, s));
}

void TBlockList::setMargins(int top, int bottom)
{
    m_topMargin = top;
    m_bottomMargin = bottom;
    if (builtCount() == 0)
        m_nextTop = top;
}

void TBlockList::setClock(Clock clock) { m_clock = std::move(clock); }

qint64 TBlockList::now() const { return m_clock ? m_clock() : m_elapsed.nsecsElapsed(); }

// --- size and visibility ----------------------------------------------------------------------

int TBlockList::buildWidth() const
{
    const QScrollBar *bar = verticalScrollBar();
    const int barRoom = bar->isVisibleTo(this) ? 0 : bar->sizeHint().width();
    return std::max(1, viewport()->width() - barRoom);
}

void TBlockList::layoutStatePanel() { m_statePanel->setGeometry(viewport()->geometry()); }

void TBlockList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    layoutStatePanel();
    const int width = buildWidth();
    if (width == m_builtWidth)
        return;
    if (builtCount() == 0) {
        m_builtWidth = width;
        m_page->resize(width, m_page->height());
        return;
    }
    m_widthStale = true;
    m_widthTimer->start();
}

void TBlockList::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    updateSpinner();
    if (m_widthStale && canBuild())
        m_widthTimer->start();
    scheduleStep();
}

void TBlockList::hideEvent(QHideEvent *event)
{
    QScrollArea::hideEvent(event);
    m_stepTimer->stop();
    updateSpinner();
}
