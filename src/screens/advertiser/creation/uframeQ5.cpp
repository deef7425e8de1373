#include "screens/advertiser/creation/uframeQ5.h"

#include "common/uLanguage.h"
#include "common/uitextref.h"
#include "screens/discovery/discoverykit.h"
#include "screens/shared/citysearch.h"
#include "ui/searchedit.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

// The lookup number of this page's city search.
constexpr int kCityRequester = 3;
// Room under the city field where the suggestions begin, in design units; a longer list covers
// the hint and "Next" until a city is chosen.
constexpr int kListRoom = 60;

} // namespace

TFrameQ5::TFrameQ5(IShell &shell, QWidget *owner) : TGuidedStep(shell, owner, QStringLiteral("TFrameQ5"), 3)
{
    Edit1 = AddLineField(QStringLiteral("Edit1"), guided::kStreetMax);
    Label2 = AddText(QStringLiteral("Label2"));
    Edit2 = new TSearchEdit(Card());
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(100);
    Edit2->setButtonNames();
    AddRow(Edit2);
    // The suggestions float over this room, so they never hide "Next" nor leave the card.
    m_listRoom = new QWidget(Card());
    m_listRoom->setObjectName(QStringLiteral("CityListRoom"));
    AddRow(m_listRoom);
    CitySearch = new TCitySearch(Edit2, kCityRequester, Receiver::Q5_ProcessCityList, QStringLiteral("CityList"));
    connect(CitySearch, &TCitySearch::chosen, this, &TFrameQ5::CityChosen);
    connect(CitySearch, &TCitySearch::edited, this, &TGuidedStep::UpdateNext);
    SetLan();
}

void TFrameQ5::SetStepTexts()
{
    Label1->setText(lan(265));
    Edit1->setAccessibleName(lan(265));
    Label2->setText(lan(266));
    Edit2->setAccessibleName(lan(266));
    Edit2->setPlaceholderText(lan(1241));
    Edit2->setActionTexts(lan(362), lan(1104));
}

void TFrameQ5::FillFromItem()
{
    Edit1->setText(edititem.street);
    CitySearch->ShowCity(edititem.city_name, edititem.city_id);
    CitySearch->SearchEmpty();
}

QWidget *TFrameQ5::FirstField() const { return Edit1; }

void TFrameQ5::ProcessCityList(const QString &reply) { CitySearch->ProcessCitylist(reply); }

void TFrameQ5::CityChosen(const TCityChoice &place)
{
    // The ad keeps its own position; the city gives only its id and name.
    edititem.city_id = place.id;
    edititem.city_name = place.plaats;
    UpdateNext();
}

int TFrameQ5::Problem() const { return Edit2->tag() <= 0 ? uitext(266) : 0; }

void TFrameQ5::Savedata()
{
    edititem.street = Edit1->text().trimmed();
    edititem.city_id = Edit2->tag();
}

void TFrameQ5::resizeEvent(QResizeEvent *e)
{
    TGuidedStep::resizeEvent(e);
    m_listRoom->setFixedHeight(discovery::px(kListRoom));
    CitySearch->setScale(discovery::Scale());
}
