/*
 * Carries the results of background exchanges to the screens by polling. IdlePass looks at shared
 * flags and requester numbers, clears those it acts on and calls the matching receiver, so a
 * result is handed over once. Replies to numbered requests take a longer path: numberedReply
 * checks the number against the request in flight, HandleReply parses the text and keeps it in
 * ljsonrx, and applyReply runs the function of the matching row. The busy marks are released once
 * a result has been dealt with.
 */
#include "net/replydispatch.h"

#include "common/logfile.h"
#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "net/dataqueries.h"
#include "net/numberedrows.h"
#include "net/receivers.h"
#include "net/requestglobals.h"
#include "net/udprequests.h"
#include "protocol/jsonmembers.h"

#include <QJsonDocument>
#include <QVersionNumber>

namespace {

using jsonmember::Text;

// A reply member taken as text, read as a whole number; `fallback` when it is none.
int number(const QString &s, int fallback = 0) { return jsonmember::IntOfText(s, fallback); }

// The reply text for the log, with the codes that grant something masked.
QString replyForLog(const QJsonObject &o, int z)
{
    // Masks a copy, so the object that is applied later still has the real codes.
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
    return number(Text(doc.object(), "z"), -1);
}

} // namespace

// Compares numerically, so 1.10 is newer than 1.9 although it sorts lower as text. If either label
// does not start with a number, plain text order decides; an empty candidate is therefore never
// newer.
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

void TReplyDispatch::reset() { ljsonrx = QJsonObject(); }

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

void TReplyDispatch::IdlePass()
{
    if (IsNewerVersion(latestversion, BuildLabel())) {
        toast(lan(418), 3);
        // From here both labels are equal, so later passes do not repeat the message.
        latestversion = BuildLabel();
    }
    dataqueries::DispatchDataRecords();
    screenFlags();
    httpReply();
    numberedReply();
    lookupReply();

    // These two come after the reply steps, so a flag raised while a reply is applied is served in
    // the same pass. The exchange reads and clears in one step, so a flag raised again by the
    // receiver stays for the next pass.
    if (idle.K_must_show_data.exchange(false))
        receivers::Call(Receiver::K_ShowData);
    if (idle.A_image9_clicked.exchange(false))
        receivers::Call(Receiver::A_GotoAgenda);
    if (m_window)
        m_window->MirrorGpsToggle();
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
    // The page test must come first: away from page A the exchange is not evaluated, and the flag
    // stays set until that page is current.
    if (numbered::pageIs("A") && idle.GPS_have_new_zipcode.exchange(false)) {
        QString place = lan(479);
        const qsizetype star = place.indexOf(QLatin1Char('*'));
        // Only the first star is filled in: with place 1234, "near * now" becomes "near 1234 now".
        // A text without a star is shown unchanged.
        if (star >= 0)
            place.replace(star, 1, gpszipcode);
        receivers::Call(Receiver::A_SetPlaceLabel, place);
        searchfor.laatste_postcode = gpszipcode;
        receivers::Call(Receiver::A_ShowData);
    }
}

void TReplyDispatch::httpReply()
{
    // 99 is no requester: it logs the last error and starts the restart timer. Once cleared, the
    // exchange below finds 0 unless a new result has come in.
    if (httpwhoasked.load(std::memory_order_acquire) == 99) {
        httpwhoasked.store(0);
        Log("99:" + lasterror.get());
        if (m_window)
            m_window->StartRestartTimer();
    }
    const int whoasked = httpwhoasked.exchange(0, std::memory_order_acq_rel);
    if (whoasked <= 0)
        return;
    const QString reply = httpreply.get();
    // The number is already cleared, so one without a case, such as 5, is dropped along with its
    // reply.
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
    if (reply.isEmpty()) {
        // Every attempt and relay went unanswered: the user learns that the action did not arrive.
        Log(QStringLiteral("request %1: no answer from the server").arg(requests.inFlight()));
        toast(lan(1401), 3);
    } else if (z != requests.inFlight()) {
        Log(QStringLiteral("reply %1 ignored, awaiting %2").arg(z).arg(requests.inFlight()));
    } else {
        HandleReply(reply);
    }
    // Reached in all three cases. A return before this point would leave udp2busy set and
    // replyTaken uncalled.
    udp2busy.store(false);
    requests.replyTaken();
}

void TReplyDispatch::lookupReply()
{
    // A failure first: a newer answer that arrived in the same pass is what stays on screen.
    const int failed = idle.udp_failed.exchange(0, std::memory_order_acq_rel);
    // Only requester 1 has a receiver for failure; for other numbers just udpbusy is released.
    if (failed == 1)
        receivers::Call(Receiver::A_WordListFailed);
    if (failed > 0)
        udpbusy.store(false);
    const int whoasked = idle.have_udp.load(std::memory_order_acquire);
    // Limits the index into the six entries below: requester 3 uses entry 2, Q5_ProcessCityList.
    if (whoasked < 1 || whoasked > 6)
        return;
    idle.have_udp.store(0);
    static const Receiver lookups[] = {Receiver::A_processWordList,  Receiver::F_ProcessCitylist,
                                       Receiver::Q5_ProcessCityList, Receiver::Z_ProcessCityList,
                                       Receiver::A7_ProcessWordlist, Receiver::A7B1_ProcessCitylist};
    receivers::Call(lookups[whoasked - 1], udpreply.get());
    // Released last, because the receiver reads udpreply while it runs.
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
    const QString zText = Text(o, "z");
    const int z = number(zText, -1);
    Log(replyForLog(o, z));
    if (!o.contains(QStringLiteral("z")) || !o.contains(QStringLiteral("w"))) {
        Log(QStringLiteral("reply not applied: no \"z\" or \"w\""));
        return;
    }
    // Replaced only by an object with both members, so a rejected text leaves the last reply in
    // place. A z of 0 is kept here too, but no row is run for it.
    ljsonrx = o;
    if (zText == QLatin1String("0"))
        return;
    applyReply(z, Text(o, "w"));
}

void TReplyDispatch::applyReply(int z, const QString &w)
{
    const numbered::Row *row = numbered::rowOf(z);
    if (!row) {
        Log(QStringLiteral("reply %1 not applied: no such request").arg(z));
        return;
    }
    // A row without a function accepts its reply with no further effect. The window passed on is
    // null when none was set.
    if (row->reply)
        row->reply({ljsonrx, w, number(w), Text(ljsonrx, "a"), m_window});
}
