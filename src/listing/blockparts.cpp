/*
 * Supplies the colours, fonts, labels and icons that blocks are made of, and a badge widget
 * painted at an angle. Fonts come from blockFont, which has closeFamily replace a family that is
 * not installed; the badge measures and paints its text with that same function, so both agree.
 * Chosen families and drawn icons stay in static hashes without a lock, so calls belong on the
 * user-interface thread.
 */
#include "listing/blockparts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QTransform>

#include <cmath>

namespace blockparts {

QColor argb(quint32 value) { return QColor::fromRgba(value); }

QColor recordColor(qint64 value)
{
    quint32 v = quint32(value & 0xFFFFFFFF);
    // An alpha of zero is read as "no alpha given": 0x00FF0000 becomes 0xFFFF0000, opaque red, and
    // 0 becomes opaque black. A fully transparent colour therefore can't come out of here.
    if ((v >> 24) == 0)
        v |= 0xFF000000u;
    return QColor::fromRgba(v);
}

QString defaultFamily() { return QStringLiteral("DejaVu Sans"); }

QString closeFamily(const QString &wanted)
{
    const QString name = wanted.trimmed();
    if (name.isEmpty())
        return defaultFamily();
    static QHash<QString, QString> known;
    const auto hit = known.constFind(name);
    if (hit != known.constEnd())
        return *hit;
    QString family = name;
    if (!QFontDatabase::hasFamily(name)) {
        const QString n = name.toLower();
        const bool mono =
            n.contains("mono") || n.contains("courier") || n.contains("consol") || n.contains("typewriter");
        // "sans" is ruled out first, because a name such as "Sans Serif" contains "serif" too. Of
        // several matches mono wins, then serif, then narrow: "Serif Condensed" gets the serif
        // family.
        const bool serif =
            !n.contains("sans")
            && (n.contains("serif") || n.contains("times") || n.contains("georgia") || n.contains("garamond")
                || n.contains("book") || n.contains("roman") || n.contains("palatino") || n.contains("cambria"));
        const bool narrow = n.contains("narrow") || n.contains("condensed") || n.contains("impact");
        if (mono)
            family = QStringLiteral("DejaVu Sans Mono");
        else if (serif)
            family = QStringLiteral("DejaVu Serif");
        else if (narrow && QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans Condensed")))
            family = QStringLiteral("DejaVu Sans Condensed");
        else
            family = defaultFamily();
    }
    known.insert(name, family);
    return family;
}

// The extra tenth can tip the rounding in blockFont: at scale 1.2, 12 gives 14.4 and so 14 pixels,
// while 12.1 gives 14.52 and so 15.
double labelSize(double size) { return size == 12 ? 12.1 : size; }

QFont blockFont(double designSize, double scale, const QString &family, int styleBits)
{
    QFont f(family.isEmpty() ? defaultFamily() : closeFamily(family));
    // At least one pixel, since Qt refuses a pixel size of zero or less.
    f.setPixelSize(std::max(1, int(std::lround(designSize * scale))));
    f.setBold(styleBits & kStyleBold);
    f.setUnderline(styleBits & kStyleUnderline);
    f.setItalic(styleBits & kStyleItalic);
    return f;
}

void setLabelColor(QLabel *label, const QColor &color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    label->setPalette(pal);
}

QColor labelColor(const QLabel *label) { return label->palette().color(QPalette::WindowText); }

QLabel *plainLabel(QWidget *parent, const QString &objectName, const QString &text, const QFont &font,
                   const QColor &color, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    // Taps pass through the label to the widget under it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFont(font);
    label->setAlignment(alignment);
    setLabelColor(label, color);
    label->setText(text);
    // Comes last, because the size follows from the font and the text set above.
    label->adjustSize();
    return label;
}

QPixmap listingIcon(const QString &name, QSize logicalSize, double devicePixelRatio)
{
    static QHash<QString, QPixmap> drawn;
    // Size and pixel ratio are part of the key: a 24x24 icon at ratio 2 is a pixmap of 48x48,
    // apart from the one at ratio 1.
    const QString key = name + QLatin1Char('@') + QString::number(logicalSize.width()) + QLatin1Char('x')
                        + QString::number(logicalSize.height()) + QLatin1Char('@') + QString::number(devicePixelRatio);
    const auto hit = drawn.constFind(key);
    if (hit != drawn.constEnd())
        return *hit;
    QSvgRenderer svg(QStringLiteral(":/listing/icons/") + name + QStringLiteral(".svg"));
    QPixmap pixmap(logicalSize * devicePixelRatio);
    pixmap.fill(Qt::transparent);
    // An icon that can't be loaded leaves a transparent pixmap of the right size, which is kept
    // like the others and not tried again.
    if (svg.isValid()) {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p);
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    drawn.insert(key, pixmap);
    return pixmap;
}

// ---------------------------------------------------------------------------------------

QColor TBadgeStamp::fillFor(int badgenumber) { return argb(badgenumber == 4 || badgenumber == 6 ? kBlack : kGold); }

// Colours the outline and the text alike, so it has to stand out from fillFor's choice: 4 and 6
// lie on black, the others on gold.
QColor TBadgeStamp::strokeFor(int badgenumber)
{
    switch (badgenumber) {
    case 1: return argb(kRed);
    case 2: return argb(kGreen);
    case 3: return argb(kBlue);
    case 4: return argb(kGold);
    case 5: return argb(kBlack);
    case 6: return argb(kPink);
    default: return argb(kBlack);
    }
}

namespace {
constexpr double kPadH = 5;
constexpr double kPadV = 3;
constexpr double kStroke = 3;

QRectF textBox(QSizeF size) { return QRectF(kPadH, kPadV, size.width() - 2 * kPadH, size.height() - 2 * kPadV); }
} // namespace

TBadgeStamp::TBadgeStamp(QWidget *parent, int badgenumber, const QString &text, QSizeF size, double scale)
    : QWidget(parent), m_text(text), m_fill(fillFor(badgenumber)), m_stroke(strokeFor(badgenumber)), m_size(size),
      m_scale(scale)
{
    setObjectName(QStringLiteral("Badge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Shrink the text one step at a time until it fits the badge's height.
    const QRectF box = textBox(m_size);
    // Only the font is multiplied by the scale; m_size is used as given. Text that doesn't fit
    // even at 4 leaves the loop with size 3, unchecked.
    for (m_fontSize = 20; m_fontSize > 3; m_fontSize -= 1) {
        const QFontMetricsF fm(blockFont(m_fontSize, m_scale));
        const QRectF need = fm.boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, m_text);
        // The 6 is twice kPadV, the height textBox takes off, and must change with it.
        if (need.height() <= m_size.height() - 6 && need.width() <= box.width() + 0.5)
            break;
    }
    // The widget must hold the turned badge, whose bounding box differs from m_size; two spare
    // pixels leave room at the edges.
    const QRectF turned = QTransform().rotate(kAngle).mapRect(QRectF(QPointF(0, 0), m_size));
    resize(int(std::ceil(turned.width())) + 2, int(std::ceil(turned.height())) + 2);
}

void TBadgeStamp::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The painter applies these in reverse: the badge is centred on the origin, turned there, then
    // moved to the widget's middle.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(kAngle);
    p.translate(-m_size.width() / 2, -m_size.height() / 2);
    QPainterPath path;
    // A stroke lies half on either side of its path, so the body is inset by 1.5: at a width of
    // 100 it runs from 1.5 to 98.5, and the outline from 0 to 100.
    const QRectF body(QPointF(kStroke / 2, kStroke / 2), m_size - QSizeF(kStroke, kStroke));
    path.addRoundedRect(body, 6, 6);
    p.fillPath(path, m_fill);
    p.strokePath(path, QPen(m_stroke, kStroke));
    p.setPen(m_stroke);
    p.setFont(blockFont(m_fontSize, m_scale));
    p.drawText(textBox(m_size), Qt::AlignCenter | Qt::TextWordWrap, m_text);
}

} // namespace blockparts
