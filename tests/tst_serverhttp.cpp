// The local server's HTTP side over real loopback sockets: the relay of both UDP channels, the
// language download, bounds on what it reads, and HTTPS.
#include "testsupport.h"

#include "serverdatabase.h"
#include "serverdemodata.h"

#include "protocol/pictures.h"
#include "protocol/wire.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslSocket>
#include <QtTest>

#include <memory>
#include <vector>

using namespace ormsvale::server;
using testsupport::HttpReply;
using testsupport::LocalServer;

namespace {

using testsupport::kV4;
using testsupport::kV6;
using testsupport::writeFile;

// A file that is missing, unreadable or empty gives the same empty result. projectLanguageFiles
// relies on that to move on to the default table and then to skip.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds the form lines of a login. The request is scrambled by wire::wrapRequest first and only
// then turned into a form value, and relayLogin takes the reply apart again with
// wire::unwrapRelayReply.
QStringList loginLines(const QString &email, const QString &password)
{
    const QByteArray scrambled = wire::wrapRequest(testsupport::loginRequest(email, password, QStringLiteral("NL")));
    return {QStringLiteral("z=doudp2"),
            QStringLiteral("json=") + QString::fromLatin1(wire::relayRequestValue(scrambled)),
            QStringLiteral("client=app"), QStringLiteral("nc=7")};
}

// Returns a head only. The length is what the request announces, not a count of bytes that follow,
// so a test can announce 17 MiB and send nothing. Lines in extra must each end in CR LF
// themselves, because the closing CR LF comes straight after them and makes the blank line that
// ends the head.
QByteArray postHead(qint64 length, const QByteArray &extra = {})
{
    return "POST /inc/aj_upload_data.php HTTP/1.1\r\nHost: localhost\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
           + QByteArray::number(length) + "\r\n" + extra + "\r\n";
}

// Takes its arguments as postHead does, but leads to the upload path, where larger bodies are
// accepted: 10 MiB is let through here, while a relay form is refused from one byte above 1 MiB.
QByteArray uploadHead(qint64 length, const QByteArray &extra = {})
{
    return "POST /inc/app_upload.php HTTP/1.1\r\nHost: localhost\r\n"
           "Content-Type: multipart/form-data; boundary=x\r\nContent-Length: "
           + QByteArray::number(length) + "\r\n" + extra + "\r\n";
}

} // namespace

// Two servers start once in initTestCase and serve many tests, so a test must leave them as it
// found them. Tests that need other options or use up a limit start a server of their own.
class TstServerHttp : public QObject {
    Q_OBJECT
    LocalServer m_shared; // the project's own language files from data/
    // Declared before m_fixture, so it is destroyed after it: the server goes first, then the
    // folder it reads from.
    QTemporaryDir m_lanDir;
    std::unique_ptr<LocalServer> m_fixture; // language files of the fixture below

private slots:
    void initTestCase()
    {
        // Set before a server starts, so that standard paths asked for in this process lead to
        // test locations and not to the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY2(m_shared.start(), qPrintable(m_shared.errorString()));
        // A default table, a Dutch table, and a file a "../x" code would reach if codes named paths.
        const QDir dir(m_lanDir.path());
        // The two tables differ in their text, so a reply shows which file it came from.
        QVERIFY(writeFile(dir.filePath("lan_DEF.txt"), R"({"1":"default"})"));
        QVERIFY(writeFile(dir.filePath("lan_NL.txt"), R"({"1":"Nederlands"})"));
        // The folder is really named "lan_..". Put between "lan_" and ".txt", the code "../x"
        // gives "lan_../x.txt", which then exists. Without this file an empty reply to that code
        // would prove nothing, since there would be nothing to find.
        QVERIFY(dir.mkpath("lan_.."));
        QVERIFY(writeFile(dir.filePath("lan_../x.txt"), "secret"));
        // Created here rather than as a plain member because the folder must be known, and filled,
        // before the server is given it.
        m_fixture = std::make_unique<LocalServer>(QStringList{"--lan-dir", m_lanDir.path()});
        QVERIFY2(m_fixture->start(), qPrintable(m_fixture->errorString()));
    }

    // An empty body in a row means that no table is handed out. The status is 200 even then, so
    // the body alone tells a known language from an unknown one.
    void languageDownload_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("body");
        // The folder has no lan_EN.txt, so this row gets lan_DEF.txt. FR has no file either but
        // gets nothing: the fallback is for EN, not for each missing language.
        QTest::newRow("EN falls back to the default table") << "EN" << QByteArray(R"({"1":"default"})");
        QTest::newRow("no code means EN") << "" << QByteArray(R"({"1":"default"})");
        QTest::newRow("NL") << "NL" << QByteArray(R"({"1":"Nederlands"})");
        QTest::newRow("lower case code") << "nl" << QByteArray(R"({"1":"Nederlands"})");
        QTest::newRow("language without a file") << "FR" << QByteArray();
        QTest::newRow("path in the code") << "../x" << QByteArray();
        QTest::newRow("file name as code") << "NL.txt" << QByteArray();
        QTest::newRow("one letter") << "N" << QByteArray();
        QTest::newRow("four letters") << "NEDE" << QByteArray();
    }
    void languageDownload()
    {
        QFETCH(QString, code);
        QFETCH(QByteArray, body);
        // Both address families are asked on the same port number, so one HTTP port has to serve
        // IPv4 and IPv6 alike.
        for (const QHostAddress &host : {kV4, kV6}) {
            const HttpReply reply =
                testsupport::relayPost(host, m_fixture->ports().http,
                                       {"z=getlan", "lan=" + code, "base=230000", "client=app", "nc=1214135900"});
            QCOMPARE(reply.status, 200);
            QCOMPARE(reply.body, body);
        }
    }

    // With the project's data folder the server hands out its language files as they are.
    void projectLanguageFiles_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("EN") << "EN";
        QTest::newRow("NL") << "NL";
    }
    void projectLanguageFiles()
    {
        QFETCH(QString, code);
        QByteArray expected = readFile(testsupport::sourcePath("data/lan_" + code + ".txt"));
        // Follows the server's own fallback: without a lan_EN.txt in the project the default table
        // is the right answer for EN.
        if (expected.isEmpty() && code == QLatin1String("EN"))
            expected = readFile(testsupport::sourcePath("data/lan_DEF.txt"));
        // Without this skip an empty expectation would match a server that hands out nothing, and
        // the row would pass without testing anything.
        if (expected.isEmpty())
            QSKIP("the project has no such language file");
        const HttpReply reply = testsupport::relayPost(kV4, m_shared.ports().http, {"z=getlan", "lan=" + code});
        QCOMPARE(reply.body, expected);
    }

    // Makes four rows, right and wrong password over each address family. The expected "a" is the
    // account's id as text, or "0" when the login is turned down, so "anna" must not become the
    // password of the first demo account.
    void relayLogin_data()
    {
        QTest::addColumn<bool>("ipv6");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("a");
        const DemoAccount user = demoAccounts().first();
        for (bool v6 : {false, true}) {
            QTest::addRow("%s right password", v6 ? "IPv6" : "IPv4") << v6 << user.password << QString::number(user.id);
            QTest::addRow("%s wrong password", v6 ? "IPv6" : "IPv4") << v6 << QStringLiteral("anna") << "0";
        }
    }
    void relayLogin()
    {
        QFETCH(bool, ipv6);
        QFETCH(QString, password);
        QFETCH(QString, a);
        const HttpReply reply = testsupport::relayPost(ipv6 ? kV6 : kV4, m_shared.ports().http,
                                                       loginLines(demoAccounts().first().email, password));
        // A wrong password is no HTTP error: the status stays 200 and the refusal is in the JSON.
        QCOMPARE(reply.status, 200);
        // If unwrapping or parsing fails, the object is empty and the check of "z" below fails, so
        // a garbled reply cannot pass.
        const QJsonObject o = QJsonDocument::fromJson(wire::unwrapRelayReply(reply.body).toUtf8()).object();
        QCOMPARE(o.value("z").toString(), QStringLiteral("1"));
        QVERIFY(o.contains("w"));
        QCOMPARE(o.value("a").toString(), a);
    }

    void relayOtherCommands_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("body");
        // The json value carries fields of its own, starting with "&". A lookup with an unknown
        // number gives an empty JSON list, while the rows without a usable number or command give
        // an empty body.
        QTest::newRow("lookup the server does not know")
            << QStringList{"z=doudp", "json=&q=99&a=X", "client=app"} << QByteArray("[]");
        QTest::newRow("lookup without number") << QStringList{"z=doudp", "json=&a=X"} << QByteArray();
        QTest::newRow("request that is not Base64 of one") << QStringList{"z=doudp2", "json=%%%"} << QByteArray();
        QTest::newRow("unknown command") << QStringList{"z=nosuchthing", "client=app"} << QByteArray();
        QTest::newRow("no command") << QStringList{"client=app"} << QByteArray();
    }
    void relayOtherCommands()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, body);
        const HttpReply reply = testsupport::relayPost(kV4, m_shared.ports().http, lines);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body, body);
    }

    // Requests outside the bounds are refused with a status, and the server keeps serving.
    void httpRefused_data()
    {
        // Most rows send a head alone, so the status has to be decided from the head, without
        // waiting for a body that never comes.
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::newRow("body above 16 MiB") << postHead(17 * 1024 * 1024) << 413;
        QTest::newRow("relay form above 1 MiB") << postHead(1024 * 1024 + 1) << 413;
        // One byte more than a picture of the largest size plus 64 KiB for the rest of the form.
        QTest::newRow("upload above a picture and its form") << uploadHead(kMaxPictureBytes + 64 * 1024 + 1) << 413;
        // 65537 is 64 KiB plus one byte.
        QTest::newRow("body where none belongs")
            << QByteArray("POST /geocode/search HTTP/1.1\r\nContent-Length: 65537\r\n\r\n") << 413;
        // This still fits a qint64, whose largest value is about 9.22e18, so it is read as a
        // number and refused for its size with 413, not as malformed with 400. Adding to such a
        // length could overflow, so it has to be compared as it is.
        QTest::newRow("length far too big") << postHead(Q_INT64_C(9000000000000000000)) << 413;
        // A number, but not a length: refused as malformed and not as too large.
        QTest::newRow("negative length") << postHead(-1) + "z=getlan" << 400;
        QTest::newRow("length not a number")
            << QByteArray("POST /inc/aj_upload_data.php HTTP/1.1\r\nContent-Length: ten\r\n\r\n") << 400;
        // The announced length is 0, so the size of the head alone decides.
        QTest::newRow("head above 16 KiB") << postHead(0, "X-Filler: " + QByteArray(20000, 'a') + "\r\n") << 431;
        QTest::newRow("chunked body") << QByteArray(
            "POST /inc/aj_upload_data.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n")
                                      << 411;
        QTest::newRow("not a request line") << QByteArray("HELLO\r\n\r\n") << 400;
        QTest::newRow("unknown version") << QByteArray("GET / HTTP/3.0\r\n\r\n") << 505;
        // The path is known and only the method is wrong, hence 405 and not 404.
        QTest::newRow("relay read with GET") << QByteArray("GET /inc/aj_upload_data.php HTTP/1.1\r\n\r\n") << 405;
        QTest::newRow("unknown path") << QByteArray("GET /etc/passwd HTTP/1.1\r\n\r\n") << 404;
        QTest::newRow("path climbing up") << QByteArray("GET /../../etc/passwd HTTP/1.1\r\n\r\n") << 404;
    }
    void httpRefused()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QCOMPARE(testsupport::httpRaw(kV4, m_shared.ports().http, request).status, status);
        // The lookup of number 99 has the known answer "[]", so it shows that the shared server
        // survived the refused request.
        const HttpReply after = testsupport::relayPost(kV4, m_shared.ports().http, {"z=doudp", "json=&q=99"});
        QCOMPARE(after.body, QByteArray("[]"));
    }

    // Bodies announced and not yet sent share a budget: past it a request is turned away at once,
    // and room comes back when a connection ends.
    void bodiesShareABudget()
    {
        // A server of its own, because the waiting uploads below use up the budget and would get
        // uploads on the shared server turned away.
        LocalServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        // Six pictures of 10 MiB fit in the budget of 64 MiB, a seventh does not.
        const auto ask = [&server](QTcpSocket &socket) {
            // Announces 10 MiB and never sends them. The Expect line makes the server answer on
            // the head alone, with 100 if there is room and 503 if not. After a timeout the result
            // is empty and matches neither.
            socket.connectToHost(kV4, server.ports().http);
            socket.waitForConnected(2000);
            socket.write(uploadHead(10 * 1024 * 1024, "Expect: 100-continue\r\n"));
            socket.waitForReadyRead(3000);
            return socket.readAll();
        };
        // The sockets have to stay open, since a closed connection gives its share back. They are
        // held by pointer because a QTcpSocket can be neither copied nor moved.
        std::vector<std::unique_ptr<QTcpSocket>> waiting;
        // Six times 10 MiB is 60 of the 64 MiB; the seventh would make it 70.
        for (int i = 0; i < 6; ++i) {
            waiting.push_back(std::make_unique<QTcpSocket>());
            QVERIFY(ask(*waiting.back()).startsWith("HTTP/1.1 100 Continue"));
        }
        QTcpSocket refused;
        QVERIFY(ask(refused).startsWith("HTTP/1.1 503"));
        waiting.front()->abort();
        const auto roomAgain = [&ask] {
            // A new socket for each try. It closes when the lambda returns, so a try does not keep
            // a share from the next one.
            QTcpSocket again;
            return ask(again).startsWith("HTTP/1.1 100 Continue");
        };
        // The server learns of the aborted connection a little later, so the question is repeated
        // until room is back.
        QTRY_VERIFY_WITH_TIMEOUT(roomAgain(), 5000);
    }

    // A client that asks before sending its body gets "100 Continue" and then the answer.
    void expectContinue()
    {
        QTcpSocket socket;
        socket.connectToHost(kV4, m_shared.ports().http);
        QVERIFY(socket.waitForConnected(2000));
        // The json value is written percent-encoded by hand and stands for "&q=99", the unknown
        // lookup that is answered with "[]".
        const QByteArray body = "z=doudp&json=%26q%3D99";
        socket.write(postHead(body.size(), "Expect: 100-continue\r\n"));
        QVERIFY(socket.waitForReadyRead(2000));
        QVERIFY(socket.readAll().startsWith("HTTP/1.1 100 Continue\r\n\r\n"));
        socket.write(body);
        QByteArray answer;
        // Ends when the server closes the connection or stays silent for two seconds.
        while (socket.waitForReadyRead(2000))
            answer += socket.readAll();
        QVERIFY(answer.startsWith("HTTP/1.1 200 OK"));
        QVERIFY(answer.endsWith("\r\n\r\n[]"));
    }

    // HTTPS with a certificate made now; the client verifies it against that certificate.
    void httpsRelay()
    {
        if (const char *why = testsupport::programStartUnsupported())
            QSKIP(why);
        QTemporaryDir dir;
        const QString cert = dir.filePath("cert.pem"), key = dir.filePath("key.pem");
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                                  "-days", "1", "-subj", "/CN=localhost", "-addext",
                                  "subjectAltName=IP:127.0.0.1,IP:::1,DNS:localhost", "-keyout", key, "-out", cert});
        // Also false when openssl is not installed and never started, so the test is then skipped
        // and does not fail.
        if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0)
            QSKIP("openssl could not make a test certificate");
        // Port 0 lets the system choose a free port; the real number comes from ports().https.
        LocalServer server({"--https-port", "0", "--cert", cert, "--key", key});
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY(server.ports().https != 0);

        QSslSocket socket;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // Replaces the list of trusted authorities instead of adding to it, so the handshake
        // succeeds only with the certificate made above.
        tls.setCaCertificates(QSslCertificate::fromPath(cert));
        socket.setSslConfiguration(tls);
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), server.ports().https);
        QVERIFY2(socket.waitForEncrypted(5000), qPrintable(socket.errorString()));
        const QByteArray body = wire::formBody({"z=getlan", "lan=EN"});
        // With "Connection: close" the reading loop ends when the server hangs up, not after three
        // idle seconds.
        socket.write(postHead(body.size(), "Connection: close\r\n") + body);
        QByteArray answer;
        while (socket.waitForReadyRead(3000))
            answer += socket.readAll();
        QVERIFY(answer.startsWith("HTTP/1.1 200 OK"));
        QVERIFY(answer.size() > 100); // the English table

        // Plain HTTP on the HTTPS port gets no HTTP answer, and HTTPS keeps working.
        QCOMPARE(testsupport::httpRaw(kV4, server.ports().https, postHead(0), 2000).status, 0);
        // A new connection with a full handshake shows that the plain request did not take the
        // HTTPS port down.
        QSslSocket again;
        again.setSslConfiguration(tls);
        again.connectToHostEncrypted(QStringLiteral("127.0.0.1"), server.ports().https);
        QVERIFY2(again.waitForEncrypted(5000), qPrintable(again.errorString()));
    }
};

// Needs no display: this main creates a QCoreApplication, which is enough for sockets and
// processes.
QTEST_GUILESS_MAIN(TstServerHttp)
#include "tst_serverhttp.moc"
