#pragma once

// Where the crop editor's frame sits and what it cuts: sizes of the frame per picture target,
// the placing of a picture, and the rendering of what the frame shows into the saved size.
// Plain functions of numbers and images, so the result can be checked pixel for pixel.

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

namespace cropgeometry {

// Picture targets: 1 logo, 2 banner, 3 small-ad picture, 100..109 gallery slots 1..10.
bool IsGallery(int target);
bool IsKnownTarget(int target);
// The saved size: 300x300, 720x120, 720x720, 936x720; empty for an unknown target.
QSize OutputSize(int target);
// "alogo.png", "abanner.png", "asmallpic.png", "etalage1.png".."etalage10.png".
QString OutputFileName(int target);

// The crop frame (its 1-unit border included) centred in an editing area of `area`. A frame
// that would be higher than the area is made smaller, keeping its shape.
QRectF FrameRect(int target, const QSizeF &area);
// The part inside the frame's border: what is cut.
QRectF InnerRect(const QRectF &frame);

// A picture of `picture` size just covering `inner`, centred on it.
QRectF CoverRect(const QSizeF &picture, const QRectF &inner);
// `rect` with the width `width` about the same centre, keeping its shape.
QRectF WithWidth(const QRectF &rect, double width);
// `rect` scaled by `factor` about its centre.
QRectF Scaled(const QRectF &rect, double factor);
// `rect` turned a quarter about its centre (width and height swap).
QRectF QuarterTurned(const QRectF &rect);
// The picture turned a quarter clockwise.
QImage QuarterTurned(const QImage &picture);

// Exactly what `inner` shows of `picture` drawn at `pictureRect` (on the white of the frame),
// stretched to `output`.
QImage Render(const QImage &picture, const QRectF &pictureRect, const QRectF &inner, const QSize &output);

// The photo editor's rule: a picture whose longer side is exactly 800 (and the other less)
// stays; otherwise it is scaled so its longer side is 800, the other rounded to the nearest.
QSize PhotoSize(const QSize &picture);

} // namespace cropgeometry
