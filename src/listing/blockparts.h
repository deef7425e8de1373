#pragma once

// Small pieces shared by the list blocks: colours and fonts from ad records, labels that show
// outside text as plain text, icons, and the badge.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace blockparts {

// Colours of the blocks (ARGB).
inline constexpr quint32 kWhite = 0xFFFFFFFF;
inline constexpr quint32 kGrey = 0xFF808080;
inline constexpr quint32 kDarkBlue = 0xFF00008B;
inline constexpr quint32 kBlue = 0xFF0000FF;
inline constexpr quint32 kRed = 0xFFFF0000;
inline constexpr quint32 kBlack = 0xFF000000;
inline constexpr quint32 kSilver = 0xFFC0C0C0;
inline constexpr quint32 kGold = 0xFFFFD700;
inline constexpr quint32 kGreen = 0xFF008000;
inline constexpr quint32 kPink = 0xFFFFC0CB;
inline constexpr quint32 kLightYellow = 0xFFFFFFE0;
inline constexpr quint32 kAntiqueWhite = 0xFFFAEBD7;
inline constexpr quint32 kDarkGrey = 0xFFA9A9A9;
inline constexpr quint32 kLightGoldenrod = 0xFFFAFAD2;

QColor argb(quint32 value);
// A colour stored in an ad record. Values saved without an alpha channel (0x00RRGGBB) would be
// invisible; they are shown opaque.
QColor recordColor(qint64 value);

// Style bits of ad records: 1 bold, 2 underline, 4 italic.
inline constexpr int kStyleBold = 1;
inline constexpr int kStyleUnderline = 2;
inline constexpr int kStyleItalic = 4;

// An installed family for the one an ad names: the family itself when installed, otherwise a
// close one (a serif for serif faces, a monospaced one for typewriter faces, else the sans).
QString closeFamily(const QString &wanted);
// The interface family.
QString defaultFamily();
// A font of `designSize` x scale pixels; an empty family means the interface family.
QFont blockFont(double designSize, double scale, const QString &family = QString(), int styleBits = 0);
// 12 is drawn as 12.1, as every scaled label font of the client is.
double labelSize(double size);

// A label that shows outside text as plain text, sized to its text, not taking touches.
QLabel *plainLabel(QWidget *parent, const QString &objectName, const QString &text, const QFont &font,
                   const QColor &color, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
void setLabelColor(QLabel *label, const QColor &color);
QColor labelColor(const QLabel *label);

// Icons of the blocks, drawn from the program's resources at the given logical size.
QPixmap listingIcon(const QString &name, QSize logicalSize, double devicePixelRatio);

// The badge: a tilted rounded rectangle with a short text ("New", "Sale", ...), colours by
// badge number. It draws itself and takes no touches.
class TBadgeStamp : public QWidget {
    Q_OBJECT
public:
    TBadgeStamp(QWidget *parent, int badgenumber, const QString &text, QSizeF size, double scale);

    QString text() const { return m_text; }
    QColor fill() const { return m_fill; }
    QColor stroke() const { return m_stroke; }
    QColor textColor() const { return m_stroke; }
    double fontSize() const { return m_fontSize; } // after shrinking to fit
    QSizeF badgeSize() const { return m_size; }
    static constexpr double kAngle = 18;

    // Fill and stroke colour of a badge number.
    static QColor fillFor(int badgenumber);
    static QColor strokeFor(int badgenumber);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    QColor m_fill;
    QColor m_stroke;
    QSizeF m_size;
    double m_fontSize = 20;
    double m_scale = 1;
};

} // namespace blockparts
