// The local server over real loopback sockets: options, store, the startup exchange over TCP,
// the UDP channels, the bounds on connections and the fault switches.
#include "testsupport.h"

#include "numberedrequests.h"
#include "retryanswers.h"
#include "serverdatabase.h"
#include "serverdemodata.h"
#include "serveroptions.h"
#include "serverschema.h"
#include "tcpservice.h"

#include "protocol/wire.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QtTest>

#include <sys/resource.h>

#include <memory>
#include <vector>

using namespace ormsvale::server;
using testsupport::LocalServer;

namespace {

using testsupport::kV4;
using testsupport::kV6;

// Gives the first demo account with that role. An unknown role gives a default-constructed account
// instead of an error, so callers pass only roles that the demo data holds.
DemoAccount demo(const QString &role)
{
    for (const DemoAccount &a : demoAccounts()) {
        if (a.role == role)
            return a;
    }
    return {};
}

// Builds the startup exchange's request with each value as a string. Two empty arguments make the
// anonymous request. The e-mail goes out in upper case and the password only as its MD5, which is
// the form the store compares against.
QString startupRequest(const QString &email, const QString &password)
{
    wire::OrderedJson r;
    r.add(QStringLiteral("z"), "1")
        .add(QStringLiteral("devicetoken"), "")
        .add(QStringLiteral("last_lat"), " 51.441560")
        .add(QStringLiteral("last_long"), "  3.573860")
        .add(QStringLiteral("emailupper"), email.toUpper())
        .add(QStringLiteral("passwordmd5"), ServerDatabase::passwordMd5(password))
        .add(QStringLiteral("uniquedeviceid"), "0123456789ABCDEF0123456789ABCDEF")
        .add(QStringLiteral("tzoffset"), "1")
        .add(QStringLiteral("in_language"), "EN")
        .add(QStringLiteral("platform"), "LINUX");
    return r.toString();
}

// One framed, scrambled exchange; the reply text, or a null string when no frame came back.
QString tcpRequest(const QHostAddress &host, quint16 port, const QString &json)
{
    const QByteArray reply = testsupport::tcpExchange(host, port, wire::frame(wire::scrambleBytes(json)));
    // Only a reply of exactly one whole frame counts. The size test comes first because the length
    // is read from the first four bytes. A 14-byte reply must announce 10; a truncated frame, or
    // two frames back to back, gives the null string.
    if (reply.size() < 4 || wire::frameLength(reply.constData()) != reply.size() - 4)
        return QString();
    return wire::unscrambleBytes(reply.mid(4));
}

// The shared helper makes the login request as text. Parsing it into an object lets callers hand
// it to udp2Request() or wrap it themselves.
QJsonObject loginRequest(const QString &email, const QString &password)
{
    return QJsonDocument::fromJson(testsupport::loginRequest(email, password).toUtf8()).object();
}

// Sends one request over UDP channel 2 and parses the unwrapped reply. Text that is no JSON object
// gives an empty object, so a caller's comparison of a field fails instead of crashing. Each call
// wraps the request anew. The timeout has to be longer than any delay the server was given: the
// tests with --slow-ms 600 pass 3000.
QJsonObject udp2Request(const QHostAddress &host, quint16 port, const QJsonObject &request, int timeoutMs = 1000)
{
    const QByteArray datagram = wire::wrapRequest(wire::asciiJson(request));
    const QByteArray reply = testsupport::udpExchange(host, port, datagram, timeoutMs);
    return QJsonDocument::fromJson(wire::unwrapReply(reply).toUtf8()).object();
}

// Connections that connect and never send, alternately to TCP and HTTP, each made before the next.
std::vector<std::unique_ptr<QTcpSocket>> idleConnections(const testsupport::ServerPorts &ports, int count)
{
    // The sockets are held by pointer because a QTcpSocket can be neither copied nor moved. They
    // stay open as long as the caller keeps the vector, so it must outlive the checks that rely on
    // the server being crowded.
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < count; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(kV4, i % 2 ? ports.http : ports.tcp);
        // A connection that fails ends the loop and leaves the vector short. Callers therefore
        // compare its size with the count they asked for before they trust the rest of the test.
        if (!socket->waitForConnected(2000))
            break;
        idle.push_back(std::move(socket));
    }
    return idle;
}

// A client's exchanges of every TCP and HTTP kind are answered.
bool answersEveryKind(const testsupport::ServerPorts &ports)
{
    // All three exchanges run before the results are combined, so a failed startup does not keep
    // the picture and relay requests from reaching the server. Callers that count connections rely
    // on three clients having connected.
    const bool startup =
        tcpRequest(kV4, ports.tcp, startupRequest({}, {})).startsWith(QLatin1String("[{\"servername\""));
    const QByteArray picture = testsupport::tcpExchange(
        kV4, ports.tcp, wire::frame(wire::scrambleBytes(R"({"z":"1001","fn":"logo_5001.png","map":"logos"})")));
    const testsupport::HttpReply relay = testsupport::relayPost(kV4, ports.http, {"z=doudp", "json=&q=99"});
    // The picture comes back as bare PNG bytes without a length in front, so the signature is
    // looked for at the very start. The relay's "[]" is the same answer that UDP channel 1 gives
    // to lookup 99, a number this server does not know.
    return startup && picture.startsWith("\x89PNG") && relay.body == "[]";
}

} // namespace

// Each test with a _data function runs once per row. Tests that send bad input to the shared
// server finish with an ordinary request, so damage shows in the row that caused it and not in a
// later test. Tests that need options, or that count stored rows, start a server of their own.
class TstServer : public QObject {
    Q_OBJECT
    // One server for the tests that need no fault switch of their own.
    LocalServer m_shared;
    const testsupport::ServerPorts &ports() const { return m_shared.ports(); }

private slots:
    void initTestCase()
    {
        // Test mode has to be on before the server starts, so that standard paths looked up from
        // then on lead to test folders and not to the user's own. If the start below fails, Qt
        // Test runs none of the test functions.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY2(m_shared.start(), qPrintable(m_shared.errorString()));
    }

    void optionsRefused_data()
    {
        // Each row holds one reason for refusal and is otherwise well formed. 70000 is past the
        // largest port, 65535, and the HTTPS row gives a certificate but no key.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("port too big") << QStringList{"--tcp-port", "70000"};
        QTest::newRow("port not a number") << QStringList{"--udp1-port", "x"};
        QTest::newRow("https without key") << QStringList{"--https-port", "0", "--cert", "c.pem"};
        QTest::newRow("listen not an address") << QStringList{"--listen", "example.org"};
        QTest::newRow("ipv 5") << QStringList{"--ipv", "5"};
        QTest::newRow("negative delay") << QStringList{"--slow-ms", "-1"};
        QTest::newRow("stray argument") << QStringList{"extra"};
    }
    void optionsRefused()
    {
        QFETCH(QStringList, args);
        ServerOptions options;
        QString error;
        // The parser expects the program's name as the first argument, as on a real command line.
        // Without it the first option of the row would stand in that place.
        QVERIFY(!parseServerOptions(QStringList{"ormsvale-server"} + args, options, error));
        QVERIFY(!error.isEmpty());
    }

    void optionsRead()
    {
        ServerOptions o;
        QString error;
        QVERIFY2(
            parseServerOptions(
                {"ormsvale-server", "--tcp-port", "55104",       "--tcp6-port", "55106",  "--udp1-port", "1",
                 "--udp2-port",     "2",          "--http-port", "8080",        "--host", "::1",         "--drop-udp",
                 "--slow-ms",       "250",        "--listen",    "127.0.0.2",   "--data", "/tmp/x",      "--cut-tcp",
                 "--garbage"},
                o, error),
            qPrintable(error));
        QCOMPARE(o.tcpPort, 55104);
        QCOMPARE(o.tcp6Port, 55106);
        QCOMPARE(o.udp1Port, 1);
        QCOMPARE(o.udp2Port, 2);
        QCOMPARE(o.httpPort, 8080);
        // No --https-port was given, and -1 marks that. Zero cannot serve as the mark, since a
        // port option of 0 is itself a value that can be passed.
        QCOMPARE(o.httpsPort, -1);
        QCOMPARE(o.host, QStringLiteral("::1"));
        QVERIFY(o.dropUdp);
        QCOMPARE(o.slowMs, 250);
        QVERIFY(o.cutTcp);
        QVERIFY(o.garbage);
        QCOMPARE(o.extraAddresses, QList<QHostAddress>{QHostAddress(QStringLiteral("127.0.0.2"))});
        QCOMPARE(o.dataDir, QStringLiteral("/tmp/x"));
    }

    // The store keeps its data over a restart, seeds only once and holds no password or MD5.
    void databaseReopens()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("s.sqlite"));
        const DemoAccount user = demo(QStringLiteral("user"));
        QString error;
        {
            // The inner block closes the first database before the second opens the same file, so
            // everything checked afterwards was read back from disk.
            ServerDatabase db;
            QVERIFY2(db.open(file, error), qPrintable(error));
            QVERIFY(db.setPassword(user.id, QStringLiteral("changed")));
        }
        ServerDatabase db;
        QVERIFY2(db.open(file, error), qPrintable(error));
        // The version is the number of schema steps applied, so a store brought fully up to date
        // by three steps would read 3. Adding a step raises the expected value without a change
        // here.
        QCOMPARE(db.schemaVersion(), int(schemaSteps().size()));
        // The changed password shows that opening again did not seed again: seeding would have put
        // the demo password back, and the next check would then find it.
        QVERIFY(db.passwordMatches(user.id, ServerDatabase::passwordMd5(QStringLiteral("changed"))));
        QVERIFY(!db.passwordMatches(user.id, ServerDatabase::passwordMd5(user.password)));
        // Text that is not an MD5 in hex has to count as a wrong password.
        QVERIFY(!db.passwordMatches(user.id, QStringLiteral("not hex")));
        QSqlQuery q(db.database());
        QVERIFY(q.exec(QStringLiteral("SELECT password_hash FROM accounts")));
        while (q.next()) {
            const QString stored = q.value(0).toString();
            // Every stored hash is compared with every demo account's password, not just with that
            // of its own row. The MD5 is looked for in either letter case, because hex digits can
            // be written both ways.
            for (const DemoAccount &a : demoAccounts()) {
                QVERIFY(!stored.contains(a.password));
                QVERIFY(!stored.contains(ServerDatabase::passwordMd5(a.password), Qt::CaseInsensitive));
            }
        }
    }

    void startupAnswered_data()
    {
        QTest::addColumn<bool>("ipv6");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<qint64>("userId");
        const DemoAccount adv = demo(QStringLiteral("advertiser"));
        const DemoAccount fresh = demo(QStringLiteral("unconfirmed"));
        // Four cases for each address family make eight rows. A wrong password and an unconfirmed
        // account both expect user id 0, the same as an anonymous start: the exchange is still
        // answered in full, only without a user.
        for (bool v6 : {false, true}) {
            const char *family = v6 ? "IPv6 " : "IPv4 ";
            QTest::addRow("%sanonymous", family) << v6 << QString() << QString() << qint64(0);
            QTest::addRow("%sknown account", family) << v6 << adv.email << adv.password << adv.id;
            QTest::addRow("%swrong password", family) << v6 << adv.email << QStringLiteral("nope") << qint64(0);
            QTest::addRow("%snot confirmed", family) << v6 << fresh.email << fresh.password << qint64(0);
        }
    }
    void startupAnswered()
    {
        QFETCH(bool, ipv6);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(qint64, userId);
        const QString reply =
            tcpRequest(ipv6 ? kV6 : kV4, ipv6 ? ports().tcp6 : ports().tcp, startupRequest(email, password));
        const QJsonArray array = QJsonDocument::fromJson(reply.toUtf8()).array();
        QCOMPARE(array.size(), 1);
        const QJsonObject o = array.first().toObject();
        const QStringList required = {
            "servername",  "ipv",       "portudp",       "portudp2",       "portudp6",      "portudp62",     "useudp",
            "only_https",  "porttcp",   "porttcp6",      "serverdevtoken", "credits",       "zipcode",       "user_id",
            "is_team",     "is_trans",  "cityname",      "city_id",        "notifications", "is_advertiser", "country",
            "displayname", "pushtime",  "showrandomads", "hightip",        "lancount",      "latestversion", "abbr1",
            "language1",   "serverip4", "serverip6",     "udpport"};
        // Every value must be a JSON string, numbers included. The checks below depend on it,
        // since toString() on a JSON number gives an empty string, which would then convert to 0.
        for (const QString &key : required) {
            QVERIFY2(o.contains(key), qPrintable(key));
            QVERIFY2(o.value(key).isString(), qPrintable(key));
        }
        // The server names its IPv4 address and family "4" even in the rows that connect over
        // IPv6, so these values do not depend on the connection the request came in on.
        QCOMPARE(o.value("servername").toString(), QStringLiteral("127.0.0.1"));
        QCOMPARE(o.value("ipv").toString(), QStringLiteral("4"));
        QCOMPARE(o.value("porttcp").toString().toUInt(), ports().tcp);
        QCOMPARE(o.value("porttcp6").toString().toUInt(), ports().tcp6);
        QCOMPARE(o.value("portudp2").toString().toUInt(), ports().udp2);
        // UDP channel 2 has one port number for both address families, whereas TCP has a separate
        // port for each.
        QCOMPARE(o.value("portudp62").toString().toUInt(), ports().udp2);
        QCOMPARE(o.value("user_id").toString().toLongLong(), userId);
        // The user id can stand in for the advertiser flag here because the only rows with an id
        // other than 0 log in as the advertiser. A new row with another kind of account would need
        // a column of its own.
        QCOMPARE(o.value("is_advertiser").toString(), userId ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(o.value("abbr1").toString(), QStringLiteral("EN"));
    }

    // Bad frames get silence or the empty frame, never a crash, and the server keeps serving.
    void badFramesKeepServing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("closeEarly");
        // Makes a frame's four length bytes, highest byte first, with no check on the value, so
        // that false and negative lengths can be sent. length(100) gives 00 00 00 64 in hex.
        const auto length = [](qint32 n) {
            QByteArray b(4, '\0');
            qToBigEndian(n, b.data());
            return b;
        };
        QTest::newRow("short frame") << length(100) + QByteArray("12345") << true;
        // The size is given because the bytes are zeros, and a plain C string would end at the
        // first of them.
        QTest::newRow("only part of a length") << QByteArray("\x00\x00", 2) << true;
        QTest::newRow("negative length") << length(-5) + QByteArray(10, 'x') << false;
        QTest::newRow("huge length") << length(0x7fffffff) + QByteArray(10, 'x') << false;
        QTest::newRow("zero length") << length(0) << false;
        // The first four characters are read as a length: "GET " is 47 45 54 20 in hex, which is
        // 1195725856. This is what a web browser pointed at the TCP port would send.
        QTest::newRow("text instead of a frame") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n") << false;
        QTest::newRow("frame of garbage") << wire::frame(QByteArray(64, '\x7f')) << false;
        QTest::newRow("frame of JSON that is no request") << wire::frame(wire::scrambleBytes("[1,2]")) << false;
        QTest::newRow("unknown request") << wire::frame(wire::scrambleBytes(R"({"z":"999"})")) << false;
    }
    void badFramesKeepServing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, closeEarly);
        // The rows that close early send less than a frame needs, so the server has nothing to
        // answer yet. The test hangs up instead of waiting, and the server has to cope with a
        // client that leaves in the middle of a frame.
        if (closeEarly) {
            QTcpSocket socket;
            socket.connectToHost(kV4, ports().tcp);
            QVERIFY(socket.waitForConnected(2000));
            socket.write(bytes);
            // The bytes are pushed out before the disconnect, so that the server sees a partial
            // frame and not just a connection that opens and closes.
            socket.waitForBytesWritten(1000);
            socket.disconnectFromHost();
        } else {
            const QByteArray reply = testsupport::tcpExchange(kV4, ports().tcp, bytes, 3000);
            // Either nothing, or one frame whose text is empty.
            if (!reply.isEmpty()) {
                QCOMPARE(reply.size(), 4 + wire::kEmptyReplyBytes);
                QCOMPARE(wire::frameLength(reply.constData()), wire::kEmptyReplyBytes);
                QCOMPARE(wire::unscrambleBytes(reply.mid(4)), QString());
            }
        }
        // A proper startup request on a new connection shows that the listener outlived the bad
        // bytes.
        const QString after = tcpRequest(kV4, ports().tcp, startupRequest({}, {}));
        QVERIFY(after.startsWith(QLatin1String("[{\"servername\"")));
    }

    // A request frame is bounded: the longest gets its answer, one byte more closes the connection.
    void requestFrameBound_data()
    {
        QTest::addColumn<qint32>("length");
        QTest::addColumn<bool>("answered");
        QTest::newRow("the longest request") << qint32(TcpService::kMaxRequestBytes) << true;
        QTest::newRow("one byte more") << qint32(TcpService::kMaxRequestBytes + 1) << false;
    }
    void requestFrameBound()
    {
        QFETCH(qint32, length);
        QFETCH(bool, answered);
        // The body really has the announced length, so the longest request is complete. Its filler
        // is no valid request, so the answer is the empty frame: the test is about whether an
        // answer comes, not what it says. One byte over the bound yields zero bytes back.
        QByteArray bytes(4, '\0');
        qToBigEndian(length, bytes.data());
        bytes += QByteArray(length, '\x7f');
        const QByteArray reply = testsupport::tcpExchange(kV4, ports().tcp, bytes, 3000);
        QCOMPARE(reply.size(), answered ? 4 + wire::kEmptyReplyBytes : 0);
    }

    // Connections held open without a byte cannot crowd out clients: past the limit an idle one
    // is dropped for each newcomer, and every request is answered. Which idle ones go depends
    // on the order the two listeners take them in, so the test counts them: of 12 idle
    // connections and 3 clients against a limit of 8, at least 4 and at most 7 idle ones go.
    void idleConnectionsGiveWay()
    {
        LocalServer server({QStringLiteral("--max-connections"), QStringLiteral("8")});
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        const auto idle = idleConnections(server.ports(), 12);
        // All 12 connect although the limit is 8, because the server makes room by dropping
        // connections it has already taken in, not by refusing new ones.
        QCOMPARE(idle.size(), size_t(12));
        QVERIFY(answersEveryKind(server.ports()));
        const auto dropped = [&idle] {
            int n = 0;
            for (const auto &socket : idle) {
                socket->waitForReadyRead(0); // takes in a close the server sent
                n += socket->state() == QAbstractSocket::UnconnectedState ? 1 : 0;
            }
            return n;
        };
        // The bounds follow from the limit: 12 idle connections against 8 places cost at least 12
        // - 8 = 4, and if all three clients also need a place, 15 - 8 = 7. Drops reach these
        // sockets some time after the server makes them, so the lower bound is polled for, and the
        // upper one is checked once it holds.
        QTRY_VERIFY_WITH_TIMEOUT(dropped() >= 4, 10000);
        QVERIFY2(dropped() <= 7, qPrintable(QStringLiteral("%1 idle connections dropped").arg(dropped())));
    }

    // With a small limit of open files (the usual default is 1024), a flood of idle connections
    // does not leave the server without a file for its clients' requests, its store or its pictures.
    void fewFilesStillServe()
    {
        if (const char *why = testsupport::programStartUnsupported())
            QSKIP(why);
        testsupport::LocalServerProcess server;
        // The modifier runs in the child process just before the program is executed, so the limit
        // applies to the server and not to this test, which needs 200 sockets itself. It has to be
        // set before start().
        server.process().setChildProcessModifier([] {
            const rlimit limit{128, 128};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        // Each connection the server accepts takes one file, so 200 of them cannot all be held
        // within a limit of 128. The server has to let idle ones go and still keep files for its
        // store and pictures.
        const auto idle = idleConnections(server.ports(), 200);
        QCOMPARE(idle.size(), size_t(200));
        QVERIFY(answersEveryKind(server.ports()));
    }

    void loginOverUdp_data()
    {
        // The expected reply is the account's id for a good login, "0" both for a wrong password
        // and for an unknown e-mail, and "-1" for an account that is not confirmed although its
        // password is right.
        QTest::addColumn<bool>("ipv6");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("a");
        const DemoAccount team = demo(QStringLiteral("team"));
        const DemoAccount fresh = demo(QStringLiteral("unconfirmed"));
        for (bool v6 : {false, true}) {
            const char *family = v6 ? "IPv6 " : "IPv4 ";
            QTest::addRow("%sright password", family) << v6 << team.email << team.password << QString::number(team.id);
            QTest::addRow("%se-mail in other case", family)
                << v6 << team.email.toUpper() << team.password << QString::number(team.id);
            QTest::addRow("%swrong password", family) << v6 << team.email << QStringLiteral("Team-demo-3") << "0";
            QTest::addRow("%sunknown e-mail", family) << v6 << QStringLiteral("nobody@example.org") << "x"
                                                      << "0";
            QTest::addRow("%snot confirmed", family) << v6 << fresh.email << fresh.password << "-1";
        }
    }
    void loginOverUdp()
    {
        QFETCH(bool, ipv6);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, a);
        const QJsonObject reply = udp2Request(ipv6 ? kV6 : kV4, ports().udp2, loginRequest(email, password));
        QCOMPARE(reply.value("z").toString(), QStringLiteral("1"));
        QVERIFY(reply.contains("w"));
        QCOMPARE(reply.value("a").toString(), a);
        // Only a successful login carries the account's details; "0" and "-1" skip this part. The
        // fixed values below hold because every successful row logs in as the same team account.
        if (a.toInt() > 0) {
            QCOMPARE(reply.value("b").toString(), QStringLiteral("3")); // team member and translator
            for (const char *key : {"i", "j", "k", "l"})
                QVERIFY2(reply.value(key).isString(), key);
            QCOMPARE(reply.value("j").toString(), QStringLiteral("Middelburg"));
        }
    }

    // Channel 2: requests without a handler are answered "not available"; what is not a request
    // gets no answer, and the channel keeps serving.
    void udpRequestChannel_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        // A null string in this column means that no reply may come. 27 is a number in range
        // without a handler and gets "-1", while 51 is out of range and gets silence.
        QTest::addColumn<QString>("w");
        QTest::newRow("request without handler") << wire::wrapRequest(R"({"q":"27"})") << "-1";
        QTest::newRow("number out of range") << wire::wrapRequest(R"({"q":"51"})") << QString();
        QTest::newRow("no number") << wire::wrapRequest(R"({"a":"1"})") << QString();
        QTest::newRow("not JSON") << wire::wrapRequest("login please") << QString();
        QTest::newRow("too short to unscramble") << QByteArray("123") << QString();
        QTest::newRow("empty datagram") << QByteArray() << QString();
    }
    void udpRequestChannel()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(QString, w);
        // A row that expects silence has to sit out its whole timeout, so it gets the shorter one.
        // The risk of that is small: an answer later than 300 ms would go unnoticed.
        const QByteArray reply = testsupport::udpExchange(kV4, ports().udp2, datagram, w.isNull() ? 300 : 1000);
        if (w.isNull()) {
            QVERIFY(reply.isEmpty());
        } else {
            const QJsonObject o = QJsonDocument::fromJson(wire::unwrapReply(reply).toUtf8()).object();
            QCOMPARE(o.value("w").toString(), w);
        }
        const DemoAccount user = demo(QStringLiteral("user"));
        const QJsonObject login = udp2Request(kV4, ports().udp2, loginRequest(user.email, user.password));
        QCOMPARE(login.value("a").toString(), QString::number(user.id));
    }

    void udpLookupChannel_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<QByteArray>("reply");
        // Channel 1 takes and gives plain text, with no wrapping. An unknown lookup number still
        // gets an empty list, but a datagram without a number gets nothing at all.
        QTest::newRow("lookup this server does not know") << QByteArray("&q=99&a=X") << QByteArray("[]");
        QTest::newRow("no lookup number") << QByteArray("&a=X&b=NL") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x01\x02\xff", 3) << QByteArray();
    }
    void udpLookupChannel()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(QByteArray, reply);
        for (const QHostAddress &host : {kV4, kV6})
            QCOMPARE(testsupport::udpExchange(host, ports().udp1, datagram, 300), reply);
    }

    void dropUdpAnswersNothing()
    {
        LocalServer server({QStringLiteral("--drop-udp")});
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        const DemoAccount user = demo(QStringLiteral("user"));
        // This is a complete, valid login, so the silence that follows comes from the switch and
        // not from a request the server would ignore anyway.
        const QByteArray request = wire::wrapRequest(wire::asciiJson(loginRequest(user.email, user.password)));
        QVERIFY(testsupport::udpExchange(kV4, server.ports().udp2, request, 500).isEmpty());
        QVERIFY(testsupport::udpExchange(kV4, server.ports().udp1, "&q=99", 300).isEmpty());
        // TCP is not affected.
        QVERIFY(!tcpRequest(kV4, server.ports().tcp, startupRequest({}, {})).isEmpty());
    }

    void slowAnswersLate()
    {
        LocalServer server({QStringLiteral("--slow-ms"), QStringLiteral("600")});
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        // The same lookup is asked with a wait below the 600 ms delay and then with one well above
        // it, which tells a late answer from a lost one.
        QVERIFY(testsupport::udpExchange(kV4, server.ports().udp1, "&q=99", 100).isEmpty());
        QCOMPARE(testsupport::udpExchange(kV4, server.ports().udp1, "&q=99", 3000), QByteArray("[]"));
    }

    // A late answer makes the client send the same request again, over UDP and then the relay:
    // the comment is stored once, and every copy gets the first answer. The user's next comment
    // (new pads, even with the same words) is stored again.
    void retriedRequestActsOnce()
    {
        LocalServer server({QStringLiteral("--slow-ms"), QStringLiteral("600")});
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        const DemoAccount user = demo(QStringLiteral("user"));
        const QJsonObject login = udp2Request(kV4, server.ports().udp2, loginRequest(user.email, user.password), 3000);
        QCOMPARE(login.value("a").toString(), QString::number(user.id));
        const QString ad = testsupport::storeValue(server.dataDir(),
                                                   QStringLiteral("SELECT MIN(id) FROM items WHERE allowcomments > 0"))
                               .toString();
        const QJsonObject comment{{"u", QString::number(user.id)},
                                  {"i", ad},
                                  {"c", "Twice asked, once said"},
                                  {"s", login.value("s").toString()},
                                  {"q", "18"}};
        // Comments are counted in the store itself, because the replies cannot show a double: a
        // repeated request is answered with the same "1" as the first.
        auto comments = [&] {
            return testsupport::storeValue(server.dataDir(),
                                           QStringLiteral("SELECT COUNT(*) FROM comments WHERE item_id = ?"), {ad})
                .toInt();
        };
        const int before = comments();
        // Wrapped once and sent three times: the identical bytes are what mark the later copies as
        // retries. Wrapping it again for each send would make three separate comments.
        const QByteArray datagram = wire::wrapRequest(wire::asciiJson(comment));

        QVERIFY(testsupport::udpExchange(kV4, server.ports().udp2, datagram, 50).isEmpty()); // too late
        // The relay carries the same datagram in base64, so this checks that the server recognises
        // a retry across channels as well as on the same one.
        const testsupport::HttpReply relayed = testsupport::relayPost(
            kV4, server.ports().http,
            {QStringLiteral("z=doudp2"), QStringLiteral("json=") + QString::fromLatin1(datagram.toBase64()),
             QStringLiteral("client=app"), QStringLiteral("nc=1")});
        QCOMPARE(QJsonDocument::fromJson(wire::unwrapRelayReply(relayed.body).toUtf8()).object().value("w").toString(),
                 QStringLiteral("1"));
        const QByteArray again = testsupport::udpExchange(kV4, server.ports().udp2, datagram, 3000);
        QCOMPARE(QJsonDocument::fromJson(wire::unwrapReply(again).toUtf8()).object().value("w").toString(),
                 QStringLiteral("1"));
        QCOMPARE(comments(), before + 1);

        // udp2Request() wraps the same fields afresh, so this counts as a new request and the
        // total goes from one more than before to two more.
        QCOMPARE(udp2Request(kV4, server.ports().udp2, comment, 3000).value("w").toString(), QStringLiteral("1"));
        QCOMPARE(comments(), before + 2);
    }

    // The memory of answers stays bounded: a minute of requests, and never more than its cap.
    void retryMemoryForgets()
    {
        // Static so that the lambdas given as clocks can read it without capturing anything. The
        // test moves time by assigning to it.
        static qint64 clock = 0;
        RetryAnswers memory;
        memory.setClockForTest([] { return clock; });
        clock = 0;
        memory.remember(QStringLiteral("first"), QStringLiteral("1"));
        // The limit is inclusive: an answer exactly kKeepMs old is still found, and one
        // millisecond later it is gone.
        clock = RetryAnswers::kKeepMs;
        QCOMPARE(memory.find(QStringLiteral("first")), std::optional<QString>(QStringLiteral("1")));
        clock = RetryAnswers::kKeepMs + 1;
        QCOMPARE(memory.find(QStringLiteral("first")), std::nullopt);
        // The loop runs up to and including the cap, so it stores one entry too many. With a cap
        // of 3 it would store 0, 1, 2 and 3, and only 0, the oldest, would have to go.
        for (int i = 0; i <= RetryAnswers::kMostEntries; ++i)
            memory.remember(QString::number(i), QString::number(i));
        QCOMPARE(memory.find(QStringLiteral("0")), std::nullopt);
        QCOMPARE(memory.find(QStringLiteral("1")), std::optional<QString>(QStringLiteral("1")));

        // Long requests (relay posts of megabytes) are held up to a number of bytes, oldest out
        // first; one longer than all of it is not held at all.
        RetryAnswers large;
        large.setClockForTest([] { return clock; });
        // The length in characters of a quarter of the byte cap. Were the cap 800 bytes, this
        // would be 800 / 4 / 2 = 100; a key of 99 characters and its answer of one then take 200
        // bytes, four pairs fill the cap and the fifth pushes out the oldest.
        const qsizetype quarter = RetryAnswers::kMostBytes / 4 / qsizetype(sizeof(QChar));
        for (int i = 0; i < 5; ++i)
            large.remember(QString(quarter - 1, QChar(u'a' + i)), QStringLiteral("1"));
        QCOMPARE(large.find(QString(quarter - 1, u'a')), std::nullopt);
        QCOMPARE(large.find(QString(quarter - 1, u'b')), std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(large.find(QString(quarter - 1, u'e')), std::optional<QString>(QStringLiteral("1")));
        // The key alone fills the whole cap, so with its answer it is too long. It must be turned
        // away without clearing out the others, which is why the newest earlier entry is looked up
        // again afterwards.
        const QString huge(RetryAnswers::kMostBytes / qsizetype(sizeof(QChar)), u'z');
        large.remember(huge, QStringLiteral("1"));
        QCOMPARE(large.find(huge), std::nullopt);
        QCOMPARE(large.find(QString(quarter - 1, u'e')), std::optional<QString>(QStringLiteral("1")));
    }

    // Every channel answers the same bytes, which hold no reply: a whole TCP frame of them, a
    // datagram on both UDP channels, an HTTP 200 body. Stopped and started again without the
    // switch on the same ports and store, it answers as always.
    void garbageOnEveryChannelThenRestart()
    {
        LocalServer server({QStringLiteral("--garbage")});
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        const ServerPorts before = server.ports();
        const QByteArray junk = ormsvale::server::ServerContext::garbage();
        // The bytes must not parse as JSON, or a client could take them for a real reply and the
        // switch would test nothing.
        QVERIFY(QJsonDocument::fromJson(junk).isNull());
        // Over TCP the garbage still arrives in a correct frame, but unscrambled, so the client
        // gets past the length and fails only on the content.
        QCOMPARE(testsupport::tcpExchange(kV4, before.tcp, wire::frame(wire::scrambleBytes(startupRequest({}, {})))),
                 wire::frame(junk));
        QCOMPARE(testsupport::udpExchange(kV4, before.udp1, "&q=99", 1000), junk);
        const DemoAccount user = demo(QStringLiteral("user"));
        const QByteArray login = wire::wrapRequest(wire::asciiJson(loginRequest(user.email, user.password)));
        QCOMPARE(testsupport::udpExchange(kV4, before.udp2, login, 1000), junk);
        const testsupport::HttpReply relayed = testsupport::relayPost(kV4, before.http, {QStringLiteral("z=getitem")});
        QCOMPARE(relayed.status, 200);
        QCOMPARE(relayed.body, junk);

        // An empty option list drops --garbage. The ports must stay the same, because a client
        // that was talking to the server goes on using those it knows.
        QVERIFY2(server.restart({}), qPrintable(server.errorString()));
        QCOMPARE(server.ports().tcp, before.tcp);
        QCOMPARE(server.ports().udp1, before.udp1);
        QCOMPARE(server.ports().udp2, before.udp2);
        QCOMPARE(server.ports().http, before.http);
        QCOMPARE(testsupport::udpExchange(kV4, before.udp1, "&q=99", 1000), QByteArray("[]"));
        QVERIFY(!tcpRequest(kV4, before.tcp, startupRequest({}, {})).isEmpty());
    }

    // The program itself: prints its ready line with the ports it took, and answers on them.
    void programPrintsReadyLine()
    {
        if (const char *why = testsupport::programStartUnsupported())
            QSKIP(why);
        testsupport::LocalServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY(server.ports().tcp && server.ports().udp1 && server.ports().udp2 && server.ports().http);
        // With no HTTPS port asked for, the ready line's ports hold 0 for it, unlike the parsed
        // options, where -1 marks the same thing.
        QCOMPARE(server.ports().https, 0);
        QVERIFY(!tcpRequest(kV6, server.ports().tcp6, startupRequest({}, {})).isEmpty());
    }
};

// Runs the tests under a QCoreApplication, so they need no display or platform plugin.
QTEST_GUILESS_MAIN(TstServer)
#include "tst_server.moc"
