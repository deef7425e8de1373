// Numbered requests end to end against the local server: udpset, the request task of the
// connection module over the second UDP channel or the HTTP relay, the idle pass and the reply
// row, over real loopback sockets; the session the log in opens, and where it goes.

#include "common/passwordstore.h"
#include "common/sessiontoken.h"
#include "common/statereset.h"
#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "net/receivers.h"
#include "net/replydispatch.h"
#include "net/requestglobals.h"
#include "net/requestwiring.h"
#include "net/udmhttp.h"
#include "net/udprequests.h"
#include "protocol/session.h"
#include "testsupport.h"

#include <QtTest>
#include <memory>

namespace {

class RecordingWindow : public IReplyWindow {
public:
    QStringList events;
    void Toast(const QString &s, int tijdsec) override { events << QStringLiteral("toast:%1:%2").arg(s).arg(tijdsec); }
    void ShowPage(const QString &code, bool toleft, const QString &) override
    {
        events << "page:" + code + (toleft ? ":fwd" : ":back");
    }
    void showQPanel(int nr) override { events << QStringLiteral("question:%1").arg(nr); }
    void StartRestartTimer() override {}
    void MirrorGpsToggle() override {}
    bool TakeRestartRequest() override { return false; }
    bool TakeGpsNotGranted() override { return false; }
    void SetMyContentRefresh() override {}
    void SetMyContentRanges(int) override {}
    void ClearUnsavedChanges() override {}
    void SaveSettings() override { ++saves; }
    int saves = 0;
};

} // namespace

class TstRequestExchange : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::LocalServer> m_server;
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_server = std::make_unique<testsupport::LocalServer>();
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    }
    void cleanupTestCase()
    {
        numberedRequests().reset();
        numberedRequests().setTransport(nullptr);
        m_server.reset();
    }

    void logIn_data()
    {
        QTest::addColumn<bool>("relay");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("userId");
        QTest::addColumn<QStringList>("expected");
        const QStringList welcome{"toast:" + lan(8) + ":2", "page:A:back"};
        const QStringList refused{"toast:" + lan(119) + ":5"};
        QTest::newRow("second UDP channel") << false << "anna-demo-1" << 101 << welcome;
        QTest::newRow("HTTP relay") << true << "anna-demo-1" << 101 << welcome;
        QTest::newRow("wrong password") << false << "wrong" << 0 << refused;
    }
    void logIn()
    {
        QFETCH(bool, relay);
        QFETCH(QString, password);
        QFETCH(int, userId);
        QFETCH(QStringList, expected);

        Tdmhttp http;
        RecordingWindow window;
        connectClient(relay, http, window);
        profile.email = "anna@example.org";
        profile.password = password;
        currentpage = "X";
        numberedRequests().udpset(1);
        QCOMPARE(numberedRequests().inFlight(), 1);
        waitForReply();
        QCOMPARE(window.events, expected);
        QCOMPARE(profile.db_id, userId);
        QCOMPARE(replyDispatch().ljsonrx.value("z").toString(), QStringLiteral("1"));
        QVERIFY(!udp2busy.load());
        // Saved either way: the profile after a log in, the cleared password after a refusal.
        QCOMPARE(window.saves, 1);
        QCOMPARE(profile.password, userId > 0 ? password : QString());
        QCOMPARE(session::isToken(SessionToken()), userId > 0);
        disconnectClient();
    }

    // The log in's session goes with every later request, on either channel; the server takes
    // the user from it (another user's id is refused); the settings file and the log never hold
    // it; log out ends it on the server.
    void sessionTravelsAndStaysSecret_data()
    {
        QTest::addColumn<bool>("relay");
        QTest::newRow("second UDP channel") << false;
        QTest::newRow("HTTP relay") << true;
    }
    void sessionTravelsAndStaysSecret()
    {
        QFETCH(bool, relay);
        Tdmhttp http;
        RecordingWindow window;
        connectClient(relay, http, window);
        cfgfile = m_dir.filePath("Ormsvale.cfg");
        profile.autologin = true;
        profile.email = "anna@example.org";
        profile.password = "anna-demo-1";
        numberedRequests().udpset(1);
        waitForReply();
        const QString token = SessionToken();
        QVERIFY(session::isToken(token));
        SaveSettings();

        profile.credits = -5;
        numberedRequests().udpset(9);
        waitForReply();
        QCOMPARE(profile.credits, 0); // anna's credits: the server knew who asked

        // The same session naming the advertiser's id: refused, nothing read.
        profile.db_id = 102;
        window.events.clear();
        numberedRequests().udpset(9);
        waitForReply();
        QCOMPARE(profile.credits, 0);
        QCOMPARE(window.events, QStringList{"toast:Problem getting my credits: 0:2"});
        profile.db_id = 101;

        QFile settings(cfgfile);
        QVERIFY(settings.open(QIODevice::ReadOnly));
        const QByteArray settingsText = settings.readAll();
        QVERIFY(!settingsText.isEmpty());
        QVERIFY(!settingsText.contains(token.toLatin1()));
        QVERIFY(!settingsText.contains("anna-demo-1"));
        const QString log = testsupport::logText();
        QVERIFY(log.contains(QLatin1String("Login 1")));
        QVERIFY(!log.contains(token));
        QCOMPARE(passwordStore().read(QStringLiteral("session")).value_or(QString()), token);

        http.EndSession();
        QVERIFY(SessionToken().isEmpty());
        QVERIFY(!passwordStore().read(QStringLiteral("session")));
        SetSessionToken(token); // as a copy kept by someone else: the server no longer knows it
        window.events.clear();
        numberedRequests().udpset(9);
        waitForReply();
        QCOMPARE(window.events, QStringList{"toast:Problem getting my credits: 0:2"});
        SetSessionToken(QString());
        disconnectClient();
    }

private:
    int m_busy = 0;

    void connectClient(bool relay, Tdmhttp &http, RecordingWindow &window)
    {
        ResetAllState();
        receivers::Clear();
        SetSessionToken(QString());
        logfile = m_dir.filePath("test.log");
        QFile::remove(logfile);
        comm.httphost = "127.0.0.1";
        comm.ipv = 4;
        comm.only_https = 0;
        comm.useudp = relay ? 0 : 1;
        comm.portudp2 = m_server->ports().udp2;
        SetHttpPortOverride(m_server->ports().http);
        http.setupudp2();
        ConnectRequestTransports(&http);
        m_busy = 0;
        numberedRequests().reset();
        numberedRequests().setBusyIndicator([this](int delta) { m_busy += delta; });
        replyDispatch().reset();
        replyDispatch().setWindow(&window);
    }
    void waitForReply()
    {
        QTRY_VERIFY_WITH_TIMEOUT((replyDispatch().IdlePass(), numberedRequests().inFlight() < 0 && m_busy == 0), 8000);
    }
    void disconnectClient()
    {
        replyDispatch().setWindow(nullptr);
        numberedRequests().setBusyIndicator(nullptr);
        SetHttpPortOverride(0);
    }
};

QTEST_MAIN(TstRequestExchange)
#include "tst_requestexchange.moc"
