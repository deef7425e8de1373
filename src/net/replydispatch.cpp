#include "net/replydispatch.h"

#include "common/logfile.h"
#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "net/dataqueries.h"
#include "net/receivers.h"
#include "net/requestglobals.h"
#include "net/sessionfields.h"
#include "net/udprequests.h"

#include <QJsonDocument>
#include <QVersionNumber>

namespace {

const QString kUnavailable = QStringLiteral("Function temporary unavailable, please try later");

// A member as text: strings as they are, numbers in decimal, null or missing as empty.
QString text(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.toString();
}

// A text read as a whole number; `fallback` when it is not one.
int number(const QString &s, int fallback = 0)
{
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    if (ok)
        return n;
    const double d = s.trimmed().toDouble(&ok);
    return ok ? static_cast<int>(d) : fallback;
}

// The owner's contact block that both owner-data replies carry.
void readOwnerContact(const QJsonObject &reply, const QString &email)
{
    ownerdata.email = email;
    ownerdata.displayname = text(reply, "b");
    ownerdata.city = text(reply, "c");
    ownerdata.postcode = text(reply, "d");
}

bool pageIs(const char *code) { return currentpage == QLatin1String(code); }

// The reply text for the log, with the codes that grant something masked.
QString replyForLog(const QJsonObject &o, int z)
{
    QJsonObject shown = o;
    if (z == 8 && shown.contains(QStringLiteral("p")))
        shown[QStringLiteral("p")] = QStringLiteral("***");
    if (z == 42 && shown.contains(QStringLiteral("a")))
        shown[QStringLiteral("a")] = QStringLiteral("***");
    return QString::fromUtf8(QJsonDocument(shown).toJson(QJsonDocument::Compact));
}

// Number of the reply a text carries; -1 when it is no reply object with "z".
int replyNumber(const QString &s)
{
    const QJsonDocument doc = QJsonDocument::fromJson(s.toUtf8());
    if (!doc.isObject() || !doc.object().contains(QStringLiteral("z")))
        return -1;
    return number(text(doc.object(), "z"), -1);
}

} // namespace

bool IsNewerVersion(const QString &candidate, const QString &ours)
{
    qsizetype candidateEnd = 0;
    qsizetype oursEnd = 0;
    const QVersionNumber a = QVersionNumber::fromString(candidate.trimmed(), &candidateEnd);
    const QVersionNumber b = QVersionNumber::fromString(ours.trimmed(), &oursEnd);
    if (a.isNull() || b.isNull())
        return candidate > ours;
    return QVersionNumber::compare(a, b) > 0;
}

TReplyDispatch &replyDispatch()
{
    static TReplyDispatch instance;
    return instance;
}

void TReplyDispatch::reset()
{
    IdleCount = 0;
    ljsonrx = QJsonObject();
}

void TReplyDispatch::toast(const QString &s, int seconds)
{
    if (m_window)
        m_window->Toast(s, seconds);
}

void TReplyDispatch::show(const QString &code, bool forward, const QString &returnpage)
{
    if (m_window)
        m_window->ShowPage(code, forward, returnpage);
}

void TReplyDispatch::unavailable() { toast(kUnavailable, 2); }

void TReplyDispatch::refreshMyContent()
{
    if (m_window)
        m_window->SetMyContentRefresh();
}

void TReplyDispatch::saveSettings()
{
    if (m_window)
        m_window->SaveSettings();
}

void TReplyDispatch::AppIdle(bool &Done)
{
    ++IdleCount;
    if (IdleCount % 2 == 0)
        IdlePass();
    Done = true;
}

void TReplyDispatch::IdlePass()
{
    if (IsNewerVersion(latestversion, BuildLabel())) {
        toast(lan(418), 3);
        latestversion = BuildLabel();
    }
    dataqueries::DispatchDataRecords();
    screenFlags();
    httpReply();
    numberedReply();
    lookupReply();

    idle.A_init_UDP.store(false);
    idle.W_must_show_data.store(false);
    if (idle.K_must_show_data.exchange(false))
        receivers::Call(Receiver::K_ShowData);
    if (idle.A_image9_clicked.exchange(false))
        receivers::Call(Receiver::A_GotoAgenda);
    if (m_window)
        m_window->MirrorGpsToggle();
    idle.GPS_have_new_location.store(false);
}

void TReplyDispatch::screenFlags()
{
    if (!m_window)
        return;
    if (m_window->TakeRestartRequest())
        m_window->StartRestartTimer();
    if (m_window->TakeGpsNotGranted()) {
        // Only the results list switches the sensor on, so Back from the notice leads there.
        show(QStringLiteral("Y3"), true, QStringLiteral("B1B"));
        receivers::Call(Receiver::Y3_ShowNOTGranted);
    }
    if (idle.G_mustshowmessages.exchange(false))
        receivers::Call(Receiver::G_sHOWmESSAGES);
    if (pageIs("A") && idle.GPS_have_new_zipcode.exchange(false)) {
        QString place = lan(479);
        const qsizetype star = place.indexOf(QLatin1Char('*'));
        if (star >= 0)
            place.replace(star, 1, gpszipcode);
        receivers::Call(Receiver::A_SetPlaceLabel, place);
        searchfor.laatste_postcode = gpszipcode;
        receivers::Call(Receiver::A_ShowData);
    }
}

void TReplyDispatch::httpReply()
{
    if (httpwhoasked.load(std::memory_order_acquire) == 99) {
        httpwhoasked.store(0);
        Log("99:" + lasterror.get());
        if (m_window)
            m_window->StartRestartTimer();
    }
    tcpresult.store(0);
    const int whoasked = httpwhoasked.exchange(0, std::memory_order_acq_rel);
    if (whoasked <= 0)
        return;
    const QString reply = httpreply.get();
    switch (whoasked) {
    case 1: receivers::Call(Receiver::A3_ShowList, reply); break;
    case 2: receivers::Call(Receiver::D1G_ShowList, reply); break;
    case 3: receivers::Call(Receiver::J3_ShowList, reply); break;
    case 4: receivers::Call(Receiver::A4_ParseData, reply); break;
    case 6: receivers::Call(Receiver::M6_ShowList, reply); break;
    case 9: receivers::Call(Receiver::B1B_ParseData, reply); break;
    case 10: receivers::Call(Receiver::K2A_ParseData, reply); break;
    case 12: toast(QStringLiteral("Mail verstuurd"), 2); break;
    case 13: receivers::Call(Receiver::A_ParseData, reply); break;
    case 14: receivers::Call(Receiver::K1_ParseAndShowList, reply); break;
    default: break;
    }
}

void TReplyDispatch::numberedReply()
{
    if (!idle.have_udp2.exchange(false, std::memory_order_acq_rel))
        return;
    const QString reply = udp2reply.get();
    TNumberedRequests &requests = numberedRequests();
    // Only the answer to the request in flight is applied: a stray or late datagram must not
    // act as the reply to something else.
    const int z = reply.isEmpty() ? -1 : replyNumber(reply);
    if (!reply.isEmpty() && z != requests.inFlight())
        Log(QStringLiteral("reply %1 ignored, awaiting %2").arg(z).arg(requests.inFlight()));
    else
        HandleReply(reply);
    udp2busy.store(false);
    requests.replyTaken();
}

void TReplyDispatch::lookupReply()
{
    const int whoasked = idle.have_udp.load(std::memory_order_acquire);
    if (whoasked < 1 || whoasked > 6)
        return;
    idle.have_udp.store(0);
    static const Receiver lookups[] = {Receiver::A_processWordList,  Receiver::F_ProcessCitylist,
                                       Receiver::Q5_ProcessCityList, Receiver::Z_ProcessCityList,
                                       Receiver::A7_ProcessWordlist, Receiver::A7B1_ProcessCitylist};
    receivers::Call(lookups[whoasked - 1], udpreply.get());
    udpbusy.store(false);
}

void TReplyDispatch::HandleReply(const QString &s)
{
    if (s.isEmpty())
        return;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(s.toUtf8(), &error);
    if (!doc.isObject()) {
        Log("reply not applied: "
            + (error.error == QJsonParseError::NoError ? QStringLiteral("not an object") : error.errorString()));
        return;
    }
    const QJsonObject o = doc.object();
    const QString zText = text(o, "z");
    const int z = number(zText, -1);
    Log(replyForLog(o, z));
    if (!o.contains(QStringLiteral("z")) || !o.contains(QStringLiteral("w"))) {
        Log(QStringLiteral("reply not applied: no \"z\" or \"w\""));
        return;
    }
    ljsonrx = o;
    if (zText == QLatin1String("0"))
        return;
    applyReply(z, text(o, "w"));
}

void TReplyDispatch::applyReply(int z, const QString &w)
{
    const int wn = number(w);
    const QString a = text(ljsonrx, "a");
    switch (z) {
    case 1: loginReply(); break;
    case 2:
        if (w == QLatin1String("3"))
            toast(lan(120), 3);
        else if (w == QLatin1String("6"))
            toast(lan(156), 3);
        else if (w == QLatin1String("2"))
            toast(QStringLiteral("Already signed up"), 3);
        else if (w == QLatin1String("4")) {
            toast(lan(121), 0);
            back(QStringLiteral("A"));
        }
        break;
    case 3:
        if (w == QLatin1String("1"))
            toast(lan(120), 3);
        else if (w == QLatin1String("4")) {
            toast(lan(28), 2);
            back(QStringLiteral("A"));
        }
        break;
    case 4:
        if (w == QLatin1String("1")) {
            // The new password ended the old sessions; the reply opens the next one.
            sessionfields::takeFromReply(ljsonrx);
            toast(lan(32), 2);
            profile.password = profile.newpassword;
            saveSettings();
            back(QStringLiteral("A"));
        } else {
            toast(lan(35), 2);
        }
        break;
    case 5:
        if (wn < 1) {
            receivers::Call(Receiver::D_HidePromoButton);
            toast(lan(42), 2);
        } else {
            toast(lan(41), 2);
            refreshMyContent();
            back(QStringLiteral("D"));
        }
        break;
    case 8:
        if (wn < 1) {
            toast("Problem getting a new promo: " + w, 2);
        } else {
            lastpromocode = text(ljsonrx, "p");
            edititem.promocode = lastpromocode;
            if (pageIs("F"))
                receivers::Call(Receiver::F_Refresh);
        }
        break;
    case 9:
        if (wn < 1) {
            toast("Problem getting my credits: " + w, 2);
        } else {
            profile.credits = number(text(ljsonrx, "c"), -1);
            if (pageIs("D1A"))
                receivers::Call(Receiver::D1A_ShowCredits, QString::number(profile.credits));
        }
        break;
    case 10:
        if (wn < 1) {
            toast("Problem updating new expiration time: " + w, 2);
        } else if (pageIs("D1A")) {
            toast(lan(219), 2);
            refreshMyContent();
            back(QStringLiteral("D"));
        }
        break;
    case 11:
        if (wn < 1) {
            toast("Problem changing publication: " + w, 2);
            back(QStringLiteral("D"));
        } else if (pageIs("D1C")) {
            if (workitem.publiceren == 1)
                toast(lan(488), 2);
            else if (!(a > QLatin1String("0")))
                toast(lan(489), 2);
            else
                toast(lan(489) + "\n" + lan(578) + " " + a + " credits", 2);
            refreshMyContent();
            back(QStringLiteral("D"));
        }
        break;
    case 12:
        if (wn < 1) {
            toast("Problem getting views and likes: " + w, 2);
        } else {
            viewsandlikes.mylike = number(a);
            viewsandlikes.mydislike = number(text(ljsonrx, "b"));
            viewsandlikes.totallikes = number(text(ljsonrx, "c")) - viewsandlikes.mylike;
            viewsandlikes.totaldislikes = number(text(ljsonrx, "d")) - viewsandlikes.mydislike;
            viewsandlikes.totalviews = number(text(ljsonrx, "e"));
            viewsandlikes.following = number(text(ljsonrx, "f"));
            viewsandlikes.tips = number(text(ljsonrx, "g"));
            viewsandlikes.agenda = number(text(ljsonrx, "h"));
            receivers::Call(Receiver::B1B1_ShowViewsAndLikes);
        }
        break;
    case 13:
        if (wn < 1)
            toast("Problem SETTING likes: " + w, 2);
        break;
    case 15:
        if (wn < 1)
            Log("Error setting new lan");
        else
            back(QStringLiteral("D1B"));
        break;
    case 16: {
        const bool allowed = wn < 2 || profile.is_team || profile.is_trans;
        if (pageIs("E")) {
            if (allowed)
                show(QStringLiteral("E1"), true, QStringLiteral("E"));
            else
                toast(lan(143), 2);
        } else if (pageIs("D1")) {
            if (allowed)
                receivers::Call(Receiver::D1_KloonOpslaan);
            else
                toast(lan(143), 2);
        }
        break;
    }
    case 17:
        if (w != QLatin1String("1")) {
            toast(QStringLiteral("Could not delete ad."), 2);
        } else {
            toast(lan(168) + ": " + workitem.title, 2);
            ResetItem(workitem);
            refreshMyContent();
            back(QStringLiteral("D"));
        }
        break;
    case 18:
        if (w != QLatin1String("1"))
            toast(QStringLiteral("Could not save comment, try later"), 2);
        else if (pageIs("G"))
            receivers::Call(Receiver::G_sHOWmESSAGES);
        break;
    case 19:
        if (w != QLatin1String("1"))
            toast(lan(838), 2);
        else if (pageIs("K1A"))
            back(QStringLiteral("K1"));
        break;
    case 20:
        if (w != QLatin1String("1"))
            toast(QStringLiteral("Could not delete translation, please try later"), 2);
        else if (pageIs("D1B"))
            receivers::Call(Receiver::D1B_VerwijderTaal);
        break;
    case 21: {
        if (w == QLatin1String("-1") || w == QLatin1String("-2")) {
            unavailable();
            break;
        }
        const int k = selecteditem.kind;
        if (profile.is_team) {
            if (pageIs("K1"))
                receivers::Call(Receiver::K1_MaakEenNieuwAgendaItem);
        } else if (wn < 2 || k != 0) {
            if (wn > 4 && k > 0)
                toast(lan(491), 2);
            else if (pageIs("K1"))
                receivers::Call(Receiver::K1_MaakEenNieuwAgendaItem);
        } else {
            toast(lan(490), 2);
        }
        break;
    }
    case 22:
        if (w == QLatin1String("-1") || w == QLatin1String("-2")) {
            unavailable();
        } else if (pageIs("J1A")) {
            interests_mustrefresh = true;
            back(QStringLiteral("J"));
        }
        break;
    case 23:
        if (w == QLatin1String("-1")) {
            unavailable();
        } else if (pageIs("J")) {
            interests_mustrefresh = true;
            receivers::Call(Receiver::J_ShowData);
        }
        break;
    case 24:
        if (w == QLatin1String("-1")) {
            unavailable();
        } else if (pageIs("J1")) {
            interests_mustrefresh = true;
            back(QStringLiteral("J"));
        }
        break;
    case 26:
    case 28:
    case 30:
        if (w == QLatin1String("-1"))
            unavailable();
        break;
    case 31:
        if (w == QLatin1String("-1"))
            unavailable();
        else
            back(QStringLiteral("D"));
        break;
    case 32:
        if (w == QLatin1String("-1"))
            unavailable();
        else
            back(QStringLiteral("D1"));
        break;
    case 34:
        if (w == QLatin1String("-1")) {
            unavailable();
        } else {
            readOwnerContact(ljsonrx, a);
            ownerdata.lan_cat = number(text(ljsonrx, "e"));
            ownerdata.lan_subcat = number(text(ljsonrx, "f"));
            ownerdata.promocode = text(ljsonrx, "g");
            ownerdata.itemkind = number(text(ljsonrx, "h"));
            ownerdata.removetime = text(ljsonrx, "i");
            ownerdata.gepubliceerd = number(text(ljsonrx, "j"));
            ownerdata.geblokkeerd = number(text(ljsonrx, "k"));
            show(QStringLiteral("G2"), true, QStringLiteral("G"));
        }
        break;
    case 36:
        if (w == QLatin1String("-1")) {
            unavailable();
        } else if (w == QLatin1String("0")) {
            toast(lan(606), 4);
            back(QStringLiteral("A"));
        } else {
            toast(lan(607), 3);
        }
        break;
    case 37:
    case 47:
        if (w == QLatin1String("-1")) {
            unavailable();
        } else {
            const int ranges = receivers::ParseTeamItems(a);
            if (m_window)
                m_window->SetMyContentRanges(ranges);
            show(ranges < 2 ? QStringLiteral("D") : QStringLiteral("A6"));
        }
        break;
    case 38:
        if (w == QLatin1String("-1")) {
            unavailable();
        } else {
            if (m_window)
                m_window->ClearUnsavedChanges();
            back(QStringLiteral("A7B"));
        }
        break;
    case 39:
        if (w == QLatin1String("-1")) {
            unavailable();
        } else {
            readOwnerContact(ljsonrx, a);
            show(QStringLiteral("G2"), true, QStringLiteral("L1"));
        }
        break;
    case 40:
        if (wn < 1) {
            toast("Problem changing publication: " + w, 2);
            back(QStringLiteral("L2A"));
        } else if (pageIs("L2A2")) {
            toast(currentcl.publiceren == 1 ? lan(734) : lan(735), 2);
            back(QStringLiteral("L2A"));
        }
        break;
    case 41:
        if (wn < 1) {
            toast("Problem deleting: " + w, 2);
        } else if (pageIs("L2A")) {
            if (m_window)
                m_window->ClearUnsavedChanges();
            cl_mustrefresh = true;
            back(QStringLiteral("L2"));
        }
        break;
    case 42:
        verificationcode = a;
        show(QStringLiteral("Y"));
        break;
    case 44:
        if (w != QLatin1String("1"))
            toast(QStringLiteral("Conirmation code not recognised"), 3);
        else
            numberedRequests().udpset(1);
        break;
    case 45:
        if (w != QLatin1String("1"))
            toast(QStringLiteral("Could not save comment, try later"), 2);
        else if (pageIs("G2A"))
            receivers::Call(Receiver::G2A_ShowMessages);
        break;
    case 46:
        if (w != QLatin1String("1")) {
            toast(QStringLiteral("Could not delete account, please try later"), 2);
        } else if (pageIs("Z")) {
            profile.credits = 0;
            profile.db_id = 0;
            profile.city_id = 0;
            profile.is_team = false;
            profile.is_trans = false;
            profile.logged_in = false;
            profile.is_advertiser = false;
            // The account is gone; its password and session must not stay stored on the device.
            profile.password.clear();
            sessionfields::endLocally();
            profile.newpassword.clear();
            saveSettings();
            back(QStringLiteral("A"));
            toast(QStringLiteral("Account successfully deleted"), 3);
        }
        break;
    case 48: {
        const QString lastMail = a.trimmed();
        if (!mailcheckmode) {
            if (!lastMail.isEmpty())
                receivers::Call(Receiver::K2_ToonWaarschuwing, lastMail);
        } else if (!lastMail.isEmpty()) {
            mailcheckresult = lastMail;
            if (m_window)
                m_window->showQPanel(13);
        } else {
            receivers::Call(Receiver::K2_verzendMail);
        }
        break;
    }
    case 49:
        if (wn < 1)
            Log("Error setting new lan");
        else
            back(QStringLiteral("L2A3"));
        break;
    case 50:
        if (w != QLatin1String("1"))
            toast(QStringLiteral("Could not delete translation, please try later"), 2);
        else if (pageIs("L2A3"))
            receivers::Call(Receiver::L2A3_VerwijderTaal);
        break;
    default:
        // 7, 25, 43 and numbers without a row: nothing to do.
        break;
    }
}

void TReplyDispatch::loginReply()
{
    const QJsonObject &o = ljsonrx;
    const QString a = text(o, "a");
    if (a == QLatin1String("-1")) {
        toast(lan(118), 2);
        show(QStringLiteral("X3"));
    } else if (a == QLatin1String("0")) {
        if (pageIs("X"))
            toast(lan(119), 5);
        // A refused password is not kept, so the next automatic log-in does not try it again.
        profile.password.clear();
        saveSettings();
    } else if (number(a) <= 0) {
        Log(QStringLiteral("login reply without a user id"));
    } else {
        for (const char *key : {"i", "j", "k", "l"}) {
            if (!o.contains(QLatin1String(key))) {
                Log(QStringLiteral("login reply without \"%1\"").arg(QLatin1String(key)));
                receivers::Call(Receiver::A_SetLan);
                return;
            }
        }
        const int userId = number(a);
        const int bits = number(text(o, "b"));
        sessionfields::takeFromReply(o);
        profile.db_id = userId;
        startup.user_id = userId;
        profile.is_team = (bits & 1) != 0;
        profile.is_trans = (bits & 2) != 0;
        startup.is_team = profile.is_team ? 1 : 0;
        startup.is_trans = profile.is_trans ? 1 : 0;
        profile.credits = startup.credits = number(text(o, "c"));
        const int serverPref = number(text(o, "d"));
        profile.server_notifications = startup.notifications = serverPref;
        profile.displayname = startup.displayname = text(o, "f");
        profile.is_advertiser = number(text(o, "g")) > 0;
        startup.is_advertiser = profile.is_advertiser ? 1 : 0;
        profile.city_id = startup.city_id = number(text(o, "h"));
        profile.zipcode = startup.zipcode = text(o, "i");
        profile.cityname = startup.cityname = text(o, "j");
        profile.pushtime = startup.pushtime = number(text(o, "k"), -1);
        profile.country = startup.country = text(o, "l");
        const QString serverToken = text(o, "n");
        mobile.serverdevicetoken = startup.serverdevtoken = serverToken;
        profile.logged_in = true;
        LogTime(QStringLiteral("login"));

        if (serverPref != profile.notifications || serverToken != mobile.devicetoken) {
            if (serverPref >= 0 && serverPref <= 2)
                profile.notifications = serverPref;
            if (serverPref == 2) {
                mobile.devicetoken = serverToken;
                pushtokentaken = true;
            }
        } else if (serverPref == 2) {
            pushtokentaken = true;
        }
        if (currentpage.isEmpty())
            show(QStringLiteral("A"));
        lastlogin = Now();
        saveSettings();
        if (pageIs("X") || pageIs("X3")) {
            toast(lan(8), 2);
            back(QStringLiteral("A"));
        }
    }
    receivers::Call(Receiver::A_SetLan);
}
