/*
 * Paints ten small illustrations from plain shapes, one function for each scene, on top of shared
 * helpers for people, bread, houses, boats and light. drawGalleryScene sets up the image, scales
 * the painter and picks the scene from a table; the Canvas it passes on carries the painter and a
 * variation number, whose bits shift positions and colours. No random source is used, so the same
 * two arguments repeat the same picture. Shapes are painted from back to front, and many helpers
 * leave their own pen and brush behind, so the order of the calls matters.
 */
#include "galleryscenes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <iterator>

namespace ormsvale::server {
namespace {

// Every scene is drawn on a canvas of 312 x 240 units, scaled to the picture.
constexpr qreal kW = 312;
constexpr qreal kH = 240;

// Lives for one drawing only: it refers to the painter of drawGalleryScene and does not own it.
struct Canvas {
    QPainter &p;
    // jitter takes a remainder of 0..20 and makes it -10..10 tenths of the range: a remainder of
    // 15 with range 6 gives 3. The cast to int comes before the subtraction, as unsigned
    // arithmetic would wrap below zero. Equal shifts give equal steps, which scenes use to move
    // things together.
    quint32 v; // variation
    // A small deterministic offset in [-range, range] from bits `shift` of the variation.
    qreal jitter(int shift, qreal range) const { return (int((v >> shift) % 21) - 10) / 10.0 * range; }
    // The factor runs from 95 to 109; below 100, lighter() darkens a little, so the tint goes both
    // ways.
    QColor tint(const QColor &c, int shift) const { return c.lighter(95 + int((v >> shift) % 15)); }
};

// fillRect takes the gradient directly, so the painter's current pen and brush stay as they were.
void fill(QPainter &p, const QRectF &r, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

// Fades to the same colour at alpha 0, so the disc has no visible rim. It leaves the painter with
// no pen and the gradient as brush; set a new brush before the next shape.
void glow(QPainter &p, const QPointF &at, qreal radius, const QColor &c)
{
    QRadialGradient g(at, radius);
    QColor edge = c;
    edge.setAlpha(0);
    g.setColorAt(0, c);
    g.setColorAt(1, edge);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(at, radius, radius);
}

// A standing person seen from the front: head, body in `shirt`, an apron when `apron` is set.
void person(QPainter &p, qreal x, qreal foot, qreal height, const QColor &shirt, const QColor &skin, bool apron)
{
    // All measures are shares of the height, counted up from the foot. The body ends at 0.28 and
    // the legs begin at 0.32, an overlap that prevents a gap. The head centre sits 0.9 radius
    // above the shoulders, so the head sinks slightly into the body. Its top comes to about 1.05
    // times the height: 157 units for a person of 150.
    const qreal head = height * 0.14;
    p.setPen(Qt::NoPen);
    p.setBrush(shirt);
    p.drawRoundedRect(QRectF(x - height * 0.17, foot - height * 0.78, height * 0.34, height * 0.5), 8, 8);
    p.drawRect(QRectF(x - height * 0.12, foot - height * 0.32, height * 0.24, height * 0.32));
    if (apron) {
        p.setBrush(QColor(250, 250, 245));
        p.drawRoundedRect(QRectF(x - height * 0.12, foot - height * 0.6, height * 0.24, height * 0.48), 3, 3);
    }
    p.setBrush(skin);
    p.drawEllipse(QPointF(x, foot - height * 0.78 - head * 0.9), head, head);
}

void loaf(QPainter &p, const QPointF &c, qreal w, qreal h, const QColor &crust)
{
    p.setPen(Qt::NoPen);
    p.setBrush(crust);
    p.drawEllipse(c, w / 2, h / 2);
    // The three slashes lie 0.22 of the width apart, around the centre. This pen stays set
    // afterwards, so a caller that wants shapes without an outline must clear it.
    p.setPen(QPen(crust.lighter(150), 2, Qt::SolidLine, Qt::RoundCap));
    for (int k = -1; k <= 1; ++k)
        p.drawLine(QPointF(c.x() + k * w * 0.22 - w * 0.06, c.y() - h * 0.2),
                   QPointF(c.x() + k * w * 0.22 + w * 0.06, c.y() + h * 0.2));
}

void steam(QPainter &p, qreal x, qreal bottom)
{
    p.setPen(QPen(QColor(255, 255, 255, 150), 2.5, Qt::SolidLine, Qt::RoundCap));
    // Without this the two bends of the path would be filled with whatever brush the caller used
    // last.
    p.setBrush(Qt::NoBrush);
    QPainterPath s;
    s.moveTo(x, bottom);
    s.cubicTo(x - 8, bottom - 10, x + 8, bottom - 20, x, bottom - 30);
    s.cubicTo(x - 8, bottom - 40, x + 6, bottom - 48, x, bottom - 56);
    p.drawPath(s);
}

// A Zeeland house with a stepped gable; windows lit when `lit`.
void gableHouse(QPainter &p, qreal x, qreal base, qreal w, qreal h, const QColor &wall, bool lit)
{
    QPainterPath body;
    // The gable climbs two steps of w / 6 on each side and is flat over the middle third, so the
    // full height is h + w / 3: with w = 54 and h = 62 that is 80.
    const qreal step = w / 6;
    body.moveTo(x, base);
    body.lineTo(x, base - h);
    body.lineTo(x + step, base - h);
    body.lineTo(x + step, base - h - step);
    body.lineTo(x + 2 * step, base - h - step);
    body.lineTo(x + 2 * step, base - h - 2 * step);
    body.lineTo(x + 4 * step, base - h - 2 * step);
    body.lineTo(x + 4 * step, base - h - step);
    body.lineTo(x + 5 * step, base - h - step);
    body.lineTo(x + 5 * step, base - h);
    body.lineTo(x + w, base - h);
    body.lineTo(x + w, base);
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(wall);
    p.drawPath(body);
    const QColor window = lit ? QColor(255, 214, 110) : QColor(60, 70, 90);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            // The columns cover 0.18 to 0.40 and 0.60 to 0.82 of the width, which leaves equal
            // margins. Their centres, 0.29 and 0.71, are used again by evening() for the
            // reflections, so change both places together.
            const QRectF r(x + w * (0.18 + col * 0.42), base - h * (0.85 - row * 0.42), w * 0.22, h * 0.26);
            if (lit)
                glow(p, r.center(), w * 0.3, QColor(255, 200, 90, 70));
            // Set anew for each window, because glow() has just replaced the brush.
            p.setBrush(window);
            p.drawRect(r);
        }
}

void parasol(QPainter &p, qreal x, qreal ground, const QColor &a, const QColor &b)
{
    p.setPen(QPen(QColor(90, 70, 50), 2));
    // The pole ends at 58 above the ground and the canopy hangs down to 54, so the wedges painted
    // next hide its top.
    p.drawLine(QPointF(x, ground), QPointF(x, ground - 58));
    for (int k = 0; k < 6; ++k) {
        QPainterPath wedge;
        // Six wedges of 12 units run from x - 36 to x + 36 and share one tip; even ones take
        // colour b, odd ones a.
        const qreal left = x - 36 + k * 12;
        wedge.moveTo(x, ground - 72);
        wedge.lineTo(left, ground - 54);
        wedge.quadTo(left + 6, ground - 50, left + 12, ground - 54);
        wedge.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(k % 2 ? a : b);
        p.drawPath(wedge);
    }
    // A round table with two chairs.
    p.setBrush(QColor(240, 240, 235));
    p.drawEllipse(QPointF(x, ground - 22), 16, 4);
    p.setPen(QPen(QColor(110, 110, 110), 2));
    p.drawLine(QPointF(x, ground - 22), QPointF(x, ground));
    // side mirrors one set of offsets, so both chairs stand equally far from the table.
    for (int side : {-1, 1}) {
        p.drawLine(QPointF(x + side * 24, ground - 26), QPointF(x + side * 24, ground));
        p.drawLine(QPointF(x + side * 24, ground - 14), QPointF(x + side * 34, ground - 14));
        p.drawLine(QPointF(x + side * 34, ground - 14), QPointF(x + side * 34, ground));
    }
}

// x is the mast and water the waterline. The hull reaches from x - 34 to x + 38 and dips 2 units
// below the waterline; the mast rises 80 above it.
void sailingBoat(QPainter &p, qreal x, qreal water)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 60, 110));
    QPainterPath hull;
    hull.moveTo(x - 34, water - 10);
    hull.lineTo(x + 38, water - 10);
    hull.lineTo(x + 26, water + 2);
    hull.lineTo(x - 24, water + 2);
    hull.closeSubpath();
    p.drawPath(hull);
    p.setPen(QPen(QColor(80, 60, 40), 2));
    p.drawLine(QPointF(x, water - 10), QPointF(x, water - 80));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 250, 245));
    p.drawPolygon(QPolygonF({QPointF(x + 2, water - 78), QPointF(x + 2, water - 14), QPointF(x + 34, water - 14)}));
    p.setBrush(QColor(230, 90, 70));
    p.drawPolygon(QPolygonF({QPointF(x - 2, water - 70), QPointF(x - 2, water - 14), QPointF(x - 26, water - 14)}));
}

void hand(QPainter &p, const QPointF &wrist, qreal angle, const QColor &skin)
{
    // The hand is drawn around its wrist at the origin with the fingers pointing up. Moving first
    // and rotating second turns it about the wrist; a positive angle tips the fingers to the
    // right. restore() gives the caller back its transform, pen and brush.
    p.save();
    p.translate(wrist);
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.setBrush(skin);
    p.drawRoundedRect(QRectF(-9, -26, 18, 26), 7, 7);
    // The outer fingers start 4.5 units lower than -40 and the middle two 1.5, which makes the
    // middle ones stick out. Four steps of 4.6 fill the palm's width of 18.
    for (int f = 0; f < 4; ++f)
        p.drawRoundedRect(QRectF(-9 + f * 4.6, -40 + std::abs(f - 1.5) * 3, 4.2, 16), 2, 2);
    p.drawRoundedRect(QRectF(7, -22, 10, 5), 2.5, 2.5);
    p.setBrush(skin.darker(115));
    p.drawRect(QRectF(-8, 0, 16, 18)); // the sleeve's cuff
    p.restore();
}

// 0: "Fresh from the oven, every morning at seven".
void oven(Canvas &c)
{
    QPainter &p = c.p;
    fill(p, QRectF(0, 0, kW, kH), QColor(246, 226, 186), QColor(232, 196, 140));
    // The oven in the back wall: a brick arch with its glowing mouth.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 70, 50));
    p.drawRoundedRect(QRectF(24, 40, 130, 120), 60, 50);
    QPainterPath mouth;
    mouth.moveTo(50, 150);
    mouth.lineTo(50, 100);
    // Qt counts angles counter-clockwise from the right, so starting at 180 and sweeping -180
    // passes over the top, from the left jamb to the right one.
    mouth.arcTo(QRectF(50, 72, 78, 60), 180, -180);
    mouth.lineTo(128, 150);
    mouth.closeSubpath();
    QRadialGradient fire(QPointF(89, 130), 50);
    fire.setColorAt(0, QColor(255, 220, 120));
    fire.setColorAt(1, QColor(210, 80, 20));
    p.setBrush(fire);
    p.drawPath(mouth);
    p.setPen(QPen(QColor(120, 55, 40), 1));
    for (int row = 0; row < 5; ++row)
        p.drawLine(QPointF(28, 50 + row * 22), QPointF(46, 50 + row * 22));
    // The clock: seven o'clock.
    const QPointF clock(240, 62);
    p.setPen(QPen(QColor(80, 60, 40), 3));
    p.setBrush(Qt::white);
    p.drawEllipse(clock, 26, 26);
    p.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(clock, clock + QPointF(0, -20));
    // An hour is 30 degrees, and 90 is taken off because angle 0 points right while twelve is up.
    // Seven gives 120 degrees; with y growing downwards the hand ends at about (-7, +12), lower
    // left, where seven stands.
    const qreal hour = (7 * 30 - 90) * M_PI / 180;
    p.drawLine(clock, clock + QPointF(14 * std::cos(hour), 14 * std::sin(hour)));
    // The counter with the morning's bread.
    fill(p, QRectF(0, 168, kW, 72), QColor(150, 100, 55), QColor(110, 70, 35));
    const QColor crust = c.tint(QColor(196, 128, 58), 3);
    // The outer loaves shift by at most 6 units, little enough for the steam, which stays at x =
    // 70 and 228, to keep rising from them.
    loaf(p, QPointF(70 + c.jitter(4, 6), 170), 64, 30, crust);
    loaf(p, QPointF(150, 166), 54, 34, crust.darker(110));
    loaf(p, QPointF(228 + c.jitter(8, 6), 170), 70, 28, crust.lighter(105));
    p.setBrush(crust.lighter(110));
    // loaf() left its slash pen behind; without this the baguette would get an outline.
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(120, 186, 150, 14), 7, 7); // a baguette
    steam(p, 70, 150);
    steam(p, 150, 146);
    steam(p, 228, 152);
}

// 1: "Our shop window in winter".
void winterWindow(Canvas &c)
{
    QPainter &p = c.p;
    fill(p, QRectF(0, 0, kW, kH), QColor(70, 90, 130), QColor(140, 160, 190));
    p.fillRect(QRectF(0, 20, kW, 200), QColor(120, 60, 50)); // the brick front
    // The window, lit from within, with goods on its shelves.
    const QRectF window(46, 60, 220, 120);
    fill(p, window, QColor(255, 226, 150), QColor(250, 190, 100));
    p.setPen(Qt::NoPen);
    for (int shelf = 0; shelf < 2; ++shelf) {
        // The shelves come at y = 112 and 162, and the jars, 30 high, stand with their bottoms on
        // them.
        const qreal y = window.top() + 52 + shelf * 50;
        p.fillRect(QRectF(window.left(), y, window.width(), 4), QColor(120, 80, 40));
        for (int k = 0; k < 6; ++k) {
            // Neighbouring jars are 50 degrees of hue apart and the variation turns the whole row;
            // % 360 keeps the hue in the range fromHsv accepts.
            const QColor jar = QColor::fromHsv(int((k * 50 + (c.v >> 4)) % 360), 150, 200);
            p.setBrush(jar);
            p.drawRoundedRect(QRectF(window.left() + 14 + k * 34, y - 30, 22, 30), 4, 4);
        }
    }
    p.setPen(QPen(QColor(240, 240, 240), 5));
    // The frame is drawn over the goods, so it must not be filled or it would cover them.
    p.setBrush(Qt::NoBrush);
    p.drawRect(window);
    p.drawLine(QPointF(window.center().x(), window.top()), QPointF(window.center().x(), window.bottom()));
    // A striped awning and the snow on it, on the sill and in the street.
    for (int k = 0; k < 8; ++k)
        p.fillRect(QRectF(36 + k * 30, 30, 30, 18), k % 2 ? QColor(200, 40, 50) : QColor(245, 245, 245));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(32, 24, 248, 10), 5, 5);
    p.drawRoundedRect(QRectF(40, 178, 232, 9), 4, 4);
    p.fillRect(QRectF(0, 214, kW, 26), QColor(245, 248, 252));
    for (int k = 0; k < 70; ++k) {
        // Mixes the flake's number with the variation to scatter the flakes without a random
        // generator. k + 1 keeps the first flake from being mixed with zero. x falls in 0..311,
        // the canvas width, y in 0..219, and the radius is 1.6 or 2.6.
        const quint32 h = (c.v ^ (0x9E3779B9u * quint32(k + 1))) * 2654435761u;
        p.drawEllipse(QPointF(h % 312, (h >> 9) % 220), 1.6 + (h >> 20) % 2, 1.6 + (h >> 20) % 2);
    }
}

// 2: "The team at work".
void team(Canvas &c)
{
    QPainter &p = c.p;
    fill(p, QRectF(0, 0, kW, kH), QColor(226, 236, 240), QColor(200, 214, 222));
    // Shelves behind the team.
    for (int row = 0; row < 3; ++row) {
        p.fillRect(QRectF(20, 40 + row * 34, 272, 4), QColor(150, 110, 70));
        for (int k = 0; k < 7; ++k)
            p.fillRect(QRectF(28 + k * 38, 40 + row * 34 - 18, 24, 18),
                       QColor::fromHsv(int((row * 90 + k * 40 + (c.v >> 6)) % 360), 90, 210));
    }
    // Both arrays are indexed by the loop over the team, so they must keep as many entries as
    // there are people.
    const QColor skins[] = {QColor(240, 200, 170), QColor(180, 130, 95), QColor(225, 180, 140)};
    const QColor shirts[] = {QColor(40, 90, 160), QColor(170, 60, 60), QColor(60, 130, 90)};
    // Each person uses other bits (shifts 2, 5 and 8), so they move independently around x = 70,
    // 156 and 242. The feet at 214 disappear behind the bench, which starts at 176 and is
    // therefore painted afterwards.
    for (int k = 0; k < 3; ++k)
        person(p, 70 + k * 86 + c.jitter(2 + k * 3, 6), 214, 150 - (k % 2) * 12, shirts[k], skins[k], true);
    // The workbench in front, with dough and a rolling pin.
    fill(p, QRectF(0, 176, kW, 64), QColor(196, 160, 110), QColor(160, 120, 75));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 236, 205));
    p.drawEllipse(QPointF(110, 192), 34, 9);
    p.setBrush(QColor(170, 120, 70));
    p.drawRoundedRect(QRectF(180, 186, 80, 8), 4, 4);
}

// 3: "Our speciality of the house": the dish, seen from above.
void dish(Canvas &c)
{
    QPainter &p = c.p;
    fill(p, QRectF(0, 0, kW, kH), QColor(150, 100, 60), QColor(120, 78, 45));
    p.setPen(QPen(QColor(105, 68, 38), 1));
    for (int k = 1; k < 6; ++k)
        p.drawLine(QPointF(0, k * 40), QPointF(kW, k * 40 + 6));
    const QPointF centre(156, 120);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    // The shadow lies 4 right and 6 down and is painted before the plate, so only its lower right
    // edge remains in sight.
    p.drawEllipse(centre + QPointF(4, 6), 92, 92);
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(centre, 92, 92);
    p.setBrush(QColor(236, 238, 240));
    p.drawEllipse(centre, 70, 70);
    // Mussels in a heap, a lemon and parsley: the catch of the Eastern Scheldt.
    for (int k = 0; k < 9; ++k) {
        // Nine steps of 40 degrees close the ring. The jitter is the same for every k, so the ring
        // turns as a whole by up to 0.2 radians and the spacing stays even.
        const qreal a = k * 40 * M_PI / 180 + c.jitter(3, 0.2);
        const QPointF at = centre + QPointF(34 * std::cos(a), 26 * std::sin(a));
        p.save();
        // Translating before rotating turns each mussel about its own centre; the other way round
        // it would swing about the corner of the canvas.
        p.translate(at);
        p.rotate(k * 40);
        p.setBrush(QColor(30, 30, 60));
        p.drawEllipse(QPointF(0, 0), 16, 8);
        p.setBrush(QColor(245, 160, 90));
        p.drawEllipse(QPointF(2, 0), 9, 4);
        p.restore();
    }
    p.setBrush(QColor(250, 215, 60));
    p.drawEllipse(centre + QPointF(8, -4), 16, 16);
    p.setPen(QPen(QColor(255, 245, 180), 1.5));
    for (int k = 0; k < 6; ++k) {
        const qreal a = k * 60 * M_PI / 180;
        // The spokes are 14 long in a slice of radius 16, which leaves a rim of peel.
        p.drawLine(centre + QPointF(8, -4), centre + QPointF(8 + 14 * std::cos(a), -4 + 14 * std::sin(a)));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 150, 60));
    for (int k = 0; k < 4; ++k)
        p.drawEllipse(centre + QPointF(-30 + k * 7, 30 - k * 3), 5, 4);
    // Knife and fork.
    p.setBrush(QColor(200, 205, 210));
    // The plate covers x from 64 to 248, so the cutlery at 40 and 266 lies clear of it.
    p.drawRoundedRect(QRectF(40, 40, 6, 160), 3, 3);
    p.drawRoundedRect(QRectF(266, 40, 6, 160), 3, 3);
    for (int k = 0; k < 3; ++k)
        p.drawRect(QRectF(36 + k * 5, 36, 3, 28));
}

// 4: "New this season": fresh goods on the shelf, a branch in blossom and a star.
void newSeason(Canvas &c)
{
    QPainter &p = c.p;
    fill(p, QRectF(0, 0, kW, kH), QColor(236, 246, 230), QColor(210, 232, 205));
    p.setPen(Qt::NoPen);
    for (int shelf = 0; shelf < 2; ++shelf) {
        const qreal y = 110 + shelf * 80;
        p.fillRect(QRectF(20, y, 272, 6), QColor(170, 130, 90));
        for (int k = 0; k < 6; ++k) {
            // The largest sum is 80 + 225 + 20 + 29 = 354, so the hues run on without wrapping
            // round.
            const QColor colour = QColor::fromHsv(int((80 + k * 45 + shelf * 20 + (c.v >> 5) % 30) % 360), 130, 215);
            p.setBrush(colour);
            // Adding the shelf number swaps the pattern: the upper shelf starts with a jar, the
            // lower one with a bottle.
            if ((k + shelf) % 2) {
                p.drawRoundedRect(QRectF(34 + k * 44, y - 50, 18, 50), 5, 5); // a bottle
                p.drawRect(QRectF(39 + k * 44, y - 62, 8, 14));
            } else {
                p.drawRoundedRect(QRectF(28 + k * 44, y - 38, 30, 38), 6, 6); // a jar
                p.setBrush(colour.darker(140));
                p.drawRect(QRectF(28 + k * 44, y - 42, 30, 7));
            }
        }
    }
    // A branch in blossom over the shelf.
    p.setPen(QPen(QColor(110, 80, 50), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 30), QPointF(170, 52));
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 8; ++k) {
        // The branch falls 22 units over 170, about 0.13 per unit; 2.6 for every 20 follows that
        // slope, and the 8 puts blossoms below and above it by turns.
        const QPointF at(14 + k * 20, 32 + k * 2.6 + (k % 2 ? -8 : 8));
        p.setBrush(QColor(248, 190, 210));
        for (int petal = 0; petal < 5; ++petal) {
            const qreal a = petal * 72 * M_PI / 180;
            p.drawEllipse(at + QPointF(4 * std::cos(a), 4 * std::sin(a)), 3.5, 3.5);
        }
        p.setBrush(QColor(250, 220, 90));
        p.drawEllipse(at, 2, 2);
    }
    // A red star that says "new" without words.
    QPolygonF star;
    const QPointF centre(250 + c.jitter(9, 8), 46);
    // Points at every 15 degrees, alternating between radius 34 and 24, give twelve tips. At the
    // largest jitter the centre is at 258 and the tips reach 292, still on the canvas.
    for (int k = 0; k < 24; ++k) {
        const qreal a = k * 15 * M_PI / 180;
        const qreal r = k % 2 ? 24 : 34;
        star << centre + QPointF(r * std::cos(a), r * std::sin(a));
    }
    p.setBrush(QColor(220, 40, 50));
    p.drawPolygon(star);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(centre, 8, 8);
}

// 5: "By evening light": the quay at dusk, windows lit, the lamp on.
void evening(Canvas &c)
{
    QPainter &p = c.p;
    // Needs three colour stops where fill() offers two, so the gradient is built here.
    QLinearGradient sky(0, 0, 0, 150);
    sky.setColorAt(0, QColor(40, 50, 110));
    sky.setColorAt(0.6, QColor(200, 100, 110));
    sky.setColorAt(1, QColor(250, 170, 90));
    p.fillRect(QRectF(0, 0, kW, 150), sky);
    glow(p, QPointF(250 + c.jitter(4, 10), 146), 50, QColor(255, 200, 120, 200));
    p.setBrush(QColor(255, 190, 100));
    // The same shift and range as in the glow above give the same point, so the sun stays in the
    // middle of its light.
    p.drawEllipse(QPointF(250 + c.jitter(4, 10), 146), 14, 14);
    // Painted after the sun, which reaches down to 160: the water from 150 on hides the lower part
    // and lets it set.
    fill(p, QRectF(0, 150, kW, 90), QColor(60, 60, 100), QColor(30, 35, 70)); // the water
    const QColor walls[] = {QColor(70, 45, 50), QColor(50, 45, 70), QColor(80, 55, 45), QColor(55, 50, 60)};
    for (int k = 0; k < 4; ++k)
        gableHouse(p, 10 + k * 58, 152, 54, 62 + (k % 2) * 14, walls[k], true);
    // The lit windows mirrored in the water, broken by the ripples.
    p.setPen(QPen(QColor(255, 200, 100, 150), 2, Qt::SolidLine, Qt::RoundCap));
    for (int k = 0; k < 4; ++k)
        for (int col = 0; col < 2; ++col)
            for (int ripple = 0; ripple < 4; ++ripple) {
                // Repeats the house positions (10 + k * 58, width 54) and the window centres of
                // gableHouse(). For k = 1 and col = 0 this is 10 + 58 + 15.66 = 83.66.
                const qreal x = 10 + k * 58 + 54 * (0.29 + col * 0.42);
                // Each ripple is shorter than the one above: half widths of 7, 5.5, 4 and 2.5.
                const qreal half = 7 - ripple * 1.5;
                p.drawLine(QPointF(x - half, 160 + ripple * 7), QPointF(x + half, 160 + ripple * 7));
            }
    // The street lamp.
    p.setPen(QPen(QColor(30, 30, 40), 3));
    p.drawLine(QPointF(268, 152), QPointF(268, 80));
    glow(p, QPointF(268, 78), 26, QColor(255, 230, 150, 220));
    p.setBrush(QColor(255, 240, 190));
    p.drawEllipse(QPointF(268, 78), 6, 6);
}

// 6: "All made by hand": a pot taking shape on the wheel between two hands.
void byHand(Canvas &c)
{
    QPainter &p = c.p;
    fill(p, QRectF(0, 0, kW, kH), QColor(232, 222, 208), QColor(210, 196, 178));
    // The finished pots on a shelf behind.
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(16, 66, 280, 4), QColor(140, 100, 70));
    for (int k = 0; k < 6; ++k) {
        p.setBrush(QColor::fromHsv(int((20 + k * 30 + (c.v >> 3) % 20) % 360), 110, 170));
        // The pots are 26, 32 and 38 high; the top edge rises by the same amount, so they all
        // stand on the shelf at 66.
        p.drawRoundedRect(QRectF(26 + k * 46, 66 - 26 - (k % 3) * 6, 26, 26 + (k % 3) * 6), 10, 8);
    }
    // The wheel and the pot on it.
    p.setBrush(QColor(90, 90, 96));
    p.drawEllipse(QPointF(156, 200), 86, 16);
    p.setBrush(QColor(130, 130, 136));
    p.drawEllipse(QPointF(156, 194), 70, 12);
    const QColor clay = c.tint(QColor(176, 110, 70), 7);
    QPainterPath pot;
    pot.moveTo(122, 192);
    // The outline mirrors itself about x = 156: each x on the left and its partner on the right
    // add up to 312. Keep that sum when reshaping the pot, or it will look lopsided.
    pot.cubicTo(104, 160, 120, 130, 138, 116);
    pot.lineTo(174, 116);
    pot.cubicTo(192, 130, 208, 160, 190, 192);
    pot.closeSubpath();
    p.setBrush(clay);
    p.drawPath(pot);
    p.setBrush(clay.darker(130));
    p.drawEllipse(QPointF(156, 116), 18, 4);
    p.setPen(QPen(clay.lighter(120), 1.5));
    for (int k = 0; k < 4; ++k)
        p.drawLine(QPointF(120 + k * 3, 150 + k * 10), QPointF(192 - k * 3, 150 + k * 10));
    const QColor skin(236, 196, 160);
    // Angles of 60 and -60 lean the fingers inwards to about x = 125 and 189, over the sides of
    // the pot, so the hands come last.
    hand(p, QPointF(92, 196), 60, skin);
    hand(p, QPointF(222, 196), -60, skin);
}

// 7: "Welcome, the door is open".
void openDoor(Canvas &c)
{
    QPainter &p = c.p;
    fill(p, QRectF(0, 0, kW, kH), QColor(170, 210, 240), QColor(220, 236, 248));
    p.fillRect(QRectF(0, 24, kW, 196), c.tint(QColor(236, 226, 200), 5)); // the front
    p.fillRect(QRectF(0, 214, kW, 26), QColor(170, 165, 160));            // the pavement
    // The open doorway: warm light within, the door swung inwards.
    const QRectF doorway(116, 70, 80, 144);
    fill(p, doorway, QColor(255, 220, 150), QColor(240, 180, 100));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 100, 80));
    // The edge at the frame is 144 high and the free edge only 124; this shortening makes the leaf
    // look swung inwards.
    p.drawPolygon(QPolygonF({QPointF(116, 70), QPointF(146, 80), QPointF(146, 204), QPointF(116, 214)}));
    p.setBrush(QColor(230, 190, 60));
    p.drawEllipse(QPointF(140, 144), 3, 3);
    p.setPen(QPen(QColor(90, 70, 50), 4));
    // The frame goes over an already painted doorway, so it is drawn as an outline only.
    p.setBrush(Qt::NoBrush);
    p.drawRect(doorway);
    // The mat, the lamp over the door and a plant on either side.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 60, 50));
    p.drawRoundedRect(QRectF(120, 214, 72, 8), 3, 3);
    glow(p, QPointF(156, 56), 18, QColor(255, 230, 150, 200));
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRectF(150, 48, 12, 10));
    // Both plants stand 86 units from the door's middle at 156.
    for (qreal x : {70.0, 242.0}) {
        p.setBrush(QColor(180, 90, 50));
        p.drawPolygon(
            QPolygonF({QPointF(x - 18, 184), QPointF(x + 18, 184), QPointF(x + 13, 214), QPointF(x - 13, 214)}));
        p.setBrush(QColor(60, 140, 70));
        for (int k = 0; k < 5; ++k)
            p.drawEllipse(QPointF(x - 16 + k * 8, 172 - (k % 2) * 12), 11, 14);
    }
    // Windows beside the door.
    for (qreal x : {24.0, 222.0}) {
        p.setBrush(QColor(120, 160, 190));
        p.drawRect(QRectF(x, 70, 66, 70));
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(QPointF(x + 33, 70), QPointF(x + 33, 140));
        // Clears the white pen of the glazing bar, so that the next window's pane is drawn without
        // an outline, like the first.
        p.setPen(Qt::NoPen);
    }
}

// 8: "A look behind the scenes": the curtain drawn back on the kitchen.
void behindTheScenes(Canvas &c)
{
    QPainter &p = c.p;
    fill(p, QRectF(0, 0, kW, kH), QColor(214, 222, 226), QColor(190, 198, 204));
    // Pans on hooks, a shelf of boxes, the stove and a cook.
    p.setPen(QPen(QColor(120, 120, 120), 2));
    p.drawLine(QPointF(70, 34), QPointF(242, 34));
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 4; ++k) {
        const qreal x = 90 + k * 44;
        p.setBrush(QColor(150, 155, 160));
        // % and * bind equally and run left to right, so the radii are 15, 12, 15, 12. The hooks
        // reach down to 46, which is where the smaller pans begin.
        p.drawEllipse(QPointF(x, 58), 15 - k % 2 * 3, 15 - k % 2 * 3);
        p.drawRect(QRectF(x - 2, 34, 4, 12));
    }
    for (int k = 0; k < 5; ++k)
        p.fillRect(QRectF(80 + k * 32, 92, 26, 20),
                   QColor::fromHsv(int((30 + k * 25 + (c.v >> 4) % 20) % 360), 60, 200));
    p.fillRect(QRectF(76, 112, 160, 4), QColor(140, 110, 80));
    // The cook behind the stove, in white with the hat.
    person(p, 156, 200, 120, QColor(245, 245, 245), QColor(232, 190, 150), false);
    // The cook's head ends at about y = 74.5 and the hat covers 58 to 76, so the two meet.
    // Changing the person's height or foot means moving the hat.
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(140, 58, 32, 18), 8, 8);
    // Painted after the cook, whose legs go down to 200, so that the cook stands behind it.
    p.fillRect(QRectF(70, 172, 172, 50), QColor(80, 84, 90)); // the stove
    p.setBrush(QColor(40, 40, 44));
    p.drawEllipse(QPointF(110, 172), 22, 5);
    p.drawEllipse(QPointF(200, 172), 22, 5);
    steam(p, 110, 164);
    // The red curtain, drawn back to both sides.
    for (int side : {0, 1}) {
        QPainterPath drape;
        const qreal edge = side ? kW : 0;
        // Left and right are mirrored by hand: every offset changes sign with side, giving 76 and
        // 236 at the top and 14 and 298 at the bottom, pairs that add up to kW.
        const qreal inner = side ? kW - 66 : 66;
        drape.moveTo(edge, 0);
        drape.lineTo(inner + (side ? -10 : 10), 0);
        drape.cubicTo(inner, 80, inner + (side ? 22 : -22), 130, edge + (side ? -14 : 14), 240);
        drape.lineTo(edge, 240);
        drape.closeSubpath();
        QLinearGradient folds(0, 0, 66, 0);
        // The gradient is defined only for x from 0 to 66; reflecting repeats it back and forth
        // across the canvas. Without it the right curtain, beyond x = 236, would get one flat
        // colour.
        folds.setSpread(QGradient::ReflectSpread);
        folds.setColorAt(0, QColor(150, 20, 30));
        folds.setColorAt(1, QColor(200, 40, 50));
        p.setBrush(folds);
        p.drawPath(drape);
    }
    p.fillRect(QRectF(0, 0, kW, 14), QColor(130, 15, 25));
}

// 9: "On the terrace by the harbour".
void terrace(Canvas &c)
{
    QPainter &p = c.p;
    fill(p, QRectF(0, 0, kW, 120), QColor(120, 180, 230), QColor(200, 230, 248));
    fill(p, QRectF(0, 120, kW, 50), QColor(50, 110, 160), QColor(70, 140, 180)); // the harbour
    p.setPen(QPen(QColor(255, 255, 255, 120), 1.5));
    for (int k = 0; k < 6; ++k)
        p.drawLine(QPointF(20 + k * 50, 140 + (k % 2) * 12), QPointF(44 + k * 50, 140 + (k % 2) * 12));
    // The first boat's mast stays in 70..110 and the second's in 222..250. With hulls from -34 to
    // +38 they end at 148 and begin at 188, so they never touch.
    sailingBoat(p, 90 + c.jitter(5, 20), 140);
    sailingBoat(p, 236 + c.jitter(11, 14), 146);
    // Gulls.
    p.setPen(QPen(QColor(60, 60, 70), 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int k = 0; k < 3; ++k) {
        const QPointF g(150 + k * 30, 30 + (k % 2) * 14);
        p.drawLine(g, g + QPointF(-7, -4));
        p.drawLine(g, g + QPointF(7, -4));
    }
    // The quay with the terrace.
    fill(p, QRectF(0, 170, kW, 70), QColor(200, 180, 150), QColor(170, 150, 120));
    // Covers the seam between harbour and quay at 170.
    p.fillRect(QRectF(0, 168, kW, 4), QColor(120, 110, 100));
    // Each canopy reaches 36 units to both sides, so the three stay apart and the last ends at
    // 304, inside the canvas.
    parasol(p, 74, 226, QColor(230, 60, 60), QColor(250, 250, 245));
    parasol(p, 176, 230, QColor(40, 110, 180), QColor(250, 250, 245));
    parasol(p, 268, 226, QColor(240, 170, 40), QColor(250, 250, 245));
}

} // namespace

QImage drawGalleryScene(int scene, quint32 variation)
{
    QImage image(kGallerySceneWidth, kGallerySceneHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on the scenes work in units of 312 x 240 whatever the size in pixels. kW and kH
    // are qreal, so the division keeps its fraction.
    p.scale(kGallerySceneWidth / kW, kGallerySceneHeight / kH);
    Canvas canvas{p, variation};
    using Draw = void (*)(Canvas &);
    // The position in this table is the scene number callers pass, the same as in the comment
    // above each function. Reordering it changes which picture belongs to a caption.
    static const Draw scenes[] = {oven,     winterWindow,    team,   dish, newSeason, evening, byHand,
                                  openDoor, behindTheScenes, terrace};
    // Made a signed int on purpose: with an unsigned count the remainder below would go wrong for
    // negative scenes.
    constexpr int count = int(std::size(scenes));
    // Any int finds a scene: 23 gives 3, and -1 gives (-1 + 10) % 10 = 9, where a single % would
    // leave a negative index.
    scenes[((scene % count) + count) % count](canvas);
    // Finishes painting before the image is handed out.
    p.end();
    return image;
}

} // namespace ormsvale::server
