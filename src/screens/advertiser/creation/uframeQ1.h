#pragma once

#include "screens/advertiser/creation/guidedstep.h"

// Page "Q1", step 1 of the guided creation: the title of the new ad (at most 60 characters); a
// blank title cannot go on.
class TFrameQ1 : public TLineStep {
    Q_OBJECT
public:
    TFrameQ1(IShell &shell, QWidget *owner = nullptr);
};
