#pragma once

#include "screens/account/permissionnotice.h"

// Page "Y1": the photo storage permission is missing; the picture editors show it instead of opening
// the photo library.
class TFrameY1 : public TPermissionNotice {
    Q_OBJECT
public:
    TFrameY1(IShell &shell, QWidget *owner = nullptr);
};
