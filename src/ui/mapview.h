#pragma once

// An interactive map: raster tiles in the Web Mercator projection, panned by mouse,
// touch or the arrow keys and zoomed by the wheel, a pinch, the +/- keys or its two buttons, with
// markers, circles, a blue dot at the centre and the tiles' attribution. Missing tiles show as a
// neutral grid. The view reports a settled zoom (zoomChanged), the end of a move (moveEnd) and,
// when asked, its centre (centerCoordinate). The tiles come from a provider that whoever makes
// the view hands it (the program hands the network layer's tile client); without one, or while a
// tile is missing, the view draws its grid.

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

class QTouchEvent;
class QVariantAnimation;
class ITileProvider;
class TTapButton;

struct TMapMarker {
    double lat = 0;
    double lon = 0;
    QString title;
    QColor color{0xd9, 0x30, 0x25};
};

struct TMapCircle {
    double lat = 0;
    double lon = 0;
    double radius = 0; // metres
    QColor strokeColor{0x30, 0x60, 0xc0};
    QColor fillColor{0x30, 0x60, 0xc0};
    double strokeOpacity = 1.0;
    double fillOpacity = 0.3;
    double strokeWidth = 2.0;
    bool visible = true;
};

class TMapView : public QWidget {
    Q_OBJECT
public:
    explicit TMapView(QWidget *parent = nullptr);

    // Where the tiles come from (not owned); call tilesArrived when it got new ones.
    void setTiles(ITileProvider *tiles);
    ITileProvider *tiles() const { return m_tiles; }
    void setAttribution(const QString &text);
    QString attribution() const { return m_attribution; }

    // --- camera
    void setCenter(double lat, double lon);
    double centerLat() const { return m_lat; }
    double centerLon() const { return m_lon; }
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    // Emits centerCoordinate with the centre now.
    void getCenterCoordinate();
    // Emits zoomLevel with the zoom now.
    void getZoomLevel();
    // Smooth zoom by whole steps around a point of the view (the centre when none).
    void zoomBy(double steps, QPointF anchor = QPointF(-1, -1));
    // Smooth pan by a distance in view pixels.
    void panBy(QPointF pixels, bool animated = true);
    bool animating() const;

    // --- overlays
    // Several changes between begin and end repaint once.
    void beginUpdate();
    void endUpdate();
    void clearMarkers();
    int addMarker(const TMapMarker &marker);
    const QList<TMapMarker> &markers() const { return m_markers; }
    void clearCircles();
    int addCircle(const TMapCircle &circle);
    TMapCircle *circle(int index);
    const QList<TMapCircle> &circles() const { return m_circles; }
    void setCenterDotVisible(bool on);

    // Screen position of a coordinate in this view.
    QPointF toView(double lat, double lon) const;
    // Coordinate (x = longitude, y = latitude) of a view point.
    QPointF toCoordinate(QPointF viewPoint) const;

public slots:
    // New tiles are at hand: the view repaints.
    void tilesArrived();

signals:
    void zoomChanged(double zoom);
    void zoomLevel(double zoom);
    void moveEnd();
    void centerCoordinate(double lat, double lon);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool event(QEvent *e) override;

private:
    void paintTiles(QPainter &p);
    void paintGrid(QPainter &p, const QRectF &rect, int z, int x, int y);
    void paintCircles(QPainter &p);
    void paintMarkers(QPainter &p);
    void paintCenterDot(QPainter &p);
    void paintAttribution(QPainter &p);
    void layoutButtons();
    void moveCenterByPixels(QPointF delta);
    void setZoomAround(double zoom, QPointF anchor);
    void stopAnimations();
    void startFling(QPointF velocity);
    void finishMove();
    void finishZoom();
    void touch(QTouchEvent *e);
    void requestRepaint();

    ITileProvider *m_tiles = nullptr;
    TTapButton *m_zoomIn = nullptr;
    TTapButton *m_zoomOut = nullptr;
    QString m_attribution;
    double m_lat = 0;
    double m_lon = 0;
    double m_zoom = 11;
    QList<TMapMarker> m_markers;
    QList<TMapCircle> m_circles;
    bool m_centerDot = true;
    int m_updateDepth = 0;

    // dragging and flinging
    bool m_dragging = false;
    bool m_moved = false;
    QPointF m_lastPos;
    QPointF m_velocity; // pixels per millisecond
    QElapsedTimer m_moveClock;
    QVariantAnimation *m_fling = nullptr;
    QVariantAnimation *m_panAnim = nullptr;
    QPointF m_panDone;
    // zoom animation
    QVariantAnimation *m_zoomAnim = nullptr;
    double m_zoomTarget = 11;
    QPointF m_zoomAnchor;
    double m_wheelRest = 0;
    // pinch
    bool m_pinching = false;
    double m_pinchStartZoom = 0;
    double m_pinchStartDistance = 0;
    QPointF m_pinchLastMid;
};
