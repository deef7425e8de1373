/*
 * Shows an image that is either handed over ready or produced by a function on first use. Setting
 * one kind discards the other, and both paintEvent and outside callers get the pixels through
 * bitmap(), which runs a pending function.
 */
#include "ui/timage.h"

#include <QMouseEvent>
#include <QPainter>

#include <utility>

// Mouse events pass through to what lies beneath until setHitTest(true).
TImage::TImage(QWidget *parent) : QWidget(parent) { setHitTest(false); }

void TImage::setWrapMode(WrapMode mode)
{
    m_wrap = mode;
    update();
}

void TImage::setBitmap(const QImage &bitmap, QSize sourceSize)
{
    m_make = nullptr;
    m_bitmap = bitmap;
    m_sourceSize = sourceSize.isEmpty() ? bitmap.size() : sourceSize;
    update();
    emit bitmapChanged();
}

void TImage::setBitmapLater(QSize size, std::function<QImage()> make)
{
    m_bitmap = QImage();
    m_make = std::move(make);
    m_sourceSize = size;
    update();
    emit bitmapChanged();
}

const QImage &TImage::bitmap() const
{
    // The function is taken out before it runs, so it runs once even if it returns a null image.
    if (m_make)
        m_bitmap = std::exchange(m_make, nullptr)();
    return m_bitmap;
}

void TImage::clearBitmap() { setBitmap(QImage()); }

void TImage::setHitTest(bool on) { setAttribute(Qt::WA_TransparentForMouseEvents, !on); }

void TImage::paintEvent(QPaintEvent *)
{
    // The size is tested first, so an empty widget does not trigger the deferred image.
    if (width() <= 0 || height() <= 0 || bitmap().isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QRectF target(rect());
    bool fit = m_wrap == WrapMode::Fit;
    if (m_wrap == WrapMode::StretchNear && m_bitmap.height() > 0 && height() > 0) {
        // A square image in a 110 by 100 widget gives 0.91 and is stretched; in 200 by 100 it
        // gives 0.5 and keeps its proportions.
        const double ratio = (double(m_bitmap.width()) / m_bitmap.height()) / (double(width()) / height());
        fit = ratio < 0.85 || ratio > 1.0 / 0.85;
    }
    if (fit) {
        QSizeF fitted = QSizeF(m_bitmap.size()).scaled(target.size(), Qt::KeepAspectRatio);
        target = QRectF(QPointF(0, 0), fitted);
        target.moveCenter(QRectF(rect()).center());
    }
    p.drawImage(target, m_bitmap);
}

void TImage::mousePressEvent(QMouseEvent *e)
{
    m_pressed = e->button() == Qt::LeftButton;
    e->accept();
}

void TImage::mouseReleaseEvent(QMouseEvent *e)
{
    const bool tap = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_pressed = false;
    e->accept();
    // Emitted last, once the press state is reset.
    if (tap)
        emit tapped();
}
