#pragma once

#include "screens/advertiser/creation/guidedstep.h"

class QListWidget;

// Page "Q7", step 8 of the guided creation: the language the ad is written in, from the languages
// the service offers ("NL- Nederlands").
class TFrameQ7 : public TGuidedStep {
    Q_OBJECT
public:
    TFrameQ7(IShell &shell, QWidget *owner = nullptr);
    void Savedata() override;
    QString NextPage() const override { return QStringLiteral("Q8"); }

    QLabel *Label2 = nullptr;
    QListWidget *ListBox1 = nullptr;

protected:
    void FillFromItem() override;
    QWidget *FirstField() const override;
    void SetStepTexts() override;
};
