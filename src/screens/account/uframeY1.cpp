/*
 * Supplies the frame name, a numbered text and the gallery wording; TPermissionNotice does the
 * rest.
 */
#include "screens/account/uframeY1.h"

#include "common/uitextref.h"

TFrameY1::TFrameY1(IShell &shell, QWidget *owner)
    : TPermissionNotice(
        shell, owner, QStringLiteral("TFrameY1"), uitext(341),
        QStringLiteral(
            "To open the Photo Gallery, Ormsvale needs your permission. Tap the bottom below to grant permission."))
{
}
