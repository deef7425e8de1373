/*
 * Makes a scroll area scroll by dragging and moves its vertical bar to a wanted place, at once or
 * animated. The animation is a named child of the area, found again by that name, so nothing is
 * stored here and it goes when the area goes. Both ScrollTo and ShowBand begin with StopScroll, so
 * an older animated scroll cannot overwrite the new position.
 */
#include "ui/kineticscroll.h"

#include "ui/thinscrollbar.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>

#include <algorithm>

namespace ui {

namespace {

const QString kScrollAnimationName = QStringLiteral("ScrollToAnimation");

// The area's animated scroll, when it has had one.
QPropertyAnimation *FoundScrollAnimation(QAbstractScrollArea *area)
{
    return area->findChild<QPropertyAnimation *>(kScrollAnimationName, Qt::FindDirectChildrenOnly);
}

// The one animated scroll of an area: a child of the area, made on first use.
QPropertyAnimation *ScrollAnimation(QAbstractScrollArea *area)
{
    auto *animation = FoundScrollAnimation(area);
    if (!animation) {
        animation = new QPropertyAnimation(area->verticalScrollBar(), "value", area);
        animation->setObjectName(kScrollAnimationName);
        animation->setDuration(600);
        animation->setEasingCurve(QEasingCurve::OutCubic);
    }
    return animation;
}

// Stops the area's animated scroll; the value it was heading for, or the bar's value.
int StopScroll(QAbstractScrollArea *area)
{
    QScrollBar *bar = area->verticalScrollBar();
    auto *animation = FoundScrollAnimation(area);
    if (!animation || animation->state() != QAbstractAnimation::Running)
        return bar->value();
    // Stopping leaves the bar partway; the caller gets the intended end instead. It is clamped
    // again because the range may have changed since the scroll started.
    animation->stop();
    return std::clamp(animation->endValue().toInt(), bar->minimum(), bar->maximum());
}

} // namespace

void ScrollKinetically(QAbstractScrollArea *area)
{
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    UseThinScrollBar(area, 6, QColor(30, 60, 110, 90), 2);
    QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller *scroller = QScroller::scroller(area->viewport());
    QScrollerProperties props = scroller->scrollerProperties();
    props.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.3);
    // A list short enough to fit its view does not give at its ends.
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                          QVariant::fromValue(QScrollerProperties::OvershootWhenScrollable));
    scroller->setScrollerProperties(props);
}

void ScrollTo(QAbstractScrollArea *area, int value, bool animated)
{
    QScrollBar *bar = area->verticalScrollBar();
    const int target = std::clamp(value, bar->minimum(), bar->maximum());
    StopScroll(area);
    // Already at the target there is nothing to animate, so no 600 ms run is started.
    if (!animated || target == bar->value()) {
        bar->setValue(target);
        return;
    }
    QPropertyAnimation *animation = ScrollAnimation(area);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    animation->start();
}

void ShowBand(QAbstractScrollArea *area, int top, int bottom, int margin)
{
    const int view = area->viewport()->height();
    // With a view of 300, a scroll position of 100, a margin of 10 and a band from 380 to 450, the
    // lower edge needs 460 but the view ends at 400, so the target becomes 160.
    int target = StopScroll(area);
    if (bottom + margin > target + view)
        target = bottom + margin - view;
    // Tested after the bottom, so the top wins when both cannot fit.
    if (top - margin < target)
        target = top - margin;
    ScrollTo(area, target, false);
}

} // namespace ui
