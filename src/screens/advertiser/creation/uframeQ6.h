#pragma once

#include "screens/advertiser/creation/guidedstep.h"

// Page "Q6", step 6 of the guided creation: the website, if the advertiser has one.
class TFrameQ6 : public TLineStep {
    Q_OBJECT
public:
    TFrameQ6(IShell &shell, QWidget *owner = nullptr);
};
