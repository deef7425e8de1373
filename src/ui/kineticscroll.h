#pragma once

class QAbstractScrollArea;

namespace ui {

// Lets a vertical list scroll under a finger or a dragging mouse, with a glide after a flick and a
// little give at its ends, and gives it the slim scroll bar of the lists. No horizontal scrolling.
void ScrollKinetically(QAbstractScrollArea *area);

// Scrolls `area` vertically to `value` (kept within its range), over 600 ms or at once. A scroll
// this function started before stops first, so the last call decides where the area ends.
void ScrollTo(QAbstractScrollArea *area, int value, bool animated);
// Scrolls `area` at once by as little as it takes to show the band from `top` to `bottom` (in the
// coordinates of what it scrolls) whole, `margin` clear of the view's edges; where the band is
// taller than the view, its top shows. A scroll of ScrollTo still on its way ends at its target
// first, so a field it was bringing up is not shown cut halfway.
void ShowBand(QAbstractScrollArea *area, int top, int bottom, int margin);

} // namespace ui
