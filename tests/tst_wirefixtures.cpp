// Recorded exchanges of every message kind, byte for byte (tests/fixtures/wire/). The client
// must send exactly the recorded request and read the recorded reply as recorded; the server
// must answer the recorded request with exactly the recorded reply. A format change made on
// both sides at once therefore fails here, even when client and server still agree.
//
// ORMSVALE_RECORD_WIRE=1 records the files again; tests/fixtures/wire/README.md says how.

#include "common/sessiontoken.h"
#include "common/statereset.h"
#include "common/texthelpers.h"
#include "common/uCommon.h"
#include "fakepeers.h"
#include "net/dataqueries.h"
#include "net/receivers.h"
#include "net/requestglobals.h"
#include "net/requestwiring.h"
#include "net/udmhttp.h"
#include "net/udmpictures.h"
#include "net/udprequests.h"
#include "protocol/wire.h"
#include "screens/discovery/uframeA.h"
#include "testsupport.h"

#include "httpparser.h"
#include "httpservice.h"
#include "serverdatabase.h"
#include "serveroptions.h"
#include "sessions.h"
#include "tcpservice.h"
#include "udpservice.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>
#include <functional>

using namespace fakepeers;
using ormsvale::server::ServerContext;
using testsupport::kV4;

namespace {

// The session the recorded server opens and the recorded clients carry.
constexpr const char *kSession = "5e55105e55105e55105e55105e551057";
// The pads every recorded scrambled text carries: "12300" in front, "70000" behind.
constexpr int kPadBefore = 123;
constexpr int kPadAfter = 7;

// The ports the recorded server announces in its startup reply.
testsupport::ServerPorts recordedPorts()
{
    testsupport::ServerPorts p;
    p.tcp = 55104;
    p.tcp6 = 55106;
    p.udp1 = 55108;
    p.udp2 = 55110;
    p.http = 8080;
    return p;
}

bool recording() { return qEnvironmentVariableIsSet("ORMSVALE_RECORD_WIRE"); }

QString fixtureFolder() { return testsupport::sourcePath(QStringLiteral("tests/fixtures/wire")); }

// One recorded exchange: <kind>/<name>.case.json says what the client sends (its state and the
// builder's input); <name>.request.bin and .reply.bin hold the bytes, .request.txt and
// .reply.txt the same messages decoded, for reading and for the decoding checks.
struct Fixture {
    QString kind; // startup, dataquery, picture, lookup, numbered or relay
    QString name;
    QJsonObject exchange;

    QString path(const char *part) const
    {
        return QStringLiteral("%1/%2/%3.%4").arg(fixtureFolder(), kind, name, QLatin1String(part));
    }
    QByteArray read(const char *part) const
    {
        QFile f(path(part));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool write(const char *part, const QByteArray &bytes) const
    {
        QFile f(path(part));
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }
    // A picture comes back as the raw file, which is not kept here.
    bool hasReply() const { return kind != QLatin1String("picture"); }
    QString text(const char *key) const { return exchange.value(QLatin1String(key)).toString(); }
    int number(const char *key) const { return exchange.value(QLatin1String(key)).toInt(); }
    QString relay() const { return kind == QLatin1String("relay") ? text("relay") : QString(); }
    bool framed() const
    {
        return kind == QLatin1String("startup") || kind == QLatin1String("dataquery")
               || kind == QLatin1String("picture");
    }
};

QList<Fixture> fixtures()
{
    QList<Fixture> list;
    const QDir root(fixtureFolder());
    for (const QString &kind : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir folder(root.filePath(kind));
        for (const QString &file : folder.entryList({QStringLiteral("*.case.json")}, QDir::Files, QDir::Name)) {
            QFile f(folder.filePath(file));
            f.open(QIODevice::ReadOnly);
            list.append({kind, file.chopped(int(strlen(".case.json"))), QJsonDocument::fromJson(f.readAll()).object()});
        }
    }
    return list;
}

// One row per recorded exchange, named "<kind>/<name>"; returns how many there are.
qsizetype addFixtureRows()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QJsonObject>("exchange");
    const QList<Fixture> all = fixtures();
    for (const Fixture &f : all)
        QTest::addRow("%s/%s", qPrintable(f.kind), qPrintable(f.name)) << f.kind << f.name << f.exchange;
    return all.size();
}

// The payload of one length-prefixed frame; empty when the bytes are not exactly one frame.
QByteArray framePayload(const QByteArray &bytes)
{
    wire::FrameReader reader;
    reader.append(bytes);
    QByteArray payload;
    if (reader.next(&payload) != wire::FrameReader::State::Frame || reader.buffered() != 0)
        return {};
    return payload;
}

// ---- what the recorded bytes say --------------------------------------------------------

QString requestText(const Fixture &f, const QByteArray &bytes)
{
    if (f.framed())
        return wire::unscrambleBytes(framePayload(bytes));
    if (f.kind == QLatin1String("numbered"))
        return wire::unwrapRequest(bytes);
    if (f.kind == QLatin1String("relay")) {
        const QStringList lines = wire::formLines(bytes);
        if (f.relay() != QLatin1String("doudp2"))
            return lines.join(QLatin1Char('\n'));
        // The relayed numbered request is Base64 of scrambled text: shown decoded as well.
        const QByteArray scrambled = wire::scrambledFromRelayValue(wire::lineValue(lines, QStringLiteral("json")));
        return lines.join(QLatin1Char('\n')) + QStringLiteral("\n(json holds ") + wire::unwrapRequest(scrambled)
               + QLatin1Char(')');
    }
    return QString::fromUtf8(bytes);
}

QString replyText(const Fixture &f, const QByteArray &bytes)
{
    if (f.framed()) {
        const QByteArray payload = framePayload(bytes);
        return payload.size() > wire::kEmptyReplyBytes ? wire::unscrambleBytes(payload) : QString();
    }
    if (f.kind == QLatin1String("numbered"))
        return wire::unwrapReply(bytes);
    if (f.relay() == QLatin1String("doudp2"))
        return wire::unwrapRelayReply(bytes);
    return QString::fromUtf8(bytes);
}

// ---- the client's side ------------------------------------------------------------------

// Sets the client state a case names, by the names the client uses; returns the first name it
// does not know (empty when all are known).
QString applyState(const QJsonObject &state)
{
    using Setter = std::function<void(const QJsonValue &)>;
    static const QHash<QString, Setter> setters = {
        {"profile.email", [](const QJsonValue &v) { profile.email = v.toString(); }},
        {"profile.password", [](const QJsonValue &v) { profile.password = v.toString(); }},
        {"profile.device_id", [](const QJsonValue &v) { profile.device_id = v.toString(); }},
        {"profile.language", [](const QJsonValue &v) { profile.language = v.toString(); }},
        {"profile.db_id", [](const QJsonValue &v) { profile.db_id = v.toInt(); }},
        {"session", [](const QJsonValue &v) { SetSessionToken(v.toString()); }},
        {"profile.displayname", [](const QJsonValue &v) { profile.displayname = v.toString(); }},
        {"profile.is_advertiser", [](const QJsonValue &v) { profile.is_advertiser = v.toBool(); }},
        {"profile.city_id", [](const QJsonValue &v) { profile.city_id = v.toInt(); }},
        {"profile.zipcode", [](const QJsonValue &v) { profile.zipcode = v.toString(); }},
        {"profile.country", [](const QJsonValue &v) { profile.country = v.toString(); }},
        {"mobile.devicetoken", [](const QJsonValue &v) { mobile.devicetoken = v.toString(); }},
        {"searchfor.lat", [](const QJsonValue &v) { searchfor.lat = v.toDouble(); }},
        {"searchfor.long", [](const QJsonValue &v) { searchfor.long_ = v.toDouble(); }},
        {"searchfor.radius", [](const QJsonValue &v) { searchfor.radius = v.toInt(); }},
        {"searchfor.language", [](const QJsonValue &v) { searchfor.language = v.toString(); }},
        {"agendadate",
         [](const QJsonValue &v) {
             agendadate = ToTDateTime(QDate::fromString(v.toString(), Qt::ISODate), QTime(12, 0));
         }},
        {"agendarange", [](const QJsonValue &v) { agendarange = v.toInt(); }},
        {"agendamonth", [](const QJsonValue &v) { agendamonth = v.toInt(); }},
        {"agendayear", [](const QJsonValue &v) { agendayear = v.toInt(); }},
        {"workitem.id", [](const QJsonValue &v) { workitem.id = v.toInt(); }},
        {"clone_source_id", [](const QJsonValue &v) { clone_source_id = v.toInt(); }},
        {"clone_new_id", [](const QJsonValue &v) { clone_new_id = v.toInt(); }},
        {"anitem.id",
         [](const QJsonValue &v) {
             receivers::RegisterField(ScreenField::B1B1_anitem_id, [id = v.toInt()] { return QString::number(id); });
         }},
    };
    for (auto it = state.begin(); it != state.end(); ++it) {
        const auto setter = setters.constFind(it.key());
        if (setter == setters.constEnd())
            return it.key();
        (*setter)(it.value());
    }
    return QString();
}

QStringList specLines(const Fixture &f, const char *key)
{
    QStringList lines;
    for (const QJsonValue &v : f.exchange.value(QLatin1String(key)).toArray())
        lines << v.toString();
    return lines;
}

// The lines of a channel-1 lookup: built by the home screen's builder from a typed text, or
// given as they are by screens that have no builder of their own.
QStringList lookupLines(const Fixture &f)
{
    return f.exchange.contains(QLatin1String("suggestion")) ? homescreen::SuggestionRequest(f.text("suggestion"))
                                                            : specLines(f, "lines");
}

QString requestNumberOf(const QByteArray &scrambled)
{
    const QString json = wire::unwrapRequest(scrambled);
    return QJsonDocument::fromJson(json.toUtf8()).object().value(QLatin1String("q")).toString();
}

// While recording there is no reply yet: the peers answer with something small the client
// takes without a second attempt.
QByteArray standInReply(const Fixture &f, const QByteArray &request)
{
    if (f.framed())
        return f.kind == QLatin1String("picture") ? QByteArray()
                                                  : wire::frame(wire::scrambleBytes(QStringLiteral("[]")));
    if (f.kind == QLatin1String("numbered") || f.relay() == QLatin1String("doudp2")) {
        const QByteArray scrambled =
            f.kind == QLatin1String("numbered")
                ? request
                : wire::scrambledFromRelayValue(wire::lineValue(wire::formLines(request), QStringLiteral("json")));
        const QString reply = wire::OrderedJson().add("z", requestNumberOf(scrambled)).add("w", "0").toString();
        return f.kind == QLatin1String("numbered") ? wire::wrapReply(reply) : wire::wrapRelayReply(reply);
    }
    return QByteArrayLiteral("0");
}

// What the client sent, and what it made of the reply it got.
struct ClientRun {
    QByteArray request;
    QString reply;
};

class ClientSide {
public:
    ClientSide(const Fixture &f, const QByteArray &replyBytes) : m_f(f), m_reply(replyBytes) {}

    ClientRun run()
    {
        comm.httphost = QStringLiteral("127.0.0.1");
        comm.ipv = 4;
        comm.useudp = 1;
        comm.only_https = 0;
        if (m_f.framed())
            return overTcp();
        if (m_f.kind == QLatin1String("lookup"))
            return lookup();
        if (m_f.kind == QLatin1String("numbered"))
            return numbered();
        return relay();
    }

private:
    QByteArray answerTo(const QByteArray &request) const { return recording() ? standInReply(m_f, request) : m_reply; }

    ClientRun overTcp()
    {
        TcpPeer peer(kV4, [this](const QByteArray &payload) { return answerTo(wire::frame(payload)); });
        comm.porttcp = peer.port();
        comm.porttcp6 = peer.port();
        Tdmhttp dm;
        ClientRun r;
        if (m_f.kind == QLatin1String("startup")) {
            r.reply = dm.GetdataTCP(1, Tdmhttp::StartupRequest(), nullptr);
        } else if (m_f.kind == QLatin1String("dataquery")) {
            ConnectRequestTransports(&dm);
            dataqueries::getSQL(m_f.number("query"), dbTest);
            dm.waitForTasks(10000);
            r.reply = dbrecs[dbTest].json.get();
        } else {
            Tdmpictures pictures;
            QSignalSpy finished(&pictures, &Tdmpictures::fetchFinished);
            pictures.loadremoteTCPTask(m_f.number("welke"), m_f.text("file"), TPictureTarget());
            finished.wait(10000);
        }
        if (peer.receivedCount() > 0)
            r.request = wire::frame(peer.received().first());
        return r;
    }

    ClientRun lookup()
    {
        UdpPeer peer(kV4, [this](const QByteArray &d) { return QList<QByteArray>{answerTo(d)}; });
        comm.portudp = peer.port();
        Tdmhttp dm;
        dm.setupudp();
        dm.doUDP(lookupLines(m_f), 1);
        dm.waitForTasks(10000);
        return {peer.received().value(0), udpreply.get()};
    }

    // A numbered request as the screens send it: built, queued and handed to the connection
    // module, which sends it on channel 2 (or its relay) and decodes the reply.
    QString sendNumbered(Tdmhttp &dm)
    {
        ConnectRequestTransports(&dm);
        numberedRequests().reset();
        numberedRequests().udpset(m_f.number("request"));
        dm.waitForTasks(10000);
        numberedRequests().reset();
        return udp2reply.get();
    }

    ClientRun numbered()
    {
        UdpPeer peer(kV4, [this](const QByteArray &d) { return QList<QByteArray>{answerTo(d)}; });
        comm.portudp2 = peer.port();
        Tdmhttp dm;
        dm.setupudp2();
        const QString reply = sendNumbered(dm);
        return {peer.received().value(0), reply};
    }

    ClientRun relay()
    {
        HttpPeer peer(kV4, [this](const QByteArray &, const QByteArray &body) {
            return HttpPeer::Reply{200, answerTo(body)};
        });
        SetHttpPortOverride(peer.port());
        comm.useudp = 0; // both channels go over the relay
        nocache = m_f.number("nc");
        Tdmhttp dm;
        ClientRun r;
        const QString relay = m_f.relay();
        if (relay == QLatin1String("doudp")) {
            dm.doUDP(lookupLines(m_f), 1);
            dm.waitForTasks(10000);
            r.reply = udpreply.get();
        } else if (relay == QLatin1String("doudp2")) {
            r.reply = sendNumbered(dm);
        } else {
            SetPostTimeForTest(QDateTime::fromString(m_f.text("time"), Qt::ISODate));
            r.reply = dm.doHttp(specLines(m_f, "command"));
            SetPostTimeForTest(QDateTime());
        }
        r.request = peer.received().value(0);
        return r;
    }

    const Fixture &m_f;
    QByteArray m_reply;
};

// ---- the server's side ------------------------------------------------------------------

// A server of its own for each case: a fresh copy of the demo store, the project's language
// files and the recorded ports, on this thread, without listeners.
class ServerSide {
public:
    bool open(QString &error)
    {
        if (!m_dir.isValid()) {
            error = QStringLiteral("no temporary folder");
            return false;
        }
        const QStringList args{QStringLiteral("ormsvale-server"), QStringLiteral("--data"), m_dir.path(),
                               QStringLiteral("--lan-dir"), testsupport::sourcePath(QStringLiteral("data"))};
        return ormsvale::server::parseServerOptions(args, m_options, error)
               && m_db.open(testsupport::copyDemoStore(m_dir.path()), error);
    }

    // The bytes the server sends back for the recorded request bytes.
    QByteArray answer(const Fixture &f, const QByteArray &request)
    {
        using ormsvale::server::UdpService;
        ServerContext context{m_db, m_options, recordedPorts()};
        // The client's session exists on the server: the recorded one, for the case's user.
        const QJsonObject state = f.exchange.value(QLatin1String("state")).toObject();
        if (state.contains(QLatin1String("session")))
            ormsvale::server::sessions::open(m_db.database(), state.value(QLatin1String("profile.db_id")).toInt());
        if (f.framed())
            return ormsvale::server::TcpService::answer(context, framePayload(request));
        if (f.kind == QLatin1String("lookup"))
            return UdpService::answer(context, UdpService::Channel::Lookups, request);
        if (f.kind == QLatin1String("numbered"))
            return UdpService::answer(context, UdpService::Channel::Requests, request);
        return relayAnswer(context, request);
    }

private:
    static QByteArray relayAnswer(ServerContext &context, const QByteArray &body)
    {
        ormsvale::server::HttpRequestParser parser;
        const auto state = parser.feed("POST " + QByteArray(kRelayPath)
                                       + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                                       + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        if (state != ormsvale::server::HttpRequestParser::State::Complete)
            return "(not a complete HTTP request)";
        const ormsvale::server::HttpResponse response = ormsvale::server::answerHttpRequest(context, parser.request());
        return response.status == 200 ? response.body : "(HTTP status " + QByteArray::number(response.status) + ")";
    }

    QTemporaryDir m_dir;
    ormsvale::server::ServerOptions m_options;
    ormsvale::server::ServerDatabase m_db;
};

} // namespace

class TstWireFixtures : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // The startup request carries the UTC offset of the device.
        qputenv("TZ", "UTC");
        tzset();
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        wire::setFixedPads(kPadBefore, kPadAfter);
        ormsvale::server::sessions::setFixedToken(QLatin1String(kSession));
    }
    void cleanupTestCase()
    {
        wire::setFixedPads(-1, -1);
        ormsvale::server::sessions::setFixedToken(QString());
    }

    void init()
    {
        ResetAllState();
        SetSessionToken(QString());
        receivers::Clear();
        SetHttpPortOverride(0);
        cfgfile = m_dir.filePath(QStringLiteral("Ormsvale.cfg"));
        logfile = m_dir.filePath(QStringLiteral("test.log"));
        datadir = m_dir.path() + QLatin1Char('/');
    }

    // The client builds each request with its own builders and sends it through its own
    // transport to a peer that answers with the recorded reply.
    void clientSendsRecordedRequests_data() { QVERIFY2(addFixtureRows() > 0, "no recorded exchanges"); }
    void clientSendsRecordedRequests()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QJsonObject, exchange);
        const Fixture f{kind, name, exchange};
        QVERIFY2(!f.exchange.isEmpty(), qPrintable("unreadable " + f.path("case.json")));
        const QString unknown = applyState(f.exchange.value(QLatin1String("state")).toObject());
        QVERIFY2(unknown.isEmpty(), qPrintable("no such client state: " + unknown));
        const ClientRun run = ClientSide(f, f.read("reply.bin")).run();
        QVERIFY2(!run.request.isEmpty(), "the client sent nothing");
        if (recording()) {
            QVERIFY(f.write("request.bin", run.request));
            QVERIFY(f.write("request.txt", requestText(f, run.request).toUtf8()));
            return;
        }
        // The decoded texts first: a difference there reads far better than one in the bytes.
        QCOMPARE(requestText(f, run.request), QString::fromUtf8(f.read("request.txt")));
        QCOMPARE(run.request, f.read("request.bin"));
        if (f.hasReply())
            QCOMPARE(run.reply, QString::fromUtf8(f.read("reply.txt")));
    }

    // The server answers each recorded request with the recorded reply.
    void serverAnswersRecordedRequests_data() { QVERIFY2(addFixtureRows() > 0, "no recorded exchanges"); }
    void serverAnswersRecordedRequests()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QJsonObject, exchange);
        const Fixture f{kind, name, exchange};
        const QByteArray request = f.read("request.bin");
        QVERIFY2(!request.isEmpty(), qPrintable("missing " + f.path("request.bin")));
        QCOMPARE(requestText(f, request), QString::fromUtf8(f.read("request.txt")));
        ServerSide server;
        QString error;
        QVERIFY2(server.open(error), qPrintable(error));
        const QByteArray reply = server.answer(f, request);
        if (!f.hasReply()) {
            QVERIFY2(reply.startsWith("\x89PNG\r\n\x1a\n"), "the server sent no picture");
            return;
        }
        if (recording()) {
            QVERIFY(f.write("reply.bin", reply));
            QVERIFY(f.write("reply.txt", replyText(f, reply).toUtf8()));
            return;
        }
        QCOMPARE(replyText(f, reply), QString::fromUtf8(f.read("reply.txt")));
        QCOMPARE(reply, f.read("reply.bin"));
    }
};

QTEST_MAIN(TstWireFixtures)
#include "tst_wirefixtures.moc"
