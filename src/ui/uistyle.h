#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

// Shared look of the touch interface: colours, fonts and icons, all sized by the caller's scale.
namespace ui {

// Colours of the main window and its feedback surfaces (ARGB as the screens use them).
inline const QColor kTopBarGold{0xE8, 0xB9, 0x3A};
inline const QColor kToastFill{0xE0, 0xFF, 0xFF}; // light cyan
inline const QColor kToastBlue{0x00, 0x00, 0xFF};
inline const QColor kHelpBeige{0xF5, 0xF5, 0xDC};
inline const QColor kErrorOrangeRed{0xFF, 0x45, 0x00};
inline const QColor kMenuFill{0xFF, 0xFF, 0xFF};
inline const QColor kInk{0x20, 0x20, 0x28};
// Buttons that carry a page's main action, and quiet explanatory text.
inline const QColor kButtonBlue{0x1F, 0x5F, 0xBF};
inline const QColor kMutedInk{0x5B, 0x66, 0x75};
// An upload bar with nothing to upload: quiet, and still readable.
inline const QColor kIdleBarFill{0xB8, 0xBE, 0xC6};
inline const QColor kIdleBarInk{0x2E, 0x37, 0x42};

// The interface font family (DejaVu Sans is installed with the application's dependencies).
QString FontFamily();

// Font sizes of the design are logical pixels of a 360-wide phone; this keeps them independent of
// the screen's DPI.
QFont ScaledFont(double designSize, double scale, bool bold = false);
void SetScaledFont(QWidget *w, double designSize, double scale, bool bold = false);

// Renders an SVG from the resources into a pixmap of the given logical size.
QPixmap SvgPixmap(const QString &resourcePath, QSize logicalSize, double devicePixelRatio = 1.0);

// Width over height of an SVG's view box (1 when unknown).
double SvgAspect(const QString &resourcePath);

// The look of a chooser (combo box) on a form: white, a light blue rounded frame, blue text, a
// muted placeholder while nothing is chosen, and the app's chevron.
void StyleChooser(QComboBox *box);

// A check box a finger can hit: its row at least 40 units high and its box 20, with the font of
// `designSize`, all times `scale`. `ink` colours its text (empty: the palette's).
void SizeCheckBox(QCheckBox *box, double designSize, double scale, const QString &ink = QString());

// The text a screen reader says for the clear button of a line edit (setClearButtonEnabled),
// which shows only while the field holds text.
void SetClearButtonText(QLineEdit *edit, const QString &text);

// Makes the SVG icons available; safe to call more than once.
void InitResources();

} // namespace ui
