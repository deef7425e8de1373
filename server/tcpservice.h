#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>

class QTcpServer;
class QTcpSocket;

namespace ormsvale::server {

struct ServerContext;
class ConnectionPool;

// The TCP listeners: length-framed, byte-scrambled requests, one per connection. A request frame
// holds at most kMaxRequestBytes (the longest request a client sends is well under a kilobyte).
class TcpService : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxRequestBytes = 64 * 1024;

    TcpService(ServerContext &context, ConnectionPool &connections, QObject *parent = nullptr);

    // Listens on every address; returns false with error set when a port cannot be had.
    bool listen(QString &error);
    quint16 port4() const { return m_port4; }
    quint16 port6() const { return m_port6; }

    // The bytes that go back for one request frame's payload: a scrambled reply frame, or a
    // picture's raw bytes.
    static QByteArray answer(ServerContext &context, const QByteArray &payload);

private:
    quint16 bindGroup(const QList<QHostAddress> &addresses, quint16 requested);
    void accept(QTcpServer *server);
    void serve(QTcpSocket *socket);

    ServerContext &m_context;
    ConnectionPool &m_connections;
    QList<QTcpServer *> m_servers;
    QList<QTcpServer *> m_binding; // listeners of the group being bound
    quint16 m_port4 = 0;
    quint16 m_port6 = 0;
};

} // namespace ormsvale::server
