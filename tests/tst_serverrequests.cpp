// The local server's numbered requests over real loopback sockets: what they refuse (wrong
// passwords, unknown ids, other people's ads, ids that are not the session's, team requests of
// plain users, guessing at speed) and what they change (publish, delete, sign up, likes, agenda
// items, sessions).
#include "testsupport.h"

#include "numberedrequests.h"
#include "serverdatabase.h"
#include "serverdemodata.h"
#include "sessions.h"

#include "protocol/session.h"
#include "protocol/wire.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using namespace ormsvale::server;
using testsupport::LocalServer;

namespace {

using testsupport::kV4;

// A request as the client builds it: string pairs in order, the session if any, then "q".
QString request(int q, const QList<QPair<QString, QString>> &pairs, const QString &token = {})
{
    // The order in which pairs are added is the order in the text sent, so the session call has to
    // stand between the pairs and "q". Tests that build their JSON by hand keep the same order.
    wire::OrderedJson o;
    for (const auto &p : pairs)
        o.add(p.first, p.second);
    session::addBeforeNumber(o, token);
    o.add(QStringLiteral("q"), QString::number(q));
    return o.toString();
}

using testsupport::loginRequest;

} // namespace

// One server, one store and the three sessions are shared by all tests, and Qt Test runs the slots
// in the order they are declared. Changes made by one test are therefore seen by the later ones:
// publishAndDeleteRoundTrip removes an ad for good, and guessingIsSlowedDown leaves the
// advertiser's address unable to log in for a while.
class TstServerRequests : public QObject {
    Q_OBJECT
    LocalServer m_server;
    // Connection names are global to the process, so a random one cannot clash with a connection
    // opened elsewhere in it.
    QString m_connection = QUuid::createUuid().toString();
    // Sessions of the demo user (101), advertiser (102) and team member (103).
    QString m_anna, m_bakker, m_team;

    // Logs in and returns the session from the reply. A refused log in has no such value and gives
    // an empty string, so callers check the result with session::isToken.
    QString sessionOf(const QString &email, const QString &password)
    {
        return ask(loginRequest(email, password)).value(QLatin1String(session::kJsonKey)).toString();
    }
    // Data queries go over TCP and reverse the order of the numbered requests: the number "z"
    // comes first and the session last. The reply is returned as raw text because callers expect
    // an array, not an object.
    QString dataQuery(int z, const QList<QPair<QString, QString>> &pairs, const QString &token)
    {
        wire::OrderedJson o;
        o.add("z", QString::number(z));
        for (const auto &p : pairs)
            o.add(p.first, p.second);
        session::addLast(o, token);
        return testsupport::tcpRequest(kV4, m_server.ports().tcp, o.toString());
    }

    QJsonObject ask(const QString &json) { return testsupport::numberedRequest(kV4, m_server.ports().udp2, json); }
    // The same over the HTTP relay, as the client falls back to it.
    QJsonObject askRelayed(const QString &json)
    {
        // The JSON is scrambled first and then turned into a form value; the reply is unwrapped
        // before it is parsed. A reply that is not a JSON object becomes an empty object, so a
        // later comparison of "w" fails instead of crashing.
        const QByteArray scrambled = wire::wrapRequest(json);
        const auto reply = testsupport::relayPost(
            kV4, m_server.ports().http,
            {"z=doudp2", "json=" + QString::fromLatin1(wire::relayRequestValue(scrambled)), "client=app", "nc=1"});
        return QJsonDocument::fromJson(wire::unwrapRelayReply(reply.body).toUtf8()).object();
    }
    // Fetches one ad the way a reader would, so a change is checked by what the server serves and
    // not only by what it stores. A deleted ad is answered with a bare "0", which is no object;
    // publishAndDeleteRoundTrip compares the raw body for that case.
    QJsonObject ad(const QString &id)
    {
        const auto reply = testsupport::relayPost(kV4, m_server.ports().http, {"z=getitem", "item_id=" + id, "lan=NL"});
        return QJsonDocument::fromJson(reply.body).object();
    }
    // The server's own store, read beside it (tests look up ids and codes the wire does not show).
    QVariant storeValue(const QString &select, const QVariantList &values = {})
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection);
        QSqlQuery q(db);
        // Values are bound by position to the "?" marks, in list order.
        q.prepare(select);
        for (const QVariant &v : values)
            q.addBindValue(v);
        // Only the first column of the first row is returned. A failed query and an empty result
        // both give an invalid QVariant, which reads as "" or 0.
        return q.exec() && q.next() ? q.value(0) : QVariant();
    }

private slots:
    void initTestCase()
    {
        // Must come before the server starts, so that standard paths looked up from then on point
        // to Qt's test locations and not to the user's own data.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        // The path depends on the server's data directory, so the server is started first.
        db.setDatabaseName(m_server.dataDir() + QStringLiteral("/ormsvale-server.sqlite"));
        // Read-only, so a test can look into the store but change it only through requests.
        // Connect options take effect only if set before open().
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY(db.open());
        // The sessions are opened once, before any test. Tests that need the advertiser can go on
        // with m_bakker even when a new log in for that address is refused.
        m_anna = sessionOf("anna@example.org", "anna-demo-1");
        m_bakker = sessionOf("bakker@example.org", "bakker-demo2");
        m_team = sessionOf("team@example.org", "team-demo-3");
        for (const QString &token : {m_anna, m_bakker, m_team})
            QVERIFY2(session::isToken(token), qPrintable(token));
    }
    void cleanupTestCase()
    {
        // The handle is a temporary that is gone at the end of this statement. removeDatabase()
        // needs that: Qt warns and leaves queries unusable if a copy of the connection is still
        // held.
        QSqlDatabase::database(m_connection).close();
        QSqlDatabase::removeDatabase(m_connection);
    }

    // Every request number the protocol defines has a handler; the undefined ones have none.
    void everyDefinedRequestHandled()
    {
        const QList<int> undefined = {6, 14, 27, 29, 33, 35};
        // The two conditions must differ: a number has a handler exactly when it is not in the
        // list. For 6 this is false != true, for 7 it is true != false; both pass. The table is
        // indexed by the request number itself, so the loop starts at 1.
        for (int n = 1; n <= kHighestRequest; ++n)
            QVERIFY2((numberedHandlers()[n] != nullptr) != undefined.contains(n), qPrintable(QString::number(n)));
    }

    // Every request answers values it cannot use with a "w" (never silence or a crash), and the
    // data stays as it was.
    void garbageGetsAnAnswer_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("empty") << "";
        QTest::newRow("text") << "x";
        QTest::newRow("minus one") << "-1";
        // Twenty nines are more than even an unsigned 64-bit integer can hold (about 1.8e19), so
        // the conversion to a number has to fail cleanly.
        QTest::newRow("beyond 64 bits") << "99999999999999999999";
        // The quote would end a string literal if the value were pasted into a statement instead
        // of bound.
        QTest::newRow("SQL") << "1'; DROP TABLE items; --";
        QTest::newRow("non-ASCII") << QString::fromUtf8("\xc3\xa9\xe2\x82\xac");
    }
    void garbageGetsAnAnswer()
    {
        QFETCH(QString, value);
        // A fingerprint of the ads in one string: three ads, two of them published, with ten views
        // together give "3/2/10". Views are included because request 12 touches them, and a
        // garbage request must not count as a view.
        const QString before =
            storeValue("SELECT COUNT(*) || '/' || SUM(publiceren) || '/' || SUM(views) FROM items").toString();
        for (int q = 1; q <= kHighestRequest; ++q) {
            QList<QPair<QString, QString>> pairs;
            // Fills each key from "a" to "u" with the same value, so each handler finds garbage in
            // whatever keys it reads. "q" is left out because request() adds the real number
            // itself. No session is sent.
            for (char key = 'a'; key <= 'u'; ++key) {
                if (key != 'q')
                    pairs.append({QString(QLatin1Char(key)), value});
            }
            const QJsonObject reply = ask(request(q, pairs));
            // A missing "w" is an undefined value and not a string, so an empty or unparsable
            // reply fails here too, with the request number in the message.
            QVERIFY2(reply.value("w").isString(), qPrintable(QString::number(q)));
            // The reply repeats the request number in "z", which ties it to the request just sent.
            QCOMPARE(reply.value("z").toString(), QString::number(q));
        }
        QCOMPARE(storeValue("SELECT COUNT(*) || '/' || SUM(publiceren) || '/' || SUM(views) FROM items").toString(),
                 before);
    }

    // Each row is a complete request and the "w" that refuses it. The refusing value depends on
    // the request: "0" for some, "-1" for others, "2" for an address already taken. Qt Test calls
    // this after initTestCase, so the sessions and the store are ready when the rows are built.
    void refused_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("w");
        // An ad of neither the demo user nor the team member, so that a request in the demo user's
        // name always aims at someone else's. The lowest id keeps the choice the same from run to
        // run.
        const qint64 other =
            storeValue("SELECT id FROM items WHERE user_id NOT IN (101, 103) ORDER BY id LIMIT 1").toLongLong();
        const QString ad = QString::number(other);
        const QString story = storeValue("SELECT id FROM stories WHERE user_id NOT IN (101, 103) LIMIT 1").toString();
        const QString small = storeValue("SELECT id FROM smallitems WHERE user_id <> 101 LIMIT 1").toString();
        QTest::newRow("change password, wrong old one")
            << request(4, {{"u", "anna@example.org"}, {"p", "not-annas"}, {"b", "new-pass-1"}}) << "0";
        // Request 46 carries the MD5 of the password, unlike request 4, which carries the password
        // itself.
        QTest::newRow("delete account, wrong password")
            << request(46, {{"a", "anna@example.org"}, {"b", ServerDatabase::passwordMd5("nope")}, {"i", "101"}})
            << "0";
        // The password is right for the address, but the id is another account's. Address,
        // password and id must all belong together.
        QTest::newRow("delete account of someone else")
            << request(46, {{"a", "anna@example.org"}, {"b", ServerDatabase::passwordMd5("anna-demo-1")}, {"i", "102"}})
            << "0";
        QTest::newRow("confirm with a wrong code")
            << request(44, {{"a", "nieuw@example.org"}, {"b", "nieuw-demo-4"}, {"c", "AB123CD"}}) << "0";
        QTest::newRow("delete someone else's ad") << request(17, {{"u", "101"}, {"i", ad}}, m_anna) << "0";
        QTest::newRow("delete an unknown ad") << request(17, {{"u", "102"}, {"i", "999999"}}, m_bakker) << "0";
        // The text begins with the number of a real ad, so a handler that read just the leading
        // digits would act on it. The whole value has to be a number.
        QTest::newRow("delete with an id that is no number")
            << request(17, {{"u", "102"}, {"i", ad + " OR 1=1"}}, m_bakker) << "0";
        QTest::newRow("publish someone else's ad") << request(11, {{"i", ad}, {"u", "101"}, {"p", "0"}}, m_anna) << "0";
        QTest::newRow("change the kind of an unknown ad")
            << request(31, {{"u", "102"}, {"a", "999999"}, {"b", "1"}, {"c", "2"}}, m_bakker) << "-1";
        // Sent with the team's session, so that the badge value 9 is what gets refused and not the
        // sender's rights.
        QTest::newRow("badge out of range")
            << request(32, {{"u", "103"}, {"a", ad}, {"b", "9"}, {"c", "x"}}, m_team) << "-1";
        QTest::newRow("views of an unknown ad") << request(12, {{"i", "999999"}, {"u", "DEVICE"}, {"m", "0"}}) << "0";
        QTest::newRow("owner data for a non-team user") << request(34, {{"u", "101"}, {"a", ad}}, m_anna) << "-1";
        QTest::newRow("credits of an unknown user") << request(9, {{"i", "999999"}}) << "0";
        QTest::newRow("agenda count of an unknown ad") << request(21, {{"a", "999999"}}) << "-1";
        QTest::newRow("comment by an unknown user") << request(18, {{"u", "999999"}, {"i", ad}, {"c", "hi"}}) << "0";
        // Either "a" or "b" alone can be "1"; viewsAndLikes sends the accepted combination, "1"
        // and "0".
        QTest::newRow("like and dislike at once")
            << request(13, {{"i", ad}, {"u", "DEVICE"}, {"a", "1"}, {"b", "1"}, {"f", "0"}, {"m", "0"}}) << "0";
        QTest::newRow("remove someone else's small ad") << request(38, {{"u", "101"}, {"a", small}}, m_anna) << "-1";
        QTest::newRow("remove someone else's story") << request(41, {{"i", story}, {"u", "101"}}, m_anna) << "0";
        QTest::newRow("interest with an unknown mode") << request(
            22, {{"a", "101"}, {"b", "live muziek"}, {"c", "XX"}, {"d", "0"}, {"e", "8978"}, {"f", "624"}}, m_anna)
                                                       << "-1";
        QTest::newRow("extend beyond the credits")
            << request(10, {{"i", ad},
                            {"u", storeValue("SELECT user_id FROM items WHERE id = ?", {other}).toString()},
                            {"c", "100000"},
                            {"e", "30"}})
            << "0";
        QTest::newRow("promotion code nobody has") << request(5, {{"u", "102"}, {"p", "ZZ999ZZ"}}, m_bakker) << "0";
        // The same "2" that sign up gives for an address in use.
        QTest::newRow("new e-mail already taken")
            << request(36, {{"i", "101"}, {"a", "bakker@example.org"}}, m_anna) << "2";
    }
    void refused()
    {
        QFETCH(QString, json);
        QFETCH(QString, w);
        // The kind of the ads takes the place of the views here, because request 31 in these rows
        // tries to change it.
        const QString before =
            storeValue("SELECT COUNT(*) || '/' || SUM(publiceren) || '/' || SUM(itemkind) FROM items").toString();
        const QJsonObject reply = ask(json);
        // The expected number is read back from the row's own JSON, so rows need not repeat it: a
        // row with "q":"17" must be answered with "z":"17".
        QCOMPARE(reply.value("z").toString(),
                 QString::number(QJsonDocument::fromJson(json.toUtf8()).object().value("q").toString().toInt()));
        QCOMPARE(reply.value("w").toString(), w);
        QCOMPARE(storeValue("SELECT COUNT(*) || '/' || SUM(publiceren) || '/' || SUM(itemkind) FROM items").toString(),
                 before);
        // Several rows try to change the password of this account or delete it. A log in with the
        // old password after each row shows that the account survived.
        QVERIFY(ask(loginRequest("anna@example.org", "anna-demo-1")).value("a").toString() == "101");
    }

    // The owner withdraws an ad, publishes it again and deletes it; each step shows.
    void publishAndDeleteRoundTrip()
    {
        // Taken from the store and not fixed, since the ad must be the advertiser's and be
        // published at the start for the steps below to show a change.
        const QString id =
            storeValue("SELECT id FROM items WHERE user_id = 102 AND publiceren = 1 ORDER BY id DESC LIMIT 1")
                .toString();
        QVERIFY(!id.isEmpty());
        QCOMPARE(ask(request(11, {{"i", id}, {"u", "102"}, {"p", "0"}}, m_bakker)).value("w").toString(),
                 QStringLiteral("1"));
        QCOMPARE(ad(id).value("PUBLICEREN").toString(), QStringLiteral("0"));
        QCOMPARE(ask(request(11, {{"i", id}, {"u", "102"}, {"p", "1"}}, m_bakker)).value("w").toString(),
                 QStringLiteral("1"));
        QCOMPARE(ad(id).value("PUBLICEREN").toString(), QStringLiteral("1"));
        // The delete goes over the relay while the other steps use the direct port, so both ways
        // are shown to act on the same data with the same session.
        const QJsonObject deleted = askRelayed(request(17, {{"u", "102"}, {"i", id}}, m_bakker));
        QCOMPARE(deleted.value("w").toString(), QStringLiteral("1"));
        QCOMPARE(testsupport::relayPost(kV4, m_server.ports().http, {"z=getitem", "item_id=" + id, "lan=NL"}).body,
                 QByteArray("0"));
        // Deleting again is refused like any unknown id: success is reported once only.
        QCOMPARE(ask(request(17, {{"u", "102"}, {"i", id}}, m_bakker)).value("w").toString(), QStringLiteral("0"));
    }

    // Sign up (over the relay), confirm with the code the server made, then log in.
    void signUpConfirmAndLogIn()
    {
        const QString email = QStringLiteral("marieke@example.org");
        // Returns only the "w" of request 2. Not all of these fields are required:
        // showCodesListsOpenConfirmations sends just "u", "p" and "n" and gets the same "4".
        const auto signUp = [&](const QString &address, const QString &password) {
            return askRelayed(request(2, {{"a", "1"},
                                          {"d", "0123456789ABCDEF0123456789ABCDEF"},
                                          {"u", address},
                                          {"p", password},
                                          {"l", "NL"},
                                          {"b", "1.0"},
                                          {"n", "Marieke"},
                                          {"f", ""},
                                          {"g", "1"},
                                          {"h", "0118-123456"}}))
                .value("w")
                .toString();
        };
        // The order matters: "3" for a bad address and "6" for a password that is too short must
        // leave nothing behind, or the third call would not get "4", which means that the account
        // now waits for confirmation.
        QCOMPARE(signUp(QStringLiteral("not an address"), QStringLiteral("geheim-12")), QStringLiteral("3"));
        QCOMPARE(signUp(email, QStringLiteral("kort")), QStringLiteral("6"));
        QCOMPARE(signUp(email, QStringLiteral("geheim-12")), QStringLiteral("4"));
        // The password is right but the account is not confirmed yet. That is "-1", to be told
        // apart from the "0" of a wrong password.
        QCOMPARE(ask(loginRequest(email, "geheim-12")).value("a").toString(), QStringLiteral("-1"));
        const QString code = storeValue("SELECT confirm_code FROM accounts WHERE email = ?", {email}).toString();
        QCOMPARE(code.size(), 7);
        // The code alone is not enough; the password has to match as well. This failed try must
        // not use up the code, because the next request confirms with it.
        QCOMPARE(ask(request(44, {{"a", email}, {"b", "wrong-pass"}, {"c", code}})).value("w").toString(),
                 QStringLiteral("0"));
        // The code is sent in lower case to show that the comparison ignores case.
        QCOMPARE(ask(request(44, {{"a", email}, {"b", "geheim-12"}, {"c", code.toLower()}})).value("w").toString(),
                 QStringLiteral("1"));
        const QJsonObject login = ask(loginRequest(email, "geheim-12"));
        // The id must be above 104, which also rules out the replies "-1" and "0" of a refused log
        // in.
        QVERIFY(login.value("a").toString().toLongLong() > 104);
        QCOMPARE(login.value("f").toString(), QStringLiteral("Marieke"));
        const QString token = login.value(QLatin1String(session::kJsonKey)).toString();
        QVERIFY(session::isToken(token));
        // Asking for the user's own credits serves as a probe for the session: "1" while it is
        // valid, "0" once it has ended. The same text is sent again after the password change.
        const QString credits = request(9, {{"i", login.value("a").toString()}}, token);
        QCOMPARE(ask(credits).value("w").toString(), QStringLiteral("1"));
        QCOMPARE(signUp(email, QStringLiteral("geheim-12")), QStringLiteral("2"));
        // Changing the password: the old one stops working, and so do the sessions opened with it;
        // the one who changed it goes on with the new session of the reply.
        const QJsonObject changed = ask(request(4, {{"u", email}, {"p", "geheim-12"}, {"b", "nieuw-geheim"}}));
        QCOMPARE(changed.value("w").toString(), QStringLiteral("1"));
        QCOMPARE(ask(credits).value("w").toString(), QStringLiteral("0"));
        QCOMPARE(
            ask(request(9, {{"i", login.value("a").toString()}}, changed.value("s").toString())).value("w").toString(),
            QStringLiteral("1"));
        QCOMPARE(ask(loginRequest(email, "geheim-12")).value("a").toString(), QStringLiteral("0"));
        // The new password must lead to the same account id as before, not to a new account.
        QCOMPARE(ask(loginRequest(email, "nieuw-geheim")).value("a").toString(), login.value("a").toString());
    }

    // A log in opens a session; it names the user until log out or a password change ends it.
    void sessionLifecycle()
    {
        // A second session of the demo user is opened just for this test. Ending m_anna instead
        // would break the later tests that use it.
        const QString token = sessionOf("anna@example.org", "anna-demo-1");
        QVERIFY(session::isToken(token));
        QVERIFY(token != m_anna);
        const QString credits = request(9, {{"i", "101"}}, token);
        QCOMPARE(ask(credits).value("w").toString(), QStringLiteral("1"));
        const auto endSession = [&](const QString &t) {
            return testsupport::relayPost(kV4, m_server.ports().http, {"z=endsession", "sid=" + t, "client=app"}).body;
        };
        // The first call ends the session; the second finds nothing left to end and says "0".
        QCOMPARE(endSession(token), QByteArray("1"));
        QCOMPARE(endSession(token), QByteArray("0"));
        QCOMPARE(ask(credits).value("w").toString(), QStringLiteral("0"));
        // The other session of the same user goes on.
        QCOMPARE(ask(request(9, {{"i", "101"}}, m_anna)).value("w").toString(), QStringLiteral("1"));
    }

    // The acting user is the session's: a request naming someone else, acting on what is not
    // the user's, or asking what only the team may see, is refused and changes nothing.
    void rightsFollowTheSession_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("w");
        const QString bakkersAd = storeValue("SELECT id FROM items WHERE user_id = 102 LIMIT 1").toString();
        QTest::newRow("no session") << request(17, {{"u", "102"}, {"i", bakkersAd}}) << "0";
        // Has the look of a session but was not handed out by a log in, so the server has to look
        // it up and not just check its form.
        QTest::newRow("a made-up session")
            << request(17, {{"u", "102"}, {"i", bakkersAd}}, QStringLiteral("0123456789abcdef0123456789abcdef")) << "0";
        // The id and the ad fit together; only the session is another user's. A server that
        // believed "u" would delete the ad.
        QTest::newRow("another user's id") << request(17, {{"u", "102"}, {"i", bakkersAd}}, m_anna) << "0";
        QTest::newRow("another user's credits") << request(9, {{"i", "102"}}, m_anna) << "0";
        QTest::newRow("another user's profile") << request(
            30, {{"u", "102"}, {"a", "NL"}, {"b", "Anna"}, {"c", "0"}, {"d", "0"}, {"e", ""}, {"f", "NL"}}, m_anna)
                                                << "-1";
        QTest::newRow("an event for another user's ad")
            << request(19, {{"a", "-1"}, {"b", bakkersAd}, {"c", "2030.01.01"}, {"d", "x"}, {"e", "1"}}, m_anna) << "0";
        QTest::newRow("owner data as a plain user") << request(34, {{"u", "101"}, {"a", bakkersAd}}, m_anna) << "-1";
        QTest::newRow("every ad as a plain user") << request(47, {{"u", "-99"}}, m_anna) << "-1";
        QTest::newRow("a promotion code as a plain user") << request(8, {{"i", "101"}}, m_anna) << "0";
    }
    void rightsFollowTheSession()
    {
        QFETCH(QString, json);
        QFETCH(QString, w);
        const QString items = "SELECT COUNT(*) || '/' || SUM(publiceren) || '/' || SUM(itemkind) FROM items";
        // Joins what the rows could change: the ads, the profile name of user 102 and the number
        // of agenda events. One comparison afterwards covers all three.
        const QString before = storeValue(items).toString()
                               + storeValue("SELECT displayname FROM accounts WHERE id = 102").toString()
                               + storeValue("SELECT COUNT(*) FROM agenda_events").toString();
        QCOMPARE(ask(json).value("w").toString(), w);
        QCOMPARE(storeValue(items).toString() + storeValue("SELECT displayname FROM accounts WHERE id = 102").toString()
                     + storeValue("SELECT COUNT(*) FROM agenda_events").toString(),
                 before);
    }

    // The team's data query of the latest logins needs a team session; a user's own lists need
    // that user's session.
    void dataQueryRights()
    {
        // Counts the rows of an array. A reply that is not an array counts as 0, the same as an
        // empty list.
        const auto rows = [](const QString &json) { return QJsonDocument::fromJson(json.toUtf8()).array().size(); };
        QCOMPARE(rows(dataQuery(6, {}, {})), 0);
        QCOMPARE(rows(dataQuery(6, {}, m_anna)), 0);
        // With the team's session the same query gives rows, so the zeros above come from missing
        // rights and not from an empty list.
        QVERIFY(rows(dataQuery(6, {}, m_team)) > 0);
        // Someone with at least one small ad, so that the list asked for below is known not to be
        // empty.
        const QString owner = storeValue("SELECT user_id FROM smallitems WHERE user_id <> 101 LIMIT 1").toString();
        QVERIFY(!owner.isEmpty());
        QCOMPARE(rows(dataQuery(15, {{"user_id", owner}}, m_anna)), 0);
        QVERIFY(rows(dataQuery(15, {{"user_id", owner}}, m_team)) > 0);
    }

    // Ten wrong passwords in a minute for one e-mail address: the next log in is refused even
    // with the right password; another address is not affected. The same for confirmation codes.
    void guessingIsSlowedDown()
    {
        const QString email = QStringLiteral("bakker@example.org");
        // Uses up the whole allowance for this address. Each of these still gets the normal "0" of
        // a wrong password.
        for (int i = 0; i < attempts::kPerMinute; ++i)
            QCOMPARE(ask(loginRequest(email, "wrong-" + QString::number(i))).value("a").toString(),
                     QStringLiteral("0"));
        // The right password now gets the same "0" as a wrong one, so the reply does not give away
        // that the guess was good. It must not carry a session either.
        const QJsonObject refused = ask(loginRequest(email, "bakker-demo2"));
        QCOMPARE(refused.value("a").toString(), QStringLiteral("0"));
        QVERIFY(!refused.contains(QLatin1String(session::kJsonKey)));
        // Sent from the same machine within the same minute, so the count has to be kept per
        // address and not per sender.
        QCOMPARE(ask(loginRequest("anna@example.org", "anna-demo-1")).value("a").toString(), QStringLiteral("101"));

        const QString nieuw = QStringLiteral("nieuw@example.org");
        const QString code = storeValue("SELECT confirm_code FROM accounts WHERE email = ?", {nieuw}).toString();
        // The password is right in each of these tries, so only the code is being guessed.
        for (int i = 0; i < attempts::kPerMinute; ++i)
            QCOMPARE(ask(request(44, {{"a", nieuw}, {"b", "nieuw-demo-4"}, {"c", "ZZ999ZZ"}})).value("w").toString(),
                     QStringLiteral("0"));
        // The right code comes too late. The store is read below to make sure that the account was
        // not confirmed in spite of the "0".
        QCOMPARE(ask(request(44, {{"a", nieuw}, {"b", "nieuw-demo-4"}, {"c", code}})).value("w").toString(),
                 QStringLiteral("0"));
        QCOMPARE(storeValue("SELECT confirmed FROM accounts WHERE email = ?", {nieuw}).toInt(), 0);
    }

    // The server sends no mail: its --show-codes lists the codes of the accounts that wait for
    // confirmation, and nothing of the confirmed ones.
    void showCodesListsOpenConfirmations()
    {
        // The result is null where programs can be started, and otherwise the reason, which
        // becomes the skip message.
        if (const char *why = testsupport::programStartUnsupported())
            QSKIP(why);
        const QString email = QStringLiteral("joost@example.org");
        QCOMPARE(ask(request(2, {{"u", email}, {"p", "joost-geheim"}, {"n", "Joost"}})).value("w").toString(),
                 QStringLiteral("4"));
        const QString code = storeValue("SELECT confirm_code FROM accounts WHERE email = ?", {email}).toString();
        QProcess program;
        // A second process reads the data directory while m_server is still running on it, so the
        // listing has to work beside a live server.
        program.start(QStringLiteral(ORMSVALE_BINARY_DIR "/server/ormsvale-server"),
                      {QStringLiteral("--show-codes"), QStringLiteral("--data"), m_server.dataDir()});
        // False when the program does not end within 15 seconds, so a hanging program fails the
        // test instead of blocking it.
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(program.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.contains(email + ' ' + code), qPrintable(lines.join('|')));
        // The lines are joined so that the address is found wherever it stands in a line;
        // contains() on the list would match whole lines only.
        QVERIFY(!lines.join('|').contains(QLatin1String("anna@example.org")));
    }

    // A session unused for 30 days is gone; one in use stays.
    void sessionsExpireUnused()
    {
        // Works on its own copy of the demo store, without the running server, because the session
        // functions take the time as an argument and 30 days need not pass. The directory is
        // declared before the database, so it is removed after the database object is destroyed.
        QTemporaryDir dir;
        ServerDatabase db;
        QString error;
        QVERIFY2(db.open(testsupport::copyDemoStore(dir.path()), error), qPrintable(error));
        const QDateTime start = QDateTime::currentDateTimeUtc();
        const QString kept = sessions::open(db.database(), 101, start);
        const QString dropped = sessions::open(db.database(), 101, start);
        // Looking a session up counts as use. Day 29 is within the limit and starts the 30 days
        // afresh; day 58 is then 29 days after the last use. Without that renewal the second check
        // would fail.
        QVERIFY(sessions::user(db.database(), kept, start.addDays(29)));
        QVERIFY(sessions::user(db.database(), kept, start.addDays(58)));
        QVERIFY(!sessions::user(db.database(), dropped, start.addDays(31)));
        // Asked again with the opening time, when it would have been valid: the lookup on day 31
        // removed the session for good and did not just judge it by date. The order of these two
        // checks matters.
        QVERIFY(!sessions::user(db.database(), dropped, start));
        sessions::closeAll(db.database(), 101);
        // The same time at which this session was accepted above, so only closeAll can be the
        // reason that it is gone.
        QVERIFY(!sessions::user(db.database(), kept, start.addDays(58)));
    }

    // Takes one reply of request 12 as a baseline, sends requests 13 and 28 for the same ad, and
    // then compares a second reply with the first.
    void viewsAndLikes()
    {
        const auto views = [&](const QString &device) {
            return ask(request(12, {{"i", "5001"}, {"u", device}, {"m", "101"}}, m_anna));
        };
        const QJsonObject first = views(QStringLiteral("TESTDEVICE"));
        QCOMPARE(first.value("w").toString(), QStringLiteral("1"));
        for (const char *key : {"a", "b", "c", "d", "e", "f", "g", "h"})
            QVERIFY2(first.value(key).isString(), key);
        // Fails if an earlier test had already sent request 13 with "a" set for this device and
        // ad, so the device name has to stay unique to this test.
        QCOMPARE(first.value("a").toString(), QStringLiteral("0"));
        QCOMPARE(ask(request(13, {{"i", "5001"}, {"u", "TESTDEVICE"}, {"a", "1"}, {"b", "0"}, {"f", "1"}, {"m", "101"}},
                             m_anna))
                     .value("w")
                     .toString(),
                 QStringLiteral("1"));
        QCOMPARE(ask(request(28, {{"i", "5001"}, {"u", "101"}, {"a", "1"}, {"t", "2"}}, m_anna)).value("w").toString(),
                 QStringLiteral("1"));
        const QJsonObject second = views(QStringLiteral("TESTDEVICE"));
        // "e" and "c" are compared with the first reply, because their starting values depend on
        // the store; "a", "f", "g" and "h" have fixed expected values.
        QCOMPARE(second.value("e").toString().toInt(), first.value("e").toString().toInt() + 1);
        QCOMPARE(second.value("a").toString(), QStringLiteral("1"));
        QCOMPARE(second.value("f").toString(), QStringLiteral("1"));
        QCOMPARE(second.value("c").toString().toInt(), first.value("c").toString().toInt() + 1);
        QCOMPARE(second.value("g").toString(), QStringLiteral("2"));
        QCOMPARE(second.value("h").toString(), QStringLiteral("1"));
    }

    // An agenda item saved for an ad shows on its day in the agenda query.
    void agendaItemShowsOnItsDay()
    {
        // A few days ahead, so the item is still to come even if midnight passes during the test.
        const QDate day = QDate::currentDate().addDays(3);
        // Built by hand because request() takes only strings, while "j" is sent as a JSON number.
        // The "-1" in "a" asks for a new item instead of a change to an existing one.
        wire::OrderedJson o;
        o.add("a", "-1")
            .add("b", "5001")
            .add("c", day.toString("yyyy.MM.dd"))
            .add("d", "Proef ons nieuwe brood")
            .add("e", "1")
            .add("f", "")
            .add("g", "Broodproeverij")
            .add("h", "Vlissingen")
            .add("i", " 0.897825")
            .add("j", QJsonValue(0.062376));
        // A team member may add events to any ad.
        session::addBeforeNumber(o, m_team);
        o.add("q", "19");
        QCOMPARE(ask(o.toString()).value("w").toString(), QStringLiteral("1"));
        // At least one and not exactly one, since the ad may have other items. The "-1" for an
        // unknown ad would fail too.
        QVERIFY(ask(request(21, {{"a", "5001"}})).value("w").toString().toInt() >= 1);
        // The item's position, 0.897825 and 0.062376, lies inside this box of 0.895 to 0.900 by
        // 0.058 to 0.067. The day is written as dd.MM.yyyy here, but as yyyy.MM.dd when the item
        // is saved. No session is needed.
        wire::OrderedJson q;
        q.add("z", "7")
            .add("minlat", " 0.895000")
            .add("maxlat", " 0.900000")
            .add("minlong", " 0.058000")
            .add("maxlong", " 0.067000")
            .add("lan", "NL")
            .add("adate", day.toString("dd.MM.yyyy"))
            .add("user_id", "0");
        const QJsonArray events =
            QJsonDocument::fromJson(testsupport::tcpRequest(kV4, m_server.ports().tcp, q.toString()).toUtf8()).array();
        // The reply may hold other items of that day, so the new one is searched for by its
        // headline.
        bool found = false;
        for (const QJsonValue &v : events)
            found = found || v.toObject().value("headline").toString() == QLatin1String("Broodproeverij");
        QVERIFY(found);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstServerRequests)
#include "tst_serverrequests.moc"
