#pragma once

#include "screens/account/permissionnotice.h"

// Page "Y2": the camera permission is missing; the picture editors show it instead of opening
// the camera.
class TFrameY2 : public TPermissionNotice {
    Q_OBJECT
public:
    TFrameY2(IShell &shell, QWidget *owner = nullptr);
};
