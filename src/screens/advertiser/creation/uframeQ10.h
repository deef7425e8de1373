#pragma once

#include "screens/advertiser/creation/guidedstep.h"

// Page "Q10", step 11 of the guided creation: up to three keywords the ad is found by.
class TFrameQ10 : public TGuidedStep {
    Q_OBJECT
public:
    TFrameQ10(IShell &shell, QWidget *owner = nullptr);
    void Savedata() override;
    QString NextPage() const override { return QStringLiteral("Q11"); }

    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;

protected:
    void FillFromItem() override;
    QWidget *FirstField() const override;
    void SetStepTexts() override;

private:
    QLabel *m_captions[3] = {};
};
