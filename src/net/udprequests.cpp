/*
 * Turns a request number into a scrambled JSON text and hands such texts to the transport one at a
 * time. A request stays in flight until two events have met, in either order: its task has ended
 * and its reply was taken. finishIfDone joins the two and starts the next queued request. A
 * counter, m_token, tells the end of the current task from that of an earlier one.
 */
#include "net/udprequests.h"

#include "common/texthelpers.h"
#include "common/uCommon.h"
#include "net/numberedrows.h"
#include "net/sessionfields.h"
#include "protocol/wire.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace udprequests {
namespace {

// Pairs of a request without a row of its own: "q" alone.
bool noPairs(int nr, QString &logText)
{
    logText = "request " + QString::number(nr);
    return true;
}

} // namespace

QString Times10000(double radians) { return numbered::num(RoundHalfEven(radians * 10000.0)); }

Built BuildRequest(int nr)
{
    Built built;
    wire::OrderedJson o;
    const numbered::Row *row = numbered::rowOf(nr);
    // A number without a row, or a row without a builder, still counts as built; false can come
    // only from a row's own builder.
    built.ok = row && row->build ? row->build(o, built.logText) : noPairs(nr, built.logText);
    // The session fields go in before "q", so that "q" stays the last pair.
    sessionfields::addToRequest(o);
    o.add("q", QString::number(nr));
    built.json = o.toString();
    return built;
}

} // namespace udprequests

void TNumberedRequests::udpset(int nr)
{
    if (nr < 0)
        return;
    const udprequests::Built built = udprequests::BuildRequest(nr);
    Log(built.logText);
    if (!built.ok) {
        Log(QStringLiteral("request %1 not sent: no such entry").arg(nr));
        return;
    }
    m_queue.push_back({nr, wire::scrambleChars(built.json)});
    sendNext();
}

void TNumberedRequests::sendNext()
{
    if (m_inFlight >= 0 || m_queue.empty() || !m_transport)
        return;
    const Pending next = m_queue.front();
    m_queue.pop_front();
    // The state is set before the transport is called, so a transport that reports its end at once
    // already finds it complete.
    m_inFlight = next.nr;
    m_taskRunning = true;
    m_replyTaken = false;
    const unsigned long long token = ++m_token;
    if (m_busy)
        m_busy(1);
    m_transport(next.scrambled, [this, token] { taskEnded(token); });
}

void TNumberedRequests::taskEnded(unsigned long long token)
{
    if (token != m_token || !m_taskRunning)
        return;
    m_taskRunning = false;
    if (m_busy)
        m_busy(-1);
    // The task raises its marker before it ends: when no marker is up now, its reply has
    // already been taken (or none will come).
    if (!idle.have_udp2.load(std::memory_order_acquire))
        m_replyTaken = true;
    finishIfDone();
}

void TNumberedRequests::replyTaken()
{
    if (m_inFlight < 0)
        return;
    m_replyTaken = true;
    finishIfDone();
}

void TNumberedRequests::finishIfDone()
{
    if (m_taskRunning || !m_replyTaken)
        return;
    m_inFlight = -1;
    sendNext();
}

void TNumberedRequests::reset()
{
    m_queue.clear();
    // Takes back the +1 of a task still running; its own end no longer matches the token raised
    // below and is ignored.
    if (m_taskRunning && m_busy)
        m_busy(-1);
    m_inFlight = -1;
    m_taskRunning = false;
    m_replyTaken = false;
    ++m_token;
}

TNumberedRequests &numberedRequests()
{
    static TNumberedRequests instance;
    return instance;
}
