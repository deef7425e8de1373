#pragma once

class QAbstractScrollArea;

namespace ui {

// Lets a vertical list scroll under a finger or a dragging mouse, with a glide after a flick and a
// little give at its ends, and gives it the slim scroll bar of the lists. No horizontal scrolling.
void ScrollKinetically(QAbstractScrollArea *area);

} // namespace ui
