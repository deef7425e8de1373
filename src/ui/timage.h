#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

// A picture control: shows a bitmap stretched over its whole area or fitted inside it. It
// remembers the size of the picture as it was before it was decoded at display size, so that
// layouts can keep the picture's proportions.
class TImage : public QWidget {
    Q_OBJECT
public:
    // Stretch fills the control; Fit keeps the picture's proportions inside it; StretchNear
    // stretches a picture whose proportions are close to the control's and fits any other.
    enum class WrapMode { Stretch, Fit, StretchNear };

    explicit TImage(QWidget *parent = nullptr);

    void setWrapMode(WrapMode mode);
    WrapMode wrapMode() const { return m_wrap; }

    // `sourceSize` is the picture's own size; an empty one means the size of `bitmap`.
    void setBitmap(const QImage &bitmap, QSize sourceSize = QSize());
    // A bitmap of `size` that `make` draws when it is first needed: when the control is painted
    // or the bitmap is asked for. A picture that is costly to draw then costs nothing while the
    // control is out of sight (a page still outside the window).
    void setBitmapLater(QSize size, std::function<QImage()> make);
    void clearBitmap();
    const QImage &bitmap() const;
    bool isEmpty() const { return m_bitmap.isNull() && !m_make; }
    QSize bitmapSize() const { return m_sourceSize; }

    // The file the bitmap came from, empty when none (viewer screens read it on a tap).
    void setFileName(const QString &name) { m_fileName = name; }
    QString fileName() const { return m_fileName; }

    // Touches pass through to the control underneath unless the picture is made touchable.
    void setHitTest(bool on);

signals:
    void bitmapChanged();
    void tapped();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    mutable QImage m_bitmap;
    mutable std::function<QImage()> m_make; // the bitmap still to be drawn
    QSize m_sourceSize;
    QString m_fileName;
    WrapMode m_wrap = WrapMode::Stretch;
    bool m_pressed = false;
};
