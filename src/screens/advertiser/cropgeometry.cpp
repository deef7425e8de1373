/*
 * Computes, without any state, where the crop frame lies, how a picture is placed against it and
 * what ends up in the saved image. FrameRect gives the frame with its border, InnerRect takes the
 * border off, and the inner rectangle is what CoverRect fills and Render cuts. The target number
 * picks both the frame's shape and the output size, so the two switches and FrameRect have to be
 * changed together.
 */
#include "screens/advertiser/cropgeometry.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace cropgeometry {

bool IsGallery(int target) { return target >= 100 && target <= 109; }

bool IsKnownTarget(int target) { return target == 1 || target == 2 || target == 3 || IsGallery(target); }

QSize OutputSize(int target)
{
    switch (target) {
    case 1: return {300, 300};
    case 2: return {720, 120};
    case 3: return {720, 720};
    default: return IsGallery(target) ? QSize(936, 720) : QSize();
    }
}

QString OutputFileName(int target)
{
    switch (target) {
    case 1: return QStringLiteral("alogo.png");
    case 2: return QStringLiteral("abanner.png");
    case 3: return QStringLiteral("asmallpic.png");
    // Target 100 gives number 1 and target 109 number 10, the same names gallery::LocalFile builds
    // for slots 0 to 9.
    default: return IsGallery(target) ? QStringLiteral("etalage%1.png").arg(target - 99) : QString();
    }
}

QRectF FrameRect(int target, const QSizeF &area)
{
    const double w = area.width();
    const double h = area.height();
    QSizeF size;
    if (target == 1) {
        const double side = std::min(w, h) * 2.0 / 3.0 + 2;
        size = {side, side};
    } else if (target == 2) {
        const double width = w * 6.0 / 7.0 + 2;
        // The 2 is the border on both sides. In an area 700 wide the frame is 602x102, its inside
        // 600x100, which is 6 to 1 like the 720x120 output.
        size = {width, (width - 2) / 6.0 + 2};
    } else if (target == 3) {
        const double side = w * 5.0 / 8.0 + 2;
        size = {side, side};
    } else if (IsGallery(target)) {
        const double width = w * 5.0 / 8.0 + 2;
        // The ratio is that of 936 to 720. In an 800x300 area the height would be about 386, so
        // the height becomes 300 and the width 390.
        size = {width, width / 1.3};
        if (size.height() >= h)
            size = {1.3 * h, h};
    } else {
        return {};
    }
    if (size.height() > h) // a square frame in a wide, low area
        size = size * (h / size.height());
    return {QPointF((w - size.width()) / 2, (h - size.height()) / 2), size};
}

QRectF InnerRect(const QRectF &frame) { return frame.adjusted(1, 1, -1, -1); }

QRectF CoverRect(const QSizeF &picture, const QRectF &inner)
{
    if (picture.isEmpty() || inner.isEmpty())
        return inner;
    // The larger factor leaves no gap: a 400x200 picture over a 100x100 inside is scaled by 0.5
    // and not 0.25, giving 200x100 with the sides hanging over.
    const double factor = std::max(inner.width() / picture.width(), inner.height() / picture.height());
    QRectF r(QPointF(), picture * factor);
    r.moveCenter(inner.center());
    return r;
}

QRectF WithWidth(const QRectF &rect, double width)
{
    if (rect.width() <= 0 || width <= 0)
        return rect;
    return Scaled(rect, width / rect.width());
}

QRectF Scaled(const QRectF &rect, double factor)
{
    QRectF r(QPointF(), rect.size() * factor);
    r.moveCenter(rect.center());
    return r;
}

QRectF QuarterTurned(const QRectF &rect)
{
    QRectF r(QPointF(), rect.size().transposed());
    r.moveCenter(rect.center());
    return r;
}

QImage QuarterTurned(const QImage &picture) { return picture.transformed(QTransform().rotate(90)); }

QImage Render(const QImage &picture, const QRectF &pictureRect, const QRectF &inner, const QSize &output)
{
    QImage out(output, QImage::Format_ARGB32);
    out.fill(Qt::white);
    if (picture.isNull() || inner.isEmpty() || output.isEmpty())
        return out;
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter applies the later call first: a point is moved so the inside's corner lies at
    // zero, then stretched. An inside 150 wide doubles for an output of 300.
    p.scale(output.width() / inner.width(), output.height() / inner.height());
    p.translate(-inner.topLeft());
    p.drawImage(pictureRect, picture);
    return out;
}

QSize PhotoSize(const QSize &picture)
{
    const int w = picture.width();
    const int h = picture.height();
    if (w <= 0 || h <= 0)
        return {};
    if ((w == 800 && h < 800) || (h == 800 && w < 800))
        return picture;
    const double aspect = double(w) / h;
    // 1600x1000 becomes 800x500. Squares take the last line, so 500x500 becomes 800x800.
    if (w > h)
        return {800, int(std::nearbyint(800 / aspect))};
    return {int(std::nearbyint(800 * aspect)), 800};
}

} // namespace cropgeometry
