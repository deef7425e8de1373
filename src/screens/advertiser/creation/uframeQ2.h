#pragma once

#include "screens/advertiser/creation/guidedstep.h"

// Page "Q2", step 2 of the guided creation: the subtitle, one line that says what the ad offers.
class TFrameQ2 : public TLineStep {
    Q_OBJECT
public:
    TFrameQ2(IShell &shell, QWidget *owner = nullptr);
};
