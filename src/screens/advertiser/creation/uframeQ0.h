#pragma once

#include "screens/advertiser/creation/guidedstep.h"

// Page "Q0", the introduction of the guided creation: what the tour asks for, and "Start the
// tour".
class TFrameQ0 : public TGuidedStep {
    Q_OBJECT
public:
    TFrameQ0(IShell &shell, QWidget *owner = nullptr);
    void ShowData() override {}
    QString NextPage() const override { return QStringLiteral("Q1"); }

    QLabel *Label2 = nullptr; // what the tour asks for

protected:
    void SetStepTexts() override;
};
