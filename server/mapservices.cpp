/*
 * Draws map pictures and answers place searches from constant tables of outlines, roads and towns.
 * addMapServiceRoutes ties four paths to answer functions, which check their query and finish
 * through imageResponse or jsonResponse. Both picture routes share renderDemoMap, which works in
 * world pixels of one zoom level, so tiles and static maps show the same world. The tables are
 * built on first use and only read afterwards. Mind the axis order: points in the tables and from
 * latLonText hold latitude in x, while mapmath::Coordinate returns longitude in x.
 */
#include "mapservices.h"

#include "protocol/mapmath.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QUrlQuery>

#include <array>
#include <optional>

#include <cmath>

namespace ormsvale::server {

namespace {

using Polygon = QList<QPointF>; // (lat, lon) pairs as x = lat, y = lon

// Coarse outlines of the demo region (degrees): the islands of Zeeland and the mainland.
const QList<Polygon> &landPolygons()
{
    // Each outline runs clockwise on the map: north, east, south, west. Keep that for a new one,
    // because the winding fill adds up directions and an opposite outline would cut a hole where
    // it overlaps a neighbour. The first point need not be repeated at the end, as closeSubpath
    // joins the two.
    static const QList<Polygon> land = {
        // Walcheren with the Sloe, joined to Zuid-Beveland by land south of the Veerse Meer
        {{51.595, 3.555},
         {51.600, 3.610},
         {51.570, 3.680},
         {51.545, 3.700},
         {51.528, 3.745},
         {51.500, 3.760},
         {51.460, 3.740},
         {51.448, 3.690},
         {51.440, 3.640},
         {51.438, 3.590},
         {51.442, 3.550},
         {51.460, 3.505},
         {51.490, 3.470},
         {51.512, 3.440},
         {51.535, 3.430},
         {51.558, 3.465},
         {51.575, 3.505}},
        // Zuid-Beveland
        {{51.455, 3.690},
         {51.500, 3.720},
         {51.540, 3.800},
         {51.552, 3.900},
         {51.535, 3.980},
         {51.505, 4.050},
         {51.465, 4.120},
         {51.425, 4.060},
         {51.430, 3.960},
         {51.405, 3.860},
         {51.410, 3.760},
         {51.430, 3.700}},
        // Noord-Beveland
        {{51.598, 3.680}, {51.622, 3.800}, {51.605, 3.920}, {51.572, 3.885}, {51.565, 3.760}},
        // Schouwen-Duiveland
        {{51.660, 3.700},
         {51.720, 3.730},
         {51.750, 3.880},
         {51.720, 4.050},
         {51.650, 4.060},
         {51.635, 3.940},
         {51.645, 3.800}},
        // Zeeuws-Vlaanderen, Flanders and everything south
        {{51.372, 3.360},
         {51.393, 3.500},
         {51.402, 3.580},
         {51.380, 3.660},
         {51.350, 3.760},
         {51.345, 3.830},
         {51.365, 3.920},
         {51.372, 4.020},
         {51.385, 4.120},
         {51.360, 4.230},
         {51.300, 4.300},
         {50.000, 4.500},
         {50.000, 2.400},
         {51.060, 2.540},
         {51.230, 2.920},
         {51.330, 3.200}},
        // The mainland east and north of the estuaries
        {{51.385, 4.120},
         {51.450, 4.200},
         {51.520, 4.220},
         {51.600, 4.200},
         {51.660, 4.330},
         {51.760, 4.400},
         {51.850, 4.200},
         {51.950, 4.050},
         {52.100, 4.250},
         {52.500, 4.580},
         {53.000, 4.750},
         {53.500, 5.200},
         {54.000, 6.500},
         {54.000, 8.000},
         {50.000, 8.000},
         {50.000, 4.500},
         {51.300, 4.300},
         {51.360, 4.230}},
    };
    return land;
}

// An open line through its points in order. The motorway flag chooses the colour alone; the width
// follows from the zoom.
struct Road {
    QList<QPointF> points; // (lat, lon)
    bool motorway;
};

const QList<Road> &roads()
{
    // The three local roads out of Middelburg start at the same point, 51.500, 3.612, so that they
    // join without a gap. Move it in all three together.
    static const QList<Road> list = {
        // Vlissingen - Middelburg - Goes - Bergen op Zoom
        {{{51.450, 3.590},
          {51.490, 3.625},
          {51.500, 3.700},
          {51.500, 3.800},
          {51.503, 3.890},
          {51.488, 3.960},
          {51.455, 4.030},
          {51.470, 4.150},
          {51.495, 4.280}},
         true},
        // Middelburg - Veere - the dams to the north
        {{{51.500, 3.612}, {51.540, 3.635}, {51.590, 3.640}, {51.620, 3.700}, {51.700, 3.720}}, false},
        // Middelburg - Domburg
        {{{51.500, 3.612}, {51.530, 3.560}, {51.562, 3.498}}, false},
        // Middelburg - Zoutelande - Westkapelle
        {{{51.500, 3.612}, {51.498, 3.530}, {51.500, 3.482}, {51.528, 3.442}}, false},
        // Goes - the tunnel - Terneuzen
        {{{51.500, 3.860}, {51.460, 3.850}, {51.400, 3.830}, {51.336, 3.828}}, true},
        // Breskens - Terneuzen - Hulst
        {{{51.397, 3.556}, {51.365, 3.650}, {51.336, 3.828}, {51.320, 3.950}, {51.280, 4.053}}, false},
        // Breskens - Cadzand - Sluis
        {{{51.397, 3.556}, {51.370, 3.385}, {51.308, 3.386}}, false},
    };
    return list;
}

// A 5 x 7 pixel font: drawn without the font system, so the server needs no GUI session.
const std::array<quint8, 7> *glyph(QChar c)
{
    static const QHash<QChar, std::array<quint8, 7>> font = {
        {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}}, {'C', {14, 17, 16, 16, 16, 17, 14}},
        {'D', {28, 18, 17, 17, 17, 18, 28}}, {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
        {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
        {'J', {7, 2, 2, 2, 2, 18, 12}},      {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
        {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
        {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
        {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},       {'U', {17, 17, 17, 17, 17, 17, 14}},
        {'V', {17, 17, 17, 17, 17, 10, 4}},  {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
        {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},     {'0', {14, 17, 19, 21, 25, 17, 14}},
        {'1', {4, 12, 4, 4, 4, 4, 14}},      {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
        {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},   {'6', {6, 8, 16, 30, 17, 17, 14}},
        {'7', {31, 1, 2, 4, 8, 8, 8}},       {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
        {'-', {0, 0, 0, 31, 0, 0, 0}},       {'.', {0, 0, 0, 0, 0, 12, 12}},      {'\'', {4, 4, 8, 0, 0, 0, 0}},
    };
    const auto it = font.constFind(c.toUpper());
    // The pointer leads into the static table, which is not changed after it is built, so callers
    // may keep it. Characters without an entry, the space among them, give null.
    return it == font.constEnd() ? nullptr : &it.value();
}

// Draws text with the pixel font, centred on `centre`, with a light halo so it reads on any ground.
void drawPixelText(QPainter &p, const QString &text, QPointF centre, double cell, const QColor &ink)
{
    // A letter takes five columns plus one empty one. The last letter needs no gap, hence the
    // minus: four letters at cell 2 are 4 * 12 - 2 = 46 wide. The 3.5 below is half of the seven
    // rows.
    const double advance = 6 * cell;
    const double width = text.size() * advance - cell;
    const QPointF topLeft = centre - QPointF(width / 2, 3.5 * cell);
    // The halo of the whole text is drawn before any ink. In a single pass, the halo of each
    // letter would spill over the ink of the one before it.
    for (int pass = 0; pass < 2; ++pass) {
        const double grow = pass == 0 ? cell * 0.8 : 0;
        const QColor colour = pass == 0 ? QColor(255, 255, 255, 210) : ink;
        for (int i = 0; i < text.size(); ++i) {
            const auto *rows = glyph(text.at(i));
            // The position comes from i, so a skipped character still leaves its slot empty. This
            // is how spaces appear.
            if (!rows)
                continue;
            // The highest of the five bits is the leftmost column: a row value of 16 fills column
            // 0 and a value of 1 fills column 4.
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 5; ++c)
                    if ((*rows)[r] & (1 << (4 - c)))
                        p.fillRect(QRectF(topLeft.x() + i * advance + c * cell - grow, topLeft.y() + r * cell - grow,
                                          cell + 2 * grow, cell + 2 * grow),
                                   colour);
        }
    }
}

QString asciiName(const QString &name)
{
    // Decomposing splits an accented letter into its base letter and a mark, and the pattern then
    // removes the mark, so "é" becomes "e". A letter that has no such split, like "ø", disappears
    // altogether.
    QString out = name.normalized(QString::NormalizationForm_D);
    out.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9 .'-]")));
    return out;
}

// Coordinates go into the JSON as text with seven decimals, so 51.4427 is sent as "51.4427000".
QString coordinateText(double v) { return QString::number(v, 'f', 7); }

QJsonObject placeJson(const GazetteerTown &town, int index)
{
    const QString name = QString::fromUtf8(town.name);
    QJsonObject address{{QStringLiteral("city"), name},
                        {QStringLiteral("postcode"), QString::fromLatin1(town.postcode)},
                        {QStringLiteral("state"), QString::fromUtf8(town.province)},
                        {QStringLiteral("country"), QString::fromUtf8(town.country)}};
    // The order is south, north, west, east. The box has a fixed size whatever the town: latitude
    // 51.4427 gives 51.4227 to 51.4627.
    const QJsonArray box{coordinateText(town.lat - 0.02), coordinateText(town.lat + 0.02),
                         coordinateText(town.lon - 0.03), coordinateText(town.lon + 0.03)};
    // The id is the position in the gazetteer plus 1000, so inserting or reordering towns changes
    // the ids that clients receive.
    return QJsonObject{{QStringLiteral("place_id"), 1000 + index},
                       {QStringLiteral("lat"), coordinateText(town.lat)},
                       {QStringLiteral("lon"), coordinateText(town.lon)},
                       {QStringLiteral("category"), QStringLiteral("place")},
                       {QStringLiteral("type"), QStringLiteral("town")},
                       {QStringLiteral("display_name"), name + QStringLiteral(", ") + QString::fromUtf8(town.province)
                                                            + QStringLiteral(", ") + QString::fromUtf8(town.country)},
                       {QStringLiteral("address"), address},
                       {QStringLiteral("boundingbox"), box}};
}

HttpResponse jsonResponse(const QJsonDocument &doc)
{
    HttpResponse r;
    r.contentType = "application/json; charset=utf-8";
    r.body = doc.toJson(QJsonDocument::Compact);
    return r;
}

HttpResponse imageResponse(const QImage &image, const QByteArray &format)
{
    HttpResponse r;
    // The buffer writes straight into the body of the reply, so a successful save leaves nothing
    // to copy.
    QBuffer buffer(&r.body);
    buffer.open(QIODevice::WriteOnly);
    // Any other format, including none at all, is answered as PNG.
    const bool jpeg = format == "jpg" || format == "jpeg";
    if (!image.save(&buffer, jpeg ? "JPG" : "PNG"))
        return HttpResponse::error(500);
    r.contentType = jpeg ? "image/jpeg" : "image/png";
    return r;
}

QUrlQuery queryOf(const HttpRequest &request) { return QUrlQuery(QString::fromUtf8(request.query)); }

// A missing, non-numeric or out-of-range item gives the same empty result. The caller decides
// whether that means an error, as for a tile, or a default, as for the search limit.
std::optional<int> intItem(const QUrlQuery &q, const char *key, int lo, int hi)
{
    bool ok = false;
    const int v = q.queryItemValue(QString::fromLatin1(key)).toInt(&ok);
    if (!ok || v < lo || v > hi)
        return std::nullopt;
    return v;
}

std::optional<QPointF> latLonText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // Exactly one comma is required, so style parts such as "label:." fail here and
    // answerStaticMap can use this test to tell positions from styles.
    if (parts.size() != 2)
        return std::nullopt;
    bool okLat = false, okLon = false;
    const double lat = parts[0].trimmed().toDouble(&okLat);
    const double lon = parts[1].trimmed().toDouble(&okLon);
    if (!okLat || !okLon || std::abs(lat) > 90 || std::abs(lon) > 180)
        return std::nullopt;
    return QPointF(lat, lon);
}

HttpResponse answerTile(ServerContext &, const HttpRequest &request)
{
    const QUrlQuery q = queryOf(request);
    const auto z = intItem(q, "z", 0, 19);
    if (!z)
        return HttpResponse::error(400);
    // Each zoom level doubles the tiles per side: at zoom 10 there are 1024, so x and y run from 0
    // to 1023. The limit of 19 on z also keeps this shift well within an int.
    const int count = 1 << *z;
    const auto x = intItem(q, "x", 0, count - 1);
    const auto y = intItem(q, "y", 0, count - 1);
    if (!x || !y)
        return HttpResponse::error(400);
    // The tile number times 256 is the world pixel of its top left corner: x = 3 starts at 768.
    // Neighbouring tiles thus share one coordinate system and their lines meet at the edges.
    const QImage tile = renderDemoMap(*z, QPointF(*x * 256.0, *y * 256.0), QSize(256, 256), 1.0);
    return imageResponse(tile, "png");
}

// The tip marks the position itself and the pin rises above it. At s = 1 the centre of the head
// lies 17 pixels up with radius 7, so the pin is 24 pixels tall before its outline.
void drawPin(QPainter &p, QPointF tip, double s, const QColor &colour)
{
    QPainterPath pin;
    const double head = 7 * s;
    pin.moveTo(tip);
    pin.cubicTo(tip + QPointF(-2 * s, -6 * s), tip + QPointF(-head, -10 * s), tip + QPointF(-head, -17 * s));
    // Qt measures angles counterclockwise from the right. The arc therefore starts at the left
    // side of the head, where the first curve ended, and the negative sweep takes it over the top
    // to the right side, where the last curve begins.
    pin.arcTo(QRectF(tip.x() - head, tip.y() - 17 * s - head, 2 * head, 2 * head), 180, -180);
    pin.cubicTo(tip + QPointF(head, -10 * s), tip + QPointF(2 * s, -6 * s), tip);
    p.setPen(QPen(colour.darker(160), s));
    p.setBrush(colour);
    p.drawPath(pin);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(tip + QPointF(0, -17 * s), 2.5 * s, 2.5 * s);
}

HttpResponse answerStaticMap(ServerContext &, const HttpRequest &request)
{
    const QUrlQuery q = queryOf(request);
    const auto centre = latLonText(q.queryItemValue(QStringLiteral("center"), QUrl::FullyDecoded));
    const auto zoom = intItem(q, "zoom", 0, 19);
    const QStringList size = q.queryItemValue(QStringLiteral("size")).split(QLatin1Char('x'));
    // A missing scale means 1, while one that is present but not 1 or 2 becomes 0 and is refused
    // below.
    const int scale = q.hasQueryItem(QStringLiteral("scale")) ? intItem(q, "scale", 1, 2).value_or(0) : 1;
    if (!centre || !zoom || size.size() != 2 || scale == 0)
        return HttpResponse::error(400);
    bool okW = false, okH = false;
    const int w = size[0].toInt(&okW), h = size[1].toInt(&okH);
    if (!okW || !okH || w < 1 || h < 1 || w > 640 || h > 640)
        return HttpResponse::error(400);
    const QPointF world = mapmath::WorldPixel(centre->x(), centre->y(), *zoom);
    // Width and height count world pixels, and scale only adds detail: size 400x300 with scale 2
    // gives an 800 x 600 picture of the same area.
    const QPointF origin = world - QPointF(w / 2.0, h / 2.0);
    QImage picture = renderDemoMap(*zoom, origin, QSize(w, h), scale);
    // "markers=color:red|label:.|lat,lon" (one or more positions after the styles)
    for (const QString &markers : q.allQueryItemValues(QStringLiteral("markers"), QUrl::FullyDecoded)) {
        // Each markers parameter starts again with this colour. A colour part applies to the
        // positions after it, so "color:red|A|color:blue|B" can mix colours within one parameter.
        QColor colour(0xd9, 0x30, 0x25);
        // The painter lives for one round of the loop, so none is still active on the picture when
        // it is encoded.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        for (const QString &part : markers.split(QLatin1Char('|'))) {
            if (part.startsWith(QLatin1String("color:"))) {
                const QColor named(part.mid(6));
                // An unknown colour name keeps the colour in force so far.
                if (named.isValid())
                    colour = named;
            } else if (const auto at = latLonText(part)) {
                // This is the same conversion as in renderDemoMap, subtracting the origin before
                // scaling. The two must stay alike or pins would drift off the map.
                const QPointF tip = (mapmath::WorldPixel(at->x(), at->y(), *zoom) - origin) * scale;
                drawPin(p, tip, scale, colour);
            }
        }
    }
    return imageResponse(picture, q.queryItemValue(QStringLiteral("format")).toLatin1().toLower());
}

// Lets names compare without regard to accents, case or extra blanks. Commas are dropped too, so
// "Goes, Nederland" becomes "goes nederland".
QString folded(const QString &s) { return asciiName(s).toLower().simplified(); }

HttpResponse answerSearch(ServerContext &, const HttpRequest &request)
{
    const QUrlQuery q = queryOf(request);
    const QString text = folded(q.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded));
    const int limit = intItem(q, "limit", 1, 50).value_or(10);
    QJsonArray found;
    // A shorter text gets an empty list, not an error.
    if (text.size() >= 2) {
        // Whole-name matches first, then towns whose name or postcode the text contains.
        QList<int> exact, partial;
        const QList<GazetteerTown> &towns = gazetteer();
        for (int i = 0; i < towns.size(); ++i) {
            const QString name = folded(QString::fromUtf8(towns[i].name));
            // The first four characters are the digits: "4381 CB" is matched as "4381", so a text
            // with other letters after the digits still finds the town.
            const QString postcode = QString::fromLatin1(towns[i].postcode).left(4);
            // The town name must stand as a whole word in the typed text: "hotel in goes" finds
            // Goes, "goesting" does not. The test does not work the other way round, so the
            // unfinished name "vlissing" finds nothing.
            const QRegularExpression word(QStringLiteral("(^|[^a-z])") + QRegularExpression::escape(name)
                                          + QStringLiteral("($|[^a-z])"));
            if (text == name)
                exact.append(i);
            else if (word.match(text).hasMatch() || text.contains(postcode))
                partial.append(i);
        }
        // A town lands in one list at most, so there are no duplicates. Within each list the order
        // of the gazetteer decides who falls inside the limit.
        for (int i : exact + partial)
            if (found.size() < limit)
                found.append(placeJson(towns[i], i));
    }
    return jsonResponse(QJsonDocument(found));
}

HttpResponse answerReverse(ServerContext &, const HttpRequest &request)
{
    const QUrlQuery q = queryOf(request);
    bool okLat = false, okLon = false;
    const double lat = q.queryItemValue(QStringLiteral("lat")).toDouble(&okLat);
    const double lon = q.queryItemValue(QStringLiteral("lon")).toDouble(&okLon);
    // Unusable coordinates get the same error object as a point with no town near it, unlike the
    // map routes, which answer with error 400.
    if (!okLat || !okLon || std::abs(lat) > 90 || std::abs(lon) > 180)
        return jsonResponse(QJsonDocument(QJsonObject{{QStringLiteral("error"), QStringLiteral("Unable to geocode")}}));
    int best = -1;
    double bestDistance = 30000; // nothing further than this counts as "here"
    const QList<GazetteerTown> &towns = gazetteer();
    for (int i = 0; i < towns.size(); ++i) {
        const double d = mapmath::GroundDistance(lat, lon, towns[i].lat, towns[i].lon);
        // Starting from the limit makes one comparison do both jobs: a town must be nearer than
        // 30000 and nearer than the best so far. On a tie the earlier town stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    if (best < 0)
        return jsonResponse(QJsonDocument(QJsonObject{{QStringLiteral("error"), QStringLiteral("Unable to geocode")}}));
    QJsonObject place = placeJson(towns[best], best);
    // The reply names the nearest town but returns the position that was asked for. insert
    // replaces the values placeJson set, while the bounding box remains that of the town.
    place.insert(QStringLiteral("lat"), coordinateText(lat));
    place.insert(QStringLiteral("lon"), coordinateText(lon));
    return jsonResponse(QJsonDocument(place));
}

} // namespace

const QList<GazetteerTown> &gazetteer()
{
    // The last value is the rank, which sets the zoom at which a town appears and the size of its
    // dot and name. The order matters as well, for place ids and for the order of search results.
    static const QList<GazetteerTown> towns = {
        {"Vlissingen", 51.4427, 3.5736, "4381 CB", "Zeeland", "Nederland", 1},
        {"Middelburg", 51.4988, 3.6136, "4331 LK", "Zeeland", "Nederland", 1},
        {"Goes", 51.5044, 3.8889, "4461 HM", "Zeeland", "Nederland", 1},
        {"Terneuzen", 51.3358, 3.8275, "4531 EH", "Zeeland", "Nederland", 1},
        {"Domburg", 51.5636, 3.4967, "4357 AH", "Zeeland", "Nederland", 2},
        {"Veere", 51.5486, 3.6667, "4351 AK", "Zeeland", "Nederland", 2},
        {"Zoutelande", 51.5006, 3.4811, "4374 AE", "Zeeland", "Nederland", 2},
        {"Westkapelle", 51.5297, 3.4406, "4361 AB", "Zeeland", "Nederland", 2},
        {"Breskens", 51.3967, 3.5556, "4511 AT", "Zeeland", "Nederland", 2},
        {"Oostkapelle", 51.5667, 3.5500, "4356 AA", "Zeeland", "Nederland", 3},
        {"Koudekerke", 51.4808, 3.5536, "4371 AE", "Zeeland", "Nederland", 3},
        {"Oost-Souburg", 51.4667, 3.5967, "4388 GA", "Zeeland", "Nederland", 3},
        {"Arnemuiden", 51.5025, 3.6750, "4341 EA", "Zeeland", "Nederland", 3},
        {"Kapelle", 51.4867, 3.9583, "4421 AE", "Zeeland", "Nederland", 3},
        {"Yerseke", 51.4933, 4.0494, "4401 AA", "Zeeland", "Nederland", 2},
        {"Cadzand", 51.3697, 3.3814, "4506 AA", "Zeeland", "Nederland", 3},
        {"Sluis", 51.3083, 3.3861, "4524 CD", "Zeeland", "Nederland", 2},
        {"Oostburg", 51.3261, 3.4889, "4501 BA", "Zeeland", "Nederland", 3},
        {"Hulst", 51.2800, 4.0528, "4561 AA", "Zeeland", "Nederland", 2},
        {"Zierikzee", 51.6500, 3.9167, "4301 AA", "Zeeland", "Nederland", 1},
        {"Vrouwenpolder", 51.5890, 3.6190, "4354 AA", "Zeeland", "Nederland", 3},
        {"Bergen op Zoom", 51.4946, 4.2872, "4611 AA", "Noord-Brabant", "Nederland", 1},
        {"Rotterdam", 51.9225, 4.4792, "3011 AA", "Zuid-Holland", "Nederland", 1},
        {"Zoetermeer", 52.0575, 4.4931, "2711 AA", "Zuid-Holland", "Nederland", 2},
        {"Delft", 52.0116, 4.3571, "2611 AA", "Zuid-Holland", "Nederland", 2},
        {"Gouda", 52.0115, 4.7105, "2801 AA", "Zuid-Holland", "Nederland", 2},
        {"Leiden", 52.1601, 4.4970, "2311 AA", "Zuid-Holland", "Nederland", 1},
        {"Den Haag", 52.0705, 4.3007, "2511 AA", "Zuid-Holland", "Nederland", 1},
        {"Antwerpen", 51.2194, 4.4025, "2000", "Antwerpen", "Belgi\u00eb", 1},
        {"Brugge", 51.2093, 3.2247, "8000", "West-Vlaanderen", "Belgi\u00eb", 1},
    };
    return towns;
}

// The origin is the world pixel of the top left corner, and size is in world pixels too. Layers
// are painted from back to front, so the order of the blocks below decides what covers what.
QImage renderDemoMap(int zoom, QPointF origin, QSize size, double pixelScale)
{
    const QColor sea(0xaa, 0xd3, 0xdf), land(0xf2, 0xef, 0xe9), outside(0xe4, 0xe1, 0xda);
    QImage image(QSize(int(size.width() * pixelScale), int(size.height() * pixelScale)), QImage::Format_RGB32);
    // A new QImage has undefined content, so this fill is needed wherever the picture reaches
    // beyond the demo region.
    image.fill(outside);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Turns degrees into picture pixels. It scales positions only, so pen widths, radii and text
    // sizes below multiply by pixelScale themselves.
    auto at = [&](double lat, double lon) { return (mapmath::WorldPixel(lat, lon, zoom) - origin) * pixelScale; };

    // The demo region: sea, then land over it.
    p.fillRect(QRectF(at(54.0, 1.0), at(50.0, 8.0)), sea);
    // One outline for all land: where islands touch or overlap, no coast line runs over the land.
    QPainterPath landShape;
    // With the default odd-even rule, ground covered by two outlines would count as outside and
    // show as sea.
    landShape.setFillRule(Qt::WindingFill);
    for (const Polygon &poly : landPolygons()) {
        QPolygonF shape;
        for (const QPointF &pt : poly)
            shape << at(pt.x(), pt.y());
        landShape.addPolygon(shape);
        landShape.closeSubpath();
    }
    p.setPen(QPen(QColor(0x9e, 0xc4, 0xcf), 1 * pixelScale));
    p.setBrush(land);
    p.drawPath(landShape.simplified());

    // A graticule, so the map reads as a map at every zoom.
    const double step = zoom >= 12 ? 0.01 : zoom >= 9 ? 0.1 : zoom >= 6 ? 1.0 : 10.0;
    // Here x is longitude and y is latitude, so topLeft.y() is the northern edge and
    // bottomRight.y() the southern one.
    const QPointF topLeft = mapmath::Coordinate(origin, zoom);
    const QPointF bottomRight = mapmath::Coordinate(origin + QPointF(size.width(), size.height()), zoom);
    p.setPen(QPen(QColor(0, 0, 0, 22), 1 * pixelScale));
    // Rounding down to a multiple of the step ties the lines to fixed degrees instead of to the
    // picture: a left edge at 3.57 with step 0.1 starts at 3.5. Lines therefore continue from one
    // tile to the next.
    for (double lon = std::floor(topLeft.x() / step) * step; lon <= bottomRight.x(); lon += step)
        p.drawLine(at(topLeft.y(), lon), at(bottomRight.y(), lon));
    for (double lat = std::floor(bottomRight.y() / step) * step; lat <= topLeft.y(); lat += step)
        p.drawLine(at(lat, topLeft.x()), at(lat, bottomRight.x()));

    // Main roads: a dark casing under a coloured line, wider when zoomed in.
    if (zoom >= 7) {
        // Zoom 7 gives 1.1, raised to 1.5; zoom 10 gives 4.4; zoom 15 gives 9.9, cut to 9.
        const double width = std::clamp((zoom - 6) * 1.1, 1.5, 9.0) * pixelScale;
        // All casings are drawn before any coloured line, so at a junction no dark edge runs
        // across another road.
        for (int pass = 0; pass < 2; ++pass)
            for (const Road &road : roads()) {
                QPolygonF line;
                for (const QPointF &pt : road.points)
                    line << at(pt.x(), pt.y());
                const QColor fill = road.motorway ? QColor(0xe8, 0x92, 0xa2) : QColor(0xf9, 0xd6, 0x8a);
                p.setPen(QPen(pass == 0 ? fill.darker(135) : fill, pass == 0 ? width + 2 * pixelScale : width,
                              Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
                p.drawPolyline(line);
            }
        // The ferry Vlissingen - Breskens.
        p.setPen(QPen(QColor(0x50, 0x70, 0xa0), 1.5 * pixelScale, Qt::DashLine));
        p.drawLine(at(51.444, 3.575), at(51.399, 3.560));
    }

    // Towns: a dot and the name, the bigger ones first.
    const int maxRank = zoom >= 11 ? 3 : zoom >= 10 ? 2 : zoom >= 8 ? 1 : 0;
    // No town is named below zoom 8; rank 1 appears from 8, rank 2 from 10 and rank 3 from 11.
    for (const GazetteerTown &town : gazetteer()) {
        if (town.rank > maxRank)
            continue;
        const QPointF c = at(town.lat, town.lon);
        // Towns a little outside the picture are still drawn, because their name may reach into
        // it. Without this margin a name crossing a tile edge would be cut off in the neighbouring
        // tile.
        if (!QRectF(-150 * pixelScale, -30 * pixelScale, image.width() + 300 * pixelScale,
                    image.height() + 60 * pixelScale)
                 .contains(c))
            continue;
        const double r = (town.rank == 1 ? 4.0 : 3.0) * pixelScale;
        p.setPen(QPen(Qt::white, 1.2 * pixelScale));
        p.setBrush(QColor(0x40, 0x40, 0x48));
        p.drawEllipse(c, r, r);
        const double cell = (town.rank == 1 ? 2.0 : 1.5) * pixelScale;
        // The name is centred above the dot: for rank 1 at scale 1 that is 4 + 12 = 16 pixels up.
        // Accents are removed first because the pixel font has no accented letters.
        drawPixelText(p, asciiName(QString::fromUtf8(town.name)).toUpper(), c + QPointF(0, -r - 6 * cell), cell,
                      QColor(0x22, 0x22, 0x2a));
    }
    return image;
}

void addMapServiceRoutes(QHash<QString, HttpHandler> &routes)
{
    // insert replaces a handler already stored under the same path, so these four win over earlier
    // entries in the table.
    routes.insert(QStringLiteral("/maps/tile.png"), &answerTile);
    routes.insert(QStringLiteral("/maps/api/staticmap"), &answerStaticMap);
    routes.insert(QStringLiteral("/geocode/search"), &answerSearch);
    routes.insert(QStringLiteral("/geocode/reverse"), &answerReverse);
}

} // namespace ormsvale::server
