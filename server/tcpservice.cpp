/*
 * Accepts TCP connections, reads one framed request from each, answers it and closes. listen binds
 * the addresses through bindGroup; from then on newConnection leads to accept and serve, which
 * hangs the reading, the time limit and the reply on the socket's signals. Timer, frame reader and
 * delayed reply are tied to the socket and end with it. The fault switches act in serve, so answer
 * gives the normal bytes whatever they are set to.
 */
#include "tcpservice.h"

#include "connectionpool.h"
#include "listenaddresses.h"
#include "servercontext.h"
#include "tcprequests.h"

#include "protocol/wire.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace ormsvale::server {
namespace {

// A connection that sends nothing useful for this long is closed (the client waits 4 s).
constexpr int kIdleMs = 10000;

// Keeps the order of the input. The protocol must match exactly, so an address such as
// QHostAddress::Any, which counts as neither IPv4 nor IPv6, is left out of both groups.
QList<QHostAddress> ofFamily(const QList<QHostAddress> &addresses, QAbstractSocket::NetworkLayerProtocol family)
{
    QList<QHostAddress> result;
    for (const QHostAddress &a : addresses) {
        if (a.protocol() == family)
            result.append(a);
    }
    return result;
}

} // namespace

TcpService::TcpService(ServerContext &context, ConnectionPool &connections, QObject *parent)
    : QObject(parent), m_context(context), m_connections(connections)
{
}

quint16 TcpService::bindGroup(const QList<QHostAddress> &addresses, quint16 requested)
{
    const auto bindOne = [this](const QHostAddress &address, quint16 port) -> quint16 {
        auto *server = new QTcpServer(this);
        ConnectionPool::prepareListener(server);
        if (!server->listen(address, port)) {
            delete server;
            return 0;
        }
        connect(server, &QTcpServer::newConnection, this, [this, server] { accept(server); });
        m_binding.append(server);
        return server->serverPort();
    };
    const auto undo = [this] {
        qDeleteAll(m_binding);
        m_binding.clear();
    };
    const quint16 port = bindOnOnePort(addresses, requested, bindOne, undo);
    // The finished group moves to m_servers and m_binding is emptied; otherwise undo for a later
    // group would delete these listeners as well.
    m_servers.append(m_binding);
    m_binding.clear();
    return port;
}

bool TcpService::listen(QString &error)
{
    const QList<QHostAddress> all = listenAddresses(m_context.options);
    const int tcp6 = m_context.options.tcp6Port;
    if (tcp6 < 0) {
        m_port4 = m_port6 = bindGroup(all, m_context.options.tcpPort);
    } else {
        m_port4 = bindGroup(ofFamily(all, QAbstractSocket::IPv4Protocol), m_context.options.tcpPort);
        const QList<QHostAddress> v6 = ofFamily(all, QAbstractSocket::IPv6Protocol);
        // Having no IPv6 address is no error: the port is then 0, and only a failed bind makes
        // listen fail.
        m_port6 = v6.isEmpty() ? 0 : bindGroup(v6, quint16(tcp6));
        if (!v6.isEmpty() && m_port6 == 0) {
            error = QStringLiteral("cannot listen on TCP port %1 (IPv6)").arg(tcp6);
            return false;
        }
    }
    if (m_port4 == 0) {
        error = QStringLiteral("cannot listen on TCP port %1").arg(m_context.options.tcpPort);
        return false;
    }
    return true;
}

void TcpService::accept(QTcpServer *server)
{
    // Several connections may be waiting for one signal, so the queue is drained.
    while (QTcpSocket *socket = server->nextPendingConnection())
        serve(socket);
}

QByteArray TcpService::answer(ServerContext &context, const QByteArray &payload)
{
    const TcpAnswer reply = answerTcpRequest(context, wire::unscrambleBytes(payload));
    // Text is scrambled first and framed after, while a picture goes out unframed, so only the
    // close marks its end.
    return reply.isRaw ? reply.raw : wire::frame(wire::scrambleBytes(reply.text));
}

void TcpService::serve(QTcpSocket *socket)
{
    if (!m_connections.admit(socket))
        return;
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    auto *idle = new QTimer(socket);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    // Arriving bytes do not restart this timer, so a client that trickles its request still has 10
    // seconds in all to complete the frame.
    idle->start(kIdleMs);

    // Held by the handler's captures, so a frame split over several readyRead signals is put
    // together across the calls.
    auto reader = std::make_shared<wire::FrameReader>(kMaxRequestBytes);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, reader, idle] {
        reader->append(socket->readAll());
        QByteArray payload;
        switch (reader->next(&payload)) {
        case wire::FrameReader::State::NeedMore: return;
        case wire::FrameReader::State::Refused:
            // A negative or oversized length: nothing sensible can follow, so hang up.
            socket->abort();
            socket->deleteLater();
            return;
        case wire::FrameReader::State::Frame: break;
        }
        // One request per connection: stop reading and answer.
        disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        m_connections.answering(socket);
        // The wait starts anew with the deliberate delay added, or a slow answer would be cut off:
        // with --slow-ms 15000 the limit is 25000 ms.
        idle->start(kIdleMs + m_context.options.slowMs);
        // A whole frame, but of bytes that hold no reply.
        const QByteArray bytes =
            m_context.options.garbage ? wire::frame(ServerContext::garbage()) : answer(m_context, payload);
        const bool cut = m_context.options.cutTcp;
        m_context.deliver(socket, [socket, bytes, cut] {
            if (!cut) {
                socket->write(bytes);
                socket->disconnectFromHost();
                return;
            }
            // Half the answer, then the connection drops as if the server died mid-frame.
            socket->write(bytes.left(std::max<qsizetype>(1, bytes.size() / 2)));
            // abort throws away unsent bytes, so it waits until the half has left the buffer. A
            // reply of 101 bytes is cut to 50.
            connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
                if (socket->bytesToWrite() == 0)
                    socket->abort();
            });
        });
    });
}

} // namespace ormsvale::server
