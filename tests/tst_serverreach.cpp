// The watcher of the server: what it reports, which waiting screens it retries and when, and
// that a server that stays away gets probes at growing intervals, not a storm of them.

#include "common/statereset.h"
#include "net/serverreach.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

class TstServerReach : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        ResetAllState();
        reports.clear();
        serverreach::SetReport([this](bool answering) { reports.append(answering); });
        serverreach::SetProbe({});
    }
    void cleanup()
    {
        serverreach::SetReport({});
        serverreach::SetProbe({});
        ResetAllState();
    }

    // The report follows changes only: one "not answering", one "answering again".
    void reportsChangesOnly()
    {
        QVERIFY(serverreach::Answering());
        serverreach::ExchangeEnded(true);
        serverreach::ExchangeEnded(false);
        serverreach::ExchangeEnded(false);
        QVERIFY(!serverreach::Answering());
        serverreach::ExchangeEnded(true);
        QCOMPARE(reports, (QList<bool>{false, true}));
    }

    // An answer retries each shown screen once; one not shown waits on; a gone one is dropped;
    // a retry that fails again waits anew in place of the old wait.
    void answerRetriesShownScreensOnce()
    {
        QObject shown, hidden;
        auto gone = std::make_unique<QObject>();
        int shownRetries = 0, hiddenRetries = 0, goneRetries = 0;
        bool hiddenVisible = false;
        serverreach::ExchangeEnded(false);
        serverreach::RetryWhenAnswering(
            &shown, [] { return true; }, [&] { ++shownRetries; });
        serverreach::RetryWhenAnswering(
            &hidden, [&] { return hiddenVisible; }, [&] { ++hiddenRetries; });
        serverreach::RetryWhenAnswering(
            gone.get(), [] { return true; }, [&] { ++goneRetries; });
        gone.reset();
        QCOMPARE(serverreach::Waiting(), 2);

        serverreach::ExchangeEnded(true);
        serverreach::ExchangeEnded(true);
        QCOMPARE(shownRetries, 1);
        QCOMPARE(hiddenRetries, 0);
        QCOMPARE(goneRetries, 0);
        QVERIFY(!serverreach::IsWaiting(&shown));
        QVERIFY(serverreach::IsWaiting(&hidden));

        hiddenVisible = true;
        // The screen's retry fails again and leaves a new wait from inside the retry.
        serverreach::RetryWhenAnswering(
            &hidden, [&] { return hiddenVisible; },
            [&] {
                ++hiddenRetries;
                serverreach::RetryWhenAnswering(
                    &hidden, [] { return true; }, [&] { hiddenRetries += 100; });
            });
        serverreach::ExchangeEnded(true);
        QCOMPARE(hiddenRetries, 1);
        QVERIFY(serverreach::IsWaiting(&hidden));
        serverreach::CancelRetry(&hidden);
        QCOMPARE(serverreach::Waiting(), 0);
    }

    // While a shown screen waits and the server stays away, probes go out at 20, 40, 80, 80 ...
    // ms. None while nothing waits or only hidden screens wait; a probe that finds the server
    // answering retries the screen.
    void probesBackOff()
    {
        int probes = 0;
        bool serverBack = false;
        serverreach::SetProbe([&](std::function<void(bool)> done) {
            ++probes;
            done(serverBack);
        });
        serverreach::SetProbeIntervals(20, 80);
        runFor(100);
        QCOMPARE(probes, 0);

        QObject screen;
        bool shown = false;
        int retries = 0;
        serverreach::ExchangeEnded(false);
        serverreach::RetryWhenAnswering(
            &screen, [&] { return shown; }, [&] { ++retries; });
        runFor(150);
        QCOMPARE(probes, 0);

        shown = true;
        // The hidden wait took the interval to its longest: four probes take at least three of
        // them. A slow machine only makes that longer.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(QTest::qWaitFor([&] { return probes >= 4; }, 10000));
        QVERIFY2(clock.elapsed() >= 3 * 80 - 20, qPrintable(QStringLiteral("4 probes in %1 ms").arg(clock.elapsed())));
        QCOMPARE(retries, 0);

        serverBack = true;
        QVERIFY(QTest::qWaitFor([&] { return retries == 1; }, 2000));
        QVERIFY(serverreach::Answering());
        QCOMPARE(serverreach::Waiting(), 0);
        const int probesThen = probes;
        runFor(200);
        QCOMPARE(probes, probesThen); // nothing waits: no probe
    }

    // A server that answers, but garbles one list: each retry's own exchange is answered and
    // the list fails again after it. The retries still come ever less often (20, 40, 80, 80 ...
    // ms), not once per first interval.
    void garbledListBacksOff()
    {
        int probes = 0;
        serverreach::SetProbe([&](std::function<void(bool)> done) {
            ++probes;
            done(true);
        });
        serverreach::SetProbeIntervals(20, 80);
        QObject list;
        std::function<void()> retry = [&] {
            QTimer::singleShot(0, &list, [&] {
                serverreach::ExchangeEnded(true); // the list's query got a frame back
                serverreach::RetryWhenAnswering(
                    &list, [] { return true; }, retry); // that held no list
            });
        };
        serverreach::RetryWhenAnswering(
            &list, [] { return true; }, retry);
        QElapsedTimer clock;
        clock.start();
        // 20 + 40 + 80 + 80 ms at the least; every 20 ms would take 80.
        QVERIFY(QTest::qWaitFor([&] { return probes >= 4; }, 10000));
        QVERIFY2(clock.elapsed() >= 200, qPrintable(QStringLiteral("4 probes in %1 ms").arg(clock.elapsed())));
        serverreach::CancelRetry(&list);
    }

private:
    QList<bool> reports;
};

QTEST_MAIN(TstServerReach)
#include "tst_serverreach.moc"
