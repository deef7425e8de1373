#pragma once

#include <QColor>

class QAbstractScrollArea;

namespace ui {

// Gives the area's vertical scroll bar the slim look of the lists: a rounded handle of `width`
// pixels in `handle`, no arrows, no groove. Drawn by a small style on the bar alone, so the
// widgets inside the area keep the plain application style (a style sheet on the area would
// make Qt style every block inside it, at a large cost in memory).
void UseThinScrollBar(QAbstractScrollArea *area, int width, const QColor &handle, int endMargin);

} // namespace ui
