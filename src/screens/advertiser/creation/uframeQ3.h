#pragma once

#include "screens/advertiser/creation/guidedstep.h"

#include <QTimer>

class TCornerButton;

// Page "Q3", step 5 of the guided creation: the position of the ad, chosen on the map picker and
// shown as "lat=...  long=..."; a position still at (0, 0) cannot go on.
class TFrameQ3 : public TGuidedStep {
    Q_OBJECT
public:
    TFrameQ3(IShell &shell, QWidget *owner = nullptr);
    void LeavePage() override;
    int Problem() const override;
    QString NextPage() const override { return QStringLiteral("Q6"); }

    // Opens the map picker on the ad's position (the search centre while it has none).
    void CornerButton1Click();
    // "lat=51.441560  long=3.573860" for the position of `edititem`.
    static QString PositionText();

    QLabel *Label2 = nullptr; // the second explanation
    QLabel *Label3 = nullptr; // the position
    TTapButton *CornerButton1 = nullptr;

protected:
    void FillFromItem() override;
    void SetStepTexts() override;

private:
    // The map picker writes the position while this page waits under it; this notices.
    QTimer m_watch;
};
