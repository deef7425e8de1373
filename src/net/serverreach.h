#pragma once

// Whether the server answers, as the last exchange found, and what waits for it to answer again.
//
// The transports report every exchange that ended: answered, or failed after all its attempts
// and relays. The window shows the error banner while the last one failed. A screen that could
// not load something leaves a retry here; it runs once when the server answers again: at the
// next exchange that gets an answer, or at a probe, a small exchange sent while anything waits,
// after 2 s, then at twice the interval each time up to once a minute, starting over when the
// server goes away again. So a list reloads by itself when the server is back, and a server that
// stays away, or keeps garbling one list, costs one small exchange a minute.
//
// Everything here runs on the user-interface thread.

#include <QObject>
#include <QPointer>

#include <functional>

namespace serverreach {

// An exchange ended; `answered` is false when it got no answer after its attempts and relays.
void ExchangeEnded(bool answered);
// What the last exchange found; true before any.
bool Answering();

// Runs `retry` once when the server answers again while `ready()` holds (the screen that waits
// is shown); replaces an earlier retry of `owner`. Dropped when `owner` is destroyed.
void RetryWhenAnswering(QObject *owner, std::function<bool()> ready, std::function<void()> retry);
void CancelRetry(QObject *owner);
// Retries left (of owners that still exist).
int Waiting();
bool IsWaiting(const QObject *owner);

// The window's report of the state: called with the new state each time it changes.
void SetReport(std::function<void(bool answering)> report);
// The probe: a small exchange that calls `done` on the user-interface thread with whether the
// server answered. The connection module sets it while it exists.
using Probe = std::function<void(std::function<void(bool answered)> done)>;
void SetProbe(Probe probe);

// Intervals between probes: the first, doubled each time up to the longest (tests make them
// short); back to 2 s and 60 s with a state reset.
void SetProbeIntervals(int firstMs, int longestMs);
// Probes sent so far (tests count them to see that no storm of requests goes out).
int ProbesSent();

} // namespace serverreach
