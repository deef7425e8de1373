// Faults of the server against the whole client, over loopback: the local server runs in the test
// and is stopped, started again on the same ports, or told to drop, delay, cut or garble its
// answers. The real screens are driven through their named widgets. Each fault must leave the
// client working and saying what happened (the error banner, the list's own text, a toast,
// question 8), lose nothing the user typed or stored, and let the waiting screen load by itself
// once the server answers again.

#include "common/shellstate.h"
#include "common/uLanguage.h"
#include "listing/blocklist.h"
#include "net/serverreach.h"
#include "net/udprequests.h"
#include "screens/account/uframeX.h"
#include "screens/advertiser/uframeD.h"
#include "screens/advertiser/uframeP12.h"
#include "screens/discovery/uframeA.h"
#include "screens/discovery/uframeB.h"
#include "screens/discovery/uframeB1B.h"
#include "screens/discovery/uframeB1B1.h"
#include "screens/discovery/uframeK.h"
#include "servedfixture.h"
#include "ui/searchedit.h"
#include "ui/tapbutton.h"
#include "ui/taskdialog.h"
#include "ui/timage.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>

using shelltest::dismissToast;
using shelltest::Shell;
using shelltest::tap;
using shelltest::toastShown;
using shelltest::type;
using testsupport::storeValue;

namespace {

const QString kStopped = QStringLiteral("stopped");
const QString kAnnaEmail = QStringLiteral("anna@example.org");
const QString kAnnaPassword = QStringLiteral("anna-demo-1");

enum class Outcome { Shown, Failed };

// What a row expects of each channel.
struct Expected {
    Outcome suggestions, list, detail, request;
};

} // namespace

Q_DECLARE_METATYPE(Expected)

class TstFaults : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyChannelUnderEveryFault_data();
    void everyChannelUnderEveryFault();
    void waitingScreensLoadWhenTheServerReturns_data();
    void waitingScreensLoadWhenTheServerReturns();
    void questionEightAfterTheBackgroundAndNothingLost();

private:
    Shell &shell() { return *served->shell; }
    QWidget *page(const char *code) { return shell().form->FrameOf(QString::fromLatin1(code)); }
    TframeA *home() { return qobject_cast<TframeA *>(page("A")); }
    bool bannerShown() const
    {
        return served->shell->form->ErrorRect->isVisible()
               && served->shell->form->ErrorLabel->text().startsWith(QLatin1String("Network error"));
    }
    // The server as a row wants it: stopped, or started again on its ports with `args`.
    bool serve(const QString &args);
    QString knownWordStart() const;
    int knownAdId() const;

    Outcome typeSearchWord(const QString &text);
    Outcome lookAround();
    TBlockList *lookAroundList() { return qobject_cast<TFrameB1B *>(page("B1B"))->ListBox1; }
    Outcome openDetail(int id);
    Outcome logInAsAnna();
    void shot(const QString &name);

    std::unique_ptr<shelltest::ServedShell> served;
};

void TstFaults::init()
{
    numberedRequests().reset(); // a request the last window left in flight is not this one's
    served = std::make_unique<shelltest::ServedShell>();
    QVERIFY2(served->start(), qPrintable(served->error));
    // A screen left waiting asks again quickly here; the program waits 2 s doubling to a minute.
    serverreach::SetProbeIntervals(150, 600);
}

void TstFaults::cleanup() { served.reset(); }

bool TstFaults::serve(const QString &args)
{
    if (args == kStopped) {
        served->server->stop();
        return true;
    }
    const QStringList switches = args.isEmpty() ? QStringList() : args.split(QLatin1Char(' '));
    const bool up = served->server->restart(switches);
    if (!up)
        qWarning("the server did not come back on its ports: %s", qPrintable(served->server->errorString()));
    return up;
}

QString TstFaults::knownWordStart() const
{
    // The most used search word of the ads; its first three letters find it.
    return storeValue(served->server->dataDir(),
                      QStringLiteral("SELECT k.word FROM keywords k JOIN item_keywords ik ON ik.keyword_id = k.id"
                                     " GROUP BY k.id ORDER BY COUNT(*) DESC, k.word LIMIT 1"))
        .toString()
        .left(3);
}

int TstFaults::knownAdId() const
{
    return storeValue(served->server->dataDir(),
                      QStringLiteral("SELECT id FROM items WHERE publiceren = 1 AND blokkeren = 0 ORDER BY id LIMIT 1"))
        .toInt();
}

// ---- one walk over each channel ----------------------------------------------------------------

// Channel 1: the home screen's suggestions for a word typed letter by letter.
Outcome TstFaults::typeSearchWord(const QString &text)
{
    shell().go(QStringLiteral("A"));
    TframeA *a = home();
    type(a->sEdit, text);
    shell().waitUntil([a] { return a->wordListFailed() || !a->wordlist.isEmpty(); });
    return a->wordlist.isEmpty() ? Outcome::Failed : Outcome::Shown;
}

// TCP: the look-around list.
Outcome TstFaults::lookAround()
{
    shell().go(QStringLiteral("A"));
    searchfor.mustrefresh_items = true;
    if (!tap(page("A")->findChild<QWidget *>(QStringLiteral("CornerButton1"))))
        return Outcome::Failed;
    shell().waitUntil([] { return currentpage == QLatin1String("B1B"); });
    shell().settle();
    TBlockList *list = lookAroundList();
    shell().waitUntil([list] {
        return list->state() == TBlockList::State::Failed
               || (list->state() == TBlockList::State::Blocks && list->count() > 0);
    });
    return list->state() == TBlockList::State::Blocks ? Outcome::Shown : Outcome::Failed;
}

// HTTP: an ad's detail page, as a tap on its block opens it.
Outcome TstFaults::openDetail(int id)
{
    shell().go(QStringLiteral("A"));
    searchfor.item_id = id;
    searchfor.mustrefresh_item = true;
    detailsource = 1;
    shell().go(QStringLiteral("B1B1"), QStringLiteral("A"));
    auto *detail = qobject_cast<TFrameB1B1 *>(page("B1B1"));
    shell().waitUntil([detail] { return detail->state() != TFrameB1B1::State::Empty; });
    return detail->state() == TFrameB1B1::State::Ad && detail->anitem.id == id ? Outcome::Shown : Outcome::Failed;
}

// Channel 2: log in on the log-in screen.
Outcome TstFaults::logInAsAnna()
{
    profile.db_id = 0;
    shell().go(QStringLiteral("X"));
    auto *x = qobject_cast<TFrameX *>(page("X"));
    type(x->Edit2, kAnnaEmail);
    type(x->edit3, kAnnaPassword);
    if (!tap(x->CornerButton6))
        return Outcome::Failed;
    shell().waitUntil([this] {
        return (profile.db_id > 0 && currentpage == QLatin1String("A")) || toastShown(shell()) == lan(1401);
    });
    shell().settle(); // a log in slides home
    return profile.db_id > 0 ? Outcome::Shown : Outcome::Failed;
}

// Pictures of the failed states at both sizes, for a look by eye, when ORMSVALE_SHOT_DIR names a
// folder.
void TstFaults::shot(const QString &name)
{
    const QString dir = qEnvironmentVariable("ORMSVALE_SHOT_DIR");
    if (dir.isEmpty())
        return;
    const QSize phone = shell().form->size();
    for (const QSize size : {phone, QSize(1280, 800)}) {
        shell().form->resize(size);
        shell().runEventLoop(400);
        shell().form->grab().save(
            QStringLiteral("%1/faults-%2x%3-%4.png").arg(dir).arg(size.width()).arg(size.height()).arg(name));
    }
    shell().form->resize(phone);
    shell().runEventLoop(200);
}

// ---- the tests ---------------------------------------------------------------------------------

void TstFaults::everyChannelUnderEveryFault_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<Expected>("expected");
    QTest::addColumn<int>("banner"); // 1 shown, 0 not shown, -1 either (some channels answer)
    const Outcome ok = Outcome::Shown, no = Outcome::Failed;
    QTest::newRow("server stopped") << kStopped << Expected{no, no, no, no} << 1;
    QTest::newRow("garbage on every channel") << QStringLiteral("--garbage") << Expected{no, no, no, no} << -1;
    QTest::newRow("UDP dropped: the relay carries both channels")
        << QStringLiteral("--drop-udp") << Expected{ok, ok, ok, ok} << 0;
    QTest::newRow("every answer 1.2 s late") << QStringLiteral("--slow-ms 1200") << Expected{ok, ok, ok, ok} << 0;
    QTest::newRow("TCP cut halfway") << QStringLiteral("--cut-tcp") << Expected{ok, no, ok, ok} << -1;
}

// Under each fault, each channel either works or its screen says that it did not, what the user
// typed stays, and with the server healthy again the same client goes on working.
void TstFaults::everyChannelUnderEveryFault()
{
    QFETCH(QString, fault);
    QFETCH(Expected, expected);
    QFETCH(int, banner);
    const QString word = knownWordStart();
    const int adId = knownAdId();
    QVERIFY(word.size() == 3 && adId > 0);
    QVERIFY(serve(fault));
    const QString row = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(':'), 0, 0);

    QCOMPARE(typeSearchWord(word), expected.suggestions);
    QCOMPARE(home()->sEdit->text(), word); // typed text stays whatever came back
    if (expected.suggestions == Outcome::Failed) {
        QCOMPARE(home()->ListBox1->count(), 1);
        QCOMPARE(home()->ListBox1->item(0)->text(), lan(1402));
        QVERIFY(home()->ListBox1->isVisible());
        shot(QStringLiteral("A-") + row);
    }

    QCOMPARE(lookAround(), expected.list);
    if (expected.list == Outcome::Failed) {
        QCOMPARE(lookAroundList()->stateLabel()->text(), lan(1122));
        QVERIFY(lookAroundList()->retryButton()->isVisible());
        shot(QStringLiteral("B1B-") + row);
    }

    QCOMPARE(openDetail(adId), expected.detail);
    auto *detail = qobject_cast<TFrameB1B1 *>(page("B1B1"));
    if (expected.detail == Outcome::Failed) {
        QCOMPARE(detail->state(), TFrameB1B1::State::Unavailable);
        // No answer at all is told apart from an answer without the ad.
        QCOMPARE(detail->StateLabel->text(), lan(fault == kStopped ? 1403 : 1041));
        QVERIFY(detail->RetryButton->isVisible());
    }

    QCOMPARE(logInAsAnna(), expected.request);
    if (expected.request == Outcome::Failed) {
        auto *x = qobject_cast<TFrameX *>(page("X"));
        QCOMPARE(currentpage, QStringLiteral("X"));
        QCOMPARE(x->Edit2->text(), kAnnaEmail);
        QCOMPARE(x->edit3->text(), kAnnaPassword);
        shot(QStringLiteral("X-") + row);
    }
    if (banner >= 0)
        QCOMPARE(bannerShown(), banner == 1);

    // Healthy again: the same client logs in and lists, and the banner has gone.
    dismissToast(shell());
    QVERIFY(serve(QString()));
    QCOMPARE(logInAsAnna(), Outcome::Shown);
    QCOMPARE(lookAround(), Outcome::Shown);
    QVERIFY(!bannerShown());
}

void TstFaults::waitingScreensLoadWhenTheServerReturns_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("home suggestions") << QStringLiteral("A");
    QTest::newRow("main categories") << QStringLiteral("B");
    QTest::newRow("look-around list") << QStringLiteral("B1B");
    QTest::newRow("ad detail") << QStringLiteral("B1B1");
    QTest::newRow("agenda") << QStringLiteral("K");
    QTest::newRow("my content, logged in") << QStringLiteral("D");
    QTest::newRow("Etalage shop window") << QStringLiteral("P12");
}

// A screen that found the server gone says so; when the server comes back on its ports it loads
// by itself, without a tap, and the probes it took stay few.
void TstFaults::waitingScreensLoadWhenTheServerReturns()
{
    QFETCH(QString, screen);
    const QString word = knownWordStart();
    const int adId = knownAdId();
    if (screen == QLatin1String("D"))
        QVERIFY(shelltest::logIn(shell(), QStringLiteral("bakker@example.org"), QStringLiteral("bakker-demo2")));
    QVERIFY(serve(kStopped));

    // Open the screen while the server is gone, and learn how to tell it failed and loaded.
    std::function<bool()> failed, loaded;
    const auto listStates = [](TBlockList *list) {
        return std::pair<std::function<bool()>, std::function<bool()>>{
            [list] { return list->state() == TBlockList::State::Failed; },
            [list] { return list->state() == TBlockList::State::Blocks && list->count() > 0; }};
    };
    if (screen == QLatin1String("A")) {
        QCOMPARE(typeSearchWord(word), Outcome::Failed);
        TframeA *a = home();
        failed = [a] { return a->wordListFailed(); };
        loaded = [a] { return !a->wordlist.isEmpty() && a->ListBox1->isVisible(); };
    } else if (screen == QLatin1String("B")) {
        maincats.clear(); // as when the start-up query was lost
        searchfor.mustrefresh_categories = true;
        QVERIFY(tap(page("A")->findChild<QWidget *>(QStringLiteral("imgbtn2"))));
        shell().waitUntil([] { return currentpage == QLatin1String("B"); });
        shell().settle();
        std::tie(failed, loaded) = listStates(qobject_cast<TframeB *>(page("B"))->VertScrollBox1);
    } else if (screen == QLatin1String("B1B")) {
        QCOMPARE(lookAround(), Outcome::Failed);
        std::tie(failed, loaded) = listStates(lookAroundList());
    } else if (screen == QLatin1String("B1B1")) {
        QCOMPARE(openDetail(adId), Outcome::Failed);
        auto *detail = qobject_cast<TFrameB1B1 *>(page("B1B1"));
        failed = [detail] { return detail->state() == TFrameB1B1::State::Unavailable; };
        loaded = [detail, adId] { return detail->state() == TFrameB1B1::State::Ad && detail->anitem.id == adId; };
    } else if (screen == QLatin1String("K")) {
        agenda_mustrefresh = true;
        QVERIFY(tap(page("A")->findChild<QWidget *>(QStringLiteral("imgBtn1"))));
        shell().waitUntil([] { return currentpage == QLatin1String("K"); });
        shell().settle();
        TBlockList *list = qobject_cast<TFrameK *>(page("K"))->VertScrollBox1;
        failed = [list] { return list->state() == TBlockList::State::Failed; };
        // A day without events is an answer too.
        loaded = [list] {
            return list->state() == TBlockList::State::Blocks || list->state() == TBlockList::State::Empty;
        };
    } else if (screen == QLatin1String("D")) {
        mycontent_refresh = true;
        shell().go(QStringLiteral("D"));
        std::tie(failed, loaded) = listStates(qobject_cast<TFrameD *>(page("D"))->VertScrollBox1);
    } else {
        // As the detail page's "Etalage" opens it.
        gallery_item_id =
            storeValue(served->server->dataDir(), QStringLiteral("SELECT MIN(item_id) FROM etalage")).toInt();
        gallery_editmode = false;
        gallery_reload = true;
        shell().go(QStringLiteral("P12"), QStringLiteral("B1B1"));
        auto *gallery = qobject_cast<TFrameP12 *>(page("P12"));
        failed = [gallery] { return gallery->ViewRetry->isVisible() && gallery->ViewState->text() == lan(1307); };
        loaded = [gallery] { return !gallery_reload && gallery->ViewImage->isVisible(); };
    }
    QVERIFY2(shell().waitUntil(failed), "the screen did not say that it could not load");
    QVERIFY(bannerShown());
    // While the server stays away the screen keeps saying so; probes go out, a few, not a storm.
    const int probesBefore = serverreach::ProbesSent();
    shell().runEventLoop(1000);
    QVERIFY(failed());
    QVERIFY(serverreach::ProbesSent() - probesBefore <= 6);
    shot(screen + QStringLiteral("-server-gone"));

    QVERIFY(serve(QString()));
    QVERIFY2(shell().waitUntil(loaded), "the screen did not load by itself when the server came back");
    QVERIFY(!bannerShown());
    QCOMPARE(serverreach::Waiting(), 0);
    if (screen == QLatin1String("A"))
        QCOMPARE(home()->sEdit->text(), word);
    if (screen == QLatin1String("D"))
        QCOMPARE(profile.db_id, 102); // the session outlived the restart of the server
}

// Back from the background after more than five minutes with the server gone: question 8 and the
// banner. With the server back, "Retry" restores the session, and the settings file and the
// login it holds were not touched by the failed exchange.
void TstFaults::questionEightAfterTheBackgroundAndNothingLost()
{
    cfgfile = datadir + QStringLiteral("Ormsvale.cfg");
    QVERIFY(shelltest::logIn(shell(), kAnnaEmail, kAnnaPassword));
    shell().go(QStringLiteral("A"));
    double now = shellclock::Now();
    shellclock::SetNowForTest([&now] { return now; });
    shell().form->AppEvent(TForm1::AppEventKind::WillBecomeInactive); // saves the settings
    shell().form->AppEvent(TForm1::AppEventKind::EnteredBackground);
    QFile settings(cfgfile);
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QByteArray stored = settings.readAll();
    settings.close();
    QVERIFY(stored.contains(kAnnaEmail.toUtf8()));

    QVERIFY(serve(kStopped));
    now += 6.0 / (24 * 60);
    shell().form->AppEvent(TForm1::AppEventKind::BecameActive);
    QVERIFY2(shell().waitUntil([this] { return shell().form->qnr == 8; }), "question 8 was not asked");
    QVERIFY(bannerShown());
    shot(QStringLiteral("question8-server-gone"));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QCOMPARE(settings.readAll(), stored);
    settings.close();

    QVERIFY(serve(QString()));
    QVERIFY(tap(shell().find<TTapButton>(QStringLiteral("qdlgButton100"))));
    QVERIFY(shell().waitUntil([this] { return startupok && shell().form->qnr == 0; }));
    QVERIFY(shell().waitUntil([this] { return !bannerShown(); }));
    QCOMPARE(profile.db_id, 101);
    QCOMPARE(profile.email, kAnnaEmail);
}

QTEST_MAIN(TstFaults)
#include "tst_faults.moc"
