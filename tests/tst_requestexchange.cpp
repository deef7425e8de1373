// Numbered requests end to end against the local server: udpset, the request task of the
// connection module over the second UDP channel or the HTTP relay, the idle pass and the reply
// row, over real loopback sockets.

#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "net/receivers.h"
#include "net/replydispatch.h"
#include "net/requestglobals.h"
#include "net/requestwiring.h"
#include "net/udmhttp.h"
#include "net/udprequests.h"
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

        SetDefaults();
        ResetRequestGlobals();
        receivers::Clear();
        logfile = m_dir.filePath("test.log");
        comm.httphost = "127.0.0.1";
        comm.ipv = 4;
        comm.only_https = 0;
        comm.useudp = relay ? 0 : 1;
        comm.portudp2 = m_server->ports().udp2;
        SetHttpPortOverride(m_server->ports().http);

        Tdmhttp http;
        http.setupudp2();
        ConnectRequestTransports(&http);
        int busy = 0;
        numberedRequests().reset();
        numberedRequests().setBusyIndicator([&busy](int delta) { busy += delta; });
        RecordingWindow window;
        replyDispatch().reset();
        replyDispatch().setWindow(&window);

        profile.email = "anna@example.org";
        profile.password = password;
        currentpage = "X";
        numberedRequests().udpset(1);
        QCOMPARE(numberedRequests().inFlight(), 1);

        bool done = false;
        QTRY_VERIFY_WITH_TIMEOUT((replyDispatch().AppIdle(done), numberedRequests().inFlight() < 0 && busy == 0), 8000);
        QCOMPARE(window.events, expected);
        QCOMPARE(profile.db_id, userId);
        QCOMPARE(replyDispatch().ljsonrx.value("z").toString(), QStringLiteral("1"));
        QVERIFY(!udp2busy.load());
        QCOMPARE(window.saves, userId > 0 ? 1 : 0);
        replyDispatch().setWindow(nullptr);
        numberedRequests().setBusyIndicator(nullptr);
        SetHttpPortOverride(0);
    }
};

QTEST_MAIN(TstRequestExchange)
#include "tst_requestexchange.moc"
