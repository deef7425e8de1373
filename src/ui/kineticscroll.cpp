/*
 * Sets up a scroll area for dragging and flicking, with a thin bar and no frame.
 */
#include "ui/kineticscroll.h"

#include "ui/thinscrollbar.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QScroller>
#include <QScrollerProperties>

namespace ui {

void ScrollKinetically(QAbstractScrollArea *area)
{
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    UseThinScrollBar(area, 6, QColor(30, 60, 110, 90), 2);
    // The left button gesture makes a mouse drag scroll too. It is grabbed on the viewport, so the
    // scroller must be fetched for that same widget.
    QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller *scroller = QScroller::scroller(area->viewport());
    // This is a copy; changes take effect only through setScrollerProperties below.
    QScrollerProperties props = scroller->scrollerProperties();
    props.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.3);
    // Content that fits the area does not bounce.
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                          QVariant::fromValue(QScrollerProperties::OvershootWhenScrollable));
    scroller->setScrollerProperties(props);
}

} // namespace ui
