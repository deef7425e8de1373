#pragma once

// What the small editors of the piece editor share: the text editor "P2" and the contact editor
// "P3" each show, under their header, the piece as it will look, the caption "Add or edit:", the
// field and the longest text it takes.

#include <QString>

#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace pieceeditor {

struct Layout {
    QWidget *header = nullptr;
    QLabel *title = nullptr; // the header's text: which piece
    QScrollArea *area = nullptr;
    QWidget *column = nullptr; // what scrolls
    QVBoxLayout *rows = nullptr;
    QWidget *preview = nullptr; // "Rectangle1": the piece as it looks
    QLabel *caption = nullptr;  // "Label2": "Add or edit:"
    QLabel *hint = nullptr;     // "Label5": the longest text the field takes
    bool chosen = true;         // a piece was chosen on the piece editor's overview
};

// The header, the preview and the caption; the editor adds its field and buttons to `rows`
// and then calls AddHint.
Layout Build(QWidget *frame);
void AddHint(Layout &layout);
void SetTexts(const Layout &layout);
// Whether a piece was chosen. Without one (the page was opened by itself) the caption says how to
// choose one (`note`), and the preview and the hint give way; the editor disables its field.
void ShowPieceChosen(Layout &layout, bool chosen, const QString &note);
// Sizes the parts by the display scale, with the landscape inset of the frame.
void Size(const Layout &layout, QWidget *frame);

// "Maximum 500 characters" (UI text 717 with its "(*)" replaced by `max`).
QString LengthHint(int max);

// Draws the piece in the preview: `draw(parent, top)` builds its block at `top` and returns the
// position under it; the preview takes that height and `extra`.
void ShowPreview(const Layout &layout, const std::function<int(QWidget *, int)> &draw, int extra);

} // namespace pieceeditor
