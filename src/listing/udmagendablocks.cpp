// The blocks of content other than ads: agenda events (the agenda "K" and an ad's agenda "K3"),
// the what's-new list's titles and entries, interest lines and the pieces of a local story.
// Each builder puts its block at `atop` in the parent and returns the Y below it.

#include "listing/udmitems.h"

#include "common/texthelpers.h"
#include "common/uLanguage.h"
#include "common/uOpenViewURL.h"
#include "common/udmxplatform.h"
#include "listing/blockparts.h"
#include "listing/listingstate.h"
#include "listing/picturetarget.h"
#include "net/requestglobals.h"
#include "net/udprequests.h"
#include "ui/timage.h"
#include "ui/trectangle.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QResizeEvent>
#include <QtMath>

#include <algorithm>
#include <cmath>

using namespace blockparts;

namespace {

// The name under which a tappable link keeps its resolved address. LinkTap is handed just the
// tapped rectangle, so the address has to travel on that rectangle; linkLine and
// showCouleurLocaleWebsite both set it before they connect the tap.
constexpr const char *kLinkProperty = "link";

// Rounds to the nearest pixel, halves away from zero: 2.5 gives 3. Sizes stay fractional while a
// block is worked out and are rounded where they are handed to a widget.
int r(double v) { return int(std::lround(v)); }

// The page is read when this is called. The builders call it while building, so a block keeps the
// form of the page it was built on; the street's tap calls it at the moment of the tap.
bool pageIs(const char *code) { return currentpage == QLatin1String(code); }

// A parent that has no width yet would give blocks of no width, so 360 design units stand in for
// it.
double parentWidthOf(QWidget *parent, double sc) { return parent->width() > 0 ? parent->width() : 360 * sc; }

TRectangle *band(QWidget *parent, const QString &name, quint32 fill, quint32 stroke, double radius)
{
    auto *rect = new TRectangle(parent);
    rect->setObjectName(name);
    rect->setFill(argb(fill));
    rect->setStroke(stroke ? argb(stroke) : QColor(Qt::transparent), stroke ? 1 : 0);
    rect->setCornerRadius(radius);
    return rect;
}

// A label that wraps at `width`, placed at (x, y) and as high as its text.
QLabel *wrappedLabel(QWidget *parent, const QString &name, const QString &text, const QFont &font, quint32 color,
                     double x, double y, double width, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    QLabel *label = plainLabel(parent, name, text, font, argb(color), align);
    label->setWordWrap(true);
    const double w = std::max(1.0, width);
    const QFontMetricsF fm(font);
    // The height of 1e6 leaves the wrapping unlimited downwards, so the result depends on the
    // width alone. An empty text would measure as nothing, so it gets the height of one line
    // instead.
    const double h = text.isEmpty()
                         ? fm.height()
                         : fm.boundingRect(QRectF(0, 0, w, 1e6), Qt::TextWordWrap | int(align), text).height();
    // The height is rounded up, 33.2 to 34, because rounding down would cut the bottom of the last
    // line.
    label->setGeometry(r(x), r(y), r(w), std::max(1, int(std::ceil(h))));
    return label;
}

// A line that opens a web address: underlined and blue. It takes the tap itself, so a tap on
// it opens the address and not the block under it.
TRectangle *linkLine(QWidget *parent, TdmItems *items, const QString &address, const QFont &baseFont, double x,
                     double y, double width, Qt::Alignment align)
{
    QFont font = baseFont;
    font.setUnderline(true);
    auto *row = new TRectangle(parent);
    row->setObjectName(QStringLiteral("LinkRow"));
    row->setFill(Qt::transparent);
    row->setStroke(Qt::transparent, 0);
    QLabel *link = wrappedLabel(row, QStringLiteral("LinkLabel"), address, font, kBlue, 0, 0, width, align);
    // The label is built first because only its wrapped height tells how high the row must be;
    // callers in turn read the row's height to make room for it.
    row->setGeometry(r(x), r(y), r(std::max(1.0, width)), link->height());
    // The label shows the address as it was entered, while the tap works with what WebLink made of
    // it.
    row->setProperty(kLinkProperty, TdmItems::WebLink(address));
    row->setHitTest(true);
    row->setCursor(Qt::PointingHandCursor);
    row->setAccessibleName(address);
    // With `items` as the context object the connection ends when either the row or `items` is
    // destroyed, so the captured pointers are not used after that.
    QObject::connect(row, &TRectangle::tapped, items, [items, row] { items->LinkTap(row); });
    return row;
}

QString dateText(double daycount) { return FromTDateTime(daycount).date().toString(QStringLiteral("yyyy-MM-dd")); }

// The event's time of day, "20:00"; empty when it has none (no date, or midnight).
QString timeText(double daycount)
{
    // A day count of zero or less means that no date was set. The margin added below is 1e-7 of a
    // day, about 9 milliseconds: 20:00 stored a fraction short would read as 19:59:59.99 and be
    // cut to "19:59".
    if (daycount <= 0)
        return {};
    // A hair later, so a time stored as a fraction never shows a minute early.
    const QTime time = FromTDateTime(daycount + 1e-7).time();
    // Only hour and minute count, so an event in the first minute of the day is also shown without
    // a time.
    return time.hour() == 0 && time.minute() == 0 ? QString() : time.toString(QStringLiteral("HH:mm"));
}

// A story photo inside a 10-wide border on the right and at the bottom; the block takes the
// photo's proportions once its size is known, and the picture follows the block.
class TStoryPhoto : public TRectangle {
public:
    using TRectangle::TRectangle;
    // Null until the builder has made the picture. Qt's parent link owns it; this pointer just
    // lets the block resize it.
    TImage *picture = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        // The base class handles its own resize first. The picture then gets the block's size less
        // 10 each way: a block of 350 x 210 holds a picture of 340 x 200. A very small block still
        // leaves it 1 x 1.
        TRectangle::resizeEvent(e);
        if (picture)
            picture->setGeometry(0, 0, std::max(1, width() - 10), std::max(1, height() - 10));
    }
};

// Text numbers run from 1 to 3. Another number gives an empty text, which showCouleurLocaleText
// treats as nothing to show.
QString storyText(const tCouleurLocale &story, int textnr)
{
    switch (textnr) {
    case 1: return story.freetext1;
    case 2: return story.freetext2;
    case 3: return story.freetext3;
    default: return {};
    }
}

// A tappable white band with a text and the arrow at its right, its top at `atop`; `*bottom` is
// where the next block goes.
TRectangle *arrowBand(QWidget *parent, int atop, const QString &name, const QString &labelName, const QString &text,
                      double sc, int *bottom)
{
    const double w = std::max(1.0, parentWidthOf(parent, sc) - 10);
    TRectangle *rect = band(parent, name, kWhite, 0, 5);
    const double arrowH = 24, arrowW = 0.7 * arrowH;
    // The 30 taken off is 10 left of the text, 10 between text and arrow and 10 right of the
    // arrow, so a long text wraps before it reaches the arrow.
    QLabel *label = wrappedLabel(rect, labelName, text, blockFont(14, sc), kBlue, 10, 8, w - 30 - arrowW);
    // The taller of arrow and text decides: a label 17 high gives max(34, 33) = 34, one 40 high
    // gives 56. The next block then goes at `atop` + 56 + 5.
    const double h = std::max(arrowH + 10, label->height() + 16.0);
    rect->setGeometry(5, atop, r(w), r(h));
    auto *arrow = new TImage(rect);
    arrow->setObjectName(QStringLiteral("Arrow"));
    arrow->setWrapMode(TImage::WrapMode::Fit);
    arrow->setGeometry(r(w - arrowW - 10), r((h - arrowH) / 2), r(arrowW), r(arrowH));
    arrow->setBitmap(listingIcon(QStringLiteral("right"), arrow->size(), parent->devicePixelRatioF()).toImage());
    // The band is made tappable here, but the caller connects the tap, since street and website
    // lead to different places.
    rect->setHitTest(true);
    rect->setCursor(Qt::PointingHandCursor);
    rect->setAccessibleName(text);
    *bottom = atop + r(h) + 5;
    return rect;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Agenda events

int TdmItems::showagenda(QWidget *parent, int atop, int aheight, tItem thisitem, bool putdx, bool putarrow,
                         bool mustreload)
{
    // The height passed in plays no part: the block becomes as high as its texts need.
    Q_UNUSED(aheight);
    Q_UNUSED(putdx);
    Q_UNUSED(mustreload);
    const bool onAdAgenda = pageIs("K3");
    const double sc = s();
    const double w = std::max(1.0, parentWidthOf(parent, sc) - 10 * sc);
    // The header follows the width of the phone design, so wide windows keep a card, not a banner.
    const double designW = std::min(w, 350 * sc);
    // At scale 1 a width of 350 gives a header of 35 on the agenda and about 22 on the ad's
    // agenda. A window 800 wide gives the same, as the design width stops at 350.
    const double headerH = onAdAgenda ? designW / 16 : designW / 10;

    TRectangle *outer = band(parent, QStringLiteral("AgendaBlock"), kWhite, kGrey, 5 * sc);
    // The height of 100 is provisional. The contents are laid out from `w`, and the final height
    // is set once the card has been measured.
    outer->setGeometry(r(5 * sc), atop + 5, r(w), r(100 * sc));
    // Rectangle1Tap receives just the rectangle, so the ad's id and the page to return to are
    // stored on it.
    outer->setTag(thisitem.id);
    outer->setProperty("returnpage", thisitem.returnpage);
    // On the ad's agenda every event belongs to the ad the user came from: nothing to open.
    if (!onAdAgenda) {
        outer->setHitTest(true);
        outer->setCursor(Qt::PointingHandCursor);
        connect(outer, &TRectangle::tapped, this, [this, outer] { Rectangle1Tap(outer); });
    }

    // Header strip: the ad's title on the agenda, the date and the place on the ad's agenda.
    double arrowW = 0;
    // The arrow's width is settled before the texts because they give up that room; without an
    // arrow it stays 0 and they run on to the right. A header of 35 gives an arrow 15 high and
    // 10.5 wide.
    if (putarrow) {
        const double arrowH = std::max(1.0, headerH - 20);
        arrowW = 0.7 * arrowH;
    }
    if (onAdAgenda) {
        const QFont font = blockFont(12, sc, QString(), kStyleBold);
        // In these blocks `removetime` supplies both the day and the time of the event.
        const QString time = timeText(thisitem.removetime);
        const QString when = dateText(thisitem.removetime) + (time.isEmpty() ? QString() : QStringLiteral("  ") + time);
        QLabel *date =
            plainLabel(outer, QStringLiteral("DateLabel"), when, font, argb(kBlack), Qt::AlignLeft | Qt::AlignVCenter);
        date->setGeometry(r(10 * sc), 0, date->width(), r(headerH));
        // The place gets what the date leaves over. With w = 350, scale 1, no arrow and a date 80
        // wide, it starts at 100 and is 350 - 10 - 100 = 240 wide.
        const double placeX = 10 * sc + date->width() + 10 * sc;
        QLabel *place = plainLabel(outer, QStringLiteral("PlaceLabel"), thisitem.caption1, font, argb(kDarkBlue),
                                   Qt::AlignRight | Qt::AlignVCenter);
        place->setGeometry(r(placeX), 0, std::max(1, r(w - arrowW - 10 * sc - placeX)), r(headerH));
    } else {
        QLabel *title = plainLabel(outer, QStringLiteral("TitleLabel"), thisitem.title, blockFont(20, sc),
                                   argb(kDarkBlue), Qt::AlignLeft | Qt::AlignVCenter);
        const double titleW = std::max(1.0, w - arrowW - 20 * sc);
        // The text is cut by the label's own font, so what is measured is what is drawn. The
        // accessible name further down still carries the full title.
        title->setText(title->fontMetrics().elidedText(thisitem.title, Qt::ElideRight, r(titleW)));
        title->setGeometry(r(10 * sc), 0, r(titleW), r(headerH));
    }
    if (putarrow) {
        auto *arrow = new TImage(outer);
        arrow->setObjectName(QStringLiteral("Arrow"));
        arrow->setWrapMode(TImage::WrapMode::Fit);
        arrow->setGeometry(r(w - arrowW), 10, r(arrowW), r(std::max(1.0, headerH - 20)));
        arrow->setBitmap(listingIcon(QStringLiteral("right"), arrow->size(), parent->devicePixelRatioF()).toImage());
    }

    // The yellow card with the place (on the agenda), the headline, the text and the link.
    TRectangle *card = band(outer, QStringLiteral("EventCard"), kLightYellow, kSilver, 0);
    const double cardW = std::max(1.0, w - 10 * sc);
    // `y` is the running position inside the card: each label is placed at it and then moves it
    // down by its measured height, so the order of these steps is the order on the screen.
    double y = 0;
    if (!onAdAgenda) {
        y += 2 * sc;
        // The day is the page's; the time, when the event has one, goes with the place.
        const QString time = timeText(thisitem.removetime);
        // The dot is used only when there is something on both sides: "20:00 · Town hall", but
        // plain "20:00" or "Town hall" when the other part is empty.
        const QString where = time.isEmpty() || thisitem.caption1.isEmpty()
                                  ? time + thisitem.caption1
                                  : time + QStringLiteral(" \u00B7 ") + thisitem.caption1;
        QLabel *place =
            wrappedLabel(card, QStringLiteral("PlaceLabel"), where, blockFont(12.1, sc, QString(), kStyleBold), kBlue,
                         0, y, cardW - 10 * sc, Qt::AlignRight | Qt::AlignTop);
        y += place->height();
    }
    y += 1 * sc;
    QLabel *headline = wrappedLabel(card, QStringLiteral("HeadlineLabel"), thisitem.subtitle,
                                    blockFont(14, sc, QString(), kStyleBold), kBlack, 5 * sc, y, cardW - 10 * sc);
    y += headline->height();
    y += 2 * sc;
    QLabel *text = wrappedLabel(card, QStringLiteral("TextLabel"), thisitem.freetext, blockFont(12.1, sc), kBlack,
                                5 * sc, y, cardW - 10 * sc);
    y += text->height();
    // The 8 units are the margin at the bottom. A link sits 5 below the text and adds its height
    // plus those 5, so the margin stays: with scale 1, y = 60 and a link 16 high, the link ends at
    // 81 and the card at 89.
    double cardH = y + 8 * sc;
    if (!thisitem.website.isEmpty()) {
        QWidget *link = linkLine(card, this, thisitem.website, blockFont(13, sc), 5 * sc, y + 5 * sc, cardW - 15 * sc,
                                 Qt::AlignRight | Qt::AlignTop);
        cardH += link->height() + 5 * sc;
    }
    card->setGeometry(r(5 * sc), r(headerH), r(cardW), r(cardH));
    card->setHitTest(false);

    const double outerH = headerH + cardH + 5 * sc;
    // Replaces the provisional height now that header and card are known, plus 5 units of white
    // under the card.
    outer->resize(outer->width(), r(outerH));
    // On the agenda an event without a time leaves a lone space at the front, which the trimming
    // below removes.
    const QString when = onAdAgenda ? dateText(thisitem.removetime) + QStringLiteral(", ")
                                    : timeText(thisitem.removetime) + QLatin1Char(' ');
    outer->setAccessibleName((when + thisitem.title + QStringLiteral(": ") + thisitem.subtitle
                              + (thisitem.caption1.isEmpty() ? QString() : QStringLiteral(", ") + thisitem.caption1))
                                 .trimmed());
    // This is the block's lower edge, with no gap added: the next event puts its own 5 above
    // itself. A header of 35 and a card of 100 at scale 1, from `atop` 0, return 145.
    return r(atop + 5 + outerH);
}

// ---------------------------------------------------------------------------------------
// The what's-new list

int TdmItems::showTodayTitle(QWidget *parent, int atop, int aheight, const QString &atekst)
{
    const double sc = s();
    const double w = std::max(1.0, parentWidthOf(parent, sc) - 10 * sc);
    // Here the height passed in does count, as design units to be scaled.
    const double h = std::max(1.0, aheight * sc);
    TRectangle *rect = band(parent, QStringLiteral("TodayTitle"), 0xFF1E90FF, 0, 0);
    rect->setGeometry(r(5 * sc), atop + 3, r(w), r(h));
    rect->setHitTest(false);
    rect->setAccessibleName(atekst);
    // wrappedLabel makes the label as high as its text; fixing it to the band's height afterwards
    // is what lets the vertical centring work.
    wrappedLabel(rect, QStringLiteral("TitleLabel"), atekst, blockFont(16, sc), kWhite, 5, 0, w - 10,
                 Qt::AlignLeft | Qt::AlignVCenter)
        ->setFixedHeight(r(h));
    // The band starts 3 below `atop` and the result adds 5, which leaves 2 under it: a height of
    // 30 from 0 covers 3 to 33 and returns 35.
    return atop + r(h) + 5;
}

int TdmItems::showTodayBody(QWidget *parent, int atop, int aheight, int aitemid, const QString &aplaats,
                            const QString &atitle, const QString &atekst, const QString &aurl, const QString &aheadline)
{
    Q_UNUSED(aheight);
    const double sc = s();
    const double w = std::max(1.0, parentWidthOf(parent, sc) - 10 * sc);
    TRectangle *rect = band(parent, QStringLiteral("TodayBody"), kLightGoldenrod, kSilver, 5 * sc);
    // The height of 10 is a placeholder until the texts have been measured; the resize near the
    // end sets the real one and keeps the width.
    rect->setGeometry(r(5 * sc), r(atop + 3 * sc), r(w), 10);
    rect->setTag(aitemid);
    rect->setHitTest(true);
    rect->setCursor(Qt::PointingHandCursor);
    connect(rect, &TRectangle::tapped, this, [this, rect] { Rectangle1Tap(rect); });

    // The title line, with the place and the arrow at its right.
    const QFont titleFont = blockFont(18, sc);
    // Title, place and arrow share one line whose height comes from the largest of their fonts,
    // the title's.
    const double lineH = QFontMetricsF(titleFont).height();
    const double arrowW = 0.7 * std::max(1.0, lineH - 8);
    auto *arrow = new TImage(rect);
    arrow->setObjectName(QStringLiteral("Arrow"));
    arrow->setWrapMode(TImage::WrapMode::Fit);
    arrow->setGeometry(r(w - arrowW - 4 * sc), 4, r(arrowW), r(std::max(1.0, lineH - 8)));
    arrow->setBitmap(listingIcon(QStringLiteral("right"), arrow->size(), parent->devicePixelRatioF()).toImage());
    QLabel *place = plainLabel(rect, QStringLiteral("PlaceLabel"), aplaats, blockFont(13, sc), argb(kDarkBlue),
                               Qt::AlignRight | Qt::AlignVCenter);
    // The line is filled from the right: first the arrow, then the place at its natural width, and
    // the title gets the rest. With w = 350, scale 1 and an arrow 14 wide, the place ends at 322;
    // if it is 80 wide it starts at 242, and the title has 224, from 10 to 234.
    const double placeRight = w - arrowW - 4 * sc - 10 * sc;
    place->setGeometry(r(placeRight - place->width()), 0, place->width(), r(lineH));
    QLabel *title = plainLabel(rect, QStringLiteral("TitleLabel"), atitle, titleFont, argb(kDarkBlue),
                               Qt::AlignLeft | Qt::AlignVCenter);
    const double titleW = std::max(1.0, placeRight - place->width() - 8 * sc - 10 * sc);
    title->setText(title->fontMetrics().elidedText(atitle, Qt::ElideRight, r(titleW)));
    title->setGeometry(r(10 * sc), 0, r(titleW), r(lineH));
    double y = lineH;

    if (!aheadline.isEmpty()) {
        QLabel *headline = wrappedLabel(rect, QStringLiteral("HeadlineLabel"), aheadline,
                                        blockFont(14, sc, QString(), kStyleBold), kBlack, 10 * sc, y, w - 20 * sc);
        y += headline->height();
    }
    // An empty text still takes its line, so every entry has the same shape.
    const QString text = atekst.isEmpty() ? QStringLiteral(" ") : atekst;
    QLabel *body =
        wrappedLabel(rect, QStringLiteral("TextLabel"), text, blockFont(13, sc), 0xFF2F4F4F, 10 * sc, y, w - 20 * sc);
    y += body->height();
    double h = y + 4 * sc;
    if (!aurl.isEmpty()) {
        QWidget *link =
            linkLine(rect, this, aurl, blockFont(11, sc), 10 * sc, y, w - 40 * sc, Qt::AlignRight | Qt::AlignTop);
        // The link is placed directly under the text at `y`, so the entry grows by the link's
        // height and 4 more.
        h += link->height() + 4;
    }
    rect->resize(rect->width(), r(h));
    rect->setAccessibleName(atitle + (aheadline.isEmpty() ? QString() : QStringLiteral(": ") + aheadline));
    return atop + r(h) + 5;
}

// ---------------------------------------------------------------------------------------
// Interest lines

int TdmItems::showInteresse(QWidget *parent, int atop, int aheight, TInteresse thisitem, int kind)
{
    Q_UNUSED(aheight);
    const double sc = s();
    const bool onTipOptions = pageIs("G1");
    const bool composerSends = pageIs("J") && tips_sendingmode && interestmode == QLatin1String("TX");
    // A line takes one of two forms. With a check box the user picks interests, on the tip options
    // or while the composer sends a tip in mode "TX"; otherwise the line carries a mark and a tap
    // on it removes or adds the interest.
    const bool checkMode = onTipOptions || composerSends;
    // The callback is optional; without it a width of 360 is assumed.
    const double sm = screenMin ? screenMin() : 360;
    // The check form is narrower to leave room for the box beside the line: a screen of 360 at
    // scale 1 gives 265 with a box and 330 with a mark.
    const double w = std::max(1.0, (checkMode ? sm - 75 : sm - 10) - 20 * sc);

    TRectangle *rect = band(parent, QStringLiteral("InterestLine"), kWhite, kBlack, 5);
    rect->setTag(thisitem.koppel_id);
    const QString caption = thisitem.tekst + QStringLiteral(" (") + QString::number(thisitem.rx) + QStringLiteral(")");
    const double markW = 30 * sc;
    const bool showMark = !onTipOptions && !composerSends;
    const double textW = w - 10 - (showMark ? markW + 20 * sc : 0);
    QLabel *label = wrappedLabel(rect, QStringLiteral("TextLabel"), caption, blockFont(14, sc), kBlack, 10, 0, textW);
    const double h = label->height() + 5;
    rect->setGeometry(r(10 * sc), r(atop + 5 * sc), r(w), r(h));
    // The label was placed at 0 because the line's height follows from the label's; now it can be
    // centred. A label 20 high in a line of 25 moves to 3.
    label->move(label->x(), r((h - label->height()) / 2));
    rect->setAccessibleName(caption);

    if (checkMode) {
        // The box is a child of the parent, beside the line and not inside it, so a tap on it does
        // not reach the line.
        auto *box = new QCheckBox(parent);
        box->setObjectName(QStringLiteral("InterestCheck"));
        box->setAccessibleName(thisitem.tekst);
        // QRect::right() is the last pixel inside the line, so one more is the first pixel next to
        // it.
        box->setGeometry(rect->geometry().right() + 1, rect->y(), r(2 * h), r(h));
        if (onTipOptions) {
            // The state is set before `toggled` is connected; the other way round, showing an
            // interest the user already has would send a request.
            box->setChecked(thisitem.mijn_koppel_id > 0);
            box->setProperty("Tag", thisitem.interresse_id);
            const int id = thisitem.interresse_id;
            connect(box, &QCheckBox::toggled, this, [id](bool checked) {
                rxinterest_id = id;
                numberedRequests().udpset(checked ? 24 : 23);
            });
        } else {
            box->setProperty("Tag", thisitem.koppel_id);
            // The entry starts unticked, like its box. Lines are added in the order they are built
            // and nothing here empties the list, so that has to happen before the lines are built
            // again.
            tipsinterests.append({thisitem.koppel_id, false, thisitem.tekst, thisitem.interresse_id});
            const int koppel = thisitem.koppel_id;
            // The entry is looked up by its id at each toggle. A pointer kept from the append
            // could dangle, since later lines make the list grow and move its contents.
            connect(box, &QCheckBox::toggled, this, [this, koppel](bool checked) {
                for (TTipsInterest &entry : tipsinterests)
                    if (entry.koppel_id == koppel)
                        entry.checked = checked;
                // Called after the entry is updated, so the callback sees the new ticks.
                if (enableSendButton)
                    enableSendButton();
            });
        }
    } else if (showMark) {
        // Kind 0 lists interests to remove, with a red X; another kind offers them for adding,
        // with a green V.
        const bool remove = kind == 0;
        QLabel *mark =
            plainLabel(rect, QStringLiteral("Mark"), remove ? QStringLiteral("X") : QStringLiteral("V"),
                       blockFont(14, sc, QString(), kStyleBold), argb(remove ? kRed : kGreen), Qt::AlignCenter);
        mark->setGeometry(r(w - markW - 10 * sc), 5, r(markW), std::max(1, r(h - 10)));
        mark->setCursor(Qt::PointingHandCursor);
        mark->setAccessibleName(remove ? lan(1176) : lan(1177));
        // A widget that is transparent for the mouse does not show its own cursor, so the mark has
        // to receive it. The tap itself is connected to the whole line.
        mark->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        rect->setHitTest(true);
        // The handler runs long after this call, so it keeps its own copy of the interest.
        const TInteresse interest = thisitem;
        connect(rect, &TRectangle::tapped, this, [this, interest, remove] {
            interessetext = interest.tekst;
            if (remove) {
                // Removal sends nothing from here: it records the interest and asks the user
                // first, with question 5 in mode "TX" and 4 otherwise. Adding, below, sends its
                // request at once.
                deleteInteresseID = interest.interresse_id;
                if (askQuestion)
                    askQuestion(interestmode == QLatin1String("TX") ? 5 : 4);
            } else {
                subscribeInteresseID = interest.interresse_id;
                numberedRequests().udpset(24);
            }
        });
    }
    return r(atop + 5 + h);
}

// ---------------------------------------------------------------------------------------
// Local stories

int TdmItems::showshorttitleCouleurLocale(QWidget *parent, int atop, int aheight, tCouleurLocale story, bool putdx,
                                          bool putarrow, bool mustreload)
{
    Q_UNUSED(putdx);
    Q_UNUSED(mustreload);
    const double sc = s();
    const double w = std::max(1.0, parentWidthOf(parent, sc) - 10);
    TRectangle *rect = band(parent, QStringLiteral("StoryRow"), kWhite, kGrey, 5);
    // The tag is the story's index, not an ad's id as in the agenda block; both go through
    // Rectangle1Tap.
    rect->setTag(story.index);
    rect->setProperty("returnpage", story.returnpage);
    rect->setHitTest(true);
    rect->setCursor(Qt::PointingHandCursor);
    connect(rect, &TRectangle::tapped, this, [this, rect] { Rectangle1Tap(rect); });

    const double arrowH = 24;
    const double arrowW = putarrow ? 0.7 * arrowH : 0;
    // Both texts wrap clear of the arrow: a row 350 wide leaves 303.2 with an arrow and 330
    // without one.
    const double textW = w - 20 - (putarrow ? arrowW + 10 : 0);
    QLabel *title =
        wrappedLabel(rect, QStringLiteral("TitleLabel"), story.title, blockFont(18, sc), kDarkBlue, 10, 3 * sc, textW);
    QLabel *subtitle = wrappedLabel(rect, QStringLiteral("SubtitleLabel"), story.subtitle, blockFont(12.1, sc),
                                    0xFF2F4F4F, 10, 3 * sc + title->height(), textW);
    // The design height is only where the row starts: it grows to its texts.
    Q_UNUSED(aheight);
    // The subtitle follows the title's measured height, so a title that wraps pushes it down; the
    // 6 units are 3 above the title and 3 below the subtitle.
    const double h = title->height() + subtitle->height() + 6 * sc;
    rect->setGeometry(5, atop + 5, r(w), r(h));
    if (putarrow) {
        auto *arrow = new TImage(rect);
        arrow->setObjectName(QStringLiteral("Arrow"));
        arrow->setWrapMode(TImage::WrapMode::Fit);
        arrow->setGeometry(r(w - arrowW - 10), r((h - arrowH) / 2), r(arrowW), r(arrowH));
        arrow->setBitmap(listingIcon(QStringLiteral("right"), arrow->size(), parent->devicePixelRatioF()).toImage());
    }
    rect->setAccessibleName(story.title);
    return r(atop + 5 + h);
}

// A single line of fixed height that names who added the story. It does not react to taps.
int TdmItems::showByCouleurLocale(QWidget *parent, int atop, int aheight, tCouleurLocale story)
{
    Q_UNUSED(aheight);
    const double sc = s();
    const double sm = screenMin ? screenMin() : 360;
    const double h = 19 * sc;
    TRectangle *rect = band(parent, QStringLiteral("StoryBy"), kWhite, kGrey, 5);
    rect->setGeometry(5, atop, r(std::max(1.0, sm - 10)), r(h));
    rect->setHitTest(false);
    QLabel *by = plainLabel(rect, QStringLiteral("ByLabel"), lan(789), blockFont(12.1, sc), argb(kGrey),
                            Qt::AlignLeft | Qt::AlignVCenter);
    by->setGeometry(r(10 * sc), 0, by->width(), r(h));
    QLabel *name = plainLabel(rect, QStringLiteral("NameLabel"), story.addedbyname, blockFont(13, sc), argb(kDarkBlue),
                              Qt::AlignLeft | Qt::AlignVCenter);
    // The name starts after the measured caption, so it moves along when the caption's length
    // differs.
    name->setGeometry(by->geometry().right() + r(5 * sc), 0, name->width(), r(h));
    rect->setAccessibleName(by->text() + QLatin1Char(' ') + story.addedbyname);
    return atop + r(h) + 5;
}

// A story without this text gets no widget and no gap: `atop` comes back unchanged and the next
// piece takes its place. Otherwise the text has 10 around it, so a label 60 high makes a block of
// 80 and moves the next one down by 85.
int TdmItems::showCouleurLocaleText(QWidget *parent, int atop, int textnr, tCouleurLocale story)
{
    const QString text = storyText(story, textnr);
    if (text.isEmpty())
        return atop;
    const double sc = s();
    const double sm = screenMin ? screenMin() : 360;
    const double w = std::max(1.0, sm - 10);
    TRectangle *rect = band(parent, QStringLiteral("StoryText%1").arg(textnr), kWhite, 0, 5);
    QLabel *label =
        wrappedLabel(rect, QStringLiteral("TextLabel"), text, blockFont(13, sc), 0xFF2F4F4F, 10, 10, w - 20);
    const double h = label->height() + 20;
    rect->setGeometry(5, atop, r(w), r(h));
    rect->setAccessibleName(text);
    return atop + r(h) + 5;
}

int TdmItems::showCouleurLocaleStreet(QWidget *parent, int atop, int textnr, tCouleurLocale story)
{
    Q_UNUSED(textnr);
    if (story.street.isEmpty())
        return atop;
    int bottom = atop;
    TRectangle *rect = arrowBand(parent, atop, QStringLiteral("StoryStreet"), QStringLiteral("StreetLabel"),
                                 story.street, s(), &bottom);
    // The story is captured by value because the argument is gone by the time of the tap.
    connect(rect, &TRectangle::tapped, this, [this, story] {
        mapdata.map_usage = pageIs("L1") ? 10 : 3;
        // Story positions from the server are radians; the map works in degrees.
        mapdata.showlat = qRadiansToDegrees(story.gpslat);
        mapdata.showlong = qRadiansToDegrees(story.gpslong);
        // The marker gets the same point as the centre of the map. All of `mapdata` is filled in
        // before `go` opens the map page.
        mapdata.markerlat = mapdata.showlat;
        mapdata.markerlong = mapdata.showlong;
        go(QStringLiteral("WX2"), currentpage);
    });
    return bottom;
}

// The check is on what WebLink returns and not on the raw text, so a website from which it gives
// no link is left out altogether. The band shows the story's own text and keeps the resolved link
// for the tap.
int TdmItems::showCouleurLocaleWebsite(QWidget *parent, int atop, int textnr, tCouleurLocale story)
{
    Q_UNUSED(textnr);
    const QString link = WebLink(story.website);
    if (link.isEmpty())
        return atop;
    int bottom = atop;
    TRectangle *rect = arrowBand(parent, atop, QStringLiteral("StoryWebsite"), QStringLiteral("WebsiteLabel"),
                                 story.website, s(), &bottom);
    rect->setProperty(kLinkProperty, link);
    connect(rect, &TRectangle::tapped, this, [this, rect] { LinkTap(rect); });
    return bottom;
}

int TdmItems::showCouleurLocalePhoto(QWidget *parent, int atop, int photonr, tCouleurLocale story)
{
    // There are two photos; another number gives an empty file name and so no block.
    const QString file = photonr == 1 ? story.photo1 : (photonr == 2 ? story.photo2 : QString());
    if (file.isEmpty())
        return atop;
    const double sc = s();
    const double w = std::max(1.0, parentWidthOf(parent, sc) - 10 * sc);
    auto *rect = new TStoryPhoto(parent);
    rect->setObjectName(QStringLiteral("StoryPhoto%1").arg(photonr));
    rect->setFill(argb(kWhite));
    rect->setStroke(Qt::transparent, 0);
    // A height of 50 holds the place until the photo's size is known. Kind 30, requested below,
    // counts as a photo, so the block then takes the picture's proportions: 350 wide with a
    // picture of 400 x 300 becomes about 263 high.
    rect->setGeometry(r(5 * sc), atop, r(w), 50);
    auto *picture = new TImage(rect);
    // From here on a resize of the block also resizes the picture; the size set above came before
    // there was one.
    rect->picture = picture;
    picture->setObjectName(QStringLiteral("Photo%1").arg(photonr));
    picture->setWrapMode(TImage::WrapMode::Fit);
    // This matches the rule in TStoryPhoto: the provisional height of 50 less the border of 10.
    picture->setGeometry(0, 0, std::max(1, r(w - 10)), 40);
    picture->setAccessibleName(story.title);
    picture->setHitTest(true);
    picture->setCursor(Qt::PointingHandCursor);
    connect(picture, &TImage::tapped, this, [this, picture] { imgTap(picture); });
    // The photo keeps its proportions once its size is known: the block follows it.
    if (dmpictures)
        dmpictures->Get_picture2(30, file, PictureTargetOf(picture));
    // The height is read back from the block instead of assuming 50, so a size already applied by
    // the picture request is counted.
    return atop + rect->height() + 5;
}

// The height is taken as pixels, without scaling, and no gap is added after it.
int TdmItems::addEmptySpaceCouleurLocale(QWidget *parent, int atop, int aheight)
{
    const double sm = screenMin ? screenMin() : 360;
    auto *spacer = new TRectangle(parent);
    spacer->setObjectName(QStringLiteral("EmptySpace"));
    spacer->setFill(Qt::transparent);
    spacer->setStroke(Qt::transparent, 0);
    spacer->setHitTest(false);
    // The widget is at least 1 high, but the result adds exactly `aheight`, so a height of 0 moves
    // nothing down.
    spacer->setGeometry(5, atop, r(std::max(1.0, sm - 10)), std::max(1, aheight));
    return atop + aheight;
}
