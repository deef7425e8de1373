#pragma once

// Test pictures whose every shift, flip or turn shows: four quarters of clear colours.

#include <QImage>
#include <QList>
#include <QSize>

namespace picturefixture {

inline const QRgb kTopLeft = qRgb(220, 20, 20);
inline const QRgb kTopRight = qRgb(20, 180, 20);
inline const QRgb kBottomLeft = qRgb(20, 20, 220);
inline const QRgb kBottomRight = qRgb(230, 200, 0);

// Four coloured quarters: any shift, flip or turn of a cut shows at its corners.
inline QImage Quarters(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, y < h ? (x < w ? kTopLeft : kTopRight) : (x < w ? kBottomLeft : kBottomRight));
    return image;
}

// The colours at the four corners (two pixels in).
inline QList<QRgb> Corners(const QImage &image)
{
    const int r = image.width() - 3;
    const int b = image.height() - 3;
    return {image.pixel(2, 2), image.pixel(r, 2), image.pixel(2, b), image.pixel(r, b)};
}

// The same colour, but for what scaling and compression change.
inline bool Near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 12 && qAbs(qGreen(a) - qGreen(b)) < 12 && qAbs(qBlue(a) - qBlue(b)) < 12;
}

} // namespace picturefixture
