#pragma once

#include "screens/advertiser/creation/guidedstep.h"

// Page "Q6A", step 7 of the guided creation: the e-mail address on which customers reach the
// advertiser, if any.
class TFrameQ6A : public TLineStep {
    Q_OBJECT
public:
    TFrameQ6A(IShell &shell, QWidget *owner = nullptr);
};
