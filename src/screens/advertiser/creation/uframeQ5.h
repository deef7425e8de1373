#pragma once

#include "screens/advertiser/creation/guidedstep.h"

class TCitySearch;
class TSearchEdit;
struct TCityChoice;

// Page "Q5", step 3 of the guided creation: the street and the city of the ad. The city is chosen
// from the server's suggestions under the field; a typed name that was not chosen cannot go on.
class TFrameQ5 : public TGuidedStep {
    Q_OBJECT
public:
    TFrameQ5(IShell &shell, QWidget *owner = nullptr);
    void Savedata() override;
    int Problem() const override;
    QString NextPage() const override { return QStringLiteral("Q4"); }

    // The suggestions of the city search arrived.
    void ProcessCityList(const QString &reply);

    QLineEdit *Edit1 = nullptr;   // street
    QLabel *Label2 = nullptr;     // how the city is chosen
    TSearchEdit *Edit2 = nullptr; // city; its tag is the chosen city's id
    TCitySearch *CitySearch = nullptr;

protected:
    void FillFromItem() override;
    QWidget *FirstField() const override;
    void SetStepTexts() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void CityChosen(const TCityChoice &place);
    QWidget *m_listRoom = nullptr;
};
