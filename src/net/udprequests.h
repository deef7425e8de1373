#pragma once

// Numbered requests: the compact request objects sent on the second UDP channel (or its
// relay), and the sender that keeps one request in flight at a time.

#include <QString>

#include <deque>
#include <functional>

namespace udprequests {

// The log line and the request object of number `nr` (nr >= 0), built from the globals and
// the screens' fields as they are now. Also applies the request's side effects on the
// globals (request 1 stamps `lastlogin`; 34 and 39 fill the owner keys of `ownerdata`).
// `ok` is false when the request cannot be built (a language entry that does not exist).
struct Built {
    QString logText;
    QString json;
    bool ok = true;
};
Built BuildRequest(int nr);

// The whole number nearest to a radian position times 10000 (halves to even).
QString Times10000(double radians);

} // namespace udprequests

// Sends numbered requests one at a time, first in first out. Each request is built when it
// is asked for, so later changes to the globals do not alter it.
class TNumberedRequests {
public:
    // Runs the exchange of one scrambled request in the background. It stores the reply in
    // udp2reply, raises idle.have_udp2, and calls `taskDone` on the user-interface thread
    // when the task has ended.
    using Transport = std::function<void(const QString &scrambled, std::function<void()> taskDone)>;
    using BusyIndicator = std::function<void(int delta)>;

    void setTransport(Transport transport) { m_transport = std::move(transport); }
    void setBusyIndicator(BusyIndicator busy) { m_busy = std::move(busy); }

    // Builds request `nr` and sends it, or queues it behind the one in flight. Negative
    // numbers do nothing.
    void udpset(int nr);

    // Number of the request whose reply is awaited, -1 when none.
    int inFlight() const { return m_inFlight; }
    int queued() const { return static_cast<int>(m_queue.size()); }

    // The idle pass has taken the reply of the request in flight.
    void replyTaken();

    // Forgets the queue and the request in flight (tests, and a restart of the exchange).
    void reset();

private:
    struct Pending {
        int nr;
        QString scrambled;
    };
    void sendNext();
    void taskEnded(unsigned long long token);
    void finishIfDone();

    Transport m_transport;
    BusyIndicator m_busy;
    std::deque<Pending> m_queue;
    int m_inFlight = -1;
    bool m_taskRunning = false;
    bool m_replyTaken = false;
    unsigned long long m_token = 0;
};

// The one sender of the program.
TNumberedRequests &numberedRequests();
