// The field blocks of an ad: alert text, free text, date line, contact rows, photos with their
// captions, the agenda row and spacers, as the detail page "B1B1" and the piece editor "P"
// stack them under the title block.

#include "listing/udmitems.h"

#include "common/texthelpers.h"
#include "common/uLanguage.h"
#include "common/uOpenViewURL.h"
#include "common/udmxplatform.h"
#include "listing/blockparts.h"
#include "listing/detailstate.h"
#include "listing/listingstate.h"
#include "listing/picturetarget.h"
#include "ui/timage.h"
#include "ui/trectangle.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QRegularExpression>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

using namespace blockparts;

namespace {

// Name of the dynamic property that holds a row's link. contactRow writes it on the block and its
// label, showExtraWebsite also on its caption label, and LinkTap reads it back, so all three
// depend on this one spelling.
constexpr const char *kLinkProperty = "link";

// Rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3. Block sizes and offsets go
// through here, while the Y a builder returns goes through RoundHalfEven.
int r(double v) { return int(std::lround(v)); }

// Reads the global current page at the moment of the call, so `currentpage` must already name the
// page being built when a builder runs; a block's look and its tap handlers are not revised later.
bool pageIs(const char *code) { return currentpage == QLatin1String(code); }

// True on "P" alone. The editors "P2" and "P3" also show empty pieces, but without the silver
// placeholder colour, so builders test for those pages separately.
bool onEditorOverview() { return pageIs("P"); }

// The height a text takes when it wraps at `width`.
double wrappedHeight(const QFont &font, const QString &text, double width)
{
    // Measures with the font handed in, so callers pass the label's own font to get the height the
    // label will need.
    const QFontMetricsF fm(font);
    // An empty text still counts as one line, so its block does not shrink to its margins alone.
    if (text.isEmpty())
        return fm.height();
    // The box is a million high, so height never limits the result. Wrapping happens between words
    // only: a single long word sticks out past `width` and adds no line.
    return fm.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e6), Qt::TextWordWrap, text).height();
}

// Gap above the next block: none on the detail page, where the blocks form one sheet.
int inset() { return pageIs("B1B1") ? 0 : 5; }

// Leaves 5 scaled units free at either side, matching the left edge of 5 * sc the blocks use. A
// parent 360 wide at scale 1 gives 350; a very narrow parent gives at least 1.
double blockWidth(QWidget *parent, double sc)
{
    // A parent that has no width yet counts as 360 design units wide, so blocks built before the
    // first layout still get a usable size.
    const double parentWidth = parent->width() > 0 ? parent->width() : 360 * sc;
    return std::max(1.0, parentWidth - 10 * sc);
}

// Makes the white, borderless base of a text block, contact row or agenda row. `top` is used as it
// stands, without the inset: a caller that wants the gap above its block adds it first. The parent
// owns the block, and its height is at least 1.
TRectangle *fieldBlock(QWidget *parent, const QString &name, double sc, int top, double height)
{
    auto *rect = new TRectangle(parent);
    rect->setObjectName(name);
    rect->setFill(argb(kWhite));
    rect->setStroke(Qt::transparent, 0);
    rect->setCornerRadius(pageIs("B1B1") ? 0 : 5);
    rect->setGeometry(r(5 * sc), top, r(blockWidth(parent, sc)), std::max(1, r(height)));
    return rect;
}

// The Y for the next builder when a block starts exactly at `atop`; the inset then lies under it.
// With atop 100 and a height of 40 this gives 145, or 140 on "B1B1". Call it after the last
// resize, because it reads the height the block has now.
int below(int atop, const QWidget *block) { return int(RoundHalfEven(atop + inset() + block->height())); }

// A picture block keeps its picture inside a 10-wide border at whatever height the photo
// layout gives the block, so the photo follows the block when it arrives later. The block has
// the photo's proportions, so the picture takes the full width inside the border and the
// height that keeps those proportions, centred: every photo lines up with the texts.
class TPhotoBlock : public TRectangle {
public:
    using TRectangle::TRectangle;
    // Null until showphoto makes the picture, and it stays null for the empty placeholder, so
    // resizeEvent has to test it. The picture is a child widget of the block, which deletes it.
    TImage *picture = nullptr;

    // Gives the picture's place in the block's own coordinates. A block of 340 by 170 gives a
    // width of 320, a height of 320 * 170 / 340 = 160 and a top of (170 - 160) / 2 = 5.
    static QRect pictureBox(QSize block)
    {
        // The lower bounds of 1 here and below keep the division valid and the picture non-empty,
        // even for a block narrower than its border.
        const int w = std::max(1, block.width() - 20);
        const int h = std::max(1, r(double(w) * block.height() / std::max(1, block.width())));
        return {10, (block.height() - h) / 2, w, h};
    }

protected:
    // Whoever changes the block's height need not know about the picture: it is placed again from
    // the new size each time.
    void resizeEvent(QResizeEvent *e) override
    {
        TRectangle::resizeEvent(e);
        if (picture)
            picture->setGeometry(pictureBox(size()));
    }
};

} // namespace

// ---------------------------------------------------------------------------------------
// Links

QString TdmItems::PhoneLink(const QString &phone)
{
    // Only the outer spaces go; spaces inside the number stay in the link. A blank number gives an
    // empty link, and contactRow then connects no tap.
    const QString value = phone.trimmed();
    return value.isEmpty() ? QString() : QStringLiteral("tel://") + value;
}

// An empty result means the row shows its text but opens nothing.
QString TdmItems::WebLink(const QString &address)
{
    const QString value = address.trimmed();
    // An address that names another scheme ("file:", "smb:", "javascript:") is no web page;
    // putting "http://" in front of it would only hide that.
    static const QRegularExpression otherScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+-]*:"));
    // The scheme pattern allows no dot, so a dotted host name followed by a port is not mistaken
    // for a scheme and still goes on to EnsureHttp. A value like "mailto:x" does match and is
    // refused.
    if (value.isEmpty()
        || (otherScheme.match(value).hasMatch() && !value.startsWith(QLatin1String("http://"))
            && !value.startsWith(QLatin1String("https://"))))
        return {};
    return EnsureHttp(value);
}

QString TdmItems::MailLink(const QString &address)
{
    const QString value = address.trimmed();
    return value.isEmpty() ? QString() : EnsureMailto(value);
}

// ---------------------------------------------------------------------------------------
// Text pieces: alert, free text, date, captions

namespace {

// What textBlock needs to draw one piece. The margins are plain pixels and are not multiplied by
// the display scale; the font size is scaled, through blockFont.
struct TextPiece {
    QString name; // object name of the block
    QString text; // the piece, or the placeholder
    QColor fill = QColor::fromRgba(0xFFFFFFFF);
    QColor color;
    double fontSize = 14;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    double marginLeft = 10, marginTop = 10, marginRight = 10;
    int topOffset = 0; // extra space above the block
};

// Builds the block in two steps, because its height is known only once the text has been wrapped
// to the label's width. In a block 350 wide with margins of 10 the label is 330 wide; if the text
// then takes 34, the block becomes 54 high.
TRectangle *textBlock(QWidget *parent, int atop, double sc, const TextPiece &piece)
{
    const double w = blockWidth(parent, sc);
    // The 500 is a provisional height, replaced by the resize at the end.
    TRectangle *block = fieldBlock(parent, piece.name, sc, atop + piece.topOffset, 500);
    block->setFill(piece.fill);
    const double labelW = std::max(1.0, w - piece.marginLeft - piece.marginRight);
    QLabel *label = plainLabel(block, QStringLiteral("TextLabel"), piece.text, blockFont(piece.fontSize, sc),
                               piece.color, piece.align);
    label->setWordWrap(true);
    // Uses the same width the label gets below; measuring with another width would cut off lines
    // or leave empty space.
    const double h = wrappedHeight(label->font(), piece.text, labelW);
    label->setGeometry(r(piece.marginLeft), r(piece.marginTop), r(labelW), r(h));
    // The 20 covers the space above and below the text together. With the usual top margin of 10
    // there is 10 left below; a larger marginTop would take its extra room from the bottom.
    block->resize(block->width(), r(h + 20));
    return block;
}

// Joins the piece's own name text to text 458, which all placeholders share.
QString placeholder(int textnr, const QString &separator = QStringLiteral(": "))
{
    return lan(textnr) + separator + lan(458);
}

} // namespace

// An empty alert takes no room except on "P" and "P2", where it must stay visible to be edited.
int TdmItems::showalerttext(QWidget *parent, int atop, int aheight, tItem thisitem)
{
    Q_UNUSED(aheight);
    const bool editor = onEditorOverview() || pageIs("P2");
    if (thisitem.alerttext.isEmpty() && !editor)
        return atop;
    const double sc = s();
    TextPiece piece;
    piece.name = QStringLiteral("AlertBlock");
    const bool empty = thisitem.alerttext.isEmpty();
    piece.text = empty ? placeholder(225) : thisitem.alerttext;
    // Silver marks a placeholder on "P" only; on "P2" the same placeholder is drawn in red like a
    // real alert.
    piece.color = argb(empty && onEditorOverview() ? kSilver : kRed);
    piece.fontSize = pageIs("P2") ? 12.1 : 14;
    piece.align = Qt::AlignHCenter | Qt::AlignTop;
    // The gap goes above this block, which is why the returned Y is its exact bottom edge: from
    // 100 with an inset of 5 and a height of 54, the block runs from 105 to 159 and 159 is
    // returned.
    piece.topOffset = inset();
    TRectangle *block = textBlock(parent, atop, sc, piece);
    block->setStroke(argb(kRed), 3);
    // The piece number RectAlertTap stores in `textpiece`: 1 for the alert, 2 for the free text,
    // 11 to 13 for the captions.
    block->setTag(1);
    block->setTagString(thisitem.returnpage);
    if (onEditorOverview()) {
        block->setHitTest(true);
        // The handler keeps its own copy of the ad, so it does not depend on the caller's record
        // still existing. The connection ends when the block or this module is destroyed.
        connect(block, &TRectangle::tapped, this, [this, block, thisitem] { RectAlertTap(block, thisitem); });
    }
    return int(RoundHalfEven(atop + inset() + block->height()));
}

// Differs from the alert in where the gap goes: the block starts at `atop`, plus any badge offset,
// and the inset is added under it in the returned Y.
int TdmItems::showFreetext(QWidget *parent, int atop, int aheight, tItem thisitem)
{
    Q_UNUSED(aheight);
    const bool editor = onEditorOverview() || pageIs("P2");
    if (thisitem.freetext.isEmpty() && !editor)
        return atop;
    const double sc = s();
    TextPiece piece;
    piece.name = QStringLiteral("FreetextBlock");
    const bool empty = thisitem.freetext.isEmpty();
    // A background the ad does not set (0) is white; text on a dark one is drawn light so it
    // stays readable.
    const bool plain = thisitem.kind < 1 || thisitem.freetext_bg_color == 0;
    // Must be settled before the text colour, which is chosen from this fill.
    piece.fill = plain ? argb(kWhite) : recordColor(thisitem.freetext_bg_color);
    piece.text = empty ? placeholder(224, QStringLiteral(":")) : thisitem.freetext;
    // The silver placeholder ignores the background; any other text, including the placeholder on
    // "P2", turns white or black by the fill behind it.
    piece.color = empty && onEditorOverview() ? argb(kSilver) : argb(needlightcolor(piece.fill) ? kWhite : kBlack);
    piece.fontSize = pageIs("P2") ? 12.1 : 14;
    piece.align = empty && onEditorOverview() ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop;
    piece.marginTop = 10;
    // Both a badge number of at least 1 and a badge text are needed for the extra 10. The same
    // offset is added to the returned Y, or the next block would overlap this one.
    piece.topOffset = thisitem.badgenumber >= 1 && !thisitem.badgetekst.isEmpty() ? 10 : 0;
    TRectangle *block = textBlock(parent, atop, sc, piece);
    block->setTag(2);
    block->setTagString(thisitem.returnpage);
    if (onEditorOverview()) {
        block->setHitTest(true);
        connect(block, &TRectangle::tapped, this, [this, block, thisitem] { RectAlertTap(block, thisitem); });
    }
    return int(RoundHalfEven(atop + piece.topOffset + inset() + block->height()));
}

// Has no early return: it draws a date line for whatever ad it gets, so the caller decides which
// ads have one.
int TdmItems::showDate(QWidget *parent, int atop, int aheight, tItem thisitem)
{
    Q_UNUSED(aheight);
    const double sc = s();
    // The time of day is dropped here, and the two formatted texts are compared, not the stored
    // values. Monday 09:00 to Monday 17:00 therefore gives a single date.
    const QString from = FormatShortDate(FromTDateTime(thisitem.startdate).date());
    const QString to = FormatShortDate(FromTDateTime(thisitem.enddate).date());
    TextPiece piece;
    piece.name = QStringLiteral("DateBlock");
    // Dates on the same day read as one date, whatever their times.
    piece.text = from != to ? lan(133).replace(QLatin1String("%1"), from).replace(QLatin1String("%2"), to)
                            : lan(132) + QLatin1Char(' ') + from;
    piece.color = argb(kBlack);
    piece.fontSize = 15;
    piece.align = Qt::AlignHCenter | Qt::AlignTop;
    piece.marginLeft = 5;
    piece.marginRight = 5;
    piece.topOffset = inset();
    TRectangle *block = textBlock(parent, atop, sc, piece);
    // Holds the ad's index and not a piece number, since RectDateTap takes nothing from the block.
    block->setTag(thisitem.index);
    block->setTagString(thisitem.returnpage);
    if (onEditorOverview()) {
        block->setHitTest(true);
        connect(block, &TRectangle::tapped, this, [this] { RectDateTap(); });
    }
    return int(RoundHalfEven(atop + inset() + block->height()));
}

// The order of the calls is the order on the screen, as each builder starts at the Y the previous
// one returned. A field that shows nothing returns its `atop`, so it leaves no hole. The 40 is a
// design height that contact rows multiply by the scale; the 65 has no effect on the title, date
// and text builders.
int TdmItems::showAdHead(QWidget *parent, int atop, const tItem &thisitem)
{
    int y = showtitle(parent, atop, 65, thisitem, false, false, false);
    // Ads of the agenda category carry their event's dates.
    if (thisitem.SubCat_ID == 1000)
        y = showDate(parent, y, 65, thisitem);
    y = showalerttext(parent, y, 65, thisitem);
    y = showFreetext(parent, y, 65, thisitem);
    y = showStreet(parent, y, 40, thisitem);
    y = showPhone(parent, y, 40, thisitem);
    y = showWebsite1(parent, y, 40, thisitem);
    y = showsm_url(parent, y, 40, thisitem);
    return showemail(parent, y, 40, thisitem);
}

int TdmItems::showPhotosWithCaptions(QWidget *parent, int atop, const tItem &thisitem)
{
    int y = atop;
    // The number picks the photo and caption fields and also ends up in the blocks' names and
    // tags, so it has to run from 1 to 3.
    for (int nr = 1; nr <= 3; ++nr) {
        y = showphoto(parent, y, 40, thisitem, nr);
        y = showCaption(parent, y, 40, thisitem, nr);
    }
    return y;
}

// Any `nr` other than 1 or 2 selects the third caption.
int TdmItems::showCaption(QWidget *parent, int atop, int aheight, tItem thisitem, int nr)
{
    Q_UNUSED(aheight);
    const QString caption = nr == 1 ? thisitem.caption1 : nr == 2 ? thisitem.caption2 : thisitem.caption3;
    const bool editor = onEditorOverview() || pageIs("P2");
    // An ad of kind 1 or lower gets no caption block, not even on "P", although showphoto does
    // draw its photo blocks there.
    if ((caption.isEmpty() && !editor) || thisitem.kind <= 1)
        return atop;
    const double sc = s();
    TextPiece piece;
    piece.name = QStringLiteral("CaptionBlock") + QString::number(nr);
    const bool empty = caption.isEmpty();
    piece.text = empty ? placeholder(589) : caption;
    piece.color = argb(empty && onEditorOverview() ? kSilver : kBlack);
    piece.align = empty && onEditorOverview() ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop;
    TRectangle *block = textBlock(parent, atop, sc, piece);
    block->setTag(nr);
    block->setTagString(thisitem.returnpage);
    if (onEditorOverview()) {
        // Replaces the plain number by 11, 12 or 13. RectAlertTap also serves the alert and the
        // free text, whose pieces are 1 and 2, so a caption tagged 1 would open as the alert.
        block->setTag(nr + 10);
        block->setHitTest(true);
        connect(block, &TRectangle::tapped, this, [this, block, thisitem] { RectAlertTap(block, thisitem); });
    }
    return below(atop, block);
}

// ---------------------------------------------------------------------------------------
// Contact rows

namespace {

// Describes one row for contactRow. The builders fill it by position in braces, so changing the
// order of the fields changes what those lists mean.
struct ContactRow {
    QString name;  // object name of the row
    QString value; // what the row shows
    QString link;  // what a tap opens on the detail page
    QString icon;  // icon at the far left
    // 0 means the row has no editor of its own and gets no tap on the editor pages.
    int piece = 0; // piece number on the editor
    // Used only when placeholderText is empty.
    int placeholderNr = 0;
    QString placeholderText; // when the placeholder is not a numbered text
};

} // namespace

// One contact row: icon, blue text, and on the detail page the link it opens. Rows grow when
// their text needs more than one line.
static TRectangle *contactRow(TdmItems *items, QWidget *parent, int atop, int aheight, double sc, const ContactRow &row,
                              const tItem &item)
{
    const bool editorOverview = onEditorOverview();
    const bool contactEditor = pageIs("P3");
    // Both editing pages hide the icon and never open links; they differ in placeholders and in
    // which rows can be tapped.
    const bool editing = editorOverview || contactEditor;
    const double rowH = std::max(1.0, aheight * sc);
    TRectangle *block = fieldBlock(parent, row.name, sc, atop, rowH);
    // Stays the ad's index on the detail page; a row that can be edited gets its piece number
    // instead further down.
    block->setTag(item.index);
    block->setTagString(item.returnpage);
    const double w = block->width();

    const bool empty = row.value.trimmed().isEmpty();
    const bool showIcon = !editing;
    // With aheight 40 at scale 1 the icon is min(28, 24) = 24 wide, the text starts at 10 + 24 +
    // 10 = 44, and a row of 350 leaves 350 - 44 - 10 = 296 for it. Without an icon the text starts
    // at 10.
    const double iconSide = std::min(rowH - 12 * sc, 24 * sc);
    const double textLeft = showIcon ? 10 * sc + iconSide + 10 : 10;
    const double textW = std::max(1.0, w - textLeft - 10);
    QString text = row.value;
    QColor color = argb(kBlue);
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    // Only "P" fills an empty row with a placeholder; on "P3" it stays blank.
    if (empty && editorOverview) {
        text = row.placeholderText.isEmpty() ? placeholder(row.placeholderNr) : row.placeholderText;
        color = argb(kSilver);
        align = Qt::AlignCenter;
    }
    QLabel *label = plainLabel(block, QStringLiteral("TextLabel"), text, blockFont(14, sc), color, align);
    label->setWordWrap(true);
    block->setAccessibleName(text);
    const double textH = wrappedHeight(label->font(), text, textW);
    // The design height is a minimum. At scale 1 a text 17 high needs 29 and keeps a row of 40,
    // while one 51 high makes the row 63.
    const double h = std::max(rowH, textH + 12 * sc);
    block->resize(block->width(), r(h));
    // The label covers the full final height and centres its text itself, so this has to follow
    // the resize.
    label->setGeometry(r(textLeft), 0, r(textW), r(h));

    if (showIcon) {
        auto *icon = new TImage(block);
        icon->setObjectName(QStringLiteral("Icon"));
        icon->setWrapMode(TImage::WrapMode::Fit);
        icon->setGeometry(r(10 * sc), r((h - iconSide) / 2), r(iconSide), r(iconSide));
        // The bitmap is made for the icon's size and the screen's pixel ratio, so the geometry has
        // to be set first.
        icon->setBitmap(listingIcon(row.icon, icon->size(), parent->devicePixelRatioF()).toImage());
    }

    // On "P3" the street, piece 1, gets no tap while the other numbered rows do.
    if (editorOverview || (contactEditor && row.piece != 1)) {
        // A row with piece 0 ends up here without a tap, and does not fall through to the link
        // branch either.
        if (row.piece > 0) {
            block->setTag(row.piece);
            block->setHitTest(true);
            QObject::connect(block, &TRectangle::tapped, items,
                             [items, block, item] { items->RectTextTap(block, item); });
        }
    } else if (!contactEditor && !row.link.isEmpty()) {
        // LinkTap reads the property from the block it is given, so the link must be on the block
        // and not just on the label.
        block->setProperty(kLinkProperty, row.link);
        label->setProperty(kLinkProperty, row.link);
        block->setHitTest(true);
        block->setCursor(Qt::PointingHandCursor);
        QObject::connect(block, &TRectangle::tapped, items, [items, block] { items->LinkTap(block); });
    }
    return block;
}

// A street of spaces alone is not empty, so outside the editors it still gives a row, but one
// without a tap.
int TdmItems::showStreet(QWidget *parent, int atop, int aheight, tItem thisitem)
{
    const bool editing = onEditorOverview() || pageIs("P3");
    if (thisitem.street.isEmpty() && !editing)
        return atop;
    // The link is left empty on purpose for contactRow: it then connects no LinkTap, and the map
    // handler below is the row's only action outside the editors.
    ContactRow row{QStringLiteral("StreetBlock"), thisitem.street, QString(), QStringLiteral("location"), 1, 147, {}};
    TRectangle *block = contactRow(this, parent, atop, aheight, s(), row, thisitem);
    // The street shows the ad on the map instead of opening a link.
    if (!editing && !thisitem.street.trimmed().isEmpty()) {
        block->setHitTest(true);
        block->setCursor(Qt::PointingHandCursor);
        connect(block, &TRectangle::tapped, this, [this, thisitem] { MapTap(thisitem); });
    }
    return below(atop, block);
}

// The row shows the number as stored, while its link uses the trimmed form.
int TdmItems::showPhone(QWidget *parent, int atop, int aheight, tItem thisitem)
{
    if (thisitem.phone.isEmpty() && !onEditorOverview() && !pageIs("P3"))
        return atop;
    ContactRow row{
        QStringLiteral("PhoneBlock"), thisitem.phone, PhoneLink(thisitem.phone), QStringLiteral("phone"), 2, 148, {}};
    return below(atop, contactRow(this, parent, atop, aheight, s(), row, thisitem));
}

// A website that WebLink refuses is still shown as text, but the row does not react to a tap.
int TdmItems::showWebsite1(QWidget *parent, int atop, int aheight, tItem thisitem)
{
    if (thisitem.website.isEmpty() && !onEditorOverview() && !pageIs("P3"))
        return atop;
    ContactRow row{QStringLiteral("WebsiteBlock"),
                   thisitem.website,
                   WebLink(thisitem.website),
                   QStringLiteral("website"),
                   3,
                   149,
                   {}};
    return below(atop, contactRow(this, parent, atop, aheight, s(), row, thisitem));
}

int TdmItems::showemail(QWidget *parent, int atop, int aheight, tItem thisitem)
{
    if (thisitem.email.isEmpty() && !onEditorOverview() && !pageIs("P3"))
        return atop;
    ContactRow row{
        QStringLiteral("EmailBlock"), thisitem.email, MailLink(thisitem.email), QStringLiteral("email"), 4, 302, {}};
    return below(atop, contactRow(this, parent, atop, aheight, s(), row, thisitem));
}

// Shares the website icon and link rules but is piece 7, and brings its own placeholder because it
// has no numbered text.
int TdmItems::showsm_url(QWidget *parent, int atop, int aheight, tItem thisitem)
{
    if (thisitem.sm_url.isEmpty() && !onEditorOverview() && !pageIs("P3"))
        return atop;
    ContactRow row{QStringLiteral("SmUrlBlock"),
                   thisitem.sm_url,
                   WebLink(thisitem.sm_url),
                   QStringLiteral("website"),
                   7,
                   0,
                   QStringLiteral("Social media ") + lan(458)};
    return below(atop, contactRow(this, parent, atop, aheight, s(), row, thisitem));
}

// Shows caption and address in one row. Its piece is 0, so it cannot be edited as a whole; the
// caption (5) and the address (6) have rows of their own for that.
int TdmItems::showExtraWebsite(QWidget *parent, int atop, int aheight, tItem thisitem)
{
    if (thisitem.extrawebsite.isEmpty() && !onEditorOverview() && !pageIs("P3"))
        return atop;
    const double sc = s();
    ContactRow row{QStringLiteral("ExtraWebsiteBlock"),
                   thisitem.extrawebsite,
                   WebLink(thisitem.extrawebsite),
                   QStringLiteral("website"),
                   0,
                   0,
                   QStringLiteral("Extra website: ") + lan(458)};
    TRectangle *block = contactRow(this, parent, atop, aheight, sc, row, thisitem);
    // The caption in black at the left of the address, the address right-aligned.
    if (!thisitem.extrawebsite.trimmed().isEmpty()) {
        // Finds the label contactRow made by its object name, so the two names must stay equal.
        auto *address = block->findChild<QLabel *>(QStringLiteral("TextLabel"));
        QLabel *caption = plainLabel(block, QStringLiteral("CaptionLabel"), thisitem.extrawebsitecaption,
                                     blockFont(14, sc), argb(kBlack), Qt::AlignLeft | Qt::AlignVCenter);
        // Follows the text position contactRow chose, so the caption lines up with the other rows'
        // texts with or without an icon.
        const int left = address->x();
        // The caption gets its natural width, but at least 70 scaled units and at most half the
        // room right of `left`. With a row of 350 and left 44 the limit is 153, so a caption 90
        // wide keeps 90.
        const double captionW =
            std::min(std::max(70 * sc, double(caption->sizeHint().width())), (block->width() - left) / 2.0);
        // Keeps 5 between the two texts and 40 free at the right: 350 - 44 - 90 - 5 - 40 = 171 for
        // the address.
        const double addressW = std::max(1.0, block->width() - left - captionW - 5 - 40);
        // Turned on only after sizeHint was read: a wrapping label reports a wrapped size instead
        // of the width of its text on one line.
        caption->setWordWrap(true);
        // Measures the address as a single line; it stays beside the caption only if it fits there
        // unbroken.
        if (QFontMetricsF(address->font()).horizontalAdvance(thisitem.extrawebsite) <= addressW) {
            caption->setGeometry(left, 0, r(captionW), block->height());
            address->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            address->setGeometry(r(left + captionW + 5), 0, r(addressW), block->height());
        } else {
            // An address too long for the room beside its caption would lose its middle (a long
            // host name cannot wrap): the caption goes on top and the address under it, whole.
            const double width = address->width();
            const double pad = 6 * sc;
            const double captionH = wrappedHeight(caption->font(), caption->text(), width);
            const double addressH = wrappedHeight(address->font(), address->text(), width);
            // The row only ever grows. At scale 1 a caption of 17 and an address of 34 need 17 +
            // 34 + 12 = 63, more than a row of 40.
            const int h = std::max(block->height(), r(captionH + addressH + 2 * pad));
            block->resize(block->width(), h);
            caption->setGeometry(left, r(pad), r(width), r(captionH));
            address->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            address->setGeometry(left, r(pad + captionH), r(width), r(addressH));
            // The editor pages have no icon, hence the test. Elsewhere it was centred for the old
            // height and has to move along.
            if (auto *icon = block->findChild<TImage *>(QStringLiteral("Icon")))
                icon->move(icon->x(), (h - icon->height()) / 2);
        }
        caption->setProperty(kLinkProperty, row.link);
    }
    return below(atop, block);
}

// Edits the caption of the extra website apart from its address. It carries no link, so outside
// the editor pages the row does nothing on a tap.
int TdmItems::showExtraWebsiteCaptionOnly(QWidget *parent, int atop, int aheight, tItem thisitem)
{
    if (thisitem.extrawebsitecaption.isEmpty() && !onEditorOverview() && !pageIs("P3"))
        return atop;
    ContactRow row{QStringLiteral("ExtraWebsiteCaptionBlock"),
                   thisitem.extrawebsitecaption,
                   QString(),
                   QStringLiteral("website"),
                   5,
                   0,
                   QStringLiteral("Extra website text: ") + lan(458)};
    TRectangle *block = contactRow(this, parent, atop, aheight, s(), row, thisitem);
    auto *label = block->findChild<QLabel *>(QStringLiteral("TextLabel"));
    if (!thisitem.extrawebsitecaption.isEmpty()) {
        setLabelColor(label, argb(kBlack));
        // The row's height was measured at size 14, so the smaller font fits without measuring
        // again.
        label->setFont(blockFont(13, s()));
    }
    return below(atop, block);
}

// The address alone as piece 6, with an arrow at the right that is drawn on every page, whether or
// not the row reacts to a tap.
int TdmItems::showExtraWebsiteURLOnly(QWidget *parent, int atop, int aheight, tItem thisitem)
{
    if (thisitem.extrawebsite.isEmpty() && !onEditorOverview() && !pageIs("P3"))
        return atop;
    const double sc = s();
    ContactRow row{QStringLiteral("ExtraWebsiteURLBlock"),
                   thisitem.extrawebsite,
                   WebLink(thisitem.extrawebsite),
                   QStringLiteral("website"),
                   6,
                   0,
                   QStringLiteral("Extra website: ") + lan(458)};
    TRectangle *block = contactRow(this, parent, atop, aheight, sc, row, thisitem);
    const double arrowH = std::max(1.0, block->height() - 20.0);
    // For a row 350 by 40 the arrow is 20 high and 14 wide, at x 331 and y 10, which leaves 5 to
    // the right edge.
    const QRect box(r(block->width() - 0.7 * arrowH - 5), 10, r(0.7 * arrowH), r(arrowH));
    auto *arrow = new TImage(block);
    arrow->setObjectName(QStringLiteral("Arrow"));
    arrow->setWrapMode(TImage::WrapMode::Fit);
    arrow->setGeometry(box);
    arrow->setBitmap(listingIcon(QStringLiteral("right"), box.size(), parent->devicePixelRatioF()).toImage());
    return below(atop, block);
}

// ---------------------------------------------------------------------------------------
// Photos

int TdmItems::showphoto(QWidget *parent, int atop, int aheight, tItem thisitem, int nr, bool mustreload)
{
    Q_UNUSED(aheight);
    Q_UNUSED(mustreload);
    const QString file = nr == 1 ? thisitem.photo1 : nr == 2 ? thisitem.photo2 : thisitem.photo3;
    // Read only to decide the gap under the photo; showCaption draws the text itself.
    const QString caption = nr == 1 ? thisitem.caption1 : nr == 2 ? thisitem.caption2 : thisitem.caption3;
    const bool editorOverview = onEditorOverview();
    // Elsewhere a photo needs both a file and a kind above 1. On "P" a block always appears, so
    // that each photo can be tapped, even for ads that may not have one.
    if (!((!file.isEmpty() && thisitem.kind > 1) || editorOverview))
        return atop;
    const double sc = s();
    auto *block = new TPhotoBlock(parent);
    block->setObjectName(QStringLiteral("PhotoBlock") + QString::number(nr));
    block->setFill(argb(kWhite));
    block->setStroke(Qt::transparent, 0);
    block->setCornerRadius(pageIs("B1B1") ? 0 : 5);
    // Starts at a provisional height of 50, which remains if no photo arrives and is also the
    // height of the empty placeholder.
    block->setGeometry(r(5 * sc), atop, r(blockWidth(parent, sc)), 50);
    block->setTag(nr);
    block->setTagString(thisitem.returnpage);

    if (file.isEmpty() && editorOverview) {
        QLabel *label = plainLabel(block, QStringLiteral("TextLabel"),
                                   lan(226) + QStringLiteral(" #") + QString::number(nr) + QLatin1Char(' ') + lan(458),
                                   blockFont(15, sc), argb(kSilver), Qt::AlignCenter);
        label->setWordWrap(true);
        label->setGeometry(block->rect());
    } else {
        auto *picture = new TImage(block);
        picture->setObjectName(QStringLiteral("Photo") + QString::number(nr));
        picture->setWrapMode(TImage::WrapMode::Fit);
        // Placed by hand this once, because the block got its size before it knew its picture.
        picture->setGeometry(TPhotoBlock::pictureBox(block->size()));
        // Must come before the photo is requested: a cached photo resizes the block at once, and
        // resizeEvent moves the picture only through this pointer.
        block->picture = picture;
        if (pageIs("B1B1")) {
            // imgTap passes this name on to the picture viewer, so it is set where the photo can
            // be tapped for viewing.
            picture->setFileName(file);
            picture->setHitTest(true);
            picture->setCursor(Qt::PointingHandCursor);
            connect(picture, &TImage::tapped, this, [this, picture] { imgTap(picture); });
        }
        // A cached photo sets the block's height right here; one fetched later sets it when it
        // arrives, and the page moves the blocks under it.
        if (!file.isEmpty() && thisitem.kind > 1 && dmpictures)
            dmpictures->Get_picture2(10 + nr, file, PictureTargetOf(picture));
    }
    if (editorOverview) {
        // On "P" the tap belongs to the block and not to the picture, so the empty placeholder
        // reacts as well.
        block->setHitTest(true);
        connect(block, &TRectangle::tapped, this, [this, block, thisitem] { RectPhotoTap(block, thisitem); });
    }
    // Without a caption under it the photo keeps a small gap to the next block.
    const bool captionFollows = !caption.isEmpty() || editorOverview || pageIs("P2");
    // Kinds of 1 and lower never get a caption block, so on "P" they keep the gap too.
    const double gap = captionFollows && thisitem.kind > 1 ? 0 : 5 * sc;
    // Uses the height the block has by now, which a cached photo may already have changed. On
    // "B1B1" at scale 1, a block of 50 at 200 without a caption returns 200 + 0 + 50 + 5 = 255.
    return int(RoundHalfEven(atop + inset() + block->height() + gap));
}

// ---------------------------------------------------------------------------------------
// Agenda row and spacer

int TdmItems::showAgendaButton(QWidget *parent, int atop, int aheight, tItem thisitem)
{
    const double sc = s();
    const double h = std::max(1.0, aheight * sc);
    TRectangle *block = fieldBlock(parent, QStringLiteral("AgendaButton"), sc, atop, h);
    // The ad's id and not its index, because the tap handler copies the tag into `agendaitem_id`.
    block->setTag(thisitem.id);
    block->setHitTest(true);
    block->setCursor(Qt::PointingHandCursor);
    // At least 3 stays free above and below the icon; a row of 40 at scale 1 gives min(34, 26) =
    // 26.
    const double side = std::min(h - 6, 26 * sc);
    auto *icon = new TImage(block);
    icon->setObjectName(QStringLiteral("Icon"));
    icon->setWrapMode(TImage::WrapMode::Fit);
    icon->setGeometry(r(10 * sc), r((h - side) / 2), r(side), r(side));
    icon->setBitmap(listingIcon(QStringLiteral("calendar"), icon->size(), parent->devicePixelRatioF()).toImage());
    const double left = 10 * sc + side + 10;
    QLabel *label = plainLabel(block, QStringLiteral("TextLabel"), QStringLiteral("Agenda"), blockFont(14, sc),
                               argb(kBlue), Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(r(left), 0, std::max(1, r(block->width() - left - 10)), block->height());
    block->setAccessibleName(label->text());
    connect(block, &TRectangle::tapped, this, [this, block] {
        // The id and the refresh flag are set before the page changes, as go() itself carries
        // nothing but page codes. The return page is the one current at the tap, not the one
        // current when the row was built.
        agendaitem_id = block->tag();
        itemagenda_mustrefresh = true;
        go(QStringLiteral("K3"), currentpage);
    });
    return below(atop, block);
}

// The returned Y includes the inset as well: 20 design units at scale 1.5 take 30, plus 5 outside
// "B1B1".
int TdmItems::addEmptySpace(QWidget *parent, int atop, int aheight)
{
    const double sc = s();
    auto *spacer = new TRectangle(parent);
    spacer->setObjectName(QStringLiteral("EmptySpace"));
    spacer->setFill(Qt::transparent);
    spacer->setStroke(Qt::transparent, 0);
    // The spacer is invisible, so it must not catch taps either.
    spacer->setHitTest(false);
    spacer->setGeometry(r(5 * sc), atop, r(blockWidth(parent, sc)), std::max(1, r(aheight * sc)));
    return below(atop, spacer);
}

// ---------------------------------------------------------------------------------------
// Taps

void TdmItems::RectAlertTap(TRectangle *block, const tItem &item)
{
    if (!block)
        return;
    // The piece number and the ad travel through these shared variables, so both must be set
    // before go() opens the editor.
    textpiece = block->tag();
    textitem = item;
    go(QStringLiteral("P2"), QStringLiteral("P"));
}

void TdmItems::RectAlertClick(TRectangle *block, const tItem &item)
{
    if (TX::MustClick2Tap())
        RectAlertTap(block, item);
}

void TdmItems::RectTextTap(TRectangle *block, const tItem &item)
{
    if (!block)
        return;
    // Holds the row's piece number, 1 to 7, as contactRow put it in the tag. Rows on "P3" come
    // here too; the return page stays "P", so going from one piece to the next does not stack up
    // editors.
    contactpiece = block->tag();
    contactitem = item;
    go(QStringLiteral("P3"), QStringLiteral("P"));
}

void TdmItems::RectTextClick(TRectangle *block, const tItem &item)
{
    if (TX::MustClick2Tap())
        RectTextTap(block, item);
}

void TdmItems::RectPhotoTap(TRectangle *block, const tItem &item)
{
    if (!block)
        return;
    // Only kinds above 1 can carry photos. For the others the tap gives a message for 2 seconds,
    // if a toast handler is connected, and the page stays.
    if (item.kind > 1) {
        phototarget = block->tag();
        go(QStringLiteral("M2A2"), QStringLiteral("P"));
    } else if (toast) {
        toast(lan(460), 2);
    }
}

void TdmItems::RectPhotoClick(TRectangle *block, const tItem &item)
{
    if (TX::MustClick2Tap())
        RectPhotoTap(block, item);
}

void TdmItems::RectDateTap()
{
    // Set before the page opens, because the date page is reached with no other arguments.
    daterangemode = 3;
    go(QStringLiteral("C"), QStringLiteral("P"));
}

void TdmItems::LinkTap(QWidget *row)
{
    if (!row)
        return;
    // A widget without the property gives an empty text, so tapping it does nothing.
    const QString link = row->property(kLinkProperty).toString();
    if (!link.isEmpty())
        OpenURL(link);
}

void TdmItems::MapTap(const tItem &item)
{
    // Where the map is opened from decides the usage value: 10 from "L1", 3 from any other page.
    mapdata.map_usage = pageIs("L1") ? 10 : 3;
    // Ad positions from the server are radians; the map works in degrees.
    mapdata.showlat = qRadiansToDegrees(item.gpslat);
    // For example 0.0873 radians becomes about 5.0 degrees. Passing a value that is already in
    // degrees would put the ad in the wrong place.
    mapdata.showlong = qRadiansToDegrees(item.gpslong);
    // The marker takes the converted values, so it stands exactly on the position shown; these
    // lines must follow the conversion.
    mapdata.markerlat = mapdata.showlat;
    mapdata.markerlong = mapdata.showlong;
    go(QStringLiteral("WX2"), currentpage);
}

void TdmItems::imgTap(TImage *image)
{
    if (!image)
        return;
    // The viewer gets the file name and not the bitmap. showphoto fills that name in only on
    // "B1B1".
    viewpicture = image->fileName();
    go(QStringLiteral("W2"), currentpage);
}

void TdmItems::imgClick(TImage *image)
{
    if (TX::MustClick2Tap())
        imgTap(image);
}
