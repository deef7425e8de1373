#pragma once

// The bar at the bottom of an editor that uploads its changes ("After edit, upload changes"): red
// and tappable while something differs from what the server holds, grey otherwise. The editors
// make its text blink black and white while it is armed; on the grey bar it is a readable dark
// grey.

#include <QColor>

class QLabel;
class QWidget;
class TRectangle;

namespace uploadbar {

// The bar "Rectangle3" with its text "Label4" (in `*label`), which lets taps through to the bar.
TRectangle *Build(QWidget *parent, QLabel **label);
// Armed: red and enabled; otherwise grey and disabled.
void Arm(TRectangle *bar, bool armed);

// The bar's colour, and its text's: on the armed bar black while `dark`, otherwise white.
QColor Fill(bool armed);
QColor Ink(bool armed, bool dark);
void SetInk(QLabel *label, bool armed, bool dark);

} // namespace uploadbar
