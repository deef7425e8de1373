/*
 * Supplies the frame name, a numbered text and the camera wording; TPermissionNotice does the
 * rest.
 */
#include "screens/account/uframeY2.h"

#include "common/uitextref.h"

TFrameY2::TFrameY2(IShell &shell, QWidget *owner)
    : TPermissionNotice(
        shell, owner, QStringLiteral("TFrameY2"), uitext(342),
        QStringLiteral(
            "To start the Camera, Ormsvale needs your permission. Tap the bottom below to grant permission."))
{
}
