/*
 * Shows a pannable, zoomable tile map with circles, markers and an attribution line on top. The
 * camera is m_lat, m_lon and m_zoom; mouse, touch, wheel, keys and three animations change it
 * mostly through moveCenterByPixels and setZoomAround, which only ask for a repaint. The end of a
 * movement is reported separately, by finishMove or finishZoom. Painting derives everything from
 * the camera, and asks the tile provider for images between beginFrame and endFrame.
 */
#include "ui/mapview.h"

#include "common/tileprovider.h"
#include "protocol/mapmath.h"
#include "ui/tapbutton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTouchEvent>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace {
const QColor kBackground{0xe9, 0xe6, 0xdf};
const QColor kGridLine{0xd6, 0xd2, 0xc8};

// Wraps a longitude into -180 up to but not including 180: 190 becomes -170, and -190 first gives
// -10, then 350, then 170. fmod keeps the sign of its argument, hence the correction below zero.
double normalisedLon(double lon)
{
    lon = std::fmod(lon + 180.0, 360.0);
    if (lon < 0)
        lon += 360.0;
    return lon - 180.0;
}

// Multiplies the colour's own alpha instead of replacing it: opacity 0.5 on an alpha of 0.8 gives
// 0.4.
QColor withOpacity(QColor c, double opacity)
{
    c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0) * c.alphaF()));
    return c;
}
} // namespace

TMapView::TMapView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mapview2"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    setCursor(Qt::OpenHandCursor);

    auto makeButton = [this](const char *name, const QString &text) {
        auto *b = new TTapButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setFill(QColor(255, 255, 255, 235));
        b->setStroke(QColor(0x9a, 0x9a, 0x9a), 1);
        b->setTextColor(QColor(0x30, 0x30, 0x30));
        b->setCornerRadius(6);
        // A click on a button leaves the keyboard focus where it is, so the map's keys go on
        // working.
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::ArrowCursor);
        QFont f = b->font();
        f.setPixelSize(22);
        f.setBold(true);
        b->setFont(f);
        return b;
    };
    m_zoomIn = makeButton("ZoomInButton", QStringLiteral("+"));
    m_zoomOut = makeButton("ZoomOutButton", QStringLiteral("\u2212"));
    connect(m_zoomIn, &TTapButton::tapped, this, [this] { zoomBy(1); });
    connect(m_zoomOut, &TTapButton::tapped, this, [this] { zoomBy(-1); });

    m_fling = new QVariantAnimation(this);
    m_fling->setDuration(450);
    m_fling->setStartValue(1.0);
    m_fling->setEndValue(0.0);
    m_fling->setEasingCurve(QEasingCurve::OutQuad);
    // The velocity is in pixels per millisecond and each tick counts as 16 ms: at 1 pixel per ms
    // the first steps are about 16 pixels, and 8 when the value has fallen to 0.5. The minus sign
    // moves the centre against the pointer, so the map follows it.
    connect(m_fling, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { moveCenterByPixels(-m_velocity * 16.0 * v.toDouble()); });
    connect(m_fling, &QVariantAnimation::finished, this, &TMapView::finishMove);

    m_panAnim = new QVariantAnimation(this);
    m_panAnim->setDuration(220);
    m_panAnim->setEasingCurve(QEasingCurve::OutCubic);
    // The value is the total distance so far; only the part since the last tick is applied. The
    // pan therefore adds to other camera changes, such as a zoom running at the same time, instead
    // of overwriting them.
    connect(m_panAnim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        const QPointF target = v.toPointF();
        moveCenterByPixels(target - m_panDone);
        m_panDone = target;
    });
    connect(m_panAnim, &QVariantAnimation::finished, this, &TMapView::finishMove);

    m_zoomAnim = new QVariantAnimation(this);
    m_zoomAnim->setDuration(200);
    m_zoomAnim->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_zoomAnim, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { setZoomAround(v.toDouble(), m_zoomAnchor); });
    connect(m_zoomAnim, &QVariantAnimation::finished, this, &TMapView::finishZoom);
}

void TMapView::setAttribution(const QString &text)
{
    m_attribution = text;
    update();
}

// ---- camera ------------------------------------------------------------------------------

void TMapView::setCenter(double lat, double lon)
{
    stopAnimations();
    // moveCenterByPixels holds the same limit, so neither a call nor a drag brings the centre to a
    // pole.
    m_lat = std::clamp(lat, -85.0, 85.0);
    m_lon = normalisedLon(lon);
    requestRepaint();
    emit moveEnd();
}

void TMapView::setZoom(double zoom)
{
    stopAnimations();
    const double z = std::clamp(zoom, mapmath::kMinZoom, mapmath::kMaxZoom);
    // Set before the early return, so that no target of a zoom just cut short is left behind.
    m_zoomTarget = z;
    if (z == m_zoom)
        return;
    m_zoom = z;
    requestRepaint();
    emit zoomChanged(m_zoom);
}

void TMapView::getCenterCoordinate() { emit centerCoordinate(m_lat, m_lon); }

void TMapView::getZoomLevel() { emit zoomLevel(m_zoom); }

bool TMapView::animating() const
{
    return m_zoomAnim->state() == QAbstractAnimation::Running || m_panAnim->state() == QAbstractAnimation::Running
           || m_fling->state() == QAbstractAnimation::Running;
}

// Ends running animations where they stand. Signals are blocked so that a run cut short cannot
// report itself as finished through finishMove or finishZoom.
void TMapView::stopAnimations()
{
    for (QVariantAnimation *a : {m_fling, m_panAnim, m_zoomAnim})
        if (a->state() == QAbstractAnimation::Running) {
            a->blockSignals(true);
            a->stop();
            a->blockSignals(false);
        }
}

QPointF TMapView::toView(double lat, double lon) const
{
    const QPointF c = mapmath::WorldPixel(m_lat, m_lon, m_zoom);
    QPointF p = mapmath::WorldPixel(lat, lon, m_zoom);
    // The nearer copy of the world when the view spans the date line.
    const double world = mapmath::kTileSize * std::exp2(m_zoom);
    // With the centre at longitude 179, a point at -179 lies 358 degrees to the left; one world
    // width is added, and it is drawn 2 degrees to the right.
    if (p.x() - c.x() > world / 2)
        p.rx() -= world;
    else if (c.x() - p.x() > world / 2)
        p.rx() += world;
    return p - c + QPointF(width() / 2.0, height() / 2.0);
}

// The inverse of toView. The result holds the longitude in x and the latitude in y, the reverse of
// the argument order of toView.
QPointF TMapView::toCoordinate(QPointF viewPoint) const
{
    const QPointF c = mapmath::WorldPixel(m_lat, m_lon, m_zoom);
    const QPointF world = c + viewPoint - QPointF(width() / 2.0, height() / 2.0);
    QPointF coord = mapmath::Coordinate(world, m_zoom);
    coord.setX(normalisedLon(coord.x()));
    return coord;
}

// A positive delta moves the centre right and down, so the map's content goes left and up. No
// moveEnd is sent here; whoever drives the movement reports its end.
void TMapView::moveCenterByPixels(QPointF delta)
{
    const QPointF c = mapmath::WorldPixel(m_lat, m_lon, m_zoom) + delta;
    const QPointF coord = mapmath::Coordinate(c, m_zoom);
    m_lat = std::clamp(coord.y(), -85.0, 85.0);
    m_lon = normalisedLon(coord.x());
    requestRepaint();
}

// Keeps the coordinate under `anchor` in place while the zoom changes.
void TMapView::setZoomAround(double zoom, QPointF anchor)
{
    zoom = std::clamp(zoom, mapmath::kMinZoom, mapmath::kMaxZoom);
    // Order matters: the coordinate is read at the old zoom, then located at the new one. In a
    // view 400 wide with the anchor at x 300, one step in moves that point from 100 to 200 pixels
    // off the middle, to x 400; shifting the centre by 100 brings it back to 300.
    const QPointF fixed = toCoordinate(anchor);
    m_zoom = zoom;
    const QPointF after = toView(fixed.y(), fixed.x());
    moveCenterByPixels(after - anchor);
}

void TMapView::zoomBy(double steps, QPointF anchor)
{
    // A negative x stands for no anchor and zooms around the middle of the view.
    if (anchor.x() < 0)
        anchor = QPointF(width() / 2.0, height() / 2.0);
    const bool running = m_zoomAnim->state() == QAbstractAnimation::Running;
    const double from = m_zoom;
    // Steps given during a zoom add to its target: a second step while going from 12 to 13 aims at
    // 14. At rest the start is rounded first, so 12.3 plus one step ends at 13.
    double target = (running ? m_zoomTarget : std::round(m_zoom)) + steps;
    target = std::clamp(target, mapmath::kMinZoom, mapmath::kMaxZoom);
    // At the zoom limits nothing is left to do, so no animation starts and no signals follow.
    if (target == m_zoom && !running)
        return;
    m_fling->stop();
    m_zoomTarget = target;
    m_zoomAnchor = anchor;
    m_zoomAnim->stop();
    // Starts from the zoom now on screen, so a retargeted animation does not jump.
    m_zoomAnim->setStartValue(from);
    m_zoomAnim->setEndValue(target);
    m_zoomAnim->start();
}

void TMapView::panBy(QPointF pixels, bool animated)
{
    if (!animated) {
        // The direct way reports moveEnd before returning; the animated way does so when its run
        // ends.
        moveCenterByPixels(pixels);
        finishMove();
        return;
    }
    m_fling->stop();
    m_panAnim->stop();
    // Has to be reset before the new run, because each tick subtracts it. A pan still under way is
    // dropped where it stands.
    m_panDone = QPointF();
    m_panAnim->setStartValue(QPointF());
    m_panAnim->setEndValue(pixels);
    m_panAnim->start();
}

void TMapView::finishMove() { emit moveEnd(); }

// Zooming around an anchor also shifts the centre, so both changes are reported.
void TMapView::finishZoom()
{
    emit zoomChanged(m_zoom);
    emit moveEnd();
}

// ---- overlays ----------------------------------------------------------------------------

void TMapView::beginUpdate() { ++m_updateDepth; }

// Updates may be nested; only the outermost end repaints. An end without a begin is ignored, so
// the depth cannot go below zero.
void TMapView::endUpdate()
{
    if (m_updateDepth > 0 && --m_updateDepth == 0)
        update();
}

void TMapView::requestRepaint()
{
    // A request inside an update can be dropped, since the outermost endUpdate repaints in any
    // case.
    if (m_updateDepth == 0)
        update();
}

void TMapView::setTiles(ITileProvider *tiles)
{
    // Null is allowed: paintTiles then draws the grid in place of images.
    m_tiles = tiles;
    requestRepaint();
}

void TMapView::tilesArrived() { requestRepaint(); }

void TMapView::clearMarkers()
{
    m_markers.clear();
    requestRepaint();
}

int TMapView::addMarker(const TMapMarker &marker)
{
    m_markers.append(marker);
    requestRepaint();
    return int(m_markers.size()) - 1;
}

void TMapView::clearCircles()
{
    m_circles.clear();
    requestRepaint();
}

// Returns the index that circle() takes; it holds until clearCircles.
int TMapView::addCircle(const TMapCircle &circle)
{
    m_circles.append(circle);
    requestRepaint();
    return int(m_circles.size()) - 1;
}

// Gives null for an index out of range. The pointer goes into the list itself, so it must not be
// kept across addCircle or clearCircles, which can move or remove the elements.
TMapCircle *TMapView::circle(int index)
{
    if (index < 0 || index >= m_circles.size())
        return nullptr;
    // Asking before the change is enough, because update() only schedules the painting.
    requestRepaint(); // the caller changes it
    return &m_circles[index];
}

void TMapView::setCenterDotVisible(bool on)
{
    m_centerDot = on;
    requestRepaint();
}

// ---- painting ----------------------------------------------------------------------------

void TMapView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    paintTiles(p);
    p.setRenderHint(QPainter::Antialiasing);
    paintCircles(p);
    paintMarkers(p);
    if (m_centerDot)
        paintCenterDot(p);
    paintAttribution(p);
}

// The placeholder for a tile that has no image, neither its own nor a coarser one.
void TMapView::paintGrid(QPainter &p, const QRectF &rect, int, int, int)
{
    p.fillRect(rect, kBackground);
    p.setPen(QPen(kGridLine, 1));
    p.drawRect(rect.adjusted(0, 0, -1, -1));
    const double step = rect.width() / 4.0;
    QPen thin(kGridLine, 1, Qt::DotLine);
    p.setPen(thin);
    for (int i = 1; i < 4; ++i) {
        p.drawLine(QPointF(rect.left() + i * step, rect.top()), QPointF(rect.left() + i * step, rect.bottom()));
        p.drawLine(QPointF(rect.left(), rect.top() + i * step), QPointF(rect.right(), rect.top() + i * step));
    }
}

void TMapView::paintTiles(QPainter &p)
{
    // Tiles exist only for whole levels, so the nearest one is drawn scaled: zoom 12.4 uses level
    // 12 at about 1.32 times its size, zoom 12.6 uses level 13 at about 0.76.
    const int z = int(std::clamp(std::round(m_zoom), 0.0, mapmath::kMaxZoom));
    const double scale = std::exp2(m_zoom - z);
    const double tilePx = mapmath::kTileSize * scale;
    const int count = 1 << z;
    const QPointF c = mapmath::WorldPixel(m_lat, m_lon, z) * scale;
    const QPointF origin = c - QPointF(width() / 2.0, height() / 2.0); // world pixel at view (0,0)
    // floor and not a plain cast: just left of the world's edge the column must be -1, where a
    // cast would give 0.
    const int x0 = int(std::floor(origin.x() / tilePx));
    const int y0 = int(std::floor(origin.y() / tilePx));
    const int x1 = int(std::floor((origin.x() + width()) / tilePx));
    const int y1 = int(std::floor((origin.y() + height()) / tilePx));
    p.setRenderHint(QPainter::SmoothPixmapTransform, std::abs(scale - 1.0) > 0.01);

    if (m_tiles)
        m_tiles->beginFrame();
    // Nearest tiles first, so they are fetched first.
    const double cx = (origin.x() + width() / 2.0) / tilePx;
    const double cy = (origin.y() + height() / 2.0) / tilePx;
    QList<QPoint> order;
    for (int ty = y0; ty <= y1; ++ty)
        for (int tx = x0; tx <= x1; ++tx)
            order.append(QPoint(tx, ty));
    // Sorts by the distance from the tile's middle, hence the 0.5, to the middle of the view, both
    // counted in tiles.
    std::sort(order.begin(), order.end(), [cx, cy](QPoint a, QPoint b) {
        return std::hypot(a.x() + 0.5 - cx, a.y() + 0.5 - cy) < std::hypot(b.x() + 0.5 - cx, b.y() + 0.5 - cy);
    });
    for (const QPoint &t : order) {
        const QRectF target(t.x() * tilePx - origin.x(), t.y() * tilePx - origin.y(), tilePx, tilePx);
        // The world does not repeat upwards or downwards, so rows beyond it get plain background
        // and no request.
        if (t.y() < 0 || t.y() >= count) {
            p.fillRect(target, kBackground);
            continue;
        }
        // Columns do repeat. With 4 columns, -1 becomes 3 and 5 becomes 1; adding count corrects
        // the negative remainder of C++.
        const int wx = ((t.x() % count) + count) % count;
        const QImage image = m_tiles ? m_tiles->tile(z, wx, t.y()) : QImage();
        if (!image.isNull()) {
            p.drawImage(target, image);
            continue;
        }
        // A coarser tile from memory stands in until this one arrives.
        bool drawn = false;
        for (int up = 1; m_tiles && up <= 4 && z - up >= 0 && !drawn; ++up) {
            const QImage parent = m_tiles->cachedTile(z - up, wx >> up, t.y() >> up);
            if (parent.isNull())
                continue;
            const int part = 1 << up;
            const double side = double(parent.width()) / part;
            // Cuts out the part of the parent that this tile covers. For column 13, two levels up
            // is column 3 and the part is 13 % 4 = 1, so in a parent 256 wide the cut starts at 64
            // and is 64 wide.
            const QRectF source((wx % part) * side, (t.y() % part) * side, side, side);
            p.drawImage(target, parent, source);
            drawn = true;
        }
        if (!drawn)
            paintGrid(p, target, z, wx, t.y());
    }
    if (m_tiles)
        m_tiles->endFrame();
}

void TMapView::paintCircles(QPainter &p)
{
    for (const TMapCircle &c : std::as_const(m_circles)) {
        if (!c.visible || c.radius <= 0)
            continue;
        const QPointF centre = toView(c.lat, c.lon);
        // The metres are converted at the circle's own latitude, not at the centre of the view.
        const double r = c.radius / mapmath::MetresPerPixel(c.lat, m_zoom);
        // Past this size the view lies wholly inside the circle and its outline is out of sight.
        // For a circle in the middle of a view 400 by 300, that is from a radius of over 1600
        // pixels.
        if (r > 4 * std::max(width(), height()) + std::hypot(centre.x() - width() / 2.0, centre.y() - height() / 2.0)) {
            // Far larger than the view: only the fill shows.
            p.fillRect(rect(), withOpacity(c.fillColor, c.fillOpacity));
            continue;
        }
        p.setPen(c.strokeWidth > 0 ? QPen(withOpacity(c.strokeColor, c.strokeOpacity), c.strokeWidth) : Qt::NoPen);
        p.setBrush(withOpacity(c.fillColor, c.fillOpacity));
        // At least one pixel, so a small circle stays visible when zoomed far out.
        p.drawEllipse(centre, std::max(r, 1.0), std::max(r, 1.0));
    }
}

void TMapView::paintMarkers(QPainter &p)
{
    QFont f = font();
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    const QFontMetrics fm(f);
    for (const TMapMarker &m : std::as_const(m_markers)) {
        const QPointF tip = toView(m.lat, m.lon);
        // The margin keeps pins whose tip is just outside: the head reaches 35 pixels above the
        // tip, so it can still show when the tip is below the bottom edge.
        if (!rect().adjusted(-40, -60, 40, 60).contains(tip.toPoint()))
            continue;
        // A pin: a round head over a point, with a white eye.
        const double head = 11;
        QPainterPath pin;
        pin.moveTo(tip);
        pin.cubicTo(tip + QPointF(-3, -8), tip + QPointF(-head, -14), tip + QPointF(-head, -24));
        // Starts at the left of the head and sweeps clockwise over the top to the right, where the
        // second curve leads back to the tip.
        pin.arcTo(QRectF(tip.x() - head, tip.y() - 24 - head, 2 * head, 2 * head), 180, -180);
        pin.cubicTo(tip + QPointF(head, -14), tip + QPointF(3, -8), tip);
        p.setPen(QPen(m.color.darker(150), 1.2));
        p.setBrush(m.color);
        p.drawPath(pin);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(tip + QPointF(0, -24), 4, 4);
        if (m.title.isEmpty())
            continue;
        const QString text = fm.elidedText(m.title, Qt::ElideRight, std::max(60, width() - 40));
        // The box ends 39 pixels above the tip whatever the font height, 4 pixels clear of the
        // head.
        const QRectF box(tip.x() - fm.horizontalAdvance(text) / 2.0 - 6, tip.y() - 24 - head - fm.height() - 10,
                         fm.horizontalAdvance(text) + 12, fm.height() + 6);
        p.setPen(QPen(QColor(0, 0, 0, 60), 1));
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawRoundedRect(box, 5, 5);
        p.setPen(QColor(0x20, 0x20, 0x28));
        p.drawText(box, Qt::AlignCenter, text);
    }
}

void TMapView::paintCenterDot(QPainter &p)
{
    const QPointF c(width() / 2.0, height() / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0xff));
    p.drawRect(QRectF(c.x() - 5, c.y() - 5, 10, 10));
}

void TMapView::paintAttribution(QPainter &p)
{
    if (m_attribution.isEmpty())
        return;
    QFont f = font();
    f.setPixelSize(11);
    f.setBold(false);
    p.setFont(f);
    const QFontMetrics fm(f);
    // Elided at the left, so a narrow view keeps the end of the text.
    const QString text = fm.elidedText(m_attribution, Qt::ElideLeft, width() - 8);
    const int w = fm.horizontalAdvance(text) + 10;
    const QRectF box(width() - w, height() - fm.height() - 4, w, fm.height() + 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRect(box);
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.drawText(box, Qt::AlignCenter, text);
}

void TMapView::resizeEvent(QResizeEvent *) { layoutButtons(); }

void TMapView::layoutButtons()
{
    const int side = 40;
    const int margin = 10;
    // In a view 400 high this is 368, which puts the minus button at y 328 and the plus button at
    // 282.
    const int bottom = height() - margin - 22; // above the attribution line
    m_zoomOut->setGeometry(width() - margin - side, bottom - side, side, side);
    m_zoomIn->setGeometry(width() - margin - side, bottom - 2 * side - 6, side, side);
}

// ---- input -------------------------------------------------------------------------------

void TMapView::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // Pressing catches a map that is still gliding and holds it in place.
    stopAnimations();
    setFocus(Qt::MouseFocusReason);
    m_dragging = true;
    // Stays false for a plain click, which then ends without a moveEnd.
    m_moved = false;
    m_lastPos = e->position();
    m_velocity = QPointF();
    m_moveClock.start();
    setCursor(Qt::ClosedHandCursor);
}

void TMapView::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_dragging)
        return;
    const QPointF delta = e->position() - m_lastPos;
    m_lastPos = e->position();
    if (delta.isNull())
        return;
    m_moved = true;
    moveCenterByPixels(-delta);
    // At least 1 ms, so that two events in the same millisecond do not divide by zero. From rest,
    // two moves of 10 pixels in 10 ms bring the smoothed speed to 0.6 and then 0.84.
    const double ms = std::max<qint64>(1, m_moveClock.restart());
    // Smoothed speed for the fling after release.
    m_velocity = m_velocity * 0.4 + (delta / ms) * 0.6;
}

void TMapView::mouseReleaseEvent(QMouseEvent *e)
{
    if (!m_dragging || e->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
    if (!m_moved)
        return;
    // A pointer that rested before release does not fling.
    if (m_moveClock.elapsed() < 80 && std::hypot(m_velocity.x(), m_velocity.y()) > 0.3)
        startFling(m_velocity);
    else
        finishMove();
}

// Each tick reads m_velocity, so it is stored first. The stop is needed because starting a running
// animation does nothing. The fling sends moveEnd when it ends, so the release handler does not.
void TMapView::startFling(QPointF velocity)
{
    m_velocity = velocity;
    m_fling->stop();
    m_fling->start();
}

void TMapView::mouseDoubleClickEvent(QMouseEvent *e) { zoomBy(e->button() == Qt::RightButton ? -1 : 1, e->position()); }

void TMapView::wheelEvent(QWheelEvent *e)
{
    // One notch of a usual wheel is 120; finer devices send less, so parts are added up: four
    // events of 30 make one step. Rounding goes towards zero, so -1.5 zooms out once and leaves
    // -0.5 for later.
    m_wheelRest += e->angleDelta().y() / 120.0;
    const double steps = m_wheelRest >= 1 ? std::floor(m_wheelRest) : (m_wheelRest <= -1 ? std::ceil(m_wheelRest) : 0);
    if (steps != 0) {
        m_wheelRest -= steps;
        zoomBy(steps, e->position());
    }
    e->accept();
}

void TMapView::keyPressEvent(QKeyEvent *e)
{
    const double stepX = width() / 3.0;
    const double stepY = height() / 3.0;
    switch (e->key()) {
    case Qt::Key_Left: panBy(QPointF(-stepX, 0)); break;
    case Qt::Key_Right: panBy(QPointF(stepX, 0)); break;
    case Qt::Key_Up: panBy(QPointF(0, -stepY)); break;
    case Qt::Key_Down: panBy(QPointF(0, stepY)); break;
    case Qt::Key_Plus:
    // On many keyboards plus is the shifted equals key, so it also works without shift.
    case Qt::Key_Equal:
    case Qt::Key_PageUp: zoomBy(1); break;
    case Qt::Key_Minus:
    case Qt::Key_PageDown: zoomBy(-1); break;
    // Returns before accept(), so the base class decides about keys not used here.
    default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
}

bool TMapView::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    // Returning true for TouchBegin matters: Qt sends the following updates only to a widget that
    // accepted the beginning.
    case QEvent::TouchCancel: touch(static_cast<QTouchEvent *>(e)); return true;
    default: return QWidget::event(e);
    }
}

// One finger pans, two fingers pinch (zoom around their middle) and pan together.
void TMapView::touch(QTouchEvent *e)
{
    QList<QPointF> points;
    // A finger just lifted is still in the event as released; leaving it out makes the count below
    // that of fingers still down.
    for (const QEventPoint &pt : e->points())
        if (pt.state() != QEventPoint::Released)
            points.append(pt.position());
    const bool ending = e->type() == QEvent::TouchEnd || e->type() == QEvent::TouchCancel;
    if (e->type() == QEvent::TouchBegin)
        stopAnimations();
    if (points.size() >= 2 && !ending) {
        const QPointF a = points[0], b = points[1];
        const QPointF mid = (a + b) / 2;
        const double distance = std::max(1.0, std::hypot(a.x() - b.x(), a.y() - b.y()));
        // The first event with two fingers only records where the pinch starts and ends any
        // one-finger drag, so the map does not jump.
        if (!m_pinching) {
            m_pinching = true;
            m_dragging = false;
            m_pinchStartZoom = m_zoom;
            m_pinchStartDistance = distance;
            m_pinchLastMid = mid;
            return;
        }
        // The shift of the middle comes first, so that the zoom then works around a point already
        // under the fingers.
        moveCenterByPixels(m_pinchLastMid - mid);
        m_pinchLastMid = mid;
        // Measured from the start of the pinch and not from the last event, so errors do not add
        // up. Spreading from 100 to 200 pixels adds one level, closing to 50 takes one away.
        setZoomAround(m_pinchStartZoom + std::log2(distance / m_pinchStartDistance), mid);
        return;
    }
    if (m_pinching) {
        // The pinch ends when a finger lifts; a single finger left goes on panning from here.
        m_pinching = false;
        if (!points.isEmpty() && !ending) {
            m_dragging = true;
            // Continues from the finger that is left; the middle of the pinch would make the map
            // jump at the next move.
            m_lastPos = points[0];
            m_moveClock.start();
        } else {
            m_dragging = false;
        }
        finishZoom();
        return;
    }
    if (points.isEmpty() || ending) {
        if (m_dragging) {
            m_dragging = false;
            // Only a finger that really moved the map reports an end; a touch pan stops here
            // without a fling.
            if (m_moved)
                finishMove();
        }
        return;
    }
    // The first event of a drag only sets the reference point; movement counts from the next one.
    if (!m_dragging) {
        m_dragging = true;
        m_moved = false;
        m_lastPos = points[0];
        m_moveClock.start();
        return;
    }
    const QPointF delta = points[0] - m_lastPos;
    m_lastPos = points[0];
    if (!delta.isNull()) {
        m_moved = true;
        moveCenterByPixels(-delta);
    }
}
