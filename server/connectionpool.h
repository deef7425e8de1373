#pragma once

#include <QHash>
#include <QObject>

class QTcpServer;
class QTcpSocket;

namespace ormsvale::server {

// The connections the TCP and HTTP listeners hold open, with the bounds a server needs against
// clients that connect and never finish, send slowly or announce huge requests:
// - at most limit() open at once. One more arriving drops the oldest connection that is waiting
//   for its request with nothing to read (the ones held open without a byte, the slow senders),
//   so a client that sends its request at once is still served, even when it was accepted in
//   the middle of a flood of connects; when there is none to drop, the newcomer is refused.
// - each socket buffers at most kReadBufferBytes before the server reads it; further bytes wait
//   in the kernel.
// - request bodies still to come may hold kMaxBufferedBodyBytes in all.
class ConnectionPool : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultLimit = 512;
    static constexpr int kReservedFiles = 64; // listeners, the store, picture files, standard streams
    static constexpr qint64 kReadBufferBytes = 64 * 1024;
    static constexpr qint64 kMaxBufferedBodyBytes = 64 * 1024 * 1024;

    // `requested` 0 takes the default; either way the limit stays within what the process's
    // limit of open files leaves after kReservedFiles.
    explicit ConnectionPool(int requested = 0, QObject *parent = nullptr);

    // A new connection. False when it was refused (and is closed).
    bool admit(QTcpSocket *socket);
    // Its request is whole: the connection is answered and no longer dropped for a newcomer.
    void answering(QTcpSocket *socket);
    // Room for a body of `bytes` still to come; false when the budget has none now.
    bool reserveBody(QTcpSocket *socket, qint64 bytes);

    int limit() const { return m_limit; }
    int openCount() const { return int(m_open.size()); }
    qint64 reservedBodyBytes() const { return m_bodies; }

    // Prepares a listener before it listens: connections wait in a queue of kListenBacklog (a
    // burst of connects then does not make clients wait for the retry of their first packet), and
    // it goes on accepting after a failed accept (no file left, a connection reset before it was
    // taken), where Qt pauses it for good unless it is resumed.
    static constexpr int kListenBacklog = 1024;
    static void prepareListener(QTcpServer *server);

private:
    struct Entry {
        quint64 serial = 0;
        bool answering = false;
        qint64 body = 0;
    };
    void forget(QTcpSocket *socket);
    QTcpSocket *oldestIdle() const;

    QHash<QTcpSocket *, Entry> m_open;
    quint64 m_next = 0;
    qint64 m_bodies = 0;
    int m_limit;
};

} // namespace ormsvale::server
