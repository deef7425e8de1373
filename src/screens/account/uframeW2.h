#pragma once

#include "ui/pageframe.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QPointF>
#include <QRectF>

class QLabel;
class QTouchEvent;
class TImage;

// Page "W2": one picture on a black page, to look at closely. It opens fitted to the page with
// its proportions kept; one finger or the mouse moves it, two fingers, the wheel or + and - zoom
// it, the arrow keys move it, and a double tap, 0 or Home fit it again. Every show starts fitted.
// A picture that is missing or does not decode leaves the page black with one quiet line.
class TFrameW2 : public TPageFrame {
    Q_OBJECT
public:
    TFrameW2(IShell &shell, QWidget *owner = nullptr);

    void initFrame() override; // runs at every show: forgets zoom and pan
    void SetLan() override;
    void ShowDataPre() override; // the picture of the last show goes before the slide
    void ShowData() override;    // loads `datadir` + `viewpicture` and fits it

    // One event of a touch gesture: a pan follows one finger at `location`; a zoom follows the
    // distance between two fingers. The first and the last event of a gesture say so.
    enum class GestureKind { Pan, Zoom };
    struct TGestureEventInfo {
        GestureKind kind = GestureKind::Pan;
        QPoint location;
        int distance = 0;
        bool begins = false;
        bool ends = false;
    };
    void FormGesture(const TGestureEventInfo &info);

    // The whole picture, as large as the page allows with its proportions, in the middle.
    void FitPicture();
    // Changes the size by `factor`, keeping the point of the picture under `anchor` (a point of
    // the page) where it is.
    void ZoomAround(double factor, QPointF anchor);
    // Moves the picture by `delta` page units.
    void MoveBy(QPointF delta);

    // Whether a picture is on the page (false while it is missing or unreadable).
    bool ShowsPicture() const;
    // The size of the picture on the page over its fitted size (1 when fitted).
    double Zoom() const;

    TImage *Image1 = nullptr; // the picture; its geometry is where it lies on the page
    QLabel *Label1 = nullptr; // says that the picture is not available

    // Gesture memory: the last finger position of a pan and the last finger distance of a zoom.
    QPoint FLastPosition;
    int FLastDistance = 0;

protected:
    bool event(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void touch(QTouchEvent *e);
    void noteTap(QPointF at);
    void place(QRectF picture);
    void showMissing(bool missing);
    QRectF fitted() const;
    QRectF fitted(QSizeF page) const;
    QSizeF pageSize() const;
    double maxWidth() const;

    QRectF m_picture; // where the picture lies, in page units (the control takes it rounded)
    QSizeF m_page;    // the page size it was placed on
    bool m_mouseDrag = false;
    bool m_panning = false;
    bool m_pinching = false;
    // A touch that neither moved nor became a pinch is a tap; two close together fit again.
    bool m_tapCandidate = false;
    QPointF m_touchStart;
    QElapsedTimer m_lastTap;
    QPointF m_lastTapAt;
};
