#pragma once

// Pieces shared by the search screens (categories, subcategories, date range, results): the
// scale, the blue header bar, kinetic scroll areas, the landscape inset and category colours.

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>

class IShell;
class QScrollArea;
class QVBoxLayout;
class TBlockList;
class TRectangle;
class TdmItems;

namespace discovery {

inline const QColor kDodgerBlue{0x1E, 0x90, 0xFF};
inline const QColor kAzure{0xF0, 0xFF, 0xFF};
inline const QColor kDarkSlateGrey{0x2F, 0x4F, 0x4F};
inline const QColor kPageBackground{0xF4, 0xF7, 0xFB};

// The agenda's main category: it opens the date range instead of the subcategories.
inline constexpr int kAgendaCategory = 16;

// The display scale (1 until the main window has measured itself).
double Scale();
int px(double designSize);

// The blue bar at the top of a screen with its centred title label.
QWidget *HeaderBar(QWidget *parent, const QString &barName, const QString &labelName, QLabel **label);
void SizeHeaderBar(QWidget *bar, QLabel *label);
// The column a search screen stands on: the page background and, at the top, the header bar
// (`*bar`, with its title in `*label`). What comes below the header goes into the returned layout.
QVBoxLayout *PageColumn(QWidget *frame, const QString &barName, const QString &labelName, QWidget **bar,
                        QLabel **label);

// A vertical scroll area that scrolls kinetically under a finger or a dragging mouse.
QScrollArea *KineticScrollArea(QWidget *parent, const QString &name);

// Style of slim scroll bars that stay out of the way of the cards.
QString ThinScrollBars();

// Left and right inset of a screen's main area: a sixth of the width in landscape.
int LandscapeInset(const QWidget *frame);
// A holder whose side margins carry that inset, with `inner` filling the rest.
QWidget *InsetHolder(QWidget *parent, QWidget *inner);
void SetInset(QWidget *holder, int inset);

// A colour per category, stable for its id, readable under white text.
QColor CategoryColour(int id);
// A round badge for a category row: its colour and a calendar for the agenda or the initial.
QPixmap CategoryBadge(int id, const QString &title, int side, double dpr);
QPixmap Icon(const QString &name, QSize size, double dpr);

// A tappable row of a category list: white card, blue border, round badge at the left, the
// title and the arrow at the right. Its tag is `id` and its tag text the title.
TRectangle *CategoryRow(QWidget *parent, int id, const QString &title, int badgeId, const QString &badgeTitle);
// One row of a category list: its id, title, and the category whose colour its badge carries.
struct CategoryEntry {
    int id = 0;
    QString title;
    int badgeId = 0;
};
// The category list of a search screen: the shared list "VertScrollBox1" (whose state label is
// "Label1": loading, nothing found, could not be loaded) filling the rest of `page`, in a holder
// (`*holder`) that carries the landscape inset.
TBlockList *AddCategoryList(QWidget *frame, QVBoxLayout *page, QWidget **holder);
// Shows one row per entry; a tap on a row calls `tapped` with it.
void ShowCategoryRows(TBlockList *list, const QList<CategoryEntry> &entries,
                      const std::function<void(TRectangle *row)> &tapped);

// A column that holds rows in a scroll area, as wide as the area's viewport.
QWidget *RowColumn(QScrollArea *area, QVBoxLayout **layout);
// A list of rows filling the rest of `page`: the kinetic scroll area "VertScrollBox1" with a
// column of rows, in a holder that carries the landscape inset.
struct RowList {
    QScrollArea *area = nullptr;
    QWidget *column = nullptr;
    QVBoxLayout *rows = nullptr;
    QWidget *holder = nullptr;
};
RowList AddRowList(QWidget *frame, QVBoxLayout *page);
// A grey centred note over the list ("nothing found", "loading"), hidden until needed.
QLabel *NoteLabel(QWidget *parent, const QString &name, bool wordWrap);
void FitColumn(QScrollArea *area);

// The listing module, created on first use (and connected to `shell`) when the program has not
// made one yet.
TdmItems *Items(IShell &shell);

} // namespace discovery
