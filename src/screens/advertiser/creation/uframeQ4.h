#pragma once

#include "screens/advertiser/creation/guidedstep.h"

// Page "Q4", step 4 of the guided creation: the free text of the ad (at most 490 characters),
// stored tidied: lines trimmed, runs of empty lines made one, line feeds only.
class TFrameQ4 : public TGuidedStep {
    Q_OBJECT
public:
    TFrameQ4(IShell &shell, QWidget *owner = nullptr);
    void Savedata() override;
    QString NextPage() const override { return QStringLiteral("Q3"); }

    QPlainTextEdit *Memo1 = nullptr;
    QLabel *Label2 = nullptr; // characters used

protected:
    void FillFromItem() override;
    QWidget *FirstField() const override;
    void SetStepTexts() override;
};
