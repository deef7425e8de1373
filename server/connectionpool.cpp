/*
 * Tracks the open sockets and the body bytes booked for them. admit() enters a socket, dropping
 * the oldest idle one when the pool is full; reserveBody() books bytes, answering() returns them
 * and shields the socket from being dropped, and forget() removes the entry. m_bodies has to stay
 * the sum of the body values of the entries.
 */
#include "connectionpool.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/ioctl.h>
#include <sys/resource.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace ormsvale::server {
namespace {

// How long a paused listener waits before it accepts again.
constexpr int kResumeMs = 100;

int fileLimit()
{
    rlimit l{};
    if (::getrlimit(RLIMIT_NOFILE, &l) != 0 || l.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<int>::max();
    return int(std::min<rlim_t>(l.rlim_cur, rlim_t(std::numeric_limits<int>::max())));
}

// Whether bytes of the peer wait to be read, in the socket or still in the kernel.
bool hasUnread(QTcpSocket *socket)
{
    // bytesAvailable() counts what Qt has already read; bytes that came in since are still in the
    // kernel, where FIONREAD finds them.
    int pending = 0;
    return socket->bytesAvailable() > 0
           || (::ioctl(int(socket->socketDescriptor()), FIONREAD, &pending) == 0 && pending > 0);
}

void close(QTcpSocket *socket)
{
    socket->abort();
    socket->deleteLater();
}

} // namespace

// With 256 files allowed the limit is 256 - 64 = 192; it does not fall below 1.
ConnectionPool::ConnectionPool(int requested, QObject *parent)
    : QObject(parent),
      m_limit(std::max(1, std::min(requested > 0 ? requested : kDefaultLimit, fileLimit() - kReservedFiles)))
{
}

bool ConnectionPool::admit(QTcpSocket *socket)
{
    if (openCount() >= m_limit) {
        QTcpSocket *oldest = oldestIdle();
        if (!oldest) {
            close(socket);
            return false;
        }
        // Deletion is deferred, so the entry is removed here, or the count would still include the
        // dropped socket.
        forget(oldest);
        close(oldest);
    }
    socket->setReadBufferSize(kReadBufferBytes);
    m_open.insert(socket, Entry{m_next++});
    // Only the address is used: the entry goes when the socket does, however it ends.
    connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
    return true;
}

void ConnectionPool::answering(QTcpSocket *socket)
{
    const auto it = m_open.find(socket);
    if (it == m_open.end())
        return;
    it->answering = true;
    // Set to zero as it is returned, so forget() cannot return the same bytes twice.
    m_bodies -= std::exchange(it->body, 0);
}

bool ConnectionPool::reserveBody(QTcpSocket *socket, qint64 bytes)
{
    const auto it = m_open.find(socket);
    // Written as a subtraction, so a huge size cannot overflow a sum.
    if (it == m_open.end() || bytes > kMaxBufferedBodyBytes - m_bodies)
        return false;
    it->body += bytes;
    m_bodies += bytes;
    return true;
}

void ConnectionPool::forget(QTcpSocket *socket)
{
    const auto it = m_open.find(socket);
    if (it == m_open.end())
        return;
    m_bodies -= it->body;
    m_open.erase(it);
}

QTcpSocket *ConnectionPool::oldestIdle() const
{
    QTcpSocket *oldest = nullptr;
    quint64 serial = 0;
    for (auto it = m_open.begin(); it != m_open.end(); ++it) {
        if (!it->answering && (!oldest || it->serial < serial) && !hasUnread(it.key())) {
            oldest = it.key();
            serial = it->serial;
        }
    }
    return oldest;
}

void ConnectionPool::prepareListener(QTcpServer *server)
{
    server->setListenBacklogSize(kListenBacklog);
    connect(server, &QTcpServer::acceptError, server,
            [server] { QTimer::singleShot(kResumeMs, server, [server] { server->resumeAccepting(); }); });
}

} // namespace ormsvale::server
