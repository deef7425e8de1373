/*
 * Ties the picture module to a TImage through the callbacks of a target. Both sized and show go
 * through ApplyPhotoLayout, so the rectangle around a photo is fitted when its size is reported
 * and again when the picture is shown.
 */
#include "listing/picturetarget.h"

#include "common/texthelpers.h"
#include "ui/timage.h"
#include "ui/trectangle.h"

void ApplyPhotoLayout(int welke, TImage *image, QSize pictureSize)
{
    if (welke <= kPictureBanner || !image || pictureSize.width() <= 0 || pictureSize.height() <= 0)
        return;
    QWidget *rect = image->parentWidget();
    if (!qobject_cast<const TRectangle *>(rect)) // round rectangles are rectangles too
        return;
    // The width stays and the height follows: a rectangle 300 wide with a 400 x 200 picture
    // becomes 150 high.
    const double height = double(rect->width()) * pictureSize.height() / pictureSize.width();
    rect->setFixedHeight(int(RoundHalfEven(height)));
}

TPictureTarget PictureTargetOf(TImage *image)
{
    TPictureTarget target;
    target.receiver = image;
    // The module calls these only while `receiver` lives.
    target.displaySize = [image] { return image->size() * image->devicePixelRatioF(); };
    target.sized = [image](int welke, QSize pictureSize) { ApplyPhotoLayout(welke, image, pictureSize); };
    target.show = [image](int welke, const QString &filename, const QImage &picture, QSize pictureSize) {
        image->setFileName(filename);
        image->setBitmap(picture, pictureSize);
        ApplyPhotoLayout(welke, image, pictureSize);
    };
    return target;
}
