/*
 * Builds the tappable blocks that list pages show for an item, as trees of child widgets placed by
 * hand, and reacts to taps on them. A show method takes a parent and a top position, creates the
 * block there and returns the y below it, so that blocks can be stacked by passing the result on.
 * The global currentpage steers both halves: it decides which parts a block gets and whether its
 * tag is an item id or a list index, and the tap handler reads the tag back by the same page code.
 * Navigation, scale and the page area come in through function hooks that ConnectListingToShell
 * fills, with fallbacks or a log line where one is not set.
 */
#include "listing/udmitems.h"

#include "common/shellstate.h"
#include "common/texthelpers.h"
#include "common/uLanguage.h"
#include "common/uOpenViewURL.h"
#include "common/udmxplatform.h"
#include "listing/blockparts.h"
#include "listing/listingstate.h"
#include "listing/picturetarget.h"
#include "net/receivers.h"
#include "net/requestglobals.h"
#include "ui/shell.h"
#include "ui/timage.h"
#include "ui/trectangle.h"

#include <QDir>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace blockparts;

// The shared instance: the first TdmItems constructed while this is null claims it, and that
// object's destructor clears it again.
TdmItems *dmItems = nullptr;

// Q_INIT_RESOURCE declares an external function, so it has to be expanded outside any namespace;
// that is why this helper stands before the unnamed namespace below.
static void initListingResources() { Q_INIT_RESOURCE(listingicons); }

namespace {

// Marks an unknown distance: a block whose dx has this value shows no distance text.
constexpr int kNoDistance = 9999999;

// Labels here show outside text as plain text, where "&" is shown as itself and needs no
// stand-in character (the full-width one is missing from many fonts).
QString shownText(const QString &text) { return text; }

// Rounds to the nearest whole pixel. Layout is worked out in doubles and rounded where a geometry
// is set, so rounding errors do not pile up from step to step.
int r(double v) { return int(std::lround(v)); }

// Drops the time of day. Besides being shown, this text is the tag string of agenda blocks, which
// Rectangle1Tap passes on as agenda_startdate, so changing the format changes that value too.
QString dateText(double daycount) { return FromTDateTime(daycount).date().toString(QStringLiteral("yyyy-MM-dd")); }

TRectangle *rectangle(QWidget *parent, const QString &name, const QColor &fill, const QColor &stroke, double radius)
{
    // The Qt parent owns the rectangle, so callers need not delete it. A fully transparent stroke
    // colour also sets the stroke width to 0.
    auto *rect = new TRectangle(parent);
    rect->setObjectName(name);
    rect->setFill(fill);
    rect->setStroke(stroke, stroke.alpha() > 0 ? 1 : 0);
    rect->setCornerRadius(radius);
    return rect;
}

// A picture of the program's own icons, fitted into its box.
TImage *iconImage(QWidget *parent, const QString &objectName, const QString &icon, QRect box)
{
    auto *image = new TImage(parent);
    image->setObjectName(objectName);
    image->setWrapMode(TImage::WrapMode::Fit);
    image->setGeometry(box);
    // The parent's pixel ratio goes along with the logical box size, so the icon can be made for
    // the density of the screen.
    const double dpr = parent->devicePixelRatioF();
    image->setBitmap(listingIcon(icon, box.size(), dpr).toImage());
    return image;
}

// The size of one line of text in this font.
QSizeF textLineSize(const QFont &font, const QString &text)
{
    const QFontMetricsF fm(font);
    return QSizeF(fm.horizontalAdvance(text), fm.height());
}

// The height a text takes when it wraps at `width`.
double wrappedHeight(const QFont &font, const QString &text, double width)
{
    const QFontMetricsF fm(font);
    // Empty text still counts as one line, so a panel keeps its spacing when the item has no text.
    if (text.isEmpty())
        return fm.height();
    // The height of 1e6 is in effect no limit, so the width alone forces wrapping; it is kept at 1
    // or more because callers subtract margins from it.
    return fm.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e6), Qt::TextWordWrap, text).height();
}

// The expiry line of the owner's pages: the time left, or the expired text in red and bold.
QLabel *expiryLabel(QWidget *parent, const tItem &item, double scale, Qt::Alignment align)
{
    // Both times are day counts, so the difference passed on is in days and turns negative once
    // the removal time has gone by.
    const QString text =
        TimeLeftText(lan(203), lan(204), lan(205), lan(206), lan(207), float(item.removetime - Now()), lan(319));
    // Expiry is recognised from the returned text itself, so this depends on TimeLeftText handing
    // back lan(204) unchanged for an expired item.
    const bool expired = text == lan(204);
    return plainLabel(parent, QStringLiteral("ExpiryLabel"), shownText(text),
                      blockFont(14, scale, QString(), expired ? kStyleBold : 0), argb(expired ? kRed : kBlack), align);
}

} // namespace

TdmItems::TdmItems(QObject *parent) : QObject(parent)
{
    initListingResources();
    // A second instance leaves the shared pointer and the request fields with the first. The
    // registered functions capture this object and read the members when called, so they deliver
    // the ids of that moment.
    if (!dmItems) {
        dmItems = this;
        // Requests 23 and 24 name the interest the user tapped in an interest line.
        receivers::RegisterField(ScreenField::Items_deleteInteresseID,
                                 [this] { return QString::number(deleteInteresseID); });
        receivers::RegisterField(ScreenField::Items_subscribeInteresseID,
                                 [this] { return QString::number(subscribeInteresseID); });
    }
}

TdmItems::~TdmItems()
{
    // The registered functions hold a pointer to this object, so they must be withdrawn before it
    // is gone. An instance that did not claim dmItems registered nothing and leaves the fields
    // alone.
    if (dmItems == this) {
        dmItems = nullptr;
        receivers::UnregisterField(ScreenField::Items_deleteInteresseID);
        receivers::UnregisterField(ScreenField::Items_subscribeInteresseID);
    }
}

double TdmItems::s() const
{
    // Falls back to 1.0 when the hook is unset or gives zero or less, since such a factor would
    // collapse the sizes multiplied by it.
    const double value = scale ? scale() : 1.0;
    return value > 0 ? value : 1.0;
}

// Tells whether text on this background should be light. Brightness is a weighted root mean square
// of the channels from 0 to 255, and 128 or less counts as dark. Pure red gives sqrt(0.241 * 255 *
// 255), about 125, so light text; pure green gives about 212, so dark text. Alpha plays no part.
bool TdmItems::needlightcolor(QColor Color)
{
    const double R = Color.red(), G = Color.green(), B = Color.blue();
    const long long brightness = RoundHalfEven(std::sqrt(0.241 * R * R + 0.691 * G * G + 0.068 * B * B));
    return brightness <= 128;
}

bool TdmItems::needlightcolor(quint32 argbValue) { return needlightcolor(QColor::fromRgba(argbValue)); }

// ---------------------------------------------------------------------------------------
// The full title block

int TdmItems::showtitle(QWidget *parent, int atop, int aheight, tItem thisitem, bool putdx, bool putarrow,
                        bool mustreload)
{
    // The block is built from the outside in: an optional category line, the outer rectangle, the
    // title area in it, and on pages K and D a panel below that. Order matters, because the badge
    // position limits the title, the subtitle line sets the title's bottom, and the panel sets the
    // final height. The height follows from the width, so aheight is not used.
    Q_UNUSED(aheight);
    Q_UNUSED(mustreload);
    const QString P = currentpage;
    const double sc = s();
    // Items of kind below 1 get fixed fonts and colours; the fonts, colours, logo and banner of
    // the record apply from kind 1 up.
    const bool plain = thisitem.kind < 1;
    // Agenda events are told apart by this marker in the photo1 field, not by a field of their
    // own.
    const bool agendaEvent = thisitem.photo1 == QLatin1String("AGENDA");
    const int inset = P == QLatin1String("B1B1") ? 0 : 5;
    // A parent that has no width yet is taken to be 360 design units wide.
    const double parentWidth = parent->width() > 0 ? parent->width() : 360 * sc;
    double top = atop;

    // Category line.
    if ((P == QLatin1String("B1B") && resultlistmode == 2) || P == QLatin1String("A")) {
        // Page A names just the subcategory; the result list on B1B puts the main category before
        // it.
        const QString text = P == QLatin1String("A")
                                 ? lan(thisitem.subcat_lanid)
                                 : lan(thisitem.cat_lanid) + QStringLiteral(" - ") + lan(thisitem.subcat_lanid);
        QLabel *cat =
            plainLabel(parent, QStringLiteral("CategoryLabel"), shownText(text),
                       blockFont(10, sc, QString(), kStyleItalic), argb(kGrey), Qt::AlignLeft | Qt::AlignBottom);
        const int h = cat->sizeHint().height();
        cat->setGeometry(r(5 * sc), r(top), r(parentWidth - 10 * sc), h);
        // Moves the block down below the category line, and so also counts in the returned
        // position.
        top += h;
    }

    // Logo and banner exclude each other, as title_is_picture holds one value. Page K shows
    // neither, and agenda events on B1B go without a logo.
    const bool showLogo = thisitem.kind >= 1 && thisitem.title_is_picture == 1 && P != QLatin1String("K")
                          && !(P == QLatin1String("B1B") && agendaEvent);
    const bool showBanner = thisitem.kind >= 1 && thisitem.title_is_picture == 2 && P != QLatin1String("K");
    const QColor fill = plain ? argb(kWhite) : recordColor(thisitem.title_bg_color);
    const QColor onFill = argb(needlightcolor(fill) ? kWhite : kBlack);

    // Outer rectangle: the block itself, the thing that is tapped.
    TRectangle *outer =
        rectangle(parent, QStringLiteral("Rectangle1"), fill,
                  P == QLatin1String("A") ? QColor(Qt::transparent) : argb(kGrey), P == QLatin1String("B1B1") ? 0 : 5);
    const double w = parentWidth - 10 * sc;
    // The title area is a sixth of the block's width, up to the width of the phone design at
    // this scale: on wide windows blocks stay cards instead of growing with the width.
    const double designW = std::min(w, 350 * sc);
    // At scale 1 a parent of 360 gives w = 350 and ih = 58.3. A parent of 1000 gives w = 990, but
    // designW stays 350 and so ih stays 58.3.
    const double ih = designW / 6;
    // This height is provisional; the outer rectangle is resized at the end, when the height of
    // any panel is known.
    outer->setGeometry(r(5 * sc), r(top + inset), r(w), r(designW / 5));
    outer->setHitTest(true);
    outer->setAccessibleName(thisitem.title); // what a screen reader says for the block
    // Must agree with Rectangle1Tap, which uses the tag on page D as an index into itemlist and on
    // the other pages served here does not.
    outer->setTag(P == QLatin1String("D") ? thisitem.index : thisitem.id);
    // A filled tag string is what makes Rectangle1Tap open the agenda page K for this block
    // instead of the item page.
    if (P == QLatin1String("B1B") && agendaEvent)
        outer->setTagString(dateText(thisitem.startdate));
    if (P == QLatin1String("B1B1") && profile.is_team) {
        // These are filled when the block is built, not when it is tapped, so with several such
        // blocks the last one built determines them.
        mailtitle = thisitem.title;
        mailemail = thisitem.email;
        mailitem_id = thisitem.id;
        connect(outer, &TRectangle::tapped, this, [this, outer] { MailTap(outer); });
    } else if (putarrow || P == QLatin1String("K") || P == QLatin1String("A4") || P == QLatin1String("P")
               || P == QLatin1String("A")) {
        // Without an arrow the block reacts to taps on pages K, A4, P and A; on other pages no
        // handler is connected. For team members on B1B1 the mail handler above takes this one's
        // place.
        connect(outer, &TRectangle::tapped, this, [this, outer] { Rectangle1Tap(outer); });
    }

    // Inner area: everything of the title sits in it.
    TRectangle *inner = rectangle(outer, QStringLiteral("InnerRect"), Qt::transparent, Qt::transparent, 0);
    inner->setGeometry(0, 0, r(w), r(ih));

    // Leaves 4 pixels above and below the logo; the lower bound keeps the size valid on very small
    // blocks.
    const double logoSide = std::max(1.0, ih - 8);
    if (showLogo) {
        auto *logo = new TImage(inner);
        logo->setObjectName(QStringLiteral("Logo"));
        logo->setGeometry(5, 4, r(logoSide), r(logoSide));
        // Without the picture module the image widget stays in place but empty, and the layout is
        // the same.
        if (dmpictures)
            dmpictures->Get_picture2(kPictureLogo, thisitem.fn_logo, PictureTargetOf(logo));
    }
    if (showBanner) {
        auto *banner = new TImage(inner);
        banner->setObjectName(QStringLiteral("Banner"));
        banner->setWrapMode(TImage::WrapMode::StretchNear);
        banner->setGeometry(0, 0, r(w), r(std::max(1.0, ih - 4)));
        if (dmpictures)
            dmpictures->Get_picture2(kPictureBanner, thisitem.title_picture_fn, PictureTargetOf(banner));
    }

    // Arrow at the far right.
    double arrowW = 0;
    if (putarrow) {
        // Leaves 10 pixels above and below, not scaled. With ih = 58.3 the arrow is 38.3 high and
        // 26.8 wide, and arrowW then shortens the room for the texts.
        const double arrowH = std::max(1.0, ih - 20);
        arrowW = 0.7 * arrowH;
        iconImage(inner, QStringLiteral("Arrow"), QStringLiteral("right"),
                  QRect(r(w - arrowW), 10, r(arrowW), r(arrowH)));
        if (P == QLatin1String("A4")) {
            const double inserted = Today() - thisitem.inserted;
            QLabel *date = plainLabel(inner, QStringLiteral("DateLabel"), dateText(inserted), blockFont(10, sc), onFill,
                                      Qt::AlignRight | Qt::AlignVCenter);
            date->move(r(w - date->width() - 10), std::max(0, 10 - 9));
        }
    }

    // With a logo the texts start at 5 + (ih - 8) + 12 = ih + 9, without one at ih + 10, so titles
    // in a list line up whether or not an item has a logo. Page K has no logo column and starts at
    // 10.
    const double left = showLogo ? 5 + logoSide + 2 + 10 : (P != QLatin1String("K") ? ih + 10 : 10);
    const double right = w - arrowW - (putarrow ? 0 : 10);

    // The badge is built now so the title can keep clear of it; it goes to the front at the end.
    static const QStringList badgePages = {"D", "D1", "A4", "B1B", "B1B1", "D1F"};
    QWidget *badge = nullptr;
    if (thisitem.badgenumber >= 1 && !thisitem.badgetekst.isEmpty() && badgePages.contains(P))
        badge = addBadge(outer, thisitem, w, ih);
    // The badge is a child of outer and the title of inner, but inner sits at 0,0 in outer, so
    // their x values can be compared directly.
    const double titleRight = badge ? std::min(right, double(badge->x())) : right;

    // Subtitle line at the bottom; its size is the smaller of the two text sizes.
    const double lineSize = labelSize(plain ? 15 : std::min(thisitem.title_font_size, thisitem.subtitle_font_size));
    const QFont lineFont = blockFont(lineSize, sc);
    const bool showSubtitle = !thisitem.subtitle.isEmpty() && !showBanner && P != QLatin1String("K");
    // The line label holds nothing but blanks. It serves as the container of the subtitle, which
    // is its child and is therefore clipped when the line is narrowed for a distance text.
    const QString lineText = P == QLatin1String("B1B1") ? QStringLiteral("     ") : QStringLiteral(" ");
    QLabel *line = plainLabel(inner, QStringLiteral("SubtitleLine"), lineText, lineFont, argb(kBlack),
                              Qt::AlignRight | Qt::AlignBottom);
    // Keeps the font size before scaling, as the font itself already has the scale worked in.
    line->setProperty("designSize", lineSize);
    double lineH = QFontMetricsF(lineFont).height();
    QLabel *subtitle = nullptr;
    if (showSubtitle) {
        const QFont subFont = plain
                                  ? blockFont(11, sc)
                                  : blockFont(lineSize, sc, thisitem.subtitle_font_name, thisitem.subtitle_font_style);
        subtitle = plainLabel(line, QStringLiteral("SubtitleLabel"), shownText(thisitem.subtitle), subFont,
                              plain ? argb(kBlack) : recordColor(thisitem.subtitle_font_color),
                              Qt::AlignLeft | Qt::AlignBottom);
        subtitle->setProperty("designSize", plain ? 11.0 : lineSize);
        // Takes the taller of the two fonts so that neither the line nor the subtitle is cut off.
        lineH = std::max(lineH, QFontMetricsF(subFont).height());
    }
    // The line's bottom lies 5 scaled units above the bottom of the title area.
    const double lineTop = ih - 5 * sc - lineH;
    line->setGeometry(r(left), r(lineTop), r(std::max(1.0, right - left)), r(lineH));
    if (subtitle)
        subtitle->setGeometry(0, 0, line->width(), line->height());

    // Title, shrunk step by step until it fits, then filling the space left.
    if (!showBanner) {
        double size = plain ? 24 : thisitem.title_font_size;
        // A record without a usable font size starts from the same 24 as a plain item.
        if (size <= 0)
            size = 24;
        const QString family = plain ? QString() : thisitem.title_font_name;
        const int style = plain ? 0 : thisitem.title_style;
        const QString text = shownText(thisitem.title);
        const double roomW = std::min(w - 140 * sc, titleRight - left);
        // Steps down one point at a time until the text fits on one line in the allowed width and
        // height; at scale 1 with ih = 58.3 the height limit is 33.3. It gives up at 10 or below,
        // so from 24 there are at most 14 steps, and the text may then still be too wide.
        while (size > 10) {
            const QSizeF need = textLineSize(blockFont(size, sc, family, style), text);
            if (need.width() <= roomW && need.height() <= ih - 25 * sc)
                break;
            size -= 1;
        }
        QLabel *title = plainLabel(inner, QStringLiteral("TitleLabel"), text, blockFont(size, sc, family, style),
                                   plain ? argb(kDarkBlue) : recordColor(thisitem.title_font_color));
        const double bottom = showSubtitle ? lineTop : ih;
        const double width = std::max(1.0, titleRight - left);
        // Wrapping is the last resort, for a title that is wider than its label even after
        // shrinking.
        title->setWordWrap(textLineSize(title->font(), text).width() > width);
        // The title takes the height down to the subtitle line, or the whole title area if there
        // is no subtitle.
        title->setGeometry(r(left), 0, r(width), r(std::max(1.0, bottom)));
        title->setProperty("designSize", size);
    }

    // Distance at the top right.
    if (thisitem.dx >= 1 && thisitem.dx != kNoDistance && putdx && !thisitem.street.isEmpty() && !agendaEvent) {
        QLabel *dist = plainLabel(inner, QStringLiteral("DistanceLabel"), DistanceText(thisitem.dx), blockFont(11, sc),
                                  onFill, Qt::AlignRight | Qt::AlignTop);
        const double dw = 100 * sc;
        // With a badge the distance moves down to the subtitle's line, left of the badge.
        const double dy = badge ? lineTop + lineH - dist->sizeHint().height() : 3 * sc;
        const double dRight = badge ? badge->x() - 4 : w - arrowW - (putarrow ? 0 : 10);
        dist->setGeometry(r(dRight - dw), r(dy), r(dw), dist->sizeHint().height());
        if (badge) {
            // The label is 100 units wide but its text is right-aligned, so the real start of the
            // text is found from its advance. The subtitle line then ends 8 pixels before it: with
            // text from 160 and a line starting at 68, the line becomes 84 wide.
            const int textLeft = dist->x() + dist->width() - dist->fontMetrics().horizontalAdvance(dist->text());
            line->resize(std::max(1, std::min(line->width(), textLeft - 8 - line->x())), line->height());
        }
    }

    // Accessibility mark.
    if (thisitem.accessability >= 1) {
        const double side = 20 * sc;
        // Normally the mark starts ih / 1.2 from the right edge, 48.6 pixels when ih is 58.3. With
        // a badge it moves further left if needed, to end 4 pixels before it.
        const double x = badge ? std::min(w - ih / 1.2, badge->x() - side - 4) : w - ih / 1.2;
        iconImage(inner, QStringLiteral("AccessMark"), QStringLiteral("accessibility"),
                  QRect(r(x), r((ih - side) / 2), r(side), r(side)));
    }

    double outerH = ih;

    // Agenda page: the event's texts and link under the title.
    if (P == QLatin1String("K")) {
        auto *panel = rectangle(outer, QStringLiteral("AgendaPanel"), argb(kLightYellow), argb(kSilver), 0);
        const double pw = w - 10;
        double y = 0;
        // The alert text is shown for events without a website; with one, the link below the free
        // text comes instead.
        if (thisitem.website.isEmpty()) {
            QLabel *alert =
                plainLabel(panel, QStringLiteral("AlertLabel"), shownText(thisitem.alerttext),
                           blockFont(12.1, sc, QString(), kStyleBold), argb(kBlue), Qt::AlignRight | Qt::AlignVCenter);
            // The widgets are placed without a layout, so the wrapped height must be measured here
            // with the same width the label gets.
            const double h = wrappedHeight(alert->font(), alert->text(), pw - 10);
            alert->setWordWrap(true);
            alert->setGeometry(0, r(y + 2 * sc), r(pw - 10), r(h));
            y += 2 * sc + h;
        }
        QLabel *free = plainLabel(panel, QStringLiteral("FreetextLabel"), shownText(thisitem.freetext),
                                  blockFont(12.1, sc), argb(kBlack), Qt::AlignLeft | Qt::AlignTop);
        const double fh = wrappedHeight(free->font(), free->text(), pw - 10);
        free->setWordWrap(true);
        free->setGeometry(5, r(y + 2), r(pw - 10), r(fh));
        y += 2 + fh;
        double panelH = y + 8 * sc;
        if (!thisitem.website.isEmpty()) {
            QLabel *link = plainLabel(panel, QStringLiteral("WebsiteLabel"), thisitem.website,
                                      blockFont(13, sc, QString(), kStyleUnderline), argb(kBlue),
                                      Qt::AlignRight | Qt::AlignVCenter);
            // While this attribute is on, Qt withholds mouse events from a widget and its
            // children, so the tap rectangle inside the link would not receive any.
            link->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            link->setCursor(Qt::PointingHandCursor);
            const double lh = link->sizeHint().height();
            link->setGeometry(5, r(y + 5), r(pw - 10), r(lh));
            // The handler captures this string by value, because thisitem is a parameter and no
            // longer exists when the tap comes.
            const QString url = EnsureHttp(thisitem.website);
            auto *tap = new TRectangle(link);
            tap->setHitTest(true);
            // Has to follow the link's setGeometry, since it copies the link's size at this
            // moment.
            tap->setGeometry(link->rect());
            connect(tap, &TRectangle::tapped, this, [url] { OpenURL(url); });
            panelH += lh + 5;
        }
        panel->setGeometry(5, r(ih), r(pw), r(panelH));
        // Adds 5 pixels so that the outer rectangle's border stays visible below the panel.
        outerH = ih + panelH + 5;
    }

    // Owner's list: publication state, promotion code, street and expiry under the title.
    if (P == QLatin1String("D")) {
        auto *panel = rectangle(outer, QStringLiteral("StatusPanel"), argb(kAntiqueWhite), argb(kSilver), 0);
        const double pw = w - 10;
        double y = 0;
        // Stacks the status lines: y is captured by reference and grows by each label's height, so
        // lines that do not apply leave no gap.
        auto addLine = [&](QLabel *label, double rightMargin) {
            label->setGeometry(0, r(y), r(pw - rightMargin), label->sizeHint().height());
            y += label->sizeHint().height();
        };
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        // A value of -1 is an exception: it is below 1 but gets no notice.
        if (thisitem.publiceren < 1 && thisitem.publiceren != -1)
            addLine(plainLabel(panel, QStringLiteral("UnpublishedLabel"), QStringLiteral("Not published (yet)"),
                               blockFont(11, 1), argb(kBlack), right),
                    5);
        if (thisitem.blokkeren >= 1)
            addLine(plainLabel(panel, QStringLiteral("BlockedLabel"), QStringLiteral("(Ad blocked by Admin)"),
                               blockFont(11, 1), argb(kRed), right),
                    5);
        if (!thisitem.promocode.isEmpty() && profile.is_team)
            addLine(plainLabel(panel, QStringLiteral("PromoLabel"), shownText(thisitem.promocode), blockFont(13, sc),
                               argb(kRed), right),
                    5);
        // The time left is given for ads that are published and not blocked, so it does not appear
        // together with either of the notices above.
        if (thisitem.returnpage == QLatin1String("D") && thisitem.blokkeren == 0 && thisitem.publiceren >= 1)
            addLine(expiryLabel(panel, thisitem, sc, right), 5);
        // The panel is at least 50 units high and otherwise fits the status lines plus a row for
        // the street. At scale 1 with y = 36 and a street it is 36 + 24 = 60 high and the street
        // starts at 40; with no status lines it is 50 and the street starts at 30.
        double panelH = std::max(50 * sc, y + (thisitem.street.isEmpty() ? 4 : 20 * sc + 4));
        if (!thisitem.street.isEmpty()) {
            QLabel *street = plainLabel(panel, QStringLiteral("StreetLabel"), shownText(thisitem.street),
                                        blockFont(13, sc), argb(kDarkGrey), Qt::AlignLeft | Qt::AlignVCenter);
            street->setGeometry(10, r(panelH - 20 * sc), r(pw - 20), street->sizeHint().height());
        }
        panel->setGeometry(5, r(ih), r(pw), r(panelH));
        outerH = ih + panelH + 5;
    }

    // Replaces the provisional height, now that the panel, if there is one, has been measured.
    outer->resize(r(w), r(outerH));
    if (badge)
        badge->raise();

    return int(RoundHalfEven(top + inset + outerH));
}

// The badge sits near the block's right end, tilted, in front of everything else. On a small
// block it is made smaller so that it stays whole inside the block.
QWidget *TdmItems::addBadge(QWidget *host, const tItem &item, double outerWidth, double outerHeight)
{
    const double sc = s();
    QSizeF size(110 * sc, 40 * sc);
    // The tilted stamp needs a taller box than its own size, so the fit is checked on the bounding
    // box after rotation.
    const QRectF turned = QTransform().rotate(TBadgeStamp::kAngle).mapRect(QRectF(QPointF(0, 0), size));
    const double room = outerHeight - 8;
    // Scales down, not up. If the turned box were 60 high in a block of 58, room is 50 and shrink
    // 0.83, so at scale 1 the stamp goes from 110 by 40 to 91.7 by 33.3. The text scale shrinks by
    // the same factor to match.
    const double shrink = turned.height() > room ? room / turned.height() : 1.0;
    size *= shrink;
    auto *badge = new TBadgeStamp(host, item.badgenumber, shownText(item.badgetekst), size, sc * shrink);
    // The intended centre is 75 units from the right edge: a stamp 110 wide whose left side is at
    // 130. The next line moves it left if the turned badge would come within 2 pixels of the edge.
    const double centreX = outerWidth - 130 * sc + 55 * sc;
    const double x = std::min(centreX - badge->width() / 2.0, outerWidth - badge->width() - 2.0);
    // The lower limit is applied last, so if top and bottom margin cannot both be kept, the top
    // one wins.
    const double y = std::max(
        2.0, std::min(7 * sc + size.height() / 2 - badge->height() / 2.0, outerHeight - badge->height() - 2.0));
    badge->move(r(x), r(y));
    badge->raise();
    return badge;
}

// ---------------------------------------------------------------------------------------
// The look-around line

int TdmItems::showshorttitleInDeBuurt(QWidget *parent, int atop, tItem thisitem)
{
    // This row has a fixed height of 65 units: a rectangle of 55 with 5 above and 5 below. Texts
    // are stacked from the top as category, title and street, and the returned position does not
    // depend on the item.
    const double sc = s();
    // Without the hook the row is laid out as in portrait, with side margins of 10 units instead
    // of 60.
    const bool land = isLandscape ? isLandscape() : false;
    const double lineH = 65 * sc;
    const double width = parent->width() > 0 ? parent->width() : 360 * sc;

    const double side = (land ? 60 : 10) * sc;
    TRectangle *rect = rectangle(parent, QStringLiteral("Rectangle1"), argb(kLightGoldenrod), argb(kGrey), 5);
    const double w = width - 2 * side;
    const double h = lineH - 10 * sc;
    rect->setGeometry(r(side), r(atop + 5 * sc), r(w), r(h));
    rect->setHitTest(true);
    rect->setAccessibleName(thisitem.title);
    rect->setTag(thisitem.id);
    connect(rect, &TRectangle::tapped, this, [this, rect] { Rectangle1Tap(rect); });

    const double arrowH = std::max(1.0, h - 20 * sc);
    const double arrowW = 0.7 * arrowH;
    iconImage(rect, QStringLiteral("Arrow"), QStringLiteral("right"),
              QRect(r(w - arrowW - 4 * sc), r(10 * sc), r(arrowW), r(arrowH)));
    const double textRight = w - arrowW - 6 * sc;

    double y = 2 * sc;
    QLabel *cat = plainLabel(rect, QStringLiteral("CategoryLabel"), shownText(lan(thisitem.subcat_lanid)),
                             blockFont(11, sc, QString(), kStyleItalic), argb(kGrey));
    cat->setGeometry(r(10 * sc), r(y), r(std::max(1.0, textRight - 10 * sc - 5)), cat->sizeHint().height());
    if (thisitem.dx > 0 && thisitem.dx != kNoDistance && !thisitem.street.isEmpty()) {
        QLabel *dist = plainLabel(rect, QStringLiteral("DistanceLabel"), DistanceText(thisitem.dx), blockFont(11, sc),
                                  argb(kBlack), Qt::AlignRight | Qt::AlignVCenter);
        dist->setGeometry(r(textRight - dist->width() - 5), r(y), dist->width(), dist->sizeHint().height());
        // The category gives way to the distance on the same line and ends 4 pixels before it.
        cat->resize(std::max(1, dist->x() - cat->x() - 4), cat->height());
    }
    y += cat->sizeHint().height();

    QLabel *title =
        plainLabel(rect, QStringLiteral("TitleLabel"), shownText(thisitem.title), blockFont(16, sc), argb(kDarkBlue));
    title->setGeometry(r(10 * sc), r(y), r(std::max(1.0, textRight - 10 * sc)), title->sizeHint().height());
    y += title->sizeHint().height();

    QLabel *street = plainLabel(rect, QStringLiteral("StreetLabel"), shownText(thisitem.street), blockFont(11, sc),
                                argb(kGrey), Qt::AlignRight | Qt::AlignVCenter);
    const double streetH = street->sizeHint().height();
    // If the lines above take too much height, the street moves up to stay inside the rectangle,
    // even if it then touches the title.
    street->setGeometry(r(10 * sc), r(std::min(y, h - streetH - 1)), r(std::max(1.0, textRight - 20 * sc)), r(streetH));
    // The subtitle shares the line with the right-aligned street: it ends short of the street
    // and is elided there, so the two never overlap.
    const QFont subFont = blockFont(11, sc);
    const int streetText = thisitem.street.isEmpty() ? 0 : street->fontMetrics().horizontalAdvance(street->text());
    // What remains of the label beside the street text, less a gap of 8 units. At scale 1 a label
    // of 280 with a street text of 90 leaves 182; a street that fills the label leaves 0.
    const int subRoom = std::max(0, street->width() - streetText - r(8 * sc));
    const QString subtitle = QFontMetrics(subFont).elidedText(shownText(thisitem.subtitle), Qt::ElideRight, subRoom);
    QLabel *sub = plainLabel(street, QStringLiteral("SubtitleLabel"), subtitle, subFont, argb(kBlack),
                             Qt::AlignLeft | Qt::AlignVCenter);
    sub->setGeometry(0, 0, subRoom, street->height());

    if (thisitem.badgenumber > 0 && !thisitem.badgetekst.isEmpty())
        addBadge(rect, thisitem, w, h);
    return r(atop + lineH);
}

// ---------------------------------------------------------------------------------------
// The owner's compact row

int TdmItems::showshorttitle(QWidget *parent, int atop, int aheight, tItem thisitem, bool putdx, bool putarrow,
                             bool mustreload)
{
    // The distance, arrow, height and reload arguments have no effect on this row; it shares its
    // parameter list with showtitle.
    Q_UNUSED(aheight);
    Q_UNUSED(putdx);
    Q_UNUSED(putarrow);
    Q_UNUSED(mustreload);
    const QString P = currentpage;
    const double sc = s();
    const double parentWidth = parent->width() > 0 ? parent->width() : 360 * sc;
    const double w = parentWidth - 10 * sc;
    const double h = 40 * sc;
    TRectangle *rect = rectangle(parent, QStringLiteral("Rectangle1"), Qt::transparent, argb(kGrey), 5);
    rect->setGeometry(r(5 * sc), atop, r(w), r(h));
    rect->setHitTest(true);
    rect->setAccessibleName(thisitem.title);
    // On page D the tag is the index into itemlist, as Rectangle1Tap expects there.
    rect->setTag(P == QLatin1String("D") ? thisitem.index : thisitem.id);
    connect(rect, &TRectangle::tapped, this, [this, rect] { Rectangle1Tap(rect); });

    QLabel *title =
        plainLabel(rect, QStringLiteral("TitleLabel"), shownText(thisitem.title), blockFont(16, sc), argb(kDarkBlue));
    title->setGeometry(r(10 * sc), r(2 * sc), r(w * 0.6), title->sizeHint().height());
    QLabel *street =
        plainLabel(rect, QStringLiteral("StreetLabel"), shownText(thisitem.street), blockFont(11, sc), argb(kGrey));
    // QRect's bottom() is top + height - 1, so the street begins on the last pixel row of the
    // title label.
    street->setGeometry(r(10 * sc), title->geometry().bottom(), r(w * 0.6), street->sizeHint().height());

    if (P == QLatin1String("D")) {
        // Status texts stacked at the right.
        double y = 2 * sc;
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        // Stacks the status texts that apply from the top down in the right-hand part; the final y
        // also decides how high the row becomes.
        auto place = [&](QLabel *label) {
            label->setGeometry(r(w * 0.4), r(y), r(w * 0.6 - 10 * sc), label->sizeHint().height());
            y += label->sizeHint().height();
        };
        if (thisitem.publiceren < 1 && thisitem.publiceren != -1)
            place(plainLabel(rect, QStringLiteral("UnpublishedLabel"), shownText(lan(295)), blockFont(11, sc),
                             argb(kBlue), right));
        if (thisitem.blokkeren > 0)
            place(plainLabel(rect, QStringLiteral("BlockedLabel"), shownText(lan(584)), blockFont(11, sc), argb(kRed),
                             right));
        if (!thisitem.promocode.isEmpty())
            place(plainLabel(rect, QStringLiteral("PromoLabel"), shownText(thisitem.promocode), blockFont(13, sc),
                             argb(kRed), right));
        if (thisitem.returnpage == QLatin1String("D") && thisitem.blokkeren == 0 && thisitem.publiceren > 0)
            place(expiryLabel(rect, thisitem, sc, right));
        // The row grows when the texts need more than 40 units. At scale 1 with y = 58 and the
        // street ending at 40, the height becomes 58 + 2 = 60.
        rect->resize(rect->width(), r(std::max(h, std::max(y, double(street->geometry().bottom())) + 2 * sc)));
    }
    // Reads the height back from the widget because page D may have enlarged it, and adds a gap of
    // 5 pixels.
    return int(RoundHalfEven(atop + 5 + rect->height()));
}

// ---------------------------------------------------------------------------------------
// The small-ad row

int TdmItems::showsmallItem(QWidget *parent, int atop, int aheight, tItem thisitem)
{
    // The rectangle starts 5 pixels below atop and the returned position is its lower edge, so the
    // gap between stacked rows comes from the next row's own offset.
    Q_UNUSED(aheight);
    const QString P = currentpage;
    const double sc = s();
    const double parentWidth = parent->width() > 0 ? parent->width() : 360 * sc;
    const double w = parentWidth - 20 * sc;
    const double h = 40 * sc;
    TRectangle *rect = rectangle(parent, QStringLiteral("Rectangle1"), argb(kWhite), argb(kGrey), 5);
    rect->setGeometry(r(10 * sc), atop + 5, r(w), r(h));
    rect->setHitTest(true);
    rect->setAccessibleName(thisitem.title);
    // The tag is the list index, which the A7A and A7B branches of Rectangle1Tap look up in
    // itemlist.
    rect->setTag(thisitem.index);
    connect(rect, &TRectangle::tapped, this, [this, rect] { Rectangle1Tap(rect); });

    const double arrowW = 40 * sc;
    iconImage(rect, QStringLiteral("Arrow"), QStringLiteral("right"),
              QRect(r(w - arrowW), r(8 * sc), r(arrowW), r(h - 16 * sc)));
    const double textW = std::max(1.0, w - arrowW - 10 * sc);

    // Page A7A puts the advertiser's display name before the city; elsewhere the city stands
    // alone.
    const QString who = P == QLatin1String("A7A") ? thisitem.displayname + QStringLiteral(", ") + thisitem.city_name
                                                  : thisitem.city_name;
    QLabel *bottom = plainLabel(rect, QStringLiteral("PlaceLabel"), shownText(who), blockFont(11, sc), argb(kGrey));
    const double bottomH = bottom->sizeHint().height();
    bottom->setGeometry(r(10 * sc), r(h - 5 - bottomH), r(textW), r(bottomH));
    // The date is a child of the place label and right-aligned in it, so both share one line and
    // move together.
    QLabel *date = plainLabel(bottom, QStringLiteral("DateLabel"), dateText(thisitem.inserted), blockFont(11, sc),
                              argb(kGrey), Qt::AlignRight | Qt::AlignVCenter);
    date->setGeometry(0, 0, bottom->width() - 5, bottom->height());

    QLabel *title =
        plainLabel(rect, QStringLiteral("TitleLabel"), shownText(thisitem.title), blockFont(16, sc), argb(kDarkBlue));
    // The title gets the height left above the place line, which is why that line is measured
    // first.
    title->setGeometry(r(10 * sc), 0, r(textW), r(std::max(1.0, h - 5 - bottomH)));
    return int(RoundHalfEven(atop + 5 + h));
}

// ---------------------------------------------------------------------------------------
// Taps

void TdmItems::go(const QString &code, const QString &returnpage)
{
    // Without the hook the tap leads nowhere but a log line; state the caller has already set
    // stays changed.
    if (showPage)
        showPage(code, true, returnpage);
    else
        Log(QStringLiteral("No navigation for block tap to ") + code);
}

// Turns a tap into a page change, with currentpage telling what the tag means. The state for the
// target page is written before go is called, so it is in place when navigation starts. A page
// code without a branch here does not navigate.
void TdmItems::Rectangle1Tap(TRectangle *block)
{
    if (!block)
        return;
    const int tag = block->tag();
    const QString P = currentpage;
    // Set for any tap, before the page is looked at. The tag is an item id for the branches that
    // open B1B1, so item_id is meaningful there; on index pages it holds the index.
    detailsource = 1;
    searchfor.mustrefresh_item = true;
    searchfor.item_id = tag;

    if (P == QLatin1String("A4") || P == QLatin1String("K")) {
        go(QStringLiteral("B1B1"), P);
    } else if (P == QLatin1String("B1B") || P == QLatin1String("A")) {
        // showtitle fills the tag string for agenda events on B1B; those go to the agenda at that
        // date, other blocks to the item page.
        if (!block->tagString().isEmpty()) {
            agenda_mustrefresh = true;
            agenda_startdate = block->tagString();
            go(QStringLiteral("K"), P);
        } else {
            go(QStringLiteral("B1B1"), P);
        }
    } else if (P == QLatin1String("D")) {
        // The index dates from when the block was built and the list may have changed since, so a
        // tag outside the list is ignored and the page stays.
        if (tag >= 0 && tag < itemlist.size()) {
            selecteditem = itemlist.at(tag);
            go(QStringLiteral("D1"), P);
        }
    } else if (P == QLatin1String("A7A")) {
        if (tag >= 0 && tag < itemlist.size()) {
            selecteditem = itemlist.at(tag);
            go(QStringLiteral("A7A1"), P);
        }
    } else if (P == QLatin1String("A7B")) {
        if (tag >= 0 && tag < itemlist.size()) {
            selecteditem = itemlist.at(tag);
            // The small ad also goes into its own variable, with a flag to fill the page, before
            // A7B1 is opened.
            smallad = selecteditem;
            smallad_mustfill = true;
            go(QStringLiteral("A7B1"), P);
        }
    } else if (P == QLatin1String("L")) {
        // Here the tag is used as a number in its own right, while on L2 below it is an index into
        // mycl and is checked against its size.
        currentclnumber = tag;
        clpage_mustrefresh = true;
        go(QStringLiteral("L1"), QStringLiteral("L"));
    } else if (P == QLatin1String("L2")) {
        if (tag >= 0 && tag < mycl.size()) {
            currentcl = mycl.at(tag);
            go(QStringLiteral("L2A"), P);
        }
    } else if (P == QLatin1String("P")) {
        // This page does not use the tag to find its item: the title comes from pieceitem.
        titleitem = pieceitem;
        go(QStringLiteral("P1"), P);
    }
}

void TdmItems::Rectangle1Click(TRectangle *block)
{
    // Passes a click on as a tap when MustClick2Tap() says so and otherwise drops it; MailClick
    // works the same way.
    if (TX::MustClick2Tap())
        Rectangle1Tap(block);
}

void TdmItems::MailTap(TRectangle *block)
{
    Q_UNUSED(block);
    // The picture must be taken before navigating, while the item page is still in the page area.
    // The result is not checked, so the mail page opens even if no picture could be saved.
    SaveAdPlaatje();
    mailmode = 2;
    go(QStringLiteral("K2"), QStringLiteral("B1B1"));
}

void TdmItems::MailClick(TRectangle *block)
{
    if (TX::MustClick2Tap())
        MailTap(block);
}

// Grabs the page area into a JPEG in the data directory, overwriting the previous one. Returns
// false when there is no page area, no data directory or the file cannot be written.
bool TdmItems::SaveAdPlaatje()
{
    QWidget *area = pageArea ? pageArea() : nullptr;
    if (!area || datadir.isEmpty())
        return false;
    // The page area is painted on a solid background so the picture has no holes.
    const bool autoFill = area->autoFillBackground();
    // The palette and fill flag are kept so the live widget can be put back right after the grab;
    // otherwise the page would stay white on screen.
    const QPalette palette = area->palette();
    QPalette solid = palette;
    solid.setColor(QPalette::Window, Qt::white);
    area->setPalette(solid);
    area->setAutoFillBackground(true);
    const QPixmap shot = area->grab();
    area->setAutoFillBackground(autoFill);
    area->setPalette(palette);
    // The file name is joined directly to datadir, so datadir has to end with a separator.
    const bool saved = shot.save(datadir + QStringLiteral("mailplaatje.jpg"), "JPG", 90);
    Log(saved ? QStringLiteral("Saved mailplaatje.jpg") : QStringLiteral("Could not save mailplaatje.jpg"));
    return saved;
}

// Fills the hooks TdmItems works through, so that it needs no shell of its own. The functions keep
// a plain pointer to the shell, which must therefore outlive their use.
void ConnectListingToShell(TdmItems &items, IShell &shell)
{
    IShell *window = &shell;
    items.showPage = [window](const QString &code, bool toleft, const QString &returnpage) {
        window->ShowPage(code, toleft, returnpage);
    };
    items.pageArea = [window] { return window->mainArea(); };
    // The globals are read at the time of the call, so a later change of scale or orientation
    // shows in the next block built. Values of zero or less are replaced by 1 here and by 360 for
    // the screen size.
    items.scale = [] { return double(uiscale > 0 ? uiscale : 1.0f); };
    items.screenMin = [] { return double(screenmin > 0 ? screenmin : 360); };
    items.isLandscape = [] { return landscape; };
    items.toast = [window](const QString &text, int seconds) { window->Toast(text, seconds); };
    items.askQuestion = [window](int nr) { window->showQPanel(nr); };
}
