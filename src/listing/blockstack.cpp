/*
 * Notes a page's blocks as gaps rather than positions, so they can be stacked again after one
 * changes its height. capture() or append() fills m_blocks and puts an event filter on each block;
 * a resize then reaches eventFilter(), which calls restack(). That walks the blocks from
 * m_firstTop, moves them, sizes the page and reports a new height. Blocks have to be noted from
 * top to bottom, as each gap counts from the ones before it.
 */
#include "listing/blockstack.h"

#include "ui/timage.h"

#include <QEvent>

#include <algorithm>

TBlockStack::TBlockStack(QWidget *page) : QObject(page), m_page(page) {}

void TBlockStack::clear()
{
    for (const Entry &e : std::as_const(m_blocks))
        if (e.block)
            e.block->removeEventFilter(this);
    m_blocks.clear();
}

void TBlockStack::capture()
{
    clear();
    if (!m_page)
        return;
    QList<QWidget *> blocks;
    for (QObject *child : m_page->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        // Blocks built into a page that is already shown are not shown yet; only blocks hidden
        // on purpose stay out.
        const bool hiddenOnPurpose = w && w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
        if (w && !w->isWindow() && !hiddenOnPurpose)
            blocks << w;
    }
    // Children come in creation order; blocks at the same height keep it.
    std::stable_sort(blocks.begin(), blocks.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
    int bottom = blocks.isEmpty() ? 0 : blocks.first()->y();
    m_firstTop = bottom;
    for (QWidget *w : std::as_const(blocks)) {
        // Negative when the block starts above the lowest edge so far: after one at 5 with height
        // 40, another at 5 gets 5 - 45 = -40.
        m_blocks.append({w, w->y() - bottom});
        bottom = std::max(bottom, w->y() + w->height());
        w->installEventFilter(this);
    }
    m_bottom = bottom;
    m_roomBelow = std::max(0, m_page->height() - bottom);
}

void TBlockStack::stackBuiltPage()
{
    capture();
    showBlocks();
    if (m_page)
        for (TImage *photo : m_page->findChildren<TImage *>())
            if (photo->objectName().startsWith(QLatin1String("Photo")))
                connect(photo, &TImage::bitmapChanged, this, &TBlockStack::restack, Qt::UniqueConnection);
    restack();
}

void TBlockStack::append(QWidget *block)
{
    if (!block)
        return;
    // The first block sets the top, so its own gap is 0.
    if (m_blocks.isEmpty())
        m_firstTop = m_bottom = block->y();
    m_blocks.append({block, block->y() - m_bottom});
    m_bottom = std::max(m_bottom, block->y() + block->height());
    block->installEventFilter(this);
}

void TBlockStack::showBlocks()
{
    for (const Entry &e : std::as_const(m_blocks))
        if (e.block && !e.block->testAttribute(Qt::WA_WState_ExplicitShowHide))
            e.block->show();
}

void TBlockStack::restack()
{
    // A slot of heightChanged() that resizes a block would come back here through the event
    // filter; the nested call is dropped.
    if (!m_page || m_restacking)
        return;
    m_restacking = true;
    int bottom = m_firstTop;
    for (const Entry &e : std::as_const(m_blocks)) {
        if (!e.block)
            continue;
        // With m_firstTop 5 and a gap of 5, a first block growing from 40 to 100 moves the second
        // from 50 to 110.
        const int top = bottom + e.gapAbove;
        if (e.block->y() != top)
            e.block->move(e.block->x(), top);
        // Gaps were noted against the lowest edge above, so blocks side by side keep their places.
        bottom = std::max(bottom, top + e.block->height());
    }
    m_bottom = bottom;
    const int height = bottom + m_roomBelow;
    if (!m_blocks.isEmpty() && m_page->height() != height) {
        m_page->resize(m_page->width(), height);
        emit heightChanged(height);
    }
    m_restacking = false;
}

bool TBlockStack::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && qobject_cast<QWidget *>(watched))
        restack();
    return QObject::eventFilter(watched, event);
}
