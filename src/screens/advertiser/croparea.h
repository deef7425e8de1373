#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

// The editing area of the picture editors. With a crop target it shows the crop frame in the
// middle, the picture under it (dimmed outside the frame) and lets the user place the picture:
// drag with a finger or the mouse, pinch, turn the wheel, or use the arrow keys (left and right
// move, up and down make it larger and smaller, with Shift they move it up and down). Without a
// target it shows the whole picture fitted into the area.
class TCropArea : public QWidget {
    Q_OBJECT
public:
    explicit TCropArea(QWidget *parent = nullptr);

    // 0: no frame, the picture is only shown.
    void setTarget(int target);
    int target() const { return m_target; }
    // A new picture, placed to just cover the frame (or fitted without a frame).
    void setPicture(const QImage &picture);
    // A saved picture of the target: it fills the frame exactly, as it was cut.
    void setPictureInFrame(const QImage &picture);
    void clearPicture();
    void rotate();
    // Up and down: the picture 2 units wider or narrower (20 when it is far wider than the frame).
    void ChangSizeByKeyboard(int key);

    bool hasPicture() const { return !m_picture.isNull(); }
    const QImage &picture() const { return m_picture; }
    // Counts the pictures set and cleared: a picture asked for before the count changed is
    // no longer wanted when it arrives.
    int pictureChanges() const { return m_pictureChanges; }
    QRectF pictureRect() const { return m_pictureRect; }
    QRectF frameRect() const { return m_frame; }
    // What the frame shows, at the given size.
    QImage cut(const QSize &output) const;

signals:
    // The user (or a call above) changed the picture or where it sits.
    void changed();
    // The crop frame moved or took another shape (a resize, another target).
    void frameChanged();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool event(QEvent *e) override;

private:
    void layoutFrame();
    void place(const QRectF &rect);
    double sizeStep() const;

    int m_target = 0;
    QImage m_picture;
    int m_pictureChanges = 0;
    QRectF m_pictureRect;
    QRectF m_frame;
    QPointF m_dragFrom;
    bool m_dragging = false;
    double m_lastPinch = 1.0;
};
