/*
 * Checks the start-up exchange of Tdmhttp, from the text of the request through the parsed reply
 * to the connections made with the addresses it names. The tests build a complete reply, remove or
 * change single keys and wrap it in the array the parser expects. Some hand that text straight to
 * ParseStartupTCP; others let getStartuptcp fetch it from a peer on loopback or from the local
 * server. The results land in globals such as comm, profile, languages and startup, so these are
 * reset before each test and each data row.
 */
#include "common/statereset.h"
#include "common/texthelpers.h"
#include "common/uLanguage.h"
#include "fakepeers.h"
#include "net/udmhttp.h"
#include "protocol/wire.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace fakepeers;

namespace {
using testsupport::ipv6Available;
using testsupport::kV4;
using testsupport::kV6;
using testsupport::logText;

// A complete startup reply object for a server at `host`, every value a string.
QJsonObject replyObject(const QString &host, int ipv, int languageCount)
{
    // All port numbers differ, so a value read from the wrong key shows up in a comparison.
    // Nothing needs to listen on them; a test that wants a real connection puts the port of its
    // own peer in the reply.
    QJsonObject o{{"servername", host},
                  {"ipv", QString::number(ipv)},
                  {"portudp", "40800"},
                  {"portudp2", "40703"},
                  {"portudp6", "40802"},
                  {"portudp62", "40803"},
                  {"useudp", "1"},
                  {"only_https", "0"},
                  {"porttcp", "55104"},
                  {"porttcp6", "55106"},
                  {"serverdevtoken", "tok-9"},
                  {"credits", "12"},
                  {"zipcode", "4381"},
                  {"user_id", "77"},
                  {"is_team", "1"},
                  {"is_trans", "0"},
                  {"cityname", "Vlissingen"},
                  {"city_id", "5"},
                  {"notifications", "2"},
                  {"is_advertiser", "1"},
                  {"country", "NL"},
                  {"displayname", "Ann"},
                  {"pushtime", "9"},
                  {"showrandomads", "1"},
                  {"hightip", "31"},
                  {"lancount", QString::number(languageCount)},
                  {"latestversion", "1.10"},
                  {"serverip4", "127.0.0.1"},
                  {"serverip6", "::1"},
                  {"udpport", "40701"}};
    // The pairs count from 1: a count of 2 adds abbr1 "L1" and language1 "Language 1", then abbr2
    // and language2. The count itself is in lancount, so a test that removes one pair afterwards
    // leaves a reply that promises more than it holds.
    for (int i = 1; i <= languageCount; ++i) {
        o.insert(QStringLiteral("abbr%1").arg(i), QStringLiteral("L%1").arg(i));
        o.insert(QStringLiteral("language%1").arg(i), QStringLiteral("Language %1").arg(i));
    }
    return o;
}

// The parser takes an array whose first element is the reply object; a bare object is refused, as
// a row of parse_data shows.
QString arrayText(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{o}).toJson(QJsonDocument::Compact));
}

// Compares field by field, so a field of tComm that is not listed here could change without a test
// noticing.
bool sameComm(const tComm &a, const tComm &b)
{
    return a.httphost == b.httphost && a.ipv == b.ipv && a.portudp == b.portudp && a.portudp2 == b.portudp2
           && a.portudp6 == b.portudp6 && a.portudp62 == b.portudp62 && a.useudp == b.useudp
           && a.only_https == b.only_https && a.porttcp == b.porttcp && a.porttcp6 == b.porttcp6;
}
} // namespace

// The temporary directory belongs to the test object: all tests share it, and it is removed when
// the object is destroyed.
class TstStartup : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Moves the standard paths to Qt's test locations, so that a run does not touch the files
        // of an installed program.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
    }
    void init()
    {
        // The reset comes first because the lines after it set globals of their own, which it
        // could otherwise wipe.
        ResetAllState();
        datadir = m_dir.path() + QLatin1Char('/');
        logfile = m_dir.filePath(QStringLiteral("test.log"));
        cfgfile = m_dir.filePath(QStringLiteral("Ormsvale.cfg"));
        // Several tests check that a text is in the log or is missing from it, so lines of an
        // earlier row must not remain.
        QFile::remove(logfile);
        SetHttpPortOverride(0);
    }

    void request_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expectedStart");
        const double freshLat = tSearchFor().lat, freshLong = tSearchFor().long_;
        QTest::newRow("fresh installation")
            << freshLat << freshLong << ""
            << ""
            << "{\"z\":\"1\",\"devicetoken\":\"\",\"last_lat\":\" 51.441560\",\"last_long\":\"  "
               "3.573860\",\"emailupper\":\"\","
               "\"passwordmd5\":\"D495655882F9D46F63A4F23FEACB0C09\",\"uniquedeviceid\":\"0123ABCD\",";
        // The position is held in radians and sent in degrees, with six decimals and padded on the
        // left to ten characters: -0.5 becomes "-28.647890", and the 3.573860 of the row above
        // gets two spaces in front. In the address only a to z are raised; the é stays lower case
        // and is written as an escape.
        QTest::newRow("west and south, ascii upper case only")
            << -0.5 << -1.0 << QString::fromUtf8("ann.\xc3\xa9@x.nl") << "geheim"
            << "{\"z\":\"1\",\"devicetoken\":\"\",\"last_lat\":\"-28.647890\",\"last_long\":\"-57.295780\","
               "\"emailupper\":\"ANN.\\u00e9@X.NL\",\"passwordmd5\":\""
                   + PasswordMD5("geheim") + "\",\"uniquedeviceid\":\"0123ABCD\",";
    }
    void request()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, expectedStart);
        searchfor.lat = lat;
        searchfor.long_ = lon;
        profile.email = email;
        profile.password = password;
        profile.device_id = "0123ABCD";
        profile.language = "NL";
        // The offset depends on the machine, so it is worked out here and not in the table. Half
        // hours go to the even neighbour: 4.5 hours gives 4 and 5.5 gives 6.
        const int tz = int(RoundHalfEven(QDateTime::currentDateTime().offsetFromUtc() / 3600.0));
        // The request is compared as text, so the order of the keys counts as well as their
        // values.
        QCOMPARE(Tdmhttp::StartupRequest(), expectedStart + "\"tzoffset\":\"" + QString::number(tz)
                                                + "\",\"in_language\":\"NL\",\"platform\":\"" + PlatformName() + "\"}");
    }

    // The trace column holds the letters the parser logs as it passes its stages, so it shows how
    // far a reply got: "abcdef" is a complete run and an empty trace means that no reply object
    // was found.
    void parse_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("commReplaced");
        QTest::addColumn<int>("languageCount");
        QTest::addColumn<QString>("trace");
        const QJsonObject full = replyObject("10.0.0.9", 6, 3);
        QTest::newRow("complete") << arrayText(full) << 0 << true << 3 << "abcdef";
        QJsonObject noTcp6 = full;
        noTcp6.remove("porttcp6");
        // The connection fields are taken over together or not at all: with one of them missing
        // comm keeps all its old values, and the trace ends at "a".
        QTest::newRow("no porttcp6: comm unchanged") << arrayText(noTcp6) << -1 << false << 0 << "a";
        QJsonObject noUdpPort = full;
        noUdpPort.remove("udpport");
        // From here on a failure does not undo what was read before it: comm and the three
        // languages remain, although the result is -1.
        QTest::newRow("last key missing: earlier keys stay") << arrayText(noUdpPort) << -1 << true << 3 << "abcd";
        QJsonObject noLanguage = full;
        noLanguage.remove("language2");
        // Pair 1 is stored before the missing language2 stops the loop, so one language is left
        // although lancount says 3.
        QTest::newRow("language pair missing") << arrayText(noLanguage) << -1 << true << 1 << "abc";
        QTest::newRow("no languages") << arrayText(replyObject("10.0.0.9", 6, 0)) << 0 << true << 0 << "abcdef";
        QTest::newRow("not JSON") << "<html>" << -1 << false << 0 << "";
        QTest::newRow("an object, not an array")
            << QString::fromUtf8(QJsonDocument(full).toJson()) << -1 << false << 0 << "";
        QTest::newRow("empty array is no contact") << "[]" << -1 << false << 0 << "";
    }
    void parse()
    {
        QFETCH(QString, reply);
        QFETCH(int, result);
        QFETCH(bool, commReplaced);
        QFETCH(int, languageCount);
        QFETCH(QString, trace);
        // An old entry is put in first, so a parser that added to the list without clearing it
        // would end up one too high.
        languages = {TLan{"XX", "Old", 1}};
        const tComm before = comm;
        Tdmhttp dm;
        QCOMPARE(dm.ParseStartupTCP(reply), result);
        QCOMPARE(!sameComm(comm, before), commReplaced);
        if (commReplaced) {
            QCOMPARE(comm.httphost, QString("10.0.0.9"));
            QCOMPARE(comm.ipv, 6);
            QCOMPARE(comm.porttcp6, quint16(55106));
            // The reply names IPv6, so channel 2 has to take portudp62 (40803) and not portudp2
            // (40703).
            QCOMPARE(dm.channel(2).port, quint16(40803)); // UDP channels follow the new comm
            QCOMPARE(languages.size(), qsizetype(languageCount));
        }
        const QString log = logText();
        QVERIFY(log.contains("setupudp2\n"));
        QVERIFY(log.contains("t=" + trace + "\n"));
        // The error line has to appear for each failure and must be absent after a success.
        QCOMPARE(log.contains("ParseStartup error: "), result != 0);
    }

    void parseFillsProfileAndStartup()
    {
        QJsonObject o = replyObject("127.0.0.1", 4, 9);
        o.insert("ipv", 4);            // numbers read as text
        o.insert("credits", "twelve"); // text that is no number reads as 0
        // 70000 does not fit in 16 bits. It has to become 0; plain truncation would give 4464,
        // which looks like a valid port.
        o.insert("portudp", "70000");  // no port
        Tdmhttp dm;
        QCOMPARE(dm.ParseStartupTCP(arrayText(o)), 0);
        QCOMPARE(comm.ipv, 4);
        QCOMPARE(comm.portudp, quint16(0));
        QCOMPARE(profile.credits, 0);
        QCOMPARE(profile.db_id, 77);
        QVERIFY(profile.is_team && !profile.is_trans && profile.is_advertiser);
        QCOMPARE(profile.server_notifications, 2);
        QCOMPARE(mobile.serverdevicetoken, QString("tok-9"));
        QVERIFY(showrandomads);
        QCOMPARE(hightip, 31);
        QCOMPARE(latestversion, QString("1.10"));
        QCOMPARE(languages.size(), qsizetype(9));
        QCOMPARE(startup.lancount, 9);
        QCOMPARE(startup.abbr1, QString("L1"));
        QCOMPARE(startup.language8, QString("Language 8"));
        QCOMPARE(startup.user_id, 77);
        QCOMPARE(startup.is_team, 1);
        QCOMPARE(startup.servername, QString("127.0.0.1"));
        QCOMPARE(startup.serverip6, QString("::1"));
        QCOMPARE(startup.udpport, 40701);
        QCOMPARE(startup.portudp62, 40803);
        QCOMPARE(startup.serverdevtoken, QString("tok-9"));
        QVERIFY(logText().contains("Ipversion =4"));
        QVERIFY(!logText().contains("tok-9")); // the server's device token is not logged
    }

    // The whole exchange over loopback: request out, reply applied, UDP pointed at the reply's ports.
    void exchangeEndToEnd_data()
    {
        QTest::addColumn<int>("ipv");
        QTest::newRow("IPv4") << 4;
        QTest::newRow("IPv6") << 6;
    }
    void exchangeEndToEnd()
    {
        QFETCH(int, ipv);
        if (ipv == 6 && !ipv6Available())
            QSKIP("no IPv6 loopback");
        const QHostAddress address = ipv == 4 ? kV4 : kV6;
        const QString host = ipv == 4 ? "127.0.0.1" : "::1";
        // This peer gives the same answer to whatever arrives, so "cities" in udpreply proves only
        // that the lookup reached this port.
        UdpPeer lookups(address, [](const QByteArray &) { return QList<QByteArray>{"cities"}; });
        QJsonObject o = replyObject(host, ipv, 2);
        // The real port is known only from the reply, and it is stored under the key of the
        // address family in use. The lookup below can therefore succeed only if the reply was
        // applied.
        o.insert(ipv == 4 ? "portudp" : "portudp6", QString::number(lookups.port()));
        TcpPeer server(address, TcpPeer::replying(arrayText(o)));
        comm.httphost = host;
        (ipv == 4 ? comm.porttcp : comm.porttcp6) = server.port();
        if (ipv == 6)
            comm.porttcp = 1; // the IPv4 attempt fails first
        profile.device_id = "ABC";
        Tdmhttp dm;
        QCOMPARE(dm.getStartuptcp(), QString("ok"));
        // The request travels scrambled, so the received bytes are turned back before they are
        // compared with the plain text.
        QCOMPARE(wire::unscrambleBytes(server.received().first()), Tdmhttp::StartupRequest());
        QCOMPARE(comm.ipv, ipv);
        QCOMPARE(languages.size(), qsizetype(2));
        dm.doUDP({"q=2", "a=VLI"}, 2);
        // doUDP works in the background, so udpreply may be read only after the tasks have ended.
        QVERIFY(dm.waitForTasks(10000));
        QCOMPARE(udpreply.get(), QString("cities"));
        // The request carries the hash of the password, and the log must not.
        QVERIFY(!logText().contains(PasswordMD5(QString())));
    }

    // Each reply holds three languages. The second exchange has to replace the list; adding to it
    // would give six.
    void repeatedExchangesKeepOneLanguageList()
    {
        TcpPeer server(kV4, TcpPeer::replying(arrayText(replyObject("127.0.0.1", 4, 3))));
        comm.httphost = "127.0.0.1";
        comm.porttcp = server.port();
        Tdmhttp dm;
        QCOMPARE(dm.getStartuptcp(), QString("ok"));
        comm.porttcp = server.port(); // the reply named 55104; come back to the test server
        QCOMPARE(dm.getStartuptcp(), QString("ok"));
        QCOMPARE(server.receivedCount(), 2);
        QCOMPARE(languages.size(), qsizetype(3));
    }

    // A repeated start-up that names a relay-only server (no UDP): the numbered-request task,
    // which runs in the background, goes to the new server at once.
    void requestTaskFollowsAServerWithoutUdp()
    {
        HttpPeer relay(kV4, [](const QByteArray &, const QByteArray &) {
            return HttpPeer::Reply{200, wire::wrapRelayReply(R"({"z":"9","w":"1","c":"5"})")};
        });
        // The relay's port is used for whatever host comm names, so only the host decides whether
        // a request arrives.
        SetHttpPortOverride(relay.port());
        comm.httphost = "127.0.0.2"; // nothing listens there
        comm.ipv = 4;
        Tdmhttp dm;
        // The first start-up names a host where nothing answers, with UDP switched on. The second
        // changes both the host and useudp, and the task has to pick up both: with the old host or
        // over UDP the relay would receive nothing.
        QCOMPARE(dm.ParseStartupTCP(arrayText(replyObject("127.0.0.2", 4, 1))), 0);
        QJsonObject o = replyObject("127.0.0.1", 4, 1);
        o.insert("useudp", "0");
        QCOMPARE(dm.ParseStartupTCP(arrayText(o)), 0);
        QCOMPARE(comm.httphost, QString("127.0.0.1"));

        const QString request = wire::OrderedJson().add("i", "5").add("q", "9").toString();
        dm.startRequestTask(QString::fromLatin1(wire::wrapRequest(request)), {});
        QVERIFY(dm.waitForTasks(10000));
        // Exactly one request also shows that the task did not send it again after the reply.
        QCOMPARE(relay.receivedCount(), 1);
        QCOMPARE(udp2reply.get(), QString(R"({"z":"9","w":"1","c":"5"})"));
    }

    void failedExchangeLeavesCommUnchanged_data()
    {
        QTest::addColumn<QString>("reply");
        // The reply names a host other than the one in use, so even a partial takeover would show
        // in the comparison.
        QJsonObject o = replyObject("10.9.9.9", 4, 1);
        o.remove("porttcp6");
        QTest::newRow("no porttcp6") << arrayText(o);
        QTest::newRow("empty reply") << "";
    }
    void failedExchangeLeavesCommUnchanged()
    {
        QFETCH(QString, reply);
        TcpPeer server(kV4, TcpPeer::replying(reply));
        comm.httphost = "127.0.0.1";
        comm.porttcp = server.port();
        // The second attempt, over IPv6, gets a port without a peer, so it cannot rescue the
        // exchange.
        comm.porttcp6 = 1;
        const tComm before = comm;
        Tdmhttp dm;
        // Failure is reported as an empty string, where a success gives "ok".
        QCOMPARE(dm.getStartuptcp(), QString());
        QVERIFY(sameComm(comm, before));
    }

    // Against the local server: startup, a lookup on channel 1, a numbered request on channel 2
    // and a language file over the relay, all at the addresses the startup reply named.
    void againstLocalServer_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("ipv");
        QTest::newRow("IPv4") << "127.0.0.1" << 4;
        QTest::newRow("IPv6") << "::1" << 6;
    }
    void againstLocalServer()
    {
        QFETCH(QString, host);
        QFETCH(int, ipv);
        if (ipv == 6 && !ipv6Available())
            QSKIP("no IPv6 loopback");
        testsupport::LocalServer server({"--host", host, "--ipv", QString::number(ipv)});
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        // The test supplies only the host, the two TCP ports and the HTTP port. The UDP ports used
        // further on have to come from the server's reply.
        comm.httphost = host;
        comm.porttcp = server.ports().tcp;
        comm.porttcp6 = server.ports().tcp6;
        SetHttpPortOverride(server.ports().http);
        Tdmhttp dm;
        QCOMPARE(dm.getStartuptcp(), QString("ok"));
        QCOMPARE(comm.httphost, host);
        QCOMPARE(comm.ipv, ipv);
        QVERIFY(!languages.isEmpty());
        QCOMPARE(startup.lancount, int(languages.size()));

        dm.NewGetData(ckUDP, false, 2, {"q=2", "a=VLI"});
        QVERIFY(dm.waitForTasks(10000));
        QVERIFY(!udpreply.get().isEmpty());
        QCOMPARE(dm.voortaanhttp.load(), 0);

        const QString request = wire::OrderedJson().add("i", "0").add("q", "9").toString();
        // The reply comes back wrapped, as the request went out, and has to be unwrapped before it
        // is JSON. Its "z" repeats the "q" of the request, which ties the answer to the question.
        const QString reply = wire::unwrapReply(dm.doUDP2(QString::fromLatin1(wire::wrapRequest(request))).toLatin1());
        QCOMPARE(QJsonDocument::fromJson(reply.toUtf8()).object().value("z").toString(), QString("9"));

        // The data directory is a temporary one, so the language file has to be fetched before
        // LoadLanguage can read it; lan(1) then shows that texts really came in.
        QVERIFY(get_lan("EN"));
        QVERIFY(LoadLanguage("EN", false, false));
        QVERIFY(!lan(1).isEmpty());
    }
};

// Nothing here needs a window, so this main creates only a QCoreApplication and the tests run
// without a display.
QTEST_GUILESS_MAIN(TstStartup)
#include "tst_startup.moc"
