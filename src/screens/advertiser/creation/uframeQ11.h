#pragma once

#include "screens/advertiser/creation/guidedstep.h"

class QCheckBox;

// Page "Q11", step 12 of the guided creation: whether visitors may comment, and the acceptance of
// the terms of use (asked only of a user who has not accepted them yet). Unticking the terms
// opens them; the tour goes on only with the terms accepted.
class TFrameQ11 : public TGuidedStep {
    Q_OBJECT
public:
    TFrameQ11(IShell &shell, QWidget *owner = nullptr);
    void Savedata() override;
    int Problem() const override;
    QString NextPage() const override { return QStringLiteral("Q12"); }

    // Opens the terms page; it returns here (and at once when its box is ticked).
    void ShowTerms();

    QCheckBox *CheckBox1 = nullptr; // allow public comments
    QCheckBox *CheckBox2 = nullptr; // allow chat (kept, not shown)
    QCheckBox *CheckBox3 = nullptr; // the terms are accepted
    QLabel *Label2 = nullptr;       // why the terms must be accepted
    TTapButton *CornerButton1 = nullptr;

protected:
    void FillFromItem() override;
    void SetStepTexts() override;
};
