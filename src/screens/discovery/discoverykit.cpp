/*
 * Supplies the shared parts of the list pages: scaling, header bars, scrolling columns, category
 * rows and badges, and access to `dmItems`. Design sizes go through `px`, which follows the global
 * `uiscale`, so sizes set earlier must be set again when the scale changes. A page is stacked from
 * `PageColumn` and then `AddRowList` or `AddCategoryList`, whose list sits in a holder that
 * `SetInset` can narrow. Columns in a plain scroll area get their size from `FitColumn`, not from
 * the area.
 */
#include "screens/discovery/discoverykit.h"

#include "common/shellstate.h"
#include "listing/blocklist.h"
#include "listing/udmitems.h"
#include "ui/kineticscroll.h"
#include "ui/trectangle.h"
#include "ui/uistyle.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <cmath>

// Kept outside the namespace because `Q_INIT_RESOURCE` does not work inside one.
static void initDiscoveryIcons() { Q_INIT_RESOURCE(discoveryicons); }

namespace discovery {

namespace {
// Keeps a scroll area's column as wide as its viewport.
class ColumnFitter : public QObject {
public:
    explicit ColumnFitter(QScrollArea *area) : QObject(area), m_area(area) {}
    // Only a widget named "RowColumn" is fitted, so an area holding some other widget keeps that
    // widget's size. Returning false lets the viewport handle the resize as well.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == m_area->viewport() && m_area->widget()
            && m_area->widget()->objectName() == QLatin1String("RowColumn"))
            FitColumn(m_area);
        return false;
    }

private:
    QScrollArea *m_area;
};
} // namespace

// A scale of zero or less counts as 1, so sizes do not collapse when `uiscale` has no usable
// value.
double Scale() { return uiscale > 0 ? uiscale : 1.0; }

// Rounds to the nearest pixel: 7 at scale 1.5 is 10.5 and becomes 11.
int px(double designSize) { return static_cast<int>(std::lround(designSize * Scale())); }

QWidget *HeaderBar(QWidget *parent, const QString &barName, const QString &labelName, QLabel **label)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(barName);
    bar->setAttribute(Qt::WA_StyledBackground, true);
    // The selector names this one bar, so the background does not spread to the label inside it.
    bar->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(barName, kDodgerBlue.name()));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);
    auto *title = new QLabel(bar);
    title->setObjectName(labelName);
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(kAzure.name()));
    row->addWidget(title, 1);
    *label = title;
    SizeHeaderBar(bar, title);
    return bar;
}

// Separate from `HeaderBar` so that a page can size its bar again after a change of scale.
void SizeHeaderBar(QWidget *bar, QLabel *label)
{
    bar->setFixedHeight(px(32));
    ui::SetScaledFont(label, 16, Scale(), true);
}

QVBoxLayout *PageColumn(QWidget *frame, const QString &barName, const QString &labelName, QWidget **bar, QLabel **label)
{
    // The background through the palette, not a style sheet: a sheet here would style every
    // block of a long list.
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, kPageBackground);
    frame->setPalette(palette);
    frame->setAutoFillBackground(true);
    auto *page = new QVBoxLayout(frame);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    *bar = HeaderBar(frame, barName, labelName, label);
    page->addWidget(*bar);
    return page;
}

QScrollArea *KineticScrollArea(QWidget *parent, const QString &name)
{
    auto *area = new QScrollArea(parent);
    area->setObjectName(name);
    // The area leaves its widget's size alone; `FitColumn` sets it, and `ColumnFitter` calls that
    // when the viewport is resized.
    area->setWidgetResizable(false);
    ui::ScrollKinetically(area);
    // The fitter is a child of the area and is deleted with it.
    area->viewport()->installEventFilter(new ColumnFitter(area));
    return area;
}

QString ThinScrollBars()
{
    return QStringLiteral("QScrollBar:vertical { background: transparent; width: 6px; margin: 2px 0; }"
                          "QScrollBar::handle:vertical { background: rgba(30, 60, 110, 90); border-radius: 3px;"
                          " min-height: 30px; }"
                          "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                          "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }");
}

// The margin for one side: a frame of 900 by 500 gives 150, leaving 600 for the content. Upright
// and square frames give 0.
int LandscapeInset(const QWidget *frame) { return frame->width() > frame->height() ? frame->width() / 6 : 0; }

// The holder becomes the parent of `inner`. Its layout margins are the inset, so the content is
// narrowed without changing its own layout.
QWidget *InsetHolder(QWidget *parent, QWidget *inner)
{
    auto *holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("InsetHolder"));
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    inner->setParent(holder);
    row->addWidget(inner, 1);
    return holder;
}

RowList AddRowList(QWidget *frame, QVBoxLayout *page)
{
    RowList list;
    list.area = KineticScrollArea(frame, QStringLiteral("VertScrollBox1"));
    list.column = RowColumn(list.area, &list.rows);
    list.holder = InsetHolder(frame, list.area);
    page->addWidget(list.holder, 1);
    return list;
}

TBlockList *AddCategoryList(QWidget *frame, QVBoxLayout *page, QWidget **holder)
{
    auto *list = new TBlockList(frame);
    list->setObjectName(QStringLiteral("VertScrollBox1"));
    list->stateLabel()->setObjectName(QStringLiteral("Label1"));
    *holder = InsetHolder(frame, list);
    page->addWidget(*holder, 1);
    return list;
}

void ShowCategoryRows(TBlockList *list, const QList<CategoryEntry> &entries,
                      const std::function<void(TRectangle *)> &tapped)
{
    list->setScale(Scale());
    // The function holds its own copy of the entries and so does not depend on the caller's list.
    // For each index it builds one row at `top` and returns where the next one starts.
    list->setEntries(int(entries.size()), [list, entries, tapped](QWidget *page, int top, int index) {
        const CategoryEntry &e = entries.at(index);
        TRectangle *row = CategoryRow(page, e.id, e.title, e.badgeId, e.title);
        row->setGeometry(px(5), top, std::max(1, page->width() - px(10)), row->height());
        QObject::connect(row, &TRectangle::tapped, list, [row, tapped] { tapped(row); });
        // `QRect::bottom()` is the last pixel inside, hence the 1. At scale 1 a row 40 high at top
        // 5 has bottom 44, and the next starts at 52.
        return row->geometry().bottom() + 1 + px(7);
    });
}

// Does nothing for a null holder or one without a layout.
void SetInset(QWidget *holder, int inset)
{
    if (holder && holder->layout())
        holder->layout()->setContentsMargins(inset, 0, inset, 0);
}

QColor CategoryColour(int id)
{
    static const QColor palette[] = {
        {0xE5, 0x6B, 0x3A}, {0x2E, 0x8B, 0x57}, {0x6A, 0x5A, 0xCD}, {0xD9, 0x3F, 0x6E},
        {0x1E, 0x88, 0xE5}, {0xC2, 0x8B, 0x00}, {0x00, 0x89, 0x7B}, {0x8E, 0x44, 0xAD},
        {0x5D, 0x6D, 0x7E}, {0xE6, 0x7E, 0x22}, {0x27, 0xAE, 0x60}, {0xC0, 0x39, 0x2B},
    };
    if (id == kAgendaCategory)
        return {0xD3, 0x2F, 0x2F};
    const int n = static_cast<int>(sizeof(palette) / sizeof(palette[0]));
    // The remainder of a negative number is negative in C++, so `n` is added before the second
    // one. With 12 colours id 14 takes index 2 and id -1 takes index 11.
    return palette[((id % n) + n) % n];
}

QPixmap CategoryBadge(int id, const QString &title, int side, double dpr)
{
    // At least 4, so a tiny or negative size still gives a pixmap that can be painted.
    side = std::max(side, 4);
    // Sized in device pixels but drawn in logical ones: side 26 at a ratio of 2 gives 52 pixels,
    // while the coordinates below still run to 26.
    QPixmap pm(QSize(side, side) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(CategoryColour(id));
    p.drawEllipse(QRectF(0, 0, side, side));
    p.setPen(QPen(Qt::white, std::max(1.5, side / 14.0)));
    p.setBrush(Qt::NoBrush);
    if (id == kAgendaCategory) {
        // A small calendar sheet.
        const QRectF sheet(side * 0.27, side * 0.3, side * 0.46, side * 0.42);
        p.drawRoundedRect(sheet, side * 0.05, side * 0.05);
        p.drawLine(QPointF(sheet.left(), sheet.top() + sheet.height() * 0.3),
                   QPointF(sheet.right(), sheet.top() + sheet.height() * 0.3));
        p.drawLine(QPointF(side * 0.38, side * 0.24), QPointF(side * 0.38, side * 0.34));
        p.drawLine(QPointF(side * 0.62, side * 0.24), QPointF(side * 0.62, side * 0.34));
    } else {
        QFont f(ui::FontFamily());
        f.setPixelSize(std::max(6, static_cast<int>(side * 0.46)));
        f.setBold(true);
        p.setFont(f);
        // A blank title gives an empty initial and leaves a plain disc.
        const QString initial = title.trimmed().left(1).toUpper();
        p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, initial);
    }
    return pm;
}

QPixmap Icon(const QString &name, QSize size, double dpr)
{
    // A static initialiser runs once, so the resources are registered at the first icon and before
    // any is read.
    static const bool once = (initDiscoveryIcons(), true);
    Q_UNUSED(once);
    return ui::SvgPixmap(QStringLiteral(":/discovery/icons/") + name + QStringLiteral(".svg"), size, dpr);
}

// `id` identifies the row through its name and tag, while `badgeId` and `badgeTitle` only shape
// the badge, so a row can carry another category's badge.
TRectangle *CategoryRow(QWidget *parent, int id, const QString &title, int badgeId, const QString &badgeTitle)
{
    auto *row = new TRectangle(parent);
    row->setObjectName(QStringLiteral("CategoryRow%1").arg(id));
    row->setFill(Qt::white);
    row->setStroke(kDodgerBlue, 1);
    row->setCornerRadius(10);
    row->setHitTest(true);
    row->setTag(id);
    row->setTagString(title);
    row->setAccessibleName(title);
    row->setCursor(Qt::PointingHandCursor);
    row->setFixedHeight(px(40));
    const double dpr = parent->devicePixelRatioF();

    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(px(6), px(3), px(5), px(3));
    line->setSpacing(px(10));
    auto *badge = new QLabel(row);
    badge->setObjectName(QStringLiteral("Badge"));
    // At scale 1 this is 30 - 4 = 26, which fits the 34 that the margins leave of the row's 40.
    const int side = px(40) * 3 / 4 - px(4);
    badge->setPixmap(CategoryBadge(badgeId, badgeTitle, side, dpr));
    badge->setFixedSize(side, side);
    // Badge, title and arrow let the mouse through, so a tap anywhere on the row reaches the row
    // itself.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(badge);

    auto *text = new QLabel(title, row);
    text->setObjectName(QStringLiteral("Title"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: %1;").arg(kDarkSlateGrey.name()));
    ui::SetScaledFont(text, 16, Scale());
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(text, 1);

    auto *arrow = new QLabel(row);
    arrow->setObjectName(QStringLiteral("Arrow"));
    const QString rightIcon = QStringLiteral(":/listing/icons/right.svg");
    const int arrowSide = px(24);
    arrow->setPixmap(ui::SvgPixmap(rightIcon, QSize(arrowSide, arrowSide), dpr));
    arrow->setFixedSize(arrowSide, arrowSide);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(arrow);
    return row;
}

QWidget *RowColumn(QScrollArea *area, QVBoxLayout **layout)
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("RowColumn"));
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(px(5), px(5), px(5), px(5));
    rows->setSpacing(px(7));
    // The stretch takes the spare height. Rows must be inserted before it to stay together at the
    // top; rows added after it end up below the gap.
    rows->addStretch(1);
    area->setWidget(column);
    *layout = rows;
    return column;
}

// Must also be called after rows are added or removed, because `ColumnFitter` reacts only to a
// resize of the viewport.
void FitColumn(QScrollArea *area)
{
    QWidget *column = area->widget();
    if (!column)
        return;
    const int w = area->viewport()->width();
    column->setFixedWidth(w);
    // Lifts height limits set on the column earlier, which would otherwise restrict the resize
    // below.
    column->setMinimumHeight(0);
    column->setMaximumHeight(QWIDGETSIZE_MAX);
    // Wrapped texts are as high as this width makes them; the size hint assumes another width and
    // would cut their last lines off.
    const QLayout *layout = column->layout();
    const int needed =
        layout && layout->hasHeightForWidth() ? layout->totalHeightForWidth(w) : column->sizeHint().height();
    // Never lower than the viewport: rows needing 200 in a viewport of 600 give 600, and rows
    // needing 900 give 900 and scroll.
    column->resize(w, std::max(needed, area->viewport()->height()));
}

// Creates the items object on first use and connects it to the shell; later calls return the
// existing one, whatever shell they pass. The application object owns it, so callers must not
// delete it.
TdmItems *Items(IShell &shell)
{
    if (!dmItems)
        ConnectListingToShell(*new TdmItems(QCoreApplication::instance()), shell);
    return dmItems;
}

QLabel *NoteLabel(QWidget *parent, const QString &name, bool wordWrap)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(wordWrap);
    label->setStyleSheet(QStringLiteral("color: grey;"));
    // Starts hidden; the page shows it when it has something to say.
    label->hide();
    return label;
}

} // namespace discovery
