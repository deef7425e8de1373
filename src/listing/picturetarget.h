#pragma once

// Pictures of the picture module (net/udmpictures.h) shown in picture controls: the module
// hands over images, this makes the control show them.

#include "net/udmpictures.h"

#include <QSize>

class TImage;

// Photos keep their proportions: a photo (kind above 2) whose control sits in a rectangle makes
// the rectangle as high as its width x picture height / picture width. Logos and banners never
// change their rectangle, nor does a picture without a size.
void ApplyPhotoLayout(int welke, TImage *image, QSize pictureSize);

// The target that shows a picture in `image`: decoded at the control's size, with its file name,
// and a photo's rectangle following its proportions. Nothing happens once `image` is freed; a null
// `image` makes a target that takes nothing.
TPictureTarget PictureTargetOf(TImage *image);
