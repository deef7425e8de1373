#pragma once

#include "screens/advertiser/creation/guidedstep.h"

// Page "Q8", step 9 of the guided creation: the phone number, if any.
class TFrameQ8 : public TLineStep {
    Q_OBJECT
public:
    TFrameQ8(IShell &shell, QWidget *owner = nullptr);
};
