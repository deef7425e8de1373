/*
 * Runs the network class against small servers on the loopback address, over UDP, HTTP, HTTPS and
 * TCP. A test starts its peer first, points the shared connection record at that peer's port, then
 * creates the Tdmhttp object and makes the request. Results come back partly as return values and
 * partly through shared state such as udpreply, idle, httpreply and dbrecs, so tests with
 * background work wait for the tasks before they look. init puts that state back before each test
 * row. The peers record what they received, which lets a test check both what was sent and that
 * nothing was.
 */
#include "common/statereset.h"
#include "common/uLanguage.h"
#include "fakepeers.h"
#include "net/httppost.h"
#include "net/udmhttp.h"
#include "protocol/wire.h"
#include "testsupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace fakepeers;

namespace {
using testsupport::ipv6Available;
using testsupport::kV4;
using testsupport::kV6;
using testsupport::logText;

// A port on which nothing listens (bound for a moment, then released).
quint16 closedPort(const QHostAddress &address)
{
    // Port 0 asks the system for a free port. The socket closes when the function returns, after
    // the number has been read, and a connection to that port is then refused at once.
    QTcpServer s;
    s.listen(address, 0);
    return s.serverPort();
}

// Body and status are captured by value, because the answer function is called long after this
// function has returned.
HttpPeer::Answer fixedHttp(const QByteArray &body, int status = 200)
{
    return [body, status](const QByteArray &, const QByteArray &) { return HttpPeer::Reply{status, body}; };
}

// A CA, a server certificate for 127.0.0.1 signed by it, and an unrelated second CA.
struct TestPki {
    // Holds keys and certificates, and removes them when the object goes. It comes first because
    // path() and the constructor depend on it.
    QTemporaryDir dir;
    // Stays false when any openssl step fails, so a test must check it before using the files.
    bool ok = false;
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Needs the openssl program on the search path. Keys are made without a passphrase so that the
    // server can load them unattended.
    TestPki()
    {
        const QString ext = path("ext.cnf");
        QFile f(ext);
        f.open(QIODevice::WriteOnly);
        // Host checks go by this extension, so the address the tests connect to has to be listed
        // as an IP entry.
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n");
        // Closing writes the text out before openssl reads the file.
        f.close();
        // A step succeeds only if the program ends within 30 seconds with exit code 0.
        auto run = [this](const QStringList &args) {
            QProcess p;
            p.setWorkingDirectory(dir.path());
            p.start(QStringLiteral("openssl"), args);
            return p.waitForFinished(30000) && p.exitCode() == 0;
        };
        // The order matters: the last step signs the server's request and needs ca.pem, ca.key and
        // server.csr from the earlier ones. The && chain stops at the first failure. The other CA
        // signs nothing but itself, which makes it a valid but wrong choice.
        ok = run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                  "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Test CA"})
             && run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                     "other.key", "-out", "other.pem", "-days", "2", "-subj", "/CN=Other CA"})
             && run({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                     "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"})
             && run({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                     "-out", "server.pem", "-days", "2", "-extfile", ext});
    }
};
} // namespace

class TstUdmhttp : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Selects plain HTTP with UDP switched on. Ports are left alone, so a test sets them
    // separately, and init must have run before, since its reset would undo these values.
    void pointAt(const QString &host, int ipv)
    {
        comm.httphost = host;
        comm.ipv = ipv;
        comm.useudp = 1;
        comm.only_https = 0;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
    }
    // Runs before every test function and every data row. The log is removed so that logText()
    // shows only lines of the current row.
    void init()
    {
        ResetAllState();
        logfile = m_dir.filePath(QStringLiteral("test.log"));
        QFile::remove(logfile);
        // 0 means no override; the addresses then carry no port.
        SetHttpPortOverride(0);
        httppost::setCaFile(QString());
    }

    // The scheme follows only_https, and a port appears only when an override is set. An IPv6
    // literal needs brackets in a URL, since its colons would otherwise read as a port separator.
    void relayAddresses_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("ipv");
        QTest::addColumn<int>("onlyHttps");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("url");
        const QString p = QString::fromLatin1(kRelayPath);
        QTest::newRow("https name") << "service.ormsvale.example" << 6 << 1 << 0
                                    << "https://service.ormsvale.example" + p;
        QTest::newRow("http ipv4") << "service.ormsvale.example" << 4 << 0 << 0
                                   << "http://service.ormsvale.example" + p;
        QTest::newRow("http ipv6 literal") << "::1" << 6 << 0 << 0 << "http://[::1]" + p;
        // The IP version is still 0 here, so the brackets must follow from the host text and not
        // from ipv.
        QTest::newRow("http before startup, literal") << "2001:db8::5" << 0 << 0 << 0 << "http://[2001:db8::5]" + p;
        QTest::newRow("https ipv6 literal") << "::1" << 6 << 1 << 0 << "https://[::1]" + p;
        QTest::newRow("development port") << "127.0.0.1" << 4 << 0 << 8080 << "http://127.0.0.1:8080" + p;
        QTest::newRow("development port https") << "localhost" << 4 << 1 << 8443 << "https://localhost:8443" + p;
    }
    void relayAddresses()
    {
        QFETCH(QString, host);
        QFETCH(int, ipv);
        QFETCH(int, onlyHttps);
        QFETCH(int, port);
        QFETCH(QString, url);
        tComm c;
        c.httphost = host;
        c.ipv = ipv;
        c.only_https = onlyHttps;
        SetHttpPortOverride(port);
        QCOMPARE(RelayUrl(c), url);
        // bracketed() puts brackets round whatever it gets, names included. Choosing when to use
        // it is left to RelayUrl.
        QCOMPARE(bracketed(host), "[" + host + "]");
    }

    // The first argument is the program name, as on a real command line, and is not an option.
    void developmentOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("none") << QStringList{"ormsvale"} << true << "service.ormsvale.example" << 0;
        QTest::newRow("server") << QStringList{"ormsvale", "--server", "127.0.0.1"} << true << "127.0.0.1" << 0;
        QTest::newRow("both") << QStringList{"ormsvale", "--server", "::1", "--http-port", "8080"} << true << "::1"
                              << 8080;
        // Ports end at 65535. A refused option leaves host and port at their start values.
        QTest::newRow("port out of range")
            << QStringList{"ormsvale", "--http-port", "70000"} << false << "service.ormsvale.example" << 0;
        QTest::newRow("missing value") << QStringList{"ormsvale", "--server"} << false << "service.ormsvale.example"
                                       << 0;
    }
    void developmentOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, ok);
        QFETCH(QString, host);
        QFETCH(int, port);
        // Kept because the options can replace the built-in host, and later resets take
        // comm.httphost from it. Without putting it back, following rows would start with the
        // wrong host.
        const QString savedHost = builtinservicehost;
        QString error;
        QCOMPARE(ApplyDevelopmentOptions(args, &error), ok);
        // The error text is filled exactly when the call is refused.
        QCOMPARE(error.isEmpty(), ok);
        QCOMPARE(comm.httphost, host);
        QCOMPARE(HttpPortOverride(), port);
        builtinservicehost = savedHost;
    }

    // Creating a Tdmhttp reads the [wire] section of the settings file. Hexadecimal values are
    // accepted, and a key that is absent, like the byte modulus here, keeps its default.
    void wireSettingsAreReadAtCreation()
    {
        cfgfile = m_dir.filePath(QStringLiteral("Ormsvale.cfg"));
        QFile f(cfgfile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[profile]\nemail=a@b.nl\n[wire]\ncharkey=0x21\ncafile=/etc/private-ca.pem\n");
        // The file must be closed before the object is created, or its text could still sit in the
        // buffer.
        f.close();
        {
            Tdmhttp dm;
            QCOMPARE(wire::keys().charKey, 0x21);
            QCOMPARE(wire::keys().byteModulus, 251);
            QCOMPARE(httppost::caFile(), QString("/etc/private-ca.pem"));
        }
        // The wire keys are shared by the whole process, so the defaults go back before other
        // tests scramble and unscramble with them.
        wire::setKeys(wire::WireKeys());
        QFile::remove(cfgfile);
    }

    void channelOneOverUdp_data()
    {
        QTest::addColumn<int>("ipv");
        QTest::newRow("IPv4") << 4;
        QTest::newRow("IPv6") << 6;
    }
    // Follows one request on channel 1: it goes out as a datagram from a background task, and the
    // answer lands in udpreply with the caller's marker in idle.have_udp.
    void channelOneOverUdp()
    {
        QFETCH(int, ipv);
        if (ipv == 6 && !ipv6Available())
            QSKIP("no IPv6 loopback");
        UdpPeer peer(ipv == 4 ? kV4 : kV6, [](const QByteArray &) { return QList<QByteArray>{"suggestions"}; });
        pointAt(ipv == 4 ? "127.0.0.1" : "::1", ipv);
        (ipv == 4 ? comm.portudp : comm.portudp6) = peer.port();
        Tdmhttp dm;
        dm.setupudp();
        QSignalSpy activity(&dm, &Tdmhttp::activity);
        QCOMPARE(dm.NewGetData(ckUDP, false, 3, {"q=2", "a=VLISSINGEN"}), 0);
        // NewGetData returned before the answer came, so everything below has to wait for the
        // task.
        QVERIFY(dm.waitForTasks(10000));
        // Each line gets an ampersand in front, the first one included.
        QCOMPARE(peer.received(), QList<QByteArray>{"&q=2&a=VLISSINGEN"});
        QCOMPARE(udpreply.get(), QString("suggestions"));
        QCOMPARE(idle.have_udp.load(), 3);
        QCOMPARE(dm.voortaanhttp.load(), 0);
        QCOMPARE(activity.size(), 2);
        // The two signal values must cancel out, so an activity count kept by a listener returns
        // to where it was.
        QCOMPARE(activity.at(0).at(0).toInt() + activity.at(1).at(0).toInt(), 0);
        QVERIFY(!udpbusy.load());
        QVERIFY(logText().contains("setupudp to ip" + QString::number(ipv)));
    }

    // Two empty replies in a row move the channel to the relay for the rest of the run.
    void channelOneFallsBackToRelay()
    {
        // An empty list means that no datagram is sent at all, so the channel has to wait for its
        // time-out.
        UdpPeer silent(kV4, [](const QByteArray &) { return QList<QByteArray>{}; });
        HttpPeer relay(kV4, fixedHttp("relayed"));
        pointAt("127.0.0.1", 4);
        comm.portudp = silent.port();
        SetHttpPortOverride(relay.port());
        // The starting number for the nc field. It goes up by one per post: the first post carries
        // 7 and the third 9.
        nocache = 7;
        Tdmhttp dm;
        dm.setupudp();
        // Rounds one and two try UDP first and raise the count to 2. Round three goes straight to
        // the relay, so the UDP peer still has 2 requests and the counter stays at 2, while the
        // relay has answered 3 times.
        const int udpSeen[] = {1, 2, 2};
        const int counter[] = {1, 2, 2};
        for (int round = 0; round < 3; ++round) {
            dm.doUDP({"q=1", "a=BAK"}, 1);
            QVERIFY(dm.waitForTasks(10000));
            QCOMPARE(udpreply.get(), QString("relayed"));
            QCOMPARE(silent.receivedCount(), udpSeen[round]);
            QCOMPARE(relay.receivedCount(), round + 1);
            QCOMPARE(dm.voortaanhttp.load(), counter[round]);
        }
        QCOMPARE(wire::formLines(relay.received().first()),
                 (QStringList{"z=doudp", "json=&q=1&a=BAK", "client=app", "nc=7"}));
        QCOMPARE(wire::lineValue(wire::formLines(relay.received().last()), "nc"), QString("9"));
        QCOMPARE(relay.paths().first(), QByteArray(kRelayPath));
        QVERIFY(logText().contains("udp leeg..."));
        // Once relayed, NewGetData relays at once in the caller's thread.
        udpreply.clear();
        dm.NewGetData(ckUDP, false, 5, {"q=3"});
        QCOMPARE(udpreply.get(), QString("relayed"));
        QCOMPARE(idle.have_udp.load(), 5);
        // No wait is needed before the checks above, as the relay was used in the calling thread
        // and no task was started.
        QCOMPARE(dm.runningTasks(), 0);
    }

    // An empty reply datagram is no reply: the exchange relays at once instead of waiting out
    // the channel's time-out (2 s on channel 1, 1 s on channel 2).
    void emptyDatagramRelaysAtOnce_data()
    {
        QTest::addColumn<int>("channel");
        QTest::newRow("channel 1") << 1;
        QTest::newRow("channel 2") << 2;
    }
    void emptyDatagramRelaysAtOnce()
    {
        QFETCH(int, channel);
        // A list with one empty entry sends a datagram of length zero, unlike the empty list that
        // stands for silence.
        UdpPeer empty(kV4, [](const QByteArray &) { return QList<QByteArray>{QByteArray()}; });
        const QString json = R"({"z":"12","w":"1"})";
        // Channel 1 passes the relay's text on as it is, whereas channel 2 expects a wrapped reply
        // and would not recognise bare text.
        HttpPeer relay(kV4, fixedHttp(channel == 1 ? QByteArray("relayed") : wire::wrapRelayReply(json)));
        pointAt("127.0.0.1", 4);
        (channel == 1 ? comm.portudp : comm.portudp2) = empty.port();
        SetHttpPortOverride(relay.port());
        Tdmhttp dm;
        dm.setupudp();
        dm.setupudp2();
        QElapsedTimer clock;
        clock.start();
        if (channel == 1) {
            dm.doUDP({"q=1", "a=BAK"}, 1);
            QVERIFY(dm.waitForTasks(10000));
            QCOMPARE(udpreply.get(), QString("relayed"));
            QCOMPARE(dm.voortaanhttp.load(), 1);
        } else {
            // The reply's z has to equal this q, here both 12, or channel 2 would not accept the
            // relayed answer.
            const QString request = wire::OrderedJson().add("i", "5").add("q", "12").toString();
            const QString reply = dm.doUDP2(QString::fromLatin1(wire::wrapRequest(request)));
            QCOMPARE(wire::unwrapReply(reply.toLatin1()), json);
            // An empty datagram counts as a failed exchange, just like a time-out.
            QCOMPARE(dm.voortaanhttp2.load(), 1);
        }
        QCOMPARE(empty.receivedCount(), 1);
        QCOMPARE(relay.receivedCount(), 1);
        qInfo("answered in %lld ms", clock.elapsed());
        // The limits lie below the time-outs of 2 s and 1 s, so a call that waited for the
        // time-out first would fail here.
        QVERIFY(clock.elapsed() < (channel == 1 ? 1500 : 750));
    }

    void doUdpWhileRunningSendsNothing()
    {
        // The delay of 300 ms keeps the first exchange running while the second call is made.
        UdpPeer slow(kV4, [](const QByteArray &d) {
            QThread::msleep(300);
            return QList<QByteArray>{"reply to " + d};
        });
        pointAt("127.0.0.1", 4);
        comm.portudp = slow.port();
        Tdmhttp dm;
        dm.setupudp();
        dm.doUDP({"q=1", "a=FIRST"}, 1);
        // Makes sure the overlap is real; without it the second call might find the channel free.
        QVERIFY(dm.udpTaskRunning());
        dm.doUDP({"q=1", "a=SECOND"}, 2);
        QVERIFY(dm.waitForTasks(10000));
        QCOMPARE(slow.received(), QList<QByteArray>{"&q=1&a=FIRST"});
        QCOMPARE(udpreply.get(), QString("reply to &q=1&a=FIRST"));
        // The marker is that of the first call. The refused call has changed neither the request
        // nor the marker, and leaves only a log line.
        QCOMPARE(idle.have_udp.load(), 1);
        QVERIFY(logText().contains("udpbusy!!"));
        QVERIFY(!dm.udpTaskRunning());
    }

    // A reply belongs to a request when its z equals the request's q, which is 12 in these rows.
    // Datagrams can arrive late, so an answer to an earlier request must be passed over.
    void channelTwoMatchesReplies_data()
    {
        QTest::addColumn<QStringList>("udpReplies"); // JSON of each datagram the peer sends
        QTest::addColumn<QString>("relayReply");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("relayPosts");
        QTest::newRow("matching reply") << QStringList{R"({"z":"12","w":"1"})"} << QString() << R"({"z":"12","w":"1"})"
                                        << 0;
        // The reply with z 9 is read and dropped, and the next datagram is taken within the same
        // exchange, without help from the relay.
        QTest::newRow("stale reply skipped, then the right one")
            << QStringList{R"({"z":"9","w":"1"})", R"({"z":"12","w":"2"})"} << QString() << R"({"z":"12","w":"2"})"
            << 0;
        QTest::newRow("only a foreign reply: relay") << QStringList{R"({"z":"9","w":"1"})"} << R"({"z":"12","w":"3"})"
                                                     << R"({"z":"12","w":"3"})" << 1;
        // The relay is asked twice, gets the wrong z both times, and the result is empty.
        QTest::newRow("silence, relay answers another request")
            << QStringList{} << R"({"z":"5","w":"3"})" << QString() << 2;
    }
    void channelTwoMatchesReplies()
    {
        QFETCH(QStringList, udpReplies);
        QFETCH(QString, relayReply);
        QFETCH(QString, expected);
        QFETCH(int, relayPosts);
        UdpPeer peer(kV4, [udpReplies](const QByteArray &) {
            QList<QByteArray> out;
            for (const QString &json : udpReplies)
                out << wire::wrapReply(json);
            return out;
        });
        HttpPeer relay(kV4, fixedHttp(wire::wrapRelayReply(relayReply)));
        pointAt("127.0.0.1", 4);
        // Channel 2 has its own port, which must be set before setupudp2.
        comm.portudp2 = peer.port();
        SetHttpPortOverride(relay.port());
        Tdmhttp dm;
        dm.setupudp2();
        const QString request = wire::OrderedJson().add("i", "5").add("q", "12").toString();
        const QString reply = dm.doUDP2(QString::fromLatin1(wire::wrapRequest(request)));
        QCOMPARE(wire::unwrapReply(reply.toLatin1()), expected);
        QCOMPARE(relay.receivedCount(), relayPosts);
        // value(0) gives an empty array when nothing arrived, so the test then fails on the
        // comparison and does not stop on an index error.
        QCOMPARE(wire::unwrapRequest(peer.received().value(0)), request);
        // localerror is a set of bits. Only the UDP bit is looked at, and it must be set exactly
        // when no usable reply was found.
        QCOMPARE(bool(dm.localerror.load() & Tdmhttp::kUdpFailed), expected.isEmpty());
        QVERIFY(!udp2busy.load());
        if (relayPosts > 0) {
            const QStringList lines = wire::formLines(relay.received().first());
            QCOMPARE(lines.first(), QString("z=doudp2"));
            // The relay gets the request as a form value. It is first turned back into scrambled
            // bytes and then unwrapped, and must hold the same request as the datagram did.
            const QByteArray scrambled = wire::scrambledFromRelayValue(wire::lineValue(lines, "json"));
            QCOMPARE(wire::unwrapRequest(scrambled), request);
        }
    }

    void busyFlagsRefuseSecondCaller()
    {
        HttpPeer relay(kV4, fixedHttp("answer"));
        pointAt("127.0.0.1", 4);
        SetHttpPortOverride(relay.port());
        Tdmhttp dm;
        // Raising the flag by hand stands in for a call in progress on another thread. The refused
        // call returns an empty text at once.
        udp2busy = true;
        QCOMPARE(dm.doUDP2("x"), QString());
        udp2busy = false;
        // One flag guards all three HTTP calls. It is raised once for the three of them, so a
        // refused call that lowered it would let the next one through and show up in the relay's
        // count.
        httpbusy = true;
        QCOMPARE(dm.doHttp(QStringList{"z=getitem"}), QString());
        QCOMPARE(dm.doHttpUDP("&q=1"), QString());
        QCOMPARE(dm.doHttpUDP2("x"), QString());
        QCOMPARE(relay.receivedCount(), 0);
        httpbusy = false;
        // The same request works once the flag is down, which shows that the flag alone caused the
        // refusals.
        QCOMPARE(dm.doHttp(QStringList{"z=getitem"}), QString("answer"));
    }

    // Failure has one form for the caller: an empty text, whether the status was 500 or the body
    // passed the limit. The body of an error page is not handed on.
    void directPosts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ok") << 200 << QByteArray("{\"1\":{\"id\":\"4\"}}") << qint64(1000) << "{\"1\":{\"id\":\"4\"}}";
        QTest::newRow("server error is no reply") << 500 << QByteArray("<html>oops</html>") << qint64(1000) << "";
        QTest::newRow("body over the limit") << 200 << QByteArray(2000, 'x') << qint64(1000) << "";
    }
    void directPosts()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(qint64, limit);
        QFETCH(QString, expected);
        HttpPeer server(kV4, fixedHttp(body, status));
        pointAt("127.0.0.1", 4);
        SetHttpPortOverride(server.port());
        Tdmhttp dm;
        // A named list, because doHttp appends the client and nc lines to it: 3 lines become 5.
        // The blank and the plus sign in the last line must survive the trip through the form
        // encoding.
        QStringList lines{"z=getitem", "id=4", "q=a+b c"};
        QCOMPARE(dm.doHttp(lines, limit), expected);
        QCOMPARE(lines.size(), 5); // the caller's list is extended
        const QStringList sent = wire::formLines(server.received().value(0));
        QCOMPARE(sent.mid(0, 4), (QStringList{"z=getitem", "id=4", "q=a+b c", "client=app"}));
        QVERIFY(QRegularExpression("^nc=\\d{10}$").match(sent.value(4)).hasMatch());
        // The flag must be down again after failed posts too, or every later request would be
        // refused.
        QVERIFY(!httpbusy.load());
    }

    // Only the CA that signed the server certificate may lead to an answer. With the wrong CA, or
    // with none configured, the connection is refused.
    void httpsVerifiesAgainstTheConfiguredCa_data()
    {
        QTest::addColumn<QString>("caName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("right CA") << "ca.pem"
                                  << "secure answer";
        QTest::newRow("wrong CA") << "other.pem"
                                  << "";
        QTest::newRow("system store only") << ""
                                           << "";
    }
    void httpsVerifiesAgainstTheConfiguredCa()
    {
        QFETCH(QString, caName);
        QFETCH(QString, expected);
        // Making the certificates starts another program, which not every platform allows; the
        // reason then goes into the skip message.
        if (const char *why = testsupport::programStartUnsupported())
            QSKIP(why);
        // Made once and shared by all rows, as creating the certificates takes several program
        // runs.
        static TestPki pki;
        QVERIFY(pki.ok);
        HttpPeer server(kV4, fixedHttp("secure answer"), pki.path("server.pem"), pki.path("server.key"));
        pointAt("127.0.0.1", 4);
        comm.only_https = 1;
        SetHttpPortOverride(server.port());
        httppost::setCaFile(caName.isEmpty() ? QString() : pki.path(caName.toLatin1().constData()));
        Tdmhttp dm;
        QCOMPARE(dm.doHttp(QStringList{"z=getlan", "lan=EN"}), expected);
        // A failed check breaks the connection off before the request is sent, so the server must
        // have received nothing.
        QCOMPARE(server.receivedCount(), expected.isEmpty() ? 0 : 1);
    }

    void backgroundPost()
    {
        // The answer is held back for 200 ms so that the first post is still under way when the
        // second is asked for.
        HttpPeer server(kV4, [](const QByteArray &, const QByteArray &) {
            QThread::msleep(200);
            return HttpPeer::Reply{200, "stats"};
        });
        pointAt("127.0.0.1", 4);
        SetHttpPortOverride(server.port());
        Tdmhttp dm;
        QSignalSpy activity(&dm, &Tdmhttp::activity);
        QSignalSpy woken(&dm, &Tdmhttp::markerRaised);
        dm.doHttpTask({"z=getmystats", "id=3"}, 2);
        dm.doHttpTask({"z=getdm"}, 10); // dropped: one background post at a time
        QVERIFY(dm.httpTaskRunning());
        QVERIFY(dm.waitForTasks(10000));
        QCOMPARE(httpreply.get(), QString("stats"));
        // The number passed with the request comes back here to tell who asked. It is 2 and not
        // 10, since the second post was dropped.
        QCOMPARE(httpwhoasked.load(), 2);
        QCOMPARE(server.receivedCount(), 1);
        QCOMPARE(wire::formLines(server.received().first()).mid(0, 3),
                 (QStringList{"z=getmystats", "id=3", "client=app"}));
        QCOMPARE(activity.size(), 2);
        QVERIFY(woken.size() >= 1);
    }

    // The server may have carried out a command that failed afterwards: it is not sent twice.
    void backgroundPostIsNotRepeatedAfterSending()
    {
        // The server receives the command and then answers 500, so the failure comes after the
        // sending.
        HttpPeer server(kV4, fixedHttp("", 500));
        pointAt("127.0.0.1", 4);
        SetHttpPortOverride(server.port());
        Tdmhttp dm;
        dm.doHttpTask({"z=insert_tip"}, 3);
        QVERIFY(dm.waitForTasks(10000));
        QCOMPARE(server.receivedCount(), 1);
        QVERIFY(lasterror.get().startsWith("ErrorrrrA: "));
        // Stays 0, so nobody is told that a reply is waiting; the failure shows in lasterror
        // instead.
        QCOMPARE(httpwhoasked.load(), 0);
    }

    // The IPv4 port is tried first and the IPv6 port second. Each row has a listener on one of
    // them only.
    void tcpExchange_data()
    {
        QTest::addColumn<bool>("listenV4");
        QTest::addColumn<bool>("listenV6");
        QTest::addColumn<int>("connections");
        QTest::newRow("IPv4 at the first attempt") << true << false << 1;
        QTest::newRow("IPv6 at the second attempt") << false << true << 1;
    }
    void tcpExchange()
    {
        QFETCH(bool, listenV4);
        QFETCH(bool, listenV6);
        QFETCH(int, connections);
        if (listenV6 && !ipv6Available())
            QSKIP("no IPv6 loopback");
        const QString reply = R"([{"id":"1","title":"Food"}])";
        std::unique_ptr<TcpPeer> v4, v6;
        if (listenV4)
            v4 = std::make_unique<TcpPeer>(kV4, TcpPeer::replying(reply));
        if (listenV6)
            v6 = std::make_unique<TcpPeer>(kV6, TcpPeer::replying(reply));
        pointAt(listenV4 ? "127.0.0.1" : "::1", 4);
        // The side without a listener gets a port that refuses at once, so the attempt fails
        // quickly and the next one starts.
        comm.porttcp = v4 ? v4->port() : closedPort(kV4);
        comm.porttcp6 = v6 ? v6->port() : closedPort(kV6);
        Tdmhttp dm;
        QJsonArray rx;
        // The reply comes back twice: as text in the return value and parsed into the array.
        QCOMPARE(dm.GetdataTCP(1, R"({"z":"8"})", &rx), reply);
        QCOMPARE(rx.first().toObject().value("title").toString(), QString("Food"));
        TcpPeer *peer = v4 ? v4.get() : v6.get();
        QCOMPARE(peer->receivedCount(), connections);
        QCOMPARE(wire::unscrambleBytes(peer->received().first()), QString(R"({"z":"8"})"));
    }

    // Reply frames that must not be taken: each attempt reads nothing and the result is empty.
    void tcpRefusesBadReplies_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // A frame starts with a length of four bytes, most significant first. Read as a signed
        // number this one is -256.
        QTest::newRow("negative length") << QByteArray::fromHex("ffffff00") + "abc";
        QTest::newRow("huge length") << QByteArray::fromHex("7fffffff") + "abc";
        // Hex 01000001 is 16777217, one byte more than 16 MiB.
        QTest::newRow("one over 16 MiB") << QByteArray::fromHex("01000001") + "abc";
        QTest::newRow("ten bytes are empty") << wire::frame(wire::scrambleBytes(QString()));
        // The length says 100, but only 3 bytes follow before the end.
        QTest::newRow("cut short") << QByteArray::fromHex("00000064") + "abc";
    }
    void tcpRefusesBadReplies()
    {
        QFETCH(QByteArray, answer);
        TcpPeer peer(kV4, [answer](const QByteArray &) { return answer; });
        pointAt("127.0.0.1", 4);
        comm.porttcp = peer.port();
        // The second attempt must fail as well, otherwise an answer from there could hide the
        // refusal of the bad frame.
        comm.porttcp6 = closedPort(kV4);
        Tdmhttp dm;
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(dm.GetdataTCP(1, R"({"z":"1"})", nullptr), QString());
        // A bad length must not leave the reader waiting for bytes that do not come; all attempts
        // together have to end within 8 seconds.
        QVERIFY(timer.elapsed() < 8000);
    }

    void tcpTaskFillsItsRecord_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("stored");
        QTest::newRow("reply stored") << R"([{"id":"7"}])" << true;
        QTest::newRow("empty reply") << "" << false;
    }
    void tcpTaskFillsItsRecord()
    {
        QFETCH(QString, reply);
        QFETCH(bool, stored);
        TcpPeer peer(kV4, TcpPeer::replying(reply));
        pointAt("127.0.0.1", 4);
        comm.porttcp = peer.port();
        comm.porttcp6 = closedPort(kV4);
        // The record starts with both flags down and no text, so whatever is found afterwards
        // comes from this task.
        dbrecs[dbSubCat].changed = false;
        dbrecs[dbSubCat].json.clear();
        dbrecs[dbSubCat].failed = false;
        Tdmhttp dm;
        QSignalSpy activity(&dm, &Tdmhttp::activity);
        dm.GetdataTCPTask(dbSubCat, R"({"z":"10","cat_id":"3"})");
        QVERIFY(dm.waitForTasks(15000));
        // Exactly one of changed and failed is raised: a reply sets the first, and an empty reply
        // sets the second.
        QCOMPARE(dbrecs[dbSubCat].changed.load(), stored);
        QCOMPARE(dbrecs[dbSubCat].json.get(), reply);
        // A query that got nothing marks its record failed, so its screen stops waiting.
        QCOMPARE(dbrecs[dbSubCat].failed.load(), !stored);
        if (!stored)
            QCOMPARE(lasterror.get(), QString("Error TCP: empty response"));
        QCOMPARE(activity.size(), 2);
    }

    // Language files are downloaded over the relay in the caller's thread.
    void languageDownload_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::newRow("language file") << QByteArray("{\"1\":\"Zoeken\",\"2\":\"Terug\"}\n") << true;
        QTest::newRow("error page") << QByteArray("<html>Internal error</html>") << false;
        // The text alone fills the limit, and the 8 characters of JSON around it push the body
        // over.
        QTest::newRow("over 2 MiB") << "{\"1\":\"" + QByteArray(kMaxLanguageFileBytes, 'x') + "\"}" << false;
    }
    void languageDownload()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        HttpPeer server(kV4, [body](const QByteArray &, const QByteArray &) { return HttpPeer::Reply{200, body}; });
        pointAt("127.0.0.1", 4);
        SetHttpPortOverride(server.port());
        // File names are appended directly to datadir, so it has to end in a slash.
        datadir = m_dir.path() + QLatin1Char('/');
        // An earlier row may have left the file behind, and then the check on its existence would
        // prove nothing.
        QFile::remove(datadir + "lan_NL.txt");
        Tdmhttp dm;
        QCOMPARE(get_lan("NL"), ok);
        // A refused download must leave no file, or an error page could be loaded later as a
        // language.
        QCOMPARE(QFile::exists(datadir + "lan_NL.txt"), ok);
        const QStringList sent = wire::formLines(server.received().value(0));
        QCOMPARE(sent.mid(0, 4), (QStringList{"z=getlan", "lan=NL", "base=230000", "client=app"}));
        if (ok) {
            // Loading the file shows that it is usable as well as present: lan(2) gives the entry
            // stored under key 2.
            QVERIFY(LoadLanguage("NL", false, false));
            QCOMPARE(lan(2), QString("Terug"));
        }
    }
};

// Runs with a core application and no display, which still provides what the sockets and signals
// need.
QTEST_GUILESS_MAIN(TstUdmhttp)
#include "tst_udmhttp.moc"
