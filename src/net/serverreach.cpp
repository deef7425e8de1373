/*
 * Remembers whether the last exchange was answered and keeps a list of retries for screens that
 * failed to load. RetryWhenAnswering adds a waiter and starts a single-shot timer; tick sends a
 * probe if a waiting screen is shown, and the outcome goes through ExchangeEnded like that of
 * other exchanges. An answer there runs the retries that are ready. Nothing is locked, so all
 * calls belong on one thread.
 */
#include "net/serverreach.h"

#include "common/statereset.h"
#include "common/uCommon.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace serverreach {
namespace {

constexpr int kFirstProbeMs = 2000;
constexpr int kLongestProbeMs = 60000;

struct Waiter {
    QPointer<QObject> owner;
    std::function<bool()> ready;
    std::function<void()> retry;
};

struct State {
    bool answering = true;
    std::vector<Waiter> waiters;
    int firstMs = kFirstProbeMs;
    int longestMs = kLongestProbeMs;
    int nextMs = kFirstProbeMs;
    bool probing = false;
    bool retrying = false;
    int probesSent = 0;
};

// Only this part is replaced by a state reset; the report, the probe and the timer object below
// stay in place.
State g_state;
std::function<void(bool)> g_report;
Probe g_probe;
// The timer's owner lives with the application object; a test program that makes a new one
// gets a new timer.
QPointer<QTimer> g_timer;

void tick();

QTimer *timer()
{
    if (!g_timer && QCoreApplication::instance()) {
        g_timer = new QTimer(QCoreApplication::instance());
        g_timer->setSingleShot(true);
        QObject::connect(g_timer, &QTimer::timeout, g_timer, [] { tick(); });
    }
    return g_timer;
}

void pruneGone()
{
    auto &w = g_state.waiters;
    w.erase(std::remove_if(w.begin(), w.end(), [](const Waiter &x) { return !x.owner; }), w.end());
}

void schedule()
{
    pruneGone();
    QTimer *t = timer();
    if (!t)
        return;
    if (g_state.waiters.empty()) {
        t->stop();
        return;
    }
    // A running timer is left alone, so a new waiter does not push the next probe back.
    if (!t->isActive())
        t->start(g_state.nextMs);
}

bool anyReady()
{
    return std::any_of(g_state.waiters.begin(), g_state.waiters.end(),
                       [](const Waiter &x) { return x.owner && (!x.ready || x.ready()); });
}

// Runs the retries whose screens are shown; each leaves the list first, so a retry that fails
// again can wait anew.
void retryReady()
{
    // A retry may end an exchange at once and come back here through ExchangeEnded; the flag keeps
    // that call from starting a second round.
    if (g_state.retrying)
        return;
    g_state.retrying = true;
    pruneGone();
    std::vector<Waiter> due;
    auto &w = g_state.waiters;
    for (auto it = w.begin(); it != w.end();) {
        // The ready test runs while the list is being walked, so it must not add or cancel
        // waiters.
        if (!it->ready || it->ready()) {
            due.push_back(std::move(*it));
            it = w.erase(it);
        } else {
            ++it;
        }
    }
    if (!due.empty())
        Log(QStringLiteral("the server answers again: %1 screen(s) load again").arg(due.size()));
    // Owners are tested again, since one retry may destroy the screen of a later one.
    for (const Waiter &x : due)
        if (x.owner && x.retry)
            x.retry();
    g_state.retrying = false;
    schedule();
}

void tick()
{
    pruneGone();
    if (g_state.waiters.empty())
        return;
    // With the defaults the waits are 2, 4, 8, 16, 32 and then 60 seconds, as 64 is cut to the
    // longest. The interval grows even when no probe is sent.
    g_state.nextMs = std::min(g_state.nextMs * 2, g_state.longestMs);
    // Nothing shown waits: no exchange, only the next look.
    if (!anyReady() || !g_probe || g_state.probing) {
        schedule();
        return;
    }
    g_state.probing = true;
    ++g_state.probesSent;
    // The timer is not started again here, so the probe must call back; until then probing blocks
    // a second one.
    g_probe([](bool answered) {
        g_state.probing = false;
        ExchangeEnded(answered);
        schedule();
    });
}

[[maybe_unused]] const bool kServerReachResetRegistered = RegisterStateReset([] {
    g_state = State{};
    if (g_timer)
        g_timer->stop();
});

} // namespace

void ExchangeEnded(bool answered)
{
    if (answered != g_state.answering) {
        g_state.answering = answered;
        // Each time the server goes away the probes start close together again. Only then: a
        // list whose reply the answering server keeps garbling is retried ever less often.
        if (!answered)
            g_state.nextMs = g_state.firstMs;
        Log(answered ? QStringLiteral("the server answers") : QStringLiteral("the server does not answer"));
        if (g_report)
            g_report(answered);
    }
    if (!answered)
        return;
    // Done for every answer, not just the first after a failure, so a waiter whose screen was
    // hidden earlier gets another chance.
    pruneGone();
    if (!g_state.waiters.empty())
        retryReady();
}

bool Answering() { return g_state.answering; }

void RetryWhenAnswering(QObject *owner, std::function<bool()> ready, std::function<void()> retry)
{
    if (!owner)
        return;
    // Keeps one retry per owner. If it was the only waiter the timer stops too, and schedule then
    // starts a full wait.
    CancelRetry(owner);
    g_state.waiters.push_back({owner, std::move(ready), std::move(retry)});
    schedule();
}

void CancelRetry(QObject *owner)
{
    auto &w = g_state.waiters;
    w.erase(std::remove_if(w.begin(), w.end(), [owner](const Waiter &x) { return !x.owner || x.owner == owner; }),
            w.end());
    if (w.empty() && g_timer)
        g_timer->stop();
}

int Waiting()
{
    pruneGone();
    return int(g_state.waiters.size());
}

bool IsWaiting(const QObject *owner)
{
    return std::any_of(g_state.waiters.begin(), g_state.waiters.end(),
                       [owner](const Waiter &x) { return x.owner && x.owner == owner; });
}

void SetReport(std::function<void(bool)> report) { g_report = std::move(report); }

void SetProbe(Probe probe) { g_probe = std::move(probe); }

void SetProbeIntervals(int firstMs, int longestMs)
{
    // Values too small are raised: 50 and 20 become 50 and 50. A timer already running keeps its
    // delay.
    g_state.firstMs = std::max(1, firstMs);
    g_state.longestMs = std::max(g_state.firstMs, longestMs);
    g_state.nextMs = g_state.firstMs;
}

int ProbesSent() { return g_state.probesSent; }

} // namespace serverreach
