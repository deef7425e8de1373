#pragma once

#include "screens/advertiser/creation/guidedstep.h"

#include <QStringList>

class QCheckBox;

// Page "Q12", step 13 of the guided creation: whether the ad goes public at once, and "Upload",
// which sends the new ad. The server answers the new ad's id; any other answer is shown on the
// page and the tour stays as it is, ready to try again.
class TFrameQ12 : public TGuidedStep {
    Q_OBJECT
public:
    TFrameQ12(IShell &shell, QWidget *owner = nullptr);
    void Savedata() override;
    QString NextPage() const override { return QStringLiteral("A"); }

    // Sends `edititem`; true when the server stored it.
    bool Opslaan();
    // The upload form of a new ad made by the tour.
    static QStringList UploadLines(const tItem &item, bool isTeam);
    // What the page says about an answer that is not the new ad's id.
    static QString RefusalText(const QString &answer, bool answered);

    QCheckBox *CheckBox1 = nullptr; // publish at once
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr; // why the upload failed

protected:
    void FillFromItem() override;
    void SetStepTexts() override;
    void GoOn() override;
};
