/*
 * Turns a picture name into PNG bytes and the folder they belong in. The name is parsed for its
 * kind and record id, the database is asked whether that record names this picture, and only then
 * is anything painted. Logos and banners take colours, font and lettering from the ad's row;
 * photos take their shapes from a hash of the name, and gallery slots go to drawGalleryScene. An
 * empty title stands for "no such record" and ends in a DemoPicture without bytes.
 */
#include "demopictures.h"

#include "democatalogue.h"
#include "galleryscenes.h"
#include "sqlhelpers.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QThread>

namespace ormsvale::server {
namespace {

// FNV-1a: a hash that stays the same from run to run (qHash is seeded per process).
quint32 stableHash(const QString &text)
{
    quint32 h = 2166136261u;
    // Each UTF-8 byte is made unsigned before the XOR: where char is signed, a byte of 0x80 or
    // more would be sign-extended and change the upper bits too, so platforms would disagree on
    // the hash.
    for (char c : text.toUtf8()) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

// Text needs the font system, which only a GUI application has, and which is safe only on its
// thread; elsewhere (a server inside a test program) the pictures are drawn without lettering.
bool canDrawText()
{
    // Without an application object instance() is null, the cast gives null as well, and && stops
    // before app->thread() is reached.
    const QCoreApplication *app = QCoreApplication::instance();
    return qobject_cast<const QGuiApplication *>(app) != nullptr && QThread::currentThread() == app->thread();
}

QColor argb(qint64 value) { return QColor::fromRgba(static_cast<QRgb>(value & 0xFFFFFFFF)); }

// Takes the first letters of the last two words: "De Gouden Korst" gives "GK", "Bakkerij" gives
// "B". Words that start with a digit or sign add nothing. SkipEmptyParts guarantees that w[0]
// exists.
QString initials(const QString &title)
{
    const QStringList words = title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString out;
    for (const QString &w : words.mid(qMax<qsizetype>(0, words.size() - 2))) {
        if (w[0].isLetter())
            out += w[0].toUpper();
    }
    return out.isEmpty() ? QStringLiteral("O") : out;
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void drawFittedText(QPainter &p, const QRect &area, const QString &text, QFont font, int flags)
{
    if (!canDrawText())
        return;
    // Shrinks by 2 pixels until the width fits: 48, 46, down to 10. Text too wide even then is
    // still drawn at 10. The font must come with a pixel size; one set in points reports -1 and
    // skips the loop.
    for (int size = font.pixelSize(); size > 8; size -= 2) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= area.width())
            break;
    }
    p.setFont(font);
    p.drawText(area, flags, text);
}

struct Look {
    QString title;
    QString font;
    qint64 background = 0xFFFFFFFF;
    qint64 colour = 0xFF00008B;
    // Bits that add up: 1 bold, 2 underlined, 4 italic, so 5 is bold italic.
    int style = 0;
};

QImage logo(const Look &l)
{
    QImage image(160, 160, QImage::Format_ARGB32);
    image.fill(argb(l.background));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(argb(l.colour), 6));
    p.setBrush(argb(l.colour).lighter(170));
    p.drawEllipse(QRect(14, 14, 132, 132));
    p.setPen(argb(l.colour).darker(130));
    QFont f(l.font.isEmpty() ? QStringLiteral("DejaVu Sans") : l.font);
    f.setPixelSize(64);
    f.setBold(true);
    drawFittedText(p, QRect(20, 20, 120, 120), initials(l.title), f, Qt::AlignCenter);
    return image;
}

QImage banner(const Look &l)
{
    QImage image(640, 128, QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 640, 0);
    g.setColorAt(0, argb(l.background));
    g.setColorAt(1, argb(l.background).darker(140));
    p.fillRect(image.rect(), g);
    // Three waves along the bottom: the sea that every Zeeland banner seems to have.
    for (int k = 0; k < 3; ++k) {
        QPainterPath wave;
        // A quadratic curve goes halfway to its control point, so each wave swings 4 pixels around
        // its base line of 104, 112 or 120 and stays inside the 128 pixels of height.
        wave.moveTo(0, 104 + k * 8);
        for (int x = 0; x <= 640; x += 40)
            wave.quadTo(x + 10, 96 + k * 8, x + 20, 104 + k * 8), wave.quadTo(x + 30, 112 + k * 8, x + 40, 104 + k * 8);
        p.setPen(QPen(argb(l.colour), 2));
        p.drawPath(wave);
    }
    p.setPen(argb(l.colour));
    QFont f(l.font.isEmpty() ? QStringLiteral("DejaVu Serif") : l.font);
    f.setPixelSize(48);
    f.setBold(l.style & 1);
    f.setUnderline(l.style & 2);
    f.setItalic(l.style & 4);
    drawFittedText(p, QRect(20, 8, 600, 86), l.title, f, Qt::AlignCenter);
    return image;
}

// A small coastal scene whose colours and shapes follow from the name, with a caption.
QImage photo(const QString &name, const QString &caption)
{
    const quint32 h = stableHash(name);
    QImage image(480, 320, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 190);
    sky.setColorAt(0, QColor::fromHsv(int(190 + h % 40), 120, 235));
    sky.setColorAt(1, QColor::fromHsv(int(200 + h % 30), 40, 250));
    // Sky, sea and sand (190 + 60 + 70 = 320) cover the whole canvas; they must, because a new
    // QImage holds undefined pixels.
    p.fillRect(QRect(0, 0, 480, 190), sky);
    p.fillRect(QRect(0, 190, 480, 60), QColor::fromHsv(int(195 + (h >> 8) % 25), 170, 170));
    p.fillRect(QRect(0, 250, 480, 70), QColor(236, 214, 160));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 214, 64));
    p.drawEllipse(QPoint(int(60 + (h >> 4) % 360), int(40 + (h >> 12) % 60)), 26, 26);
    // x lies in 40..339. The widest shape, the house, reaches x + 126 = 465 and so stays within
    // the 480 pixels.
    const int x = int(40 + (h >> 16) % 300);
    // With h = 0x00500000, h >> 20 is 5 and 5 % 3 = 2 draws the house; h >> 16 is 80, which puts
    // it at x = 120.
    switch ((h >> 20) % 3) {
    case 0: // a lighthouse
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygon({QPoint(x, 250), QPoint(x + 40, 250), QPoint(x + 30, 90), QPoint(x + 10, 90)}));
        p.setBrush(QColor(200, 30, 30));
        p.drawRect(QRect(x + 8, 140, 24, 20));
        p.drawRect(QRect(x + 6, 80, 28, 12));
        break;
    case 1: // a sailing boat
        p.setBrush(QColor(120, 60, 30));
        p.drawPolygon(QPolygon({QPoint(x, 200), QPoint(x + 110, 200), QPoint(x + 90, 222), QPoint(x + 20, 222)}));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygon({QPoint(x + 55, 90), QPoint(x + 55, 195), QPoint(x + 105, 195)}));
        break;
    default: // a house with a gable
        p.setBrush(QColor(180, 70, 50));
        p.drawRect(QRect(x, 170, 120, 80));
        p.setBrush(QColor(90, 40, 30));
        p.drawPolygon(QPolygon({QPoint(x - 6, 172), QPoint(x + 60, 112), QPoint(x + 126, 172)}));
        p.setBrush(QColor(250, 240, 200));
        p.drawRect(QRect(x + 20, 190, 22, 22));
        p.drawRect(QRect(x + 78, 190, 22, 22));
        break;
    }
    p.fillRect(QRect(0, 284, 480, 36), QColor(0, 0, 0, 140));
    p.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(20);
    drawFittedText(p, QRect(10, 284, 460, 36), caption, f, Qt::AlignVCenter | Qt::AlignLeft);
    return image;
}

// The id alone is not enough: the row must also hold this very name in a picture column or in
// etalage. The id is followed by the name six times, one for each remaining placeholder.
Look adLook(const QSqlDatabase &db, qint64 id, const QString &name)
{
    QSqlQuery q =
        sql::run(db,
                 QStringLiteral("SELECT title, title_font_name, title_bg_color, title_font_color, title_style"
                                " FROM items WHERE id = ? AND (fn_logo = ? OR title_picture_fn = ? OR photo1 = ?"
                                " OR photo2 = ? OR photo3 = ? OR EXISTS (SELECT 1 FROM etalage e"
                                " WHERE e.item_id = items.id AND e.photo_fn = ?))"),
                 {id, name, name, name, name, name, name});
    if (!q.next())
        return {};
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong(), q.value(3).toLongLong(),
            q.value(4).toInt()};
}

// Table and column names cannot be bound as SQL values, so they are pasted into the statement and
// must be literals from this code. The id and the requested name are bound.
QString titleNaming(const QSqlDatabase &db, const char *table, const char *columns, qint64 id, const QString &name)
{
    return sql::scalar(db,
                       QStringLiteral("SELECT title FROM %1 WHERE id = ? AND ? IN (%2)")
                           .arg(QLatin1String(table), QLatin1String(columns)),
                       {id, name})
        .toString();
}

} // namespace

DemoPicture drawDemoPicture(const QSqlDatabase &db, const QString &name)
{
    // "photo_12_3.png" gives kind photo, id 12 and n 3. In "s_4.png" the last group is empty and n
    // becomes 0, which means unnumbered.
    static const QRegularExpression pattern(
        QStringLiteral("^(logo|banner|photo|e|cl|s)_(\\d{1,9})(?:_(\\d{1,2}))?\\.png$"));
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch())
        return {};
    const QString kind = m.captured(1);
    const qint64 id = m.captured(2).toLongLong();
    const int n = m.captured(3).toInt();
    if (kind == QLatin1String("logo") || kind == QLatin1String("banner")) {
        const Look l = adLook(db, id, name);
        if (l.title.isEmpty())
            return {};
        return kind == QLatin1String("logo") ? DemoPicture{QStringLiteral("logos"), png(logo(l))}
                                             : DemoPicture{QStringLiteral("banners"), png(banner(l))};
    }
    if (kind == QLatin1String("e")) {
        // A gallery slot: the scene of the caption the demo data gives it.
        if (n < 1 || adLook(db, id, name).title.isEmpty())
            return {};
        return {QStringLiteral("photos"), png(drawGalleryScene(demo::galleryCaptionIndex(id, n), stableHash(name)))};
    }
    // The last branch is reached only by "s", as the pattern admits no other kind. A kind added
    // there needs its own branch here.
    QString title;
    if (kind == QLatin1String("photo"))
        title = adLook(db, id, name).title;
    else if (kind == QLatin1String("cl"))
        title = titleNaming(db, "stories", "photo1, photo2", id, name);
    else
        title = titleNaming(db, "smallitems", "fn_logo", id, name);
    if (title.isEmpty())
        return {};
    const QString caption = n > 0 ? QStringLiteral("%1 (%2)").arg(title).arg(n) : title;
    return {QStringLiteral("photos"), png(photo(name, caption))};
}

} // namespace ormsvale::server
