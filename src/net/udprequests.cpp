#include "net/udprequests.h"

#include "common/texthelpers.h"
#include "common/uCommon.h"
#include "net/numberformat.h"
#include "net/receivers.h"
#include "net/requestglobals.h"
#include "net/sessionfields.h"
#include "protocol/wire.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace udprequests {
namespace {

QString num(long long value) { return QString::number(value); }

QString dbId() { return num(profile.db_id); }

QString dotDate(TDateTime daycount) { return FromTDateTime(daycount).date().toString(QStringLiteral("yyyy.MM.dd")); }

QString utcOffsetHours() { return num(RoundHalfEven(QDateTime::currentDateTime().offsetFromUtc() / 3600.0)); }

void addLogin(wire::OrderedJson &o)
{
    o.add("a", "1")
        .add("d", profile.device_id)
        .add("u", profile.email)
        .add("p", profile.password)
        .add("l", profile.language)
        .add("b", BuildLabel())
        .add("n", profile.displayname)
        .add("f", mobile.devicetoken)
        .add("g", utcOffsetHours())
        .add("h", profile.phone);
    lastlogin = Now();
}

QString lat10000() { return Times10000(searchfor.lat); }
QString long10000() { return Times10000(searchfor.long_); }

QString anitemId() { return receivers::Field(ScreenField::B1B1_anitem_id, QStringLiteral("0")); }

bool onTipPage() { return currentpage == QLatin1String("G1"); }

// Fills the pairs of request `nr` and returns its log text; an empty optional log text
// means the request cannot be built.
bool addPairs(int nr, wire::OrderedJson &o, QString &logText)
{
    switch (nr) {
    case 1:
        logText = "Login 1";
        addLogin(o);
        break;
    case 2:
        logText = "Signup";
        addLogin(o);
        break;
    case 3:
        logText = "request NP";
        o.add("u", profile.email).add("l", profile.language);
        break;
    case 4:
        // The passwords themselves never reach the log.
        logText = "Change Password";
        o.add("u", profile.email).add("p", profile.password).add("b", profile.newpassword);
        break;
    case 5:
        // A promotion code claims an ad, so it is kept out of the log.
        logText = "Claim Promocode";
        o.add("u", dbId()).add("p", promoinput);
        break;
    case 7:
        logText = "New promo";
        o.add("p", newpromo);
        break;
    case 8:
        logText = "get promocode";
        o.add("i", dbId());
        break;
    case 9:
        logText = "get my credits";
        o.add("i", dbId());
        break;
    case 10: {
        logText = "Extend expiration";
        const bool teamFreeAd = profile.is_team && workitem.kind == 0;
        o.add("i", num(workitem.id))
            .add("u", num(workitem.user_id))
            .add("c", num(workitem.totalcredits))
            .add("e", teamFreeAd ? QStringLiteral("1000") : num(workitem.extradays));
        break;
    }
    case 11:
        logText = "Publish/unplublish item";
        o.add("i", num(workitem.id)).add("u", num(workitem.user_id)).add("p", num(workitem.publiceren));
        break;
    case 12:
        logText = "getviewsandlikes";
        o.add("i", anitemId()).add("u", profile.device_id).add("m", dbId());
        break;
    case 13:
        logText = "set likes";
        o.add("i", anitemId())
            .add("u", profile.device_id)
            .add("a", num(viewsandlikes.mylike))
            .add("b", num(viewsandlikes.mydislike))
            .add("f", num(viewsandlikes.following))
            .add("m", dbId());
        break;
    case 15: {
        const QString newlan = receivers::Field(ScreenField::D1B1_newlan);
        logText = "add language " + newlan;
        o.add("i", num(workitem.id)).add("u", dbId()).add("n", newlan);
        break;
    }
    case 16:
        logText = "get free ads count";
        o.add("u", dbId());
        break;
    case 17:
        logText = "delete ad";
        o.add("u", dbId()).add("i", num(workitem.id));
        break;
    case 18:
        logText = "send item comment";
        o.add("u", num(itemcomment.user_id)).add("i", num(itemcomment.item_id)).add("c", itemcomment.thecomment);
        break;
    case 19:
        logText = "upload agenda-item";
        o.add("a", num(agendaitem.id))
            .add("b", num(agendaitem.item_id))
            .add("c", dotDate(agendaitem.datum))
            .add("d", agendaitem.tekst)
            .add("e", num(agendaitem.publiceren))
            .add("f", agendaitem.url)
            .add("g", agendaitem.headline)
            .add("h", agendaitem.city)
            .add("i", numberformat::FormatFixed(agendaitem.gpslat, 10, 6))
            .addRaw("j", numberformat::JsonNumberText(agendaitem.gpslong));
        break;
    case 20:
        logText = "wis trans_item";
        if (lanindex < 0 || lanindex >= lanitems.size())
            return false;
        o.add("a", num(lanitems.at(lanindex).id));
        break;
    case 21:
        logText = "count agenda-items";
        o.add("a", num(selecteditem.id));
        break;
    case 22:
        logText = "insert interest";
        o.add("a", dbId())
            .add("b", receivers::Field(ScreenField::J1A_ainterest))
            .add("c", interestmode)
            .add("d", num(workitem.id))
            .add("e", lat10000())
            .add("f", long10000());
        break;
    case 23:
        logText = "verwijder interesse RX";
        if (onTipPage()) {
            o.add("a", dbId()).add("c", "RX").add("b", num(rxinterest_id));
        } else {
            const QString who = interestmode == QLatin1String("TX") ? num(workitem.id) : dbId();
            o.add("a", who)
                .add("c", interestmode)
                .add("b", receivers::Field(ScreenField::Items_deleteInteresseID, QStringLiteral("0")));
        }
        break;
    case 24:
        logText = "subscribe to existing interesse";
        o.add("a", dbId());
        if (onTipPage())
            o.add("b", num(rxinterest_id)).add("c", "RX");
        else
            o.add("b", receivers::Field(ScreenField::Items_subscribeInteresseID, QStringLiteral("0")))
                .add("c", interestmode);
        o.add("d", num(workitem.id)).add("e", lat10000()).add("f", long10000());
        break;
    case 25:
        logText = "update lat/long bij interesses";
        o.add("a", dbId()).add("e", lat10000()).add("f", long10000());
        break;
    case 26:
        logText = "set notification preference";
        o.add("a", dbId())
            .add("b", num(profile.notifications))
            .add("d", mobile.devicetoken)
            .add("e", num(profile.pushtime))
            .add("f", profile.device_id);
        break;
    case 28:
        logText = "Set Hide Data";
        o.add("i", anitemId()).add("u", dbId()).add("a", num(viewsandlikes.agenda)).add("t", num(viewsandlikes.tips));
        break;
    case 30:
        logText = "Update profile";
        o.add("u", dbId())
            .add("a", profile.language)
            .add("b", QString::fromLatin1(wire::percentEncode(profile.displayname)))
            .add("c", profile.is_advertiser ? "1" : "0")
            .add("d", num(profile.city_id))
            .add("e", profile.zipcode)
            .add("f", profile.country);
        break;
    case 31:
        logText = "Change kind of ad";
        o.add("u", dbId())
            .add("a", num(selecteditem.id))
            .add("b", num(selecteditem.kind))
            .add("c", num(selecteditem.credits));
        break;
    case 32:
        logText = "Set badge";
        o.add("u", dbId())
            .add("a", num(selecteditem.id))
            .add("b", num(selecteditem.badgenumber))
            .add("c", selecteditem.badgetekst);
        break;
    case 34:
        logText = "get data from item";
        o.add("u", dbId()).add("a", num(owneritem.id));
        ownerdata.user_id = owneritem.user_id;
        ownerdata.item_id = owneritem.id;
        ownerdata.soort = 1;
        break;
    case 36:
        logText = "new email address";
        o.add("i", dbId()).add("a", newemail);
        break;
    case 37:
        logText = "count_my_ads_met alfabet";
        o.add("u", dbId());
        break;
    case 38:
        logText = "remove small ad";
        o.add("u", dbId()).add("a", num(smallad.id));
        break;
    case 39:
        logText = "get data from varorar avudar";
        o.add("u", dbId()).add("a", num(selectedcl_id));
        ownerdata.user_id = currentcl.user_id;
        ownerdata.item_id = selectedcl_id;
        ownerdata.soort = 2;
        break;
    case 40:
        logText = "Publish/unpublish Varorar Avudar";
        o.add("i", num(currentcl.id)).add("u", dbId()).add("p", num(currentcl.publiceren));
        break;
    case 41:
        logText = "Remove Varorar Avudar";
        o.add("i", num(currentcl.id)).add("u", dbId());
        break;
    case 42:
        logText = "get Verifiicationcode";
        o.add("u", dbId());
        break;
    case 43:
        logText = "Clone pictures";
        o.add("o", num(clone_source_id)).add("c", num(clone_new_id));
        break;
    case 44:
        logText = "Confirm signup";
        o.add("a", profile.email).add("b", profile.password).add("c", receivers::Field(ScreenField::X3_Edit2));
        break;
    case 45:
        logText = "send klantvolg comment";
        o.add("u", klantvolgcomment.teamlid)
            .add("i", num(klantvolgcomment.item_id))
            .add("c", klantvolgcomment.thecomment);
        break;
    case 46:
        logText = "delete account";
        o.add("a", profile.email).add("b", PasswordMD5(profile.password)).add("i", dbId());
        break;
    case 47:
        logText = "ALLE vermeldingen";
        o.add("u", "-99");
        break;
    case 48:
        logText = "Check laatste email";
        o.add("e", mailcheckaddress);
        break;
    case 49: {
        const QString newlan = receivers::Field(ScreenField::D1B1_newlan);
        logText = "add languageCL " + newlan;
        o.add("i", num(translatedcl.id)).add("n", newlan);
        break;
    }
    case 50:
        logText = "wis trans_couleurlocale";
        if (lanindex < 0 || lanindex >= lanitemscl.size())
            return false;
        o.add("a", num(lanitemscl.at(lanindex).id));
        break;
    default:
        // Numbers without pairs of their own are sent with "q" alone.
        logText = "request " + num(nr);
        break;
    }
    return true;
}

} // namespace

QString Times10000(double radians) { return num(RoundHalfEven(radians * 10000.0)); }

Built BuildRequest(int nr)
{
    Built built;
    wire::OrderedJson o;
    built.ok = addPairs(nr, o, built.logText);
    sessionfields::addToRequest(o);
    o.add("q", num(nr));
    built.json = o.toString();
    return built;
}

} // namespace udprequests

void TNumberedRequests::udpset(int nr)
{
    if (nr < 0)
        return;
    const udprequests::Built built = udprequests::BuildRequest(nr);
    Log(built.logText);
    if (!built.ok) {
        Log(QStringLiteral("request %1 not sent: no such entry").arg(nr));
        return;
    }
    m_queue.push_back({nr, wire::scrambleChars(built.json)});
    sendNext();
}

void TNumberedRequests::sendNext()
{
    if (m_inFlight >= 0 || m_queue.empty() || !m_transport)
        return;
    const Pending next = m_queue.front();
    m_queue.pop_front();
    m_inFlight = next.nr;
    m_taskRunning = true;
    m_replyTaken = false;
    const unsigned long long token = ++m_token;
    if (m_busy)
        m_busy(1);
    m_transport(next.scrambled, [this, token] { taskEnded(token); });
}

void TNumberedRequests::taskEnded(unsigned long long token)
{
    if (token != m_token || !m_taskRunning)
        return;
    m_taskRunning = false;
    if (m_busy)
        m_busy(-1);
    // The task raises its marker before it ends: when no marker is up now, its reply has
    // already been taken (or none will come).
    if (!idle.have_udp2.load(std::memory_order_acquire))
        m_replyTaken = true;
    finishIfDone();
}

void TNumberedRequests::replyTaken()
{
    if (m_inFlight < 0)
        return;
    m_replyTaken = true;
    finishIfDone();
}

void TNumberedRequests::finishIfDone()
{
    if (m_taskRunning || !m_replyTaken)
        return;
    m_inFlight = -1;
    sendNext();
}

void TNumberedRequests::reset()
{
    m_queue.clear();
    if (m_taskRunning && m_busy)
        m_busy(-1);
    m_inFlight = -1;
    m_taskRunning = false;
    m_replyTaken = false;
    ++m_token;
}

TNumberedRequests &numberedRequests()
{
    static TNumberedRequests instance;
    return instance;
}
