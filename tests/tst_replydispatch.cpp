// The idle dispatch, the hand-over of data-query replies and the effects of numbered-request
// replies, against a fake main window that records toasts, page moves and questions.

#include "common/statereset.h"
#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "net/dataqueries.h"
#include "net/receivers.h"
#include "net/replydispatch.h"
#include "net/requestglobals.h"
#include "net/udprequests.h"
#include "protocol/wire.h"

#include <QRegularExpression>
#include <QtTest>
#include <utility>

namespace {

// The shared log that most tests compare. The fake window and the registered receivers append to
// it in call order, so an expected list fixes the order of effects as well as their presence.
QStringList events;

// Calls a user would notice become text in the log. Quiet ones, such as saving settings or asking
// for a content refresh, go into the fields below, so a test must check those separately.
class FakeWindow : public IReplyWindow {
public:
    void Toast(const QString &s, int tijdsec) override { events << QStringLiteral("toast:%1:%2").arg(s).arg(tijdsec); }
    void ShowPage(const QString &code, bool toleft, const QString &returnpage) override
    {
        // ShowPage("Y3", true, "B1B") is logged as "page:Y3:fwd:B1B". With an empty return page
        // the last part is left out, as in "page:A:back".
        QString e = "page:" + code + (toleft ? ":fwd" : ":back");
        if (!returnpage.isEmpty())
            e += ":" + returnpage;
        events << e;
    }
    void showQPanel(int nr) override { events << QStringLiteral("question:%1").arg(nr); }
    void StartRestartTimer() override { events << QStringLiteral("restart"); }
    void MirrorGpsToggle() override {}
    // Reading the request also clears it, so a later idle pass does not act on it a second time.
    // TakeGpsNotGranted works the same way.
    bool TakeRestartRequest() override { return std::exchange(restartRequest, false); }
    bool TakeGpsNotGranted() override { return std::exchange(gpsNotGranted, false); }
    void SetMyContentRefresh() override { myContentRefresh = true; }
    void SetMyContentRanges(int count) override { ranges = count; }
    void ClearUnsavedChanges() override { unsavedChanges = 0; }
    void SaveSettings() override { ++saves; }

    bool restartRequest = false;
    bool gpsNotGranted = false;
    bool myContentRefresh = false;
    int ranges = 0;
    int unsavedChanges = 1;
    int saves = 0;
};

// Lives outside the tests because the dispatch is given its address. freshState assigns a new
// value to this same object, so that address stays valid from test to test.
FakeWindow fakeWindow;

// Every screen receiver records its call; "{n}" in an expectation stands for UI text n.
void registerAllReceivers()
{
    receivers::Clear();
    // Relies on the Receiver values running from 0 up to Count without gaps, so a newly added
    // receiver is logged without a change here.
    for (int r = 0; r < static_cast<int>(Receiver::Count); ++r) {
        const Receiver receiver = static_cast<Receiver>(r);
        // The receiver is captured by value because the callback runs long after the loop variable
        // is gone. Empty text adds no colon: "call:TFrameK.ShowData", against
        // "call:TFrameD1A.ShowCredits:250".
        receivers::Register(receiver, [receiver](const QString &text) {
            events << "call:" + receivers::Name(receiver) + (text.isEmpty() ? QString() : ":" + text);
        });
    }
}

// Looks the UI texts up when the check runs, so the expectations hold numbers and do not depend on
// the wording or language of the texts.
QStringList expand(const QStringList &expected)
{
    static const QRegularExpression uiText(QStringLiteral("\\{(\\d+)\\}"));
    QStringList out;
    for (QString e : expected) {
        QRegularExpressionMatch m;
        // The search starts again from the beginning after each replacement, so "{489}\n{578} 10
        // credits" gets both texts filled in. A UI text that itself held a number in braces would
        // be expanded too, so the texts used here must not contain one.
        while ((m = uiText.match(e)).hasMatch())
            e.replace(m.capturedStart(), m.capturedLength(), lan(m.captured(1).toInt()));
        out << e;
    }
    return out;
}

// Runs before every test and every data row through init(), because the code under test works on
// global state that would otherwise leak from one row into the next.
void freshState()
{
    ResetAllState();
    registerAllReceivers();
    replyDispatch().reset();
    fakeWindow = FakeWindow();
    replyDispatch().setWindow(&fakeWindow);
    numberedRequests().reset();
    // Tests install callbacks that capture their own local variables by reference. Those variables
    // are gone when the test returns, so the callbacks must be dropped before the next test sends
    // a request.
    numberedRequests().setTransport(nullptr);
    numberedRequests().setBusyIndicator(nullptr);
    // Comes last, so anything the reset steps themselves log is not counted as an effect of the
    // test.
    events.clear();
}

// One idle pass that does its work.
void idlePass() { replyDispatch().IdlePass(); }

// Plays the part of a finished data query. The text is stored before the flag is raised, because
// the flag announces that the text is ready to be read.
void arrive(Tdbkind kind, const QString &json)
{
    dbrecs[kind].json = json;
    dbrecs[kind].changed.store(true);
}

} // namespace

// Qt Test runs each private slot as a test, with init() before it. A slot whose name ends in _data
// supplies the rows for the slot of the same name. Tests set the globals, trigger an idle pass or
// HandleReply, and then compare the log and the changed globals.
class TstReplyDispatch : public QObject {
    Q_OBJECT
private slots:
    // Sends the standard settings and data folders to separate test locations, so a run does not
    // touch the real files of the user.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { freshState(); }

    // The result belongs to page B1B. While page A is shown it has to stay pending, and the second
    // arrival overwrites the first, so "[1]" is not delivered at all.
    void resultsWaitForTheirPageAndNewestWins()
    {
        currentpage = "A";
        arrive(dbitemsll, "[1]");
        idlePass();
        QVERIFY(events.isEmpty());
        arrive(dbitemsll, "[2]"); // a newer search replaces the one that was never shown
        idlePass();
        QVERIFY(events.isEmpty());
        currentpage = "B1B";
        idlePass();
        QCOMPARE(events, QStringList{"call:TFrameB1B.ParseData2:[2]"});
        idlePass();
        QCOMPARE(events.size(), 1); // handed over once
        // The flag falls at the hand-over and not before; clearing it during the passes on page A
        // would have lost the result.
        QVERIFY(!dbrecs[dbitemsll].changed.load());
    }

    void subcategoriesGoToTheCategoryPageShown()
    {
        currentpage = "A";
        // The ids come once as a string and once as a number, and both must be read. With lan_id 0
        // the title in the reply is kept; with lan_id 12 it gives way to UI text 12.
        arrive(dbSubCat, R"([{"id":"3","title":"Bakker","lan_id":"0"},{"id":4,"title":"x","lan_id":"12"}])");
        idlePass();
        QVERIFY(events.isEmpty());
        // The list is not even parsed while another page is shown, so subcats stays empty until Q9
        // opens.
        QVERIFY(subcats.isEmpty());
        currentpage = "Q9";
        idlePass();
        QCOMPARE(events.size(), 1);
        QVERIFY(events[0].startsWith("call:TFrameQ9.FillSubCatCombo:"));
        QCOMPARE(subcats.size(), 2);
        QCOMPARE(subcats[0].id, 3);
        QCOMPARE(subcats[0].title, QStringLiteral("Bakker"));
        QCOMPARE(subcats[1].id, 4);
        QCOMPARE(subcats[1].title, lan(12));
    }

    // A query that got no reply, or a list it cannot read, tells the screen that waits for it:
    // once, and only while that screen is shown. Asking again forgets an earlier failure.
    void failedQueriesTellTheirScreen()
    {
        currentpage = "A";
        // The failure has to survive the pass on page A, since the screen that waits for it opens
        // later.
        dbrecs[dbitemsll].failed.store(true);
        idlePass();
        QVERIFY(events.isEmpty());
        currentpage = "B1B";
        idlePass();
        QCOMPARE(events, QStringList{"call:TFrameB1B.QueryFailed"});
        idlePass();
        QCOMPARE(events.size(), 1);

        events.clear();
        currentpage = "B1";
        // This reply did arrive but is cut off, so it cannot be parsed. The screen gets the same
        // QueryFailed call as for a query without a reply.
        arrive(dbSubCat, "[{");
        idlePass();
        QCOMPARE(events, QStringList{"call:TframeB1.QueryFailed"});

        events.clear();
        dbrecs[dbAroundHere].failed.store(true);
        // Starting a new query must clear the failed flag set one line earlier; otherwise the pass
        // on B1B would report a failure for a query that is still running.
        dataqueries::getSQL(12, dbAroundHere);
        currentpage = "B1B";
        idlePass();
        QVERIFY(events.isEmpty());
    }

    // A lookup that got no answer tells its screen, where one listens (the home screen's
    // suggestions), and frees the lookup channel; a failed main-category query tells only page B.
    void unansweredLookupsAndCategories()
    {
        currentpage = "A";
        udpbusy.store(true);
        idle.udp_failed.store(1);
        idlePass();
        QCOMPARE(events, QStringList{"call:TframeA.WordListFailed"});
        QVERIFY(!udpbusy.load());
        QCOMPARE(idle.udp_failed.load(), 0);

        events.clear();
        // Unlike lookup 1, no screen listens for the failure of lookup 3, so the log stays empty.
        idle.udp_failed.store(3);
        dbrecs[dbMainCat].failed.store(true);
        idlePass();
        QVERIFY(events.isEmpty());
        currentpage = "B";
        // Raised again so that the check on page B does not depend on whether the pass on page A
        // kept or dropped the flag.
        dbrecs[dbMainCat].failed.store(true);
        idlePass();
        // A list that can be read but has no entries counts as a failure as well, hence the second
        // QueryFailed in the expected log.
        arrive(dbMainCat, "[]");
        idlePass();
        QCOMPARE(events, (QStringList{"call:TframeB.QueryFailed", "call:TframeB.QueryFailed"}));
    }

    void mainCategories_data()
    {
        // The count is the size of the list after the pass. The list starts with one old entry, so
        // 1 can mean "left alone" or "replaced by one new entry"; the test tells the two apart by
        // the start of the reply.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("count");
        QTest::newRow("two") << R"([{"id":"16","title":"ignored","lan_id":"7"},{"id":"x","lan_id":"8"}])" << 2;
        QTest::newRow("zero leaves the list") << "0" << 1;
        QTest::newRow("not JSON leaves the list") << "[{" << 1;
        // The valid first entry is stored and the 5 stops the reading, so one new entry replaces
        // the old one.
        QTest::newRow("a broken entry ends the list") << R"([{"id":"16","lan_id":"7"},5])" << 1;
    }
    void mainCategories()
    {
        QFETCH(QString, reply);
        QFETCH(int, count);
        // An entry with recognisable contents, so that a reply which must leave the list alone can
        // be told from one that empties it.
        maincats = {tMainCat{99, "old", 0}};
        currentpage = "K"; // main categories are taken on any page
        arrive(dbMainCat, reply);
        idlePass();
        QCOMPARE(maincats.size(), count);
        if (reply.startsWith("[{\"id\":\"16\"")) {
            QCOMPARE(maincats[0].id, 16);
            QCOMPARE(maincats[0].lan_id, 7);
            // The title comes from UI text 7, not from the word "ignored" in the reply, and every
            // '&' in it becomes the full-width character U+FF06.
            QCOMPARE(maincats[0].title, lan(7).replace('&', QChar(0xFF06)));
        }
        if (count == 2)
            QCOMPARE(maincats[1].id, 0); // "x" is not a number
    }

    // Raises many markers at once to show that a single pass handles them all, and in a fixed
    // order.
    void idleMarkers()
    {
        currentpage = "A";
        gpszipcode = "Vlissingen 4381";
        idle.GPS_have_new_zipcode.store(true);
        idle.have_udp.store(3);
        udpreply = "cities";
        udpbusy.store(true);
        httpwhoasked.store(99);
        lasterror = "Error TCP: empty response";
        idle.K_must_show_data.store(true);
        // Leads to the first two log entries: page Y3 opens with B1B as the page to return to, and
        // then its ShowNOTGranted is called.
        fakeWindow.gpsNotGranted = true;
        idlePass();
        QString place = lan(479);
        // The place name takes the position of the first '*' in UI text 479. A text without a star
        // is expected unchanged.
        if (place.contains('*'))
            place.replace(place.indexOf('*'), 1, gpszipcode);
        // restartRequest is false here, so the logged restart does not come from a request by the
        // window but from the other markers set above.
        QCOMPARE(events, (QStringList{"page:Y3:fwd:B1B", "call:TFrameY3.ShowNOTGranted",
                                      "call:TframeA.Label10:" + place, "call:TframeA.ShowData", "restart",
                                      "call:TFrameQ5.ProcessCityList:cities", "call:TFrameK.ShowData"}));
        QCOMPARE(searchfor.laatste_postcode, gpszipcode);
        // From here on the markers must be back at rest, or the next pass would repeat the same
        // work and the lookup channel would stay occupied.
        QCOMPARE(idle.have_udp.load(), 0);
        QVERIFY(!udpbusy.load());
        QCOMPARE(httpwhoasked.load(), 0);
        QVERIFY(!idle.K_must_show_data.load());
    }

    void newerVersion_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("ours");
        QTest::addColumn<bool>("newer");
        // The parts are compared as numbers: 10 is more than 9. Compared as plain text, "1.10"
        // would sort before "1.9" and the update would be missed.
        QTest::newRow("10 after 9") << "1.10"
                                    << "1.9" << true;
        QTest::newRow("same") << "1.9"
                              << "1.9" << false;
        QTest::newRow("older") << "0.9"
                               << "1.0" << false;
        QTest::newRow("empty") << ""
                               << "1.0" << false;
    }
    void newerVersion()
    {
        QFETCH(QString, candidate);
        QFETCH(QString, ours);
        QFETCH(bool, newer);
        QCOMPARE(IsNewerVersion(candidate, ours), newer);
    }

    // Each row gives the page shown, the raw reply and the exact log expected. In the replies z is
    // the request number and w the result; the page matters because the same reply can act
    // differently, or not at all, elsewhere.
    void replies_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("expected");
        const QString F = "toast:Function temporary unavailable, please try later:2";
        auto row = [](const char *name, const char *page, const QString &reply, const QStringList &expected) {
            QTest::newRow(name) << QString::fromLatin1(page) << reply << expected;
        };
        // This row and the next three have no effect whatever: a missing w, a missing z, request
        // number 0, and JSON that is not an object.
        row("no w", "X", R"({"z":"1","a":"-1"})", {});
        row("no z", "X", R"({"w":"1","a":"-1"})", {});
        row("z 0", "X", R"({"z":"0","w":"1"})", {});
        row("not an object", "X", R"(["z","w"])", {});
        row("1 unknown user", "X", R"({"z":"1","w":"1","a":"-1"})",
            {"toast:{118}:2", "page:X3:fwd", "call:TframeA.SetLan"});
        // The toast about the password appears on page X alone, while SetLan is called wherever
        // the reply comes in, even after a refused login.
        row("1 wrong password on X", "X", R"({"z":"1","w":"1","a":"0"})", {"toast:{119}:5", "call:TframeA.SetLan"});
        row("1 wrong password elsewhere", "Z", R"({"z":"1","w":"1","a":"0"})", {"call:TframeA.SetLan"});
        row("1 without postcode", "X", R"({"z":"1","w":"1","a":"77","j":"V","k":"1","l":"NL"})",
            {"call:TframeA.SetLan"});
        row("2 signed up", "X2", R"({"z":"2","w":"4"})", {"toast:{121}:0", "page:A:back"});
        row("2 already", "X2", R"({"z":"2","w":"2"})", {"toast:Already signed up:3"});
        row("3 sent", "X1", R"({"z":"3","w":"4"})", {"toast:{28}:2", "page:A:back"});
        row("4 changed", "Z", R"({"z":"4","w":"1"})", {"toast:{32}:2", "page:A:back"});
        row("4 refused", "Z", R"({"z":"4","w":"0"})", {"toast:{35}:2"});
        row("5 refused", "D2", R"({"z":"5","w":"0"})", {"call:TFrameD.imgBtn1", "toast:{42}:2"});
        row("5 claimed", "D2", R"({"z":"5","w":"1"})", {"toast:{41}:2", "page:D:back"});
        row("8 failed", "F", R"({"z":"8","w":"-3"})", {"toast:Problem getting a new promo: -3:2"});
        row("8 on F", "F", R"({"z":"8","w":"1","p":"QQ"})", {"call:TFrameF.Refresh"});
        row("9 on D1A", "D1A", R"({"z":"9","w":"1","c":"250"})", {"call:TFrameD1A.ShowCredits:250"});
        row("10 on D1A", "D1A", R"({"z":"10","w":"1"})", {"toast:{219}:2", "page:D:back"});
        row("10 elsewhere", "A", R"({"z":"10","w":"1"})", {});
        row("11 failed", "D1C", R"({"z":"11","w":"0"})", {"toast:Problem changing publication: 0:2", "page:D:back"});
        // A positive amount adds a second line to the toast. The row below has -5, and there that
        // line is left out.
        row("11 credits spent", "D1C", R"({"z":"11","w":"1","a":"10"})",
            {"toast:{489}\n{578} 10 credits:2", "page:D:back"});
        row("11 negative credits", "D1C", R"({"z":"11","w":"1","a":"-5"})", {"toast:{489}:2", "page:D:back"});
        row("12 failed", "B1B1", R"({"z":"12","w":"0"})", {"toast:Problem getting views and likes: 0:2"});
        row("13 failed", "G", R"({"z":"13","w":"0"})", {"toast:Problem SETTING likes: 0:2"});
        row("15 added", "D1B1", R"({"z":"15","w":"1"})", {"page:D1B:back"});
        row("15 failed", "D1B1", R"({"z":"15","w":"0"})", {});
        // The meaning of w depends on the page: on E, 1 opens E1 and 2 is a refusal, while on D1 a
        // 0 leads to KloonOpslaan.
        row("16 on E allowed", "E", R"({"z":"16","w":"1"})", {"page:E1:fwd:E"});
        row("16 on E refused", "E", R"({"z":"16","w":"2"})", {"toast:{143}:2"});
        row("16 on D1 allowed", "D1", R"({"z":"16","w":"0"})", {"call:TFrameD1.KloonOpslaan"});
        // "Bakkerij" is not in the reply; it is the workitem title that replies() sets beforehand.
        // The toast must use it before the item is emptied.
        row("17 deleted", "D1", R"({"z":"17","w":"1"})", {"toast:{168}: Bakkerij:2", "page:D:back"});
        row("17 failed", "D1", R"({"z":"17","w":"0"})", {"toast:Could not delete ad.:2"});
        row("18 saved on G", "G", R"({"z":"18","w":"1"})", {"call:TFrameG.sHOWmESSAGES"});
        row("18 failed", "G", R"({"z":"18","w":"0"})", {"toast:Could not save comment, try later:2"});
        row("19 saved", "K1A", R"({"z":"19","w":"1"})", {"page:K1:back"});
        row("19 failed", "K1A", R"({"z":"19","w":"0"})", {"toast:{838}:2"});
        row("20 deleted", "D1B", R"({"z":"20","w":"1"})", {"call:TFrameD1B.VerwijderTaal"});
        row("20 failed", "D1B", R"({"z":"20","w":"0"})", {"toast:Could not delete translation, please try later:2"});
        row("21 unavailable", "K1", R"({"z":"21","w":"-2"})", {F});
        row("21 free ad, one event", "K1", R"({"z":"21","w":"1"})", {"call:TFrameK1.MaakEenNieuwAgendaItem"});
        row("21 free ad, two events", "K1", R"({"z":"21","w":"2"})", {"toast:{490}:2"});
        row("22 inserted", "J1A", R"({"z":"22","w":"5"})", {"page:J:back"});
        row("23 removed on J", "J", R"({"z":"23","w":"1"})", {"call:TFrameJ.ShowData"});
        row("24 subscribed", "J1", R"({"z":"24","w":"1"})", {"page:J:back"});
        row("26 unavailable", "Z", R"({"z":"26","w":"-1"})", {F});
        row("28 fine", "G", R"({"z":"28","w":"1"})", {});
        row("31 done", "D1D", R"({"z":"31","w":"1"})", {"page:D:back"});
        row("32 done", "D1F", R"({"z":"32","w":"1"})", {"page:D1:back"});
        row("34 owner data", "G", R"({"z":"34","w":"1","a":"x@y.nl","h":"2"})", {"page:G2:fwd:G"});
        row("36 taken", "Z", R"({"z":"36","w":"0"})", {"toast:{606}:4", "page:A:back"});
        row("36 other", "Z", R"({"z":"36","w":"1"})", {"toast:{607}:3"});
        // (moc cannot read escaped quotes inside raw strings, so these two are built)
        const QString ranges = QStringLiteral("{\"z\":\"%1\",\"w\":\"1\",\"a\":\"%2\"}");
        // The value of "a" is JSON text inside JSON, so its quotes carry a backslash; once decoded
        // it reads ["A - Z"]. One range leads to page D, and the three ranges in the next row lead
        // to A6.
        row("37 one range", "A", ranges.arg("37", "[\\\"A - Z\\\"]"), {"page:D:fwd"});
        row("47 many ranges", "A", ranges.arg("47", "[\\\"A\\\",\\\"B\\\",\\\"C\\\"]"), {"page:A6:fwd"});
        row("38 removed", "A7B1", R"({"z":"38","w":"1"})", {"page:A7B:back"});
        row("39 story owner", "L1", R"({"z":"39","w":"1","a":"x@y.nl"})", {"page:G2:fwd:L1"});
        row("40 published", "L2A2", R"({"z":"40","w":"1"})", {"toast:{734}:2", "page:L2A:back"});
        row("40 failed", "L2A2", R"({"z":"40","w":"0"})", {"toast:Problem changing publication: 0:2", "page:L2A:back"});
        row("41 removed", "L2A", R"({"z":"41","w":"1"})", {"page:L2:back"});
        row("41 failed", "L2A", R"({"z":"41","w":"0"})", {"toast:Problem deleting: 0:2"});
        row("42 code", "A", R"({"z":"42","w":"1","a":"Q7"})", {"page:Y:fwd"});
        row("43 nothing", "D1", R"({"z":"43","w":"1"})", {});
        row("44 not recognised", "X3", R"({"z":"44","w":"0"})", {"toast:Conirmation code not recognised:3"});
        row("45 saved", "G2A", R"({"z":"45","w":"1"})", {"call:TframeG2A.ShowMessages"});
        // The page changes before the toast is shown, the reverse of most rows that have both.
        row("46 deleted", "Z", R"({"z":"46","w":"1"})", {"page:A:back", "toast:Account successfully deleted:3"});
        row("46 failed", "Z", R"({"z":"46","w":"0"})", {"toast:Could not delete account, please try later:2"});
        // The spaces around the date must be trimmed before it is passed on.
        row("48 shown", "K2", R"({"z":"48","w":"1","a":" 2024-05-01 "})",
            {"call:TFrameK2.ToonWaarschuwing:2024-05-01"});
        row("49 added", "D1B1", R"({"z":"49","w":"1"})", {"page:L2A3:back"});
        row("50 deleted", "L2A3", R"({"z":"50","w":"1"})", {"call:TFrameL2A3.VerwijderTaal"});
        row("unknown number", "A", R"({"z":"99","w":"1"})", {});
    }
    void replies()
    {
        QFETCH(QString, page);
        QFETCH(QString, reply);
        QFETCH(QStringList, expected);
        currentpage = page;
        workitem.title = "Bakkerij";
        currentcl.publiceren = 1;
        // Stands in for the parser of the team screens and returns the number of entries, so
        // ["A","B","C"] gives 3. The rows for 37 and 47 depend on that count.
        receivers::RegisterTeamItemsParser(
            [](const QString &a) { return static_cast<int>(QJsonDocument::fromJson(a.toUtf8()).array().size()); });
        // Calls the handler directly, without an idle pass, so no request has to be in flight for
        // the reply to be applied.
        replyDispatch().HandleReply(reply);
        QCOMPARE(events, expand(expected));
    }

    // Covers what replies leave behind in the global records, which the log does not show.
    void replyState()
    {
        currentpage = "G";
        replyDispatch().HandleReply(
            R"({"z":"12","w":"1","a":"1","b":"0","c":"14","d":"2","e":"321","f":"0","g":"1","h":"x"})");
        QCOMPARE(viewsandlikes.mylike, 1);
        // The reply gives 14 likes and says that the user's own like is one of them, so 13 is
        // stored: the user's own like is kept apart in mylike.
        QCOMPARE(viewsandlikes.totallikes, 13);
        QCOMPARE(viewsandlikes.totaldislikes, 2);
        QCOMPARE(viewsandlikes.totalviews, 321);
        QCOMPARE(viewsandlikes.tips, 1);
        QCOMPARE(viewsandlikes.agenda, 0);

        replyDispatch().HandleReply(R"({"z":"34","w":"1","a":"x@y.nl","b":"Piet","e":"12","k":"1"})");
        QCOMPARE(ownerdata.email, QStringLiteral("x@y.nl"));
        QCOMPARE(ownerdata.displayname, QStringLiteral("Piet"));
        QCOMPARE(ownerdata.lan_cat, 12);
        QCOMPARE(ownerdata.geblokkeerd, 1);

        currentpage = "Z";
        // Filled in first so that the clearing can be seen; a deleted account must leave no id,
        // team flag or password on the device.
        profile.db_id = 77;
        profile.is_team = true;
        profile.password = "geheim";
        replyDispatch().HandleReply(R"({"z":"46","w":"1"})");
        QCOMPARE(profile.db_id, 0);
        QVERIFY(!profile.is_team);
        QVERIFY(profile.password.isEmpty());
        // Counts all saves since the start of the test, so it also shows that the two earlier
        // replies did not save the settings.
        QCOMPARE(fakeWindow.saves, 1);

        currentpage = "D1";
        workitem.id = 5;
        replyDispatch().HandleReply(R"({"z":"17","w":"1"})");
        QCOMPARE(workitem.id, 0);
        // An emptied item has -1 as its subcategory, not 0, while its id does go to 0.
        QCOMPARE(workitem.SubCat_ID, -1);
        QVERIFY(fakeWindow.myContentRefresh);
    }

    void mailCheck()
    {
        currentpage = "K2";
        // In this mode a date is stored and question 13 is asked, and a reply without a date goes
        // straight on to verzendMail. With the mode off, the same date leads to ToonWaarschuwing,
        // as in the row for 48.
        mailcheckmode = true;
        replyDispatch().HandleReply(R"({"z":"48","w":"1","a":"2024-05-01"})");
        QCOMPARE(mailcheckresult, QStringLiteral("2024-05-01"));
        replyDispatch().HandleReply(R"({"z":"48","w":"1"})");
        QCOMPARE(events, (QStringList{"question:13", "call:TFrameK2.verzendMail"}));
    }

    void login_data()
    {
        // The notifications and token columns hold the state of the device before the login, and
        // the expect columns the state after it. In the shared reply %1 is the notification
        // setting of the server and %2 its token.
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("notifications");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("expectNotifications");
        QTest::addColumn<QString>("expectToken");
        QTest::addColumn<bool>("expectTaken");
        QTest::addColumn<QStringList>("expected");
        const QString full =
            R"({"z":"1","w":"1","a":"77","b":"3","c":"250","d":"%1","f":"Jan","g":"1","h":"412","i":"4381","j":"Vlissingen","k":"x","l":"NL","n":"%2"})";
        QTest::newRow("on X, server takes over the token")
            << "X" << 1 << "mine" << full.arg("2", "srv") << 2 << "srv" << true
            << QStringList{"toast:{8}:2", "page:A:back", "call:TframeA.SetLan"};
        // Device and server already agree on both values, yet pushtokentaken must still be set.
        QTest::newRow("agreeing on 2 still takes the token")
            << "B1B" << 2 << "srv" << full.arg("2", "srv") << 2 << "srv" << true << QStringList{"call:TframeA.SetLan"};
        // The setting of the server wins, so 2 becomes 1, but the device keeps its own token and
        // nothing is marked as taken.
        QTest::newRow("server preference 1") << "B1B" << 2 << "mine" << full.arg("1", "srv") << 1 << "mine" << false
                                             << QStringList{"call:TframeA.SetLan"};
        // With no page shown yet, the login itself opens page A, moving forward. The null and
        // empty values must not stop the login.
        QTest::newRow("null keys read as empty, first page")
            << "" << 0 << ""
            << R"({"z":"1","w":"1","a":"77","b":null,"i":"","j":"","k":"5","l":""})" << 0 << "" << false
            << QStringList{"page:A:fwd", "call:TframeA.SetLan"};
    }
    void login()
    {
        QFETCH(QString, page);
        QFETCH(int, notifications);
        QFETCH(QString, token);
        QFETCH(QString, reply);
        QFETCH(int, expectNotifications);
        QFETCH(QString, expectToken);
        QFETCH(bool, expectTaken);
        QFETCH(QStringList, expected);
        currentpage = page;
        profile.notifications = notifications;
        mobile.devicetoken = token;
        replyDispatch().HandleReply(reply);
        QCOMPARE(events, expand(expected));
        QCOMPARE(profile.db_id, 77);
        QCOMPARE(startup.user_id, 77);
        QVERIFY(profile.logged_in);
        QCOMPARE(profile.notifications, expectNotifications);
        QCOMPARE(mobile.devicetoken, expectToken);
        QCOMPARE(pushtokentaken, expectTaken);
        QVERIFY(lastlogin > 0);
        if (reply.contains("Vlissingen")) {
            QVERIFY(profile.is_team && profile.is_trans);
            QCOMPARE(startup.is_team, 1);
            QCOMPARE(profile.credits, 250);
            QCOMPARE(profile.pushtime, -1);
            QCOMPARE(profile.cityname, QStringLiteral("Vlissingen"));
            QVERIFY(profile.is_advertiser);
            // Holds for all three full replies, including the one where the device keeps "mine":
            // the token of the server is remembered separately.
            QCOMPARE(mobile.serverdevicetoken, QStringLiteral("srv"));
        }
    }

    // The numbered-request sender: one request in flight, the others wait their turn in order,
    // and only the reply to the request in flight is applied.
    void requestsQueueOneInFlight()
    {
        QStringList sent;
        // The transport keeps the callback and does not call it, so the request stays in flight
        // until the test decides that the task ends.
        std::function<void()> finishTask;
        int busy = 0;
        numberedRequests().setBusyIndicator([&](int delta) { busy += delta; });
        numberedRequests().setTransport([&](const QString &scrambled, std::function<void()> done) {
            // The transport receives scrambled text, which is turned back here so that the
            // requests can be compared as readable JSON.
            sent << wire::unscrambleChars(scrambled);
            finishTask = std::move(done);
        });
        // The reply and its flag are in place before the task reports its end, so the sender can
        // tell that a reply is still waiting to be applied.
        auto answer = [&](const QString &reply) {
            udp2reply = reply;
            idle.have_udp2.store(true);
            finishTask();
        };
        profile.db_id = 77;
        currentpage = "D";

        // A negative number is not a request: nothing may be sent for it.
        numberedRequests().udpset(-1);
        QVERIFY(sent.isEmpty());
        numberedRequests().udpset(9);
        numberedRequests().udpset(51);
        QCOMPARE(sent, QStringList{R"({"i":"77","q":"9"})"});
        QCOMPARE(busy, 1);
        // Request 9 is in flight and is not counted; the one waiting is 51.
        QCOMPARE(numberedRequests().queued(), 1);

        answer(R"({"z":"9","w":"1","c":"120"})");
        QCOMPARE(busy, 0);
        QCOMPARE(sent.size(), 1); // the next waits until this reply is applied
        // Applying the reply to 9 is what releases 51. Sending it at the end of the task would let
        // a second reply overwrite the first one before it was read.
        idlePass();
        QCOMPARE(profile.credits, 120);
        QCOMPARE(sent, (QStringList{R"({"i":"77","q":"9"})", R"({"q":"51"})"}));
        QCOMPARE(busy, 1);

        // A stray reply of another number is not applied.
        answer(R"({"z":"9","w":"1","c":"999"})");
        idlePass();
        QCOMPARE(profile.credits, 120);
        QCOMPARE(numberedRequests().inFlight(), -1);
        QCOMPARE(busy, 0);

        // A task that ends without a reply frees the channel as well, and says that the request
        // did not arrive.
        events.clear();
        numberedRequests().udpset(16);
        answer(QString());
        idlePass();
        QCOMPARE(events, expand({"toast:{1401}:3"}));
        QCOMPARE(numberedRequests().inFlight(), -1);
        numberedRequests().udpset(16);
        // The four are 9, 51 and twice 16. The second 16 goes out at once, which shows that the
        // failed one no longer blocks the channel.
        QCOMPARE(sent.size(), 4);
    }

    void confirmedSignUpLogsIn()
    {
        QStringList sent;
        std::function<void()> finishTask;
        numberedRequests().setTransport([&](const QString &scrambled, std::function<void()> done) {
            sent << wire::unscrambleChars(scrambled);
            finishTask = std::move(done);
        });
        numberedRequests().udpset(44);
        udp2reply = R"({"z":"44","w":"1"})";
        idle.have_udp2.store(true);
        // Here the reply is applied before the task has ended, the reverse of the order in the
        // test above. The login that follows from it must still go out by the time the task is
        // finished.
        idlePass();
        finishTask();
        QCOMPARE(sent.size(), 2);
        // Checks just the end of the text, since the login request carries other fields before its
        // number.
        QVERIFY(sent[1].endsWith(QStringLiteral("\"q\":\"1\"}")));
    }
};

// Supplies main(). The moc file has to be included below because the Q_OBJECT class is declared in
// this .cpp file and not in a header.
QTEST_MAIN(TstReplyDispatch)
#include "tst_replydispatch.moc"
