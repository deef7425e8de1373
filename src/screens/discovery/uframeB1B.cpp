/*
 * Asks for the ads of the current search, sorts them by distance and shows them in one of two
 * lists, chosen by resultlistmode. PreShowData drops what is out of date, then ShowData sends a
 * query if searchfor.mustrefresh_items is set and none is under way. The reply comes back through
 * the registered receivers to ParseData2, which fills the shared itemlist, measures, sorts and
 * shows it. updatebusy spans the time from query to reply; a centre or distance changed meanwhile
 * sets m_refreshAfterReply, and the query is then repeated.
 */
#include "screens/discovery/uframeB1B.h"

#include "common/shellstate.h"
#include "common/texthelpers.h"
#include "common/uLanguage.h"
#include "device/udmgps.h"
#include "listing/blocklist.h"
#include "listing/listingstate.h"
#include "listing/udmitems.h"
#include "net/dataqueries.h"
#include "net/listedad.h"
#include "net/receivers.h"
#include "net/requestglobals.h"
#include "protocol/jsonmembers.h"
#include "screens/discovery/discoverykit.h"
#include "ui/shell.h"
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace discovery;

namespace {

// Stands in for the distance of an ad without a street, so that sorting puts it behind the ads
// with a smaller dx.
constexpr int kNoDistance = 9999999;

bool onResultsPage() { return currentpage == QLatin1String("B1B"); }

// The location module gives its fix in degrees, while the list centre and the ads' positions are
// in radians.
double radians(double degrees) { return degrees * M_PI / 180.0; }

// The elements of a list reply: a JSON array of objects (or of texts holding one object each),
// or an object whose members "1" to "n" hold them. `readable` turns false for a reply that is
// none of these and not one of the server's ways of saying "nothing" either.
QList<QJsonObject> replyObjects(const QString &answer, bool *readable)
{
    QList<QJsonObject> out;
    *readable = true;
    const QString trimmed = answer.trimmed();
    // These replies mean "no results", so `readable` stays true and the page shows its empty text
    // instead of a failure.
    if (trimmed.isEmpty() || trimmed == QLatin1String("0") || trimmed == QLatin1String("[]")
        || trimmed == QLatin1String("false"))
        return out;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(trimmed.toUtf8(), &error);
    // An element that is neither an object nor a text holding one is skipped, so one odd element
    // does not cost the rest of the list.
    auto take = [&out](const QJsonValue &v) {
        if (v.isObject()) {
            out.append(v.toObject());
        } else if (v.isString()) {
            const QJsonDocument inner = QJsonDocument::fromJson(v.toString().toUtf8());
            if (inner.isObject())
                out.append(inner.object());
        }
    };
    if (doc.isArray()) {
        for (const QJsonValue &v : doc.array())
            take(v);
    } else if (doc.isObject()) {
        const QJsonObject members = doc.object();
        // Counting stops at the first missing number: members "1", "2" and "4" give two elements.
        // An object without a member "1" gives an empty list that still counts as readable.
        for (int i = 1; members.contains(QString::number(i)); ++i)
            take(members.value(QString::number(i)));
    } else {
        Log(QStringLiteral("ParseData2: ") + error.errorString());
        *readable = false;
    }
    return out;
}

// The state labels of both lists get the same object name, so a search by name has to start from
// the list meant, not from the page.
TBlockList *resultList(QWidget *parent, const QString &name)
{
    auto *list = new TBlockList(parent);
    list->setObjectName(name);
    list->stateLabel()->setObjectName(QStringLiteral("Label1"));
    return list;
}

// The distance is kept in the "Tag" property. PressDistanceButton and SpeedButton1Click read it
// from there, so the caption can change without touching the logic.
TTapButton *distanceButton(QWidget *parent, const QString &name, int metres)
{
    auto *b = new TTapButton(parent);
    b->setObjectName(name);
    b->setProperty("Tag", metres);
    b->setText(QStringLiteral("%1m").arg(metres));
    b->setCornerRadius(6);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

// The fields shared with other lists come from ReadListedAd; the two category numbers are read for
// the look-around list alone.
tItem TFrameB1B::ReadResultItem(const QJsonObject &o, bool lookAround)
{
    tItem it;
    listedad::ReadListedAd(o, it);
    it.agenda = jsonmember::Int(o, "agendameldingen");
    it.tips = jsonmember::Int(o, "tipsversturen");
    if (lookAround) {
        it.subcat_lanid = jsonmember::Int(o, "subcat_lanid");
        it.cat_lanid = jsonmember::Int(o, "cat_lanid");
    }
    return it;
}

TFrameB1B::TFrameB1B(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    setObjectName(QStringLiteral("TFrameB1B"));
    QVBoxLayout *page = PageColumn(this, QStringLiteral("Rectangle2"), QStringLiteral("Label7"), &Rectangle2, &Label7);
    SwitchLocation = new TTapButton(Rectangle2);
    SwitchLocation->setObjectName(QStringLiteral("SwitchLocation"));
    SwitchLocation->setCheckable(true);
    SwitchLocation->setIconFraction(0.8);
    SwitchLocation->setCursor(Qt::PointingHandCursor);
    connect(SwitchLocation, &TTapButton::tapped, this, &TFrameB1B::SwitchLocationTap);
    // Balances the switch on the right, so the title stays centred.
    auto *balance = new QWidget(Rectangle2);
    balance->setObjectName(QStringLiteral("HeaderBalance"));
    // The cast is unchecked: it relies on PageColumn giving the header a horizontal row as its
    // layout.
    auto *headerRow = static_cast<QHBoxLayout *>(Rectangle2->layout());
    headerRow->insertWidget(0, balance);
    headerRow->addWidget(SwitchLocation);

    Rectangle1 = new QWidget(this);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    Rectangle1->setAttribute(Qt::WA_StyledBackground, true);
    Rectangle1->setStyleSheet(QStringLiteral("#Rectangle1 { background: #E3F0FF; }"));
    auto *bar = new QHBoxLayout(Rectangle1);
    bar->setContentsMargins(0, 2, 0, 2);
    bar->setSpacing(0);
    bar->addStretch(1);
    SpeedButton1 = distanceButton(Rectangle1, QStringLiteral("SpeedButton1"), 100);
    SpeedButton3 = distanceButton(Rectangle1, QStringLiteral("SpeedButton3"), 250);
    SpeedButton2 = distanceButton(Rectangle1, QStringLiteral("SpeedButton2"), 500);
    // The order here is the order on screen, 100, 250, 500 metres, which is not the order of the
    // button names.
    for (TTapButton *b : {SpeedButton1, SpeedButton3, SpeedButton2}) {
        bar->addWidget(b);
        connect(b, &TTapButton::tapped, this, [this, b] { SpeedButton1Click(b); });
    }
    bar->addStretch(1);
    page->addWidget(Rectangle1);

    auto *lists = new QWidget(this);
    lists->setObjectName(QStringLiteral("Lists"));
    auto *stack = new QVBoxLayout(lists);
    stack->setContentsMargins(0, 0, 0, 0);
    VertScrollBox1 = resultList(lists, QStringLiteral("VertScrollBox1"));
    stack->addWidget(VertScrollBox1);
    ListBox1 = resultList(lists, QStringLiteral("ListBox1"));
    // The lines carry their own room above and below.
    ListBox1->setMargins(0, 0);
    // The list's inner padding on both sides.
    m_listPadding = InsetHolder(lists, ListBox1);
    stack->addWidget(m_listPadding);
    m_holder = InsetHolder(this, lists);
    page->addWidget(m_holder, 1);

    // Both connections name the page as receiver, so Qt drops them when the page is destroyed,
    // although the location module may live on.
    connect(EnsureGPS(), &TdmGPS::LocationChanged, this, &TFrameB1B::FollowLocation);
    connect(EnsureGPS(), &TdmGPS::SensorStopped, this, &TFrameB1B::ShowLocationSwitch);
    SetLan();
}

TFrameB1B::~TFrameB1B()
{
    // The registered callbacks hold a pointer to this page, so they have to go before it does; a
    // reply arriving later would otherwise call into a destroyed object.
    receivers::Unregister(Receiver::B1B_ParseData2);
    receivers::Unregister(Receiver::B1B_QueryFailed);
    receivers::Unregister(Receiver::B1B_ParseData);
}

void TFrameB1B::initFrame()
{
    updatebusy = false;
    // Has to be set before PressDistanceButton, which marks the button whose distance equals it:
    // at the start the one for 500 m.
    walkingdistance = 500;
    havenewsearchpos = 0;
    nearbylat = listlat = searchfor.lat;
    nearbylong = listlong = searchfor.long_;
    PressDistanceButton();
    receivers::Register(Receiver::B1B_ParseData2, [this](const QString &json) { ParseData2(json); });
    receivers::Register(Receiver::B1B_QueryFailed, [this](const QString &) { ShowLoadFailed(); });
    receivers::Register(Receiver::B1B_ParseData, [this](const QString &json) { ParseData(json); });
}

void TFrameB1B::SetLan()
{
    VertScrollBox1->setEmptyText(lan(153));
    ListBox1->setEmptyText(lan(153));
}

// Any mode other than 2 counts as an ordinary search, here as in ShownList.
QString TFrameB1B::HelpMode() const { return QString::number(resultlistmode == 2 ? 2 : 1); }

// Look-around mode wins over a keyword, and a keyword over the subcategory. PreShowData calls this
// after a mode change, and ShowList may later add the count.
void TFrameB1B::SetHeader()
{
    if (resultlistmode == 2)
        Label7->setText(lan(867));
    else if (searchfor.search_by_keyword)
        Label7->setText(CaptionEscape(lan(141) + QStringLiteral(": ") + searchfor.keyword));
    else
        Label7->setText(CaptionEscape(searchfor.subcategorie_description));
    // The list is read out by what it lists.
    ShownList()->setAccessibleName(Label7->text());
}

TBlockList *TFrameB1B::ShownList() const { return resultlistmode == 2 ? ListBox1 : VertScrollBox1; }

int TFrameB1B::BuiltCount() const { return ShownList()->builtCount(); }

bool TFrameB1B::BuildingDone() const { return ShownList()->buildingDone(); }

void TFrameB1B::PreShowData()
{
    listlat = searchfor.lat;
    listlong = searchfor.long_;
    // Clearing the mark lets the ShowData that follows send a query even if an earlier one got no
    // reply.
    updatebusy = false;
    if (searchfor.mustrefresh_items) {
        Hidedata();
        itemlist.clear();
        m_results.clear();
        const bool around = resultlistmode == 2;
        // The mode may have changed since the last visit, so the distance bar and both lists are
        // switched over before anything new is shown.
        Rectangle1->setVisible(around);
        ListBox1->setVisible(around);
        m_listPadding->setVisible(around);
        VertScrollBox1->setVisible(!around);
        SetHeader();
        if (around)
            PressDistanceButton();
    } else if (itemlist.isEmpty() && !m_results.isEmpty()) {
        // Leaving the list by Back emptied the shared list; the blocks still show these ads.
        itemlist = m_results;
    }
    ShowLocationSwitch();
    FrameResized();
}

void TFrameB1B::ShowData()
{
    // Runs on each call, with or without a query, because LeavePage switched the sensor off.
    SwitchSensor(searchfor.uselocation);
    if (searchfor.mustrefresh_items && !updatebusy)
        AskList();
    // Undoes the pause from LeavePage, so a long list goes on building where it stopped.
    ShownList()->setBuildingPaused(false);
}

void TFrameB1B::AskList()
{
    // Set before the query goes out, so a second ShowData in the meantime does not send another.
    updatebusy = true;
    itemlist.clear();
    m_results.clear();
    ShownList()->showLoading();
    if (resultlistmode == 2) {
        // These globals are filled before getSQL is called, so they hold the centre and walking
        // distance that belong to this query.
        aroundlat = listlat;
        aroundlong = listlong;
        aroundradius = walkingdistance;
        dataqueries::getSQL(12, dbAroundHere);
    } else {
        dataqueries::getSQL(13, dbitemsll);
    }
}

void TFrameB1B::ParseData(const QString &answer) { ParseData2(answer); }

void TFrameB1B::ParseData2(const QString &answer)
{
    bool readable = true;
    const QList<QJsonObject> objects = replyObjects(answer, &readable);
    // With a refresh pending, an unreadable reply is not reported: it is treated as an empty list
    // and the new query below replaces it at once.
    if (!readable && !m_refreshAfterReply) {
        ShowLoadFailed();
        return;
    }
    itemlist.clear();
    const bool around = resultlistmode == 2;
    for (const QJsonObject &o : objects)
        itemlist.append(ReadResultItem(o, around));
    // The order matters: sorting needs the distances, and ShowList numbers the ads by their sorted
    // place.
    CalcList();
    SortList();
    ShowList();
    // An empty result leaves the refresh due, so the next visit asks again; a filled list is kept.
    searchfor.mustrefresh_items = itemlist.isEmpty();
    if (m_refreshAfterReply) {
        // The centre or the distance changed while this reply was on its way.
        m_refreshAfterReply = false;
        // ShowList has just cleared updatebusy, so the next query can start from here and sets it
        // again.
        searchfor.mustrefresh_items = true;
        AskList();
    }
}

void TFrameB1B::CalcList()
{
    for (tItem &it : itemlist) {
        if (it.street.isEmpty()) {
            it.dx = kNoDistance;
            continue;
        }
        // Result positions arrive in radians, as the list position is.
        it.dx = static_cast<int>(RoundHalfEven(Distance(it.gpslat, it.gpslong, listlat, listlong)));
    }
}

// Distances 120, 9999999, 80 and 120 become 80, 120, 120 and 9999999, with the two at 120 in the
// order they came.
void TFrameB1B::SortList()
{
    // Stable: ads at the same distance keep the server's order.
    std::stable_sort(itemlist.begin(), itemlist.end(), [](const tItem &a, const tItem &b) { return a.dx < b.dx; });
}

void TFrameB1B::ShowList()
{
    if (itemlist.isEmpty()) {
        m_results.clear();
        ShownList()->showEmpty();
        updatebusy = false;
        searchfor.mustrefresh_items = true;
        return;
    }
    for (int i = 0; i < itemlist.size(); ++i) {
        // The index is the ad's place in the sorted list, and returnpage names this page as the
        // one to go back to.
        itemlist[i].index = i;
        itemlist[i].returnpage = QStringLiteral("B1B");
    }
    // The copy keeps the ads for blocks that are built later, even after EmptyResultList or
    // another page has changed itemlist.
    m_results = itemlist;
    ShownList()->setEntries(int(m_results.size()),
                            [this](QWidget *page, int top, int index) { return BuildBlock(page, top, index); });
    if (resultlistmode == 2) {
        // The count is for the service's own staff.
        if (profile.is_team)
            Label7->setText(lan(867) + QStringLiteral(" (") + QString::number(itemlist.size()) + QStringLiteral(")"));
        PressDistanceButton();
    }
    updatebusy = false;
}

int TFrameB1B::BuildBlock(QWidget *page, int top, int index) const
{
    // The list may ask for a block after m_results was cleared or became shorter. Returning `top`
    // unchanged means that nothing was placed.
    if (index >= m_results.size())
        return top;
    const tItem &it = m_results.at(index);
    if (resultlistmode == 2)
        return Items(shell())->showshorttitleInDeBuurt(page, top, it);
    return Items(shell())->showtitle(page, top, 65, it, true, true, false);
}

void TFrameB1B::ShowLoadFailed()
{
    itemlist.clear();
    m_results.clear();
    updatebusy = false;
    // A centre or distance changed meanwhile is what the next try asks for anyway.
    m_refreshAfterReply = false;
    // Keeps the refresh due, so the next visit also asks again if the user does not press the
    // button.
    searchfor.mustrefresh_items = true;
    ShownList()->showFailed(lan(1122), [this] { AskList(); });
}

void TFrameB1B::Hidedata()
{
    // Blocks of either mode go, so a mode change never shows the other mode's blocks.
    VertScrollBox1->clear();
    ListBox1->clear();
}

// m_results and the blocks stay. PreShowData uses m_results to fill itemlist again when the user
// comes back and no refresh is due.
void TFrameB1B::EmptyResultList() { itemlist.clear(); }

void TFrameB1B::LeavePage()
{
    // Blocks are built for this page; the rest waits until it is back.
    VertScrollBox1->setBuildingPaused(true);
    ListBox1->setBuildingPaused(true);
    // The device is followed on this page only while it is in front; ShowData starts the sensor
    // again if the setting is on.
    SwitchSensor(false);
}

void TFrameB1B::PressDistanceButton()
{
    for (TTapButton *b : {SpeedButton1, SpeedButton3, SpeedButton2}) {
        const bool chosen = b->property("Tag").toInt() == walkingdistance;
        b->setChecked(chosen);
        b->setCheckable(true);
        // Repeated because a Qt button that is not yet checkable ignores setChecked, so on the
        // first run this call is the one that counts.
        b->setChecked(chosen);
        b->setFill(chosen ? QColor(Qt::white) : QColor(Qt::transparent));
        b->setStroke(chosen ? kDodgerBlue : QColor(0xB0, 0xC4, 0xDE), 1);
        b->setTextColor(chosen ? QColor(Qt::blue) : QColor(Qt::black));
    }
}

void TFrameB1B::SpeedButton1Click(TTapButton *button)
{
    const int metres = button->property("Tag").toInt();
    if (metres == walkingdistance)
        return;
    walkingdistance = metres;
    PressDistanceButton();
    Hidedata();
    itemlist.clear();
    m_results.clear();
    searchfor.mustrefresh_items = true;
    // Tapping 250 m while the 500 m query is under way sends nothing yet: ShowData sees updatebusy
    // and skips the query. When the 500 m reply arrives, ParseData2 finds this mark and asks for
    // 250 m.
    if (updatebusy)
        m_refreshAfterReply = true;
    ShowData();
}

// --- following the device -------------------------------------------------------------------

void TFrameB1B::ShowLocationSwitch()
{
    // The look follows the stored setting rather than the button's own state, so calling it again
    // after any change brings both into line.
    const bool on = searchfor.uselocation;
    SwitchLocation->setChecked(on);
    SwitchLocation->setIconResource(on ? QStringLiteral(":/discovery/icons/location.svg")
                                       : QStringLiteral(":/discovery/icons/location_off.svg"));
    SwitchLocation->setToolTip(lan(396));
    SwitchLocation->setAccessibleName(lan(396));
}

void TFrameB1B::SwitchSensor(bool on)
{
    TdmGPS *gps = EnsureGPS();
    if (on) {
        // Starting needs the permission mark and this page in front; stopping needs neither.
        if (!gps->sensoron && permissions.Access_fine_location && onResultsPage())
            gps->turn_on_gps(true);
    } else if (gps->sensoron) {
        gps->turn_on_gps(false);
    }
    // Readings from before a switch do not count towards moving the centre.
    havenewsearchpos = 0;
}

void TFrameB1B::SwitchLocationTap()
{
    searchfor.uselocation = !searchfor.uselocation;
    if (searchfor.uselocation) {
        // Switching it on is the user asking again, so the device may ask for the permission.
        permissions.Access_fine_location = true;
        SwitchSensor(true);
        // A fix that is already known is used at once, but as the count was just reset it is the
        // first of the two readings needed.
        if (EnsureGPS()->sensoron && EnsureGPS()->HasFix())
            FollowLocation();
    } else {
        SwitchSensor(false);
    }
    ShowLocationSwitch();
}

void TFrameB1B::FollowLocation()
{
    TdmGPS *gps = EnsureGPS();
    // The module is shared, so a new fix can arrive while another page is in front or the setting
    // is off.
    if (!onResultsPage() || !searchfor.uselocation || !gps->HasFix())
        return;
    const double lat = radians(gps->fixlat);
    const double lon = radians(gps->fixlong);
    // A move counts once it leaves a third of the search radius, in both modes: the walking
    // distance only limits which ads the look-around list shows.
    if (Distance(lat, lon, listlat, listlong) > searchfor.radius / 3.0)
        ++havenewsearchpos;
    else
        havenewsearchpos = 0;
    // With a radius of 3000, readings at 1200, 900, 1100 and 1300 from the centre count 1, 0, 1,
    // 2, so the centre moves at the fourth. A single stray reading does not move it.
    if (havenewsearchpos < 2)
        return;
    havenewsearchpos = 0;
    // The copies of the centre change together; PreShowData takes the list position from
    // searchfor, so a centre stored only in the list would be lost on the next visit.
    nearbylat = listlat = searchfor.lat = lat;
    nearbylong = listlong = searchfor.long_ = lon;
    Log(QStringLiteral("search centre follows the device"));
    searchfor.mustrefresh_items = true;
    if (updatebusy) {
        m_refreshAfterReply = true;
        return;
    }
    ShowData();
}

// --- layout ----------------------------------------------------------------------------------

void TFrameB1B::FrameResized()
{
    landscape = width() > height();
    const bool around = resultlistmode == 2;
    ListBox1->setVisible(around);
    m_listPadding->setVisible(around);
    VertScrollBox1->setVisible(!around);
    Rectangle1->setVisible(around);
    SetInset(m_holder, LandscapeInset(this));
    SetInset(m_listPadding, px(30) - px(10));
    SizeHeaderBar(Rectangle2, Label7);
    // Read after SizeHeaderBar has set the height. The switch and the empty widget opposite get
    // the same square, for example 48 by 48, which keeps the title in the middle.
    const int h = Rectangle2->height();
    SwitchLocation->setFixedSize(h, h);
    Rectangle2->findChild<QWidget *>(QStringLiteral("HeaderBalance"))->setFixedSize(h, h);
    Rectangle1->setFixedHeight(px(30));
    for (TTapButton *b : {SpeedButton1, SpeedButton3, SpeedButton2}) {
        b->setFixedSize(px(65), px(26));
        ui::SetScaledFont(b, 13, Scale(), true);
    }
    VertScrollBox1->setScale(Scale());
    ListBox1->setScale(Scale());
}

void TFrameB1B::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    FrameResized();
}
