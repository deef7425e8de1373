// Start with and without server, retry, restart after a long stay in the background, the one-day
// rule, display scale and the picture cache cleanup.
#include "common/passwordstore.h"
#include "common/uCommon.h"
#include "shellfixture.h"
#include "testsupport.h"
#include "ui/tapbutton.h"
#include "ui/taskdialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryFile>

using namespace shelltest;

namespace {
// The clock counts in days, so a minute is 1/1440. Six minutes come to about 0.00417.
constexpr double kMinute = 1.0 / (24 * 60);
constexpr double kBase = 46000.5; // a fixed moment for the clock
} // namespace

class TstShellLifecycle : public QObject {
    Q_OBJECT
private slots:
    void startWithoutServerAsksToRetry()
    {
        // The braces matter: with round brackets this line would declare a function named shell
        // and not create an object.
        Shell shell{QString()};
        QCOMPARE(currentpage, QStringLiteral("A"));
        QVERIFY(!startupok);
        QCOMPARE(shell.form->qnr, 8);
        QVERIFY(shell.form->qdlg->isVisible());
        QCOMPARE(shell.form->qdlg->title(), QStringLiteral("Cannot connect to Ormsvale Service"));
        QCOMPARE(shell.form->qdlg->instruction(), QStringLiteral("Internet/WiFi/dataconnection available?"));
        QCOMPARE(shell.form->qdlg->content(), QStringLiteral("Tap Retry to try again..."));
        QCOMPARE(shell.find<TTapButton>("qdlgButton100")->text(), QStringLiteral("Retry"));
        QVERIFY(shell.form->HelpTitle->text().isEmpty()); // doCreate has not run

        // The server is back: Retry runs the exchange one second later, then doCreate.
        shellservices::SetStartupExchangeForTest([] { return QStringLiteral("ok"); });
        QTest::mouseClick(shell.find<TTapButton>("qdlgButton100"), Qt::LeftButton);
        // The question closes at the tap itself, while the new attempt waits for Timer1.
        QCOMPARE(shell.form->qnr, 0);
        QVERIFY(shell.form->Timer1->isActive());
        QCOMPARE(shell.form->Timer1->interval(), 1000);
        QTRY_VERIFY_WITH_TIMEOUT(startupok, 3000);
        QVERIFY(!shell.form->HelpTitle->text().isEmpty()); // captions set by doCreate
        QCOMPARE(currentpage, QStringLiteral("A"));
        QVERIFY(!shell.form->qdlg->isVisible());
    }

    // Results of background work reach the screens on every second idle call of the window.
    void idleActsOnEverySecondCall()
    {
        Shell shell;
        // Idle calls during the start may have left the counter odd, so it is set to a known value
        // before the calls are counted.
        shell.form->IdleCount = 0;
        httpwhoasked.store(12); // a mail was sent: the pass only toasts
        shell.form->AppIdle();
        // The first call must leave the request alone; the second handles it and sets it back to
        // 0.
        QCOMPARE(httpwhoasked.load(), 12);
        shell.form->AppIdle();
        QCOMPARE(httpwhoasked.load(), 0);
    }

    // Retry against a real server: the startup exchange over loopback, then doCreate.
    void retryReachesTheLocalServer()
    {
        Shell shell{QString()};
        QCOMPARE(shell.form->qnr, 8);
        testsupport::LocalServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        // The client has to know the local ports before the tap, since Retry starts the real
        // exchange with them.
        testsupport::pointClientAt(server.ports());
        // An empty function takes the replacement away again.
        shellservices::SetStartupExchangeForTest({}); // the real exchange from here on
        QTest::mouseClick(shell.find<TTapButton>("qdlgButton100"), Qt::LeftButton);
        // Leaves room for the one-second delay of Timer1 and for a real exchange over the network.
        QTRY_VERIFY_WITH_TIMEOUT(startupok, 10000);
        QCOMPARE(shell.form->qnr, 0);
        // Shows that the exchange really used the local server.
        QCOMPARE(comm.httphost, QStringLiteral("127.0.0.1"));
        QVERIFY(!shell.form->HelpTitle->text().isEmpty());
        QCOMPARE(currentpage, QStringLiteral("A"));
    }

    void retryThatFailsAsksAgain()
    {
        Shell shell{QString()};
        QTest::mouseClick(shell.find<TTapButton>("qdlgButton100"), Qt::LeftButton);
        // The tap sets qnr to 0 first, so the 8 awaited here is a new question, asked after Timer1
        // has run the failing exchange again.
        QTRY_COMPARE_WITH_TIMEOUT(shell.form->qnr, 8, 3000);
        QVERIFY(!startupok);
    }

    void firstStartClearsTheFlag()
    {
        Shell shell;
        QVERIFY(!eerstestart);
        // The start has already cleared the flag, so it is set again to see FirstShow() clear it
        // by itself.
        eerstestart = true;
        shell.form->FirstShow();
        QVERIFY(!eerstestart);
    }

    // The limit lies between 4 and 6 minutes. Time alone is not enough: the program must have
    // entered the background, and question 8, which offers a retry itself, must not be on screen.
    void restartAfterLongBackground_data()
    {
        QTest::addColumn<double>("minutesAway");
        QTest::addColumn<bool>("wasInBackground");
        QTest::addColumn<bool>("questionEight");
        QTest::addColumn<bool>("restarts");
        QTest::newRow("4 minutes") << 4.0 << true << false << false;
        QTest::newRow("6 minutes") << 6.0 << true << false << true;
        QTest::newRow("6 minutes, never in background") << 6.0 << false << false << false;
        QTest::newRow("6 minutes under question 8") << 6.0 << true << true << false;
    }
    void restartAfterLongBackground()
    {
        QFETCH(double, minutesAway);
        QFETCH(bool, wasInBackground);
        QFETCH(bool, questionEight);
        QFETCH(bool, restarts);
        Shell shell;
        double now = kBase;
        // The lambda refers to the local variable, so adding to now later also moves the clock
        // that the window reads.
        shellclock::SetNowForTest([&now] { return now; });
        if (questionEight)
            shell.form->showQPanel(8);
        shell.form->AppEvent(TForm1::AppEventKind::WillBecomeInactive);
        QVERIFY(searchfor.mustrefresh_items);
        if (wasInBackground)
            shell.form->AppEvent(TForm1::AppEventKind::EnteredBackground);
        // Without the background event either value of appactive is accepted here.
        QVERIFY(!appactive || !wasInBackground);
        now += minutesAway * kMinute;
        QVERIFY(shell.form->AppEvent(TForm1::AppEventKind::BecameActive));
        QVERIFY(appactive);
        QCOMPARE(restartrequest, restarts);
        if (!restarts)
            return;
        // The idle pass hands the request to Timer2, whose exchange failure asks question 8.
        shellservices::SetStartupExchangeForTest([] { return QString(); });
        shell.runEventLoop();
        QVERIFY(!restartrequest);
        QVERIFY(shell.form->Timer2->isActive());
        QTRY_COMPARE(shell.form->qnr, 8);
        // lastinactive has moved on to the moment of return, six minutes after the window was
        // left.
        QCOMPARE(lastinactive, now);
    }

    // Phones report the application's lifecycle; the desktop has only window events, and
    // leaving the window there marks nothing for a new fetch and saves nothing.
    void lifecycleEventsOnlyWherePlatformHasThem_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::newRow("desktop") << false;
        QTest::newRow("phone") << true;
    }
    void lifecycleEventsOnlyWherePlatformHasThem()
    {
        QFETCH(bool, phone);
        // Has to come before the Shell is created, because the window decides during its start
        // whether to listen.
        shellservices::SetApplicationEventServiceForTest(phone);
        Shell shell;
        // A second doCreate() must not repeat the message: the log may contain it only once on the
        // desktop.
        shell.form->doCreate(); // as a retry after a failed start does
        QCOMPARE(shell.form->AppEventsListened(), phone);
        const QString notSupported = QStringLiteral("Application Event Service is not supported.");
        QCOMPARE(testsupport::logText().count(notSupported), phone ? 0 : 1);

        searchfor.mustrefresh_items = false;
        searchfor.mustrefresh_item = false;
        // Gives a save a known file to write, so that its existence below tells whether one took
        // place.
        cfgfile = datadir + "Ormsvale.cfg";
        // Sending the application's own signal also tests the connection to it, which a direct
        // call to AppEvent() would pass by.
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        QCOMPARE(searchfor.mustrefresh_items, phone);
        QCOMPARE(searchfor.mustrefresh_item, phone);
        QCOMPARE(QFile::exists(cfgfile), phone);
        emit qApp->applicationStateChanged(Qt::ApplicationSuspended);
        QCOMPARE(enteredbackground, phone);
        emit qApp->applicationStateChanged(Qt::ApplicationActive);

        // The window events act on both.
        searchfor.mustrefresh_items = false;
        shell.form->FormDeactivate();
        QVERIFY(!appactive);
        // Losing the window's focus clears appactive but asks for no new fetch, on a phone as
        // well.
        QVERIFY(!searchfor.mustrefresh_items);
        shell.form->FormActivate();
        QVERIFY(appactive);
        QVERIFY(testsupport::logText().contains("OnDeactivate (Windows)"));
        // Without a value the override ends, so later tests are not tied to the last row's
        // platform.
        shellservices::SetApplicationEventServiceForTest(std::nullopt);
        cfgfile.clear();
    }

    void transportErrorRestartsTheExchange()
    {
        Shell shell;
        lasterror = QStringLiteral("connect failed");
        // Together with the text in lasterror this stands for a failed transfer. The idle pass
        // takes the request, sets it back to 0 and has Timer2 run the exchange again, which
        // answers "ok" here.
        httpwhoasked = 99;
        shell.runEventLoop();
        QCOMPARE(httpwhoasked.load(), 0);
        QTRY_VERIFY(!shell.form->Timer2->isActive());
        QVERIFY(startupok);
    }

    // The limit of one day lies between the 23 and 25 hours of the rows. Unsaved changes in an
    // editor keep the program running past it.
    void endsAfterOneDay_data()
    {
        QTest::addColumn<double>("hoursRunning");
        QTest::addColumn<int>("unsaved");
        QTest::addColumn<bool>("saveState");
        QTest::addColumn<bool>("ends");
        QTest::newRow("23 hours") << 23.0 << 0 << false << false;
        QTest::newRow("25 hours, deactivated") << 25.0 << 0 << false << true;
        QTest::newRow("25 hours, state saved") << 25.0 << 0 << true << true;
        QTest::newRow("25 hours, unsaved editor") << 25.0 << 1 << false << false;
    }
    void endsAfterOneDay()
    {
        QFETCH(double, hoursRunning);
        QFETCH(int, unsaved);
        QFETCH(bool, saveState);
        QFETCH(bool, ends);
        Shell shell;
        double now = kBase;
        shellclock::SetNowForTest([&now] { return now; });
        appstarttime = now;
        // The clock counts in days, so 25 hours add about 1.04.
        now += hoursRunning / 24.0;
        unsavedchanges = unsaved;
        // A width no window here has, so the check at the end passes only if the ending code
        // stored the real one.
        windowpos.Width = 1;
        if (saveState)
            shell.form->FormSaveState();
        else
            shell.form->FormDeactivate();
        QCOMPARE(shell.terminated, ends);
        // The moment is recorded whether the program ends or not.
        QCOMPARE(lastinactive, now);
        if (ends)
            QCOMPARE(windowpos.Width, shell.form->width()); // geometry kept before ending
    }

    void displayScale_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("wide");
        QTest::newRow("phone") << QSize(360, 640) << 1.0 << false;
        QTest::newRow("large phone") << QSize(450, 800) << 1.25 << false;
        // Portrait divides the width by 360, landscape the height by 480, and a result above 1.4
        // is reduced by a tenth. Here 800 / 360 = 2.22 becomes 2.0, and in the next row 800 / 480
        // = 1.67 becomes 1.5, while 450 / 360 = 1.25 stays.
        QTest::newRow("tablet above 1.4") << QSize(800, 1280) << 800 / 360.0 * 0.9 << false;
        QTest::newRow("desktop landscape") << QSize(1280, 800) << 800 / 480.0 * 0.9 << true;
        QTest::newRow("small landscape") << QSize(640, 480) << 1.0 << true;
    }
    void displayScale()
    {
        QFETCH(QSize, size);
        QFETCH(double, scale);
        QFETCH(bool, wide);
        Shell shell("ok", size);
        QVERIFY(qAbs(uiscale - scale) < 1e-4);
        QCOMPARE(landscape, wide);
        QCOMPARE(windowpos.Width, size.width());
        QCOMPARE(windowpos.Height, size.height());
        // At scale 1.25 the bar would be 61.25 high, so one pixel is allowed for rounding.
        QVERIFY(qAbs(shell.form->ATopRect->height() - 49 * scale) <= 1);
        QLabel label;
        shell.form->setLabelFontSize(12, &label);
        // Size 12 is expected as 12.1 times the scale before rounding: 12 pixels at scale 1, and
        // 24 at scale 2.
        QCOMPARE(label.font().pixelSize(), qRound(12.1 * scale));
        TTapButton button;
        shell.form->setButtonFontSize(14, 40, &button);
        QCOMPARE(button.height(), qRound(40 * scale));
    }

    // The window holds the keyring back until its first paint, and then removes a password that
    // an earlier run kept while autologin is now off.
    void keptPasswordGoesOnceTheFirstScreenIsPainted()
    {
        const QString key = QStringLiteral("autologin-password");
        setPasswordStore(std::make_unique<MemoryPasswordStore>());
        passwordStore().write(key, QStringLiteral("kept before"));
        LoadSettings(); // a new run: what the keyring holds is not known yet
        Shell shell;
        QVERIFY(!profile.autologin);
        QVERIFY(shell.waitUntil([&] { return !passwordStore().read(key).has_value(); }));
    }

    void oldPicturesAreRemoved()
    {
        Shell shell;
        const QDateTime now = QDateTime::currentDateTime();
        // Only .png files older than the limit go, except three names that are kept at any age.
        // Those names are case-sensitive: Logo.png stays and logo.png goes, so the test needs a
        // file system that tells the two apart.
        const struct {
            const char *name;
            int ageDays;
            bool kept;
        } files[] = {{"old.png", 40, false},    {"young.png", 10, true}, {"searchmap.png", 400, true},
                     {"banner.png", 400, true}, {"Logo.png", 400, true}, {"logo.png", 400, false},
                     {"old.txt", 400, true}};
        for (const auto &f : files) {
            QFile file(datadir + f.name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
            // The byte must be on disk before the time is set; written later, on closing, it would
            // make the file new again.
            file.flush();
            file.setFileTime(now.addDays(-f.ageDays), QFileDevice::FileModificationTime);
        }
        // The limit of 30 days falls between the ages of 10 and 40 used above.
        shell.form->deleteoldfiles(30);
        for (const auto &f : files)
            QVERIFY2(QFile::exists(datadir + f.name) == f.kept, f.name);
    }

    // The hidden part files of picture fetches that a killed program left behind go at start;
    // one a running fetch is writing (written just now) stays, and so does every other name.
    void unfinishedPictureDownloadsAreRemoved()
    {
        Shell shell;
        const QDateTime now = QDateTime::currentDateTime();
        const struct {
            const char *name;
            int ageMinutes;
            bool kept;
        } files[] = {{".picture-a1B2c3.part", 60 * 24 * 3, false},
                     {".picture-Zz09Yy.part", 11, false},
                     {".picture-Qw3rty.part", 0, true},
                     {".picture-Qw3rty.part.png", 600, true},
                     {".picture-abc.part", 600, true},
                     {"picture-a1B2c3.part", 600, true},
                     {".picture-a1B2c3.partial", 600, true},
                     {"kept.png", 1, true}};
        for (const auto &f : files) {
            QFile file(datadir + f.name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("half a picture");
            file.flush();
            QVERIFY(file.setFileTime(now.addSecs(-60 * f.ageMinutes), QFileDevice::FileModificationTime));
        }
        QVERIFY(QDir().mkdir(datadir + ".picture-D1rect.part")); // a folder of that name is left alone
        // One named as a fetch names its part file.
        QTemporaryFile left(datadir + ".picture-XXXXXX.part");
        left.setAutoRemove(false);
        QVERIFY(left.open());
        left.write("half");
        left.close();
        QFile leftBehind(left.fileName());
        QVERIFY(leftBehind.open(QIODevice::Append));
        QVERIFY(leftBehind.setFileTime(now.addSecs(-3600), QFileDevice::FileModificationTime));
        leftBehind.close();
        shell.form->deleteoldfiles(30); // as the first show does
        for (const auto &f : files)
            QVERIFY2(QFile::exists(datadir + f.name) == f.kept, f.name);
        QVERIFY(QFileInfo(datadir + ".picture-D1rect.part").isDir());
        QVERIFY2(!QFile::exists(left.fileName()), qPrintable(left.fileName()));
    }
};

QTEST_MAIN(TstShellLifecycle)
#include "tst_shelllifecycle.moc"
