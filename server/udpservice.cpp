/*
 * Answers datagrams on two channels, lookups and numbered requests, each with its own port. listen
 * binds a socket per address through bindChannel, which ties the channel to the socket's readyRead
 * signal; receive then passes each datagram to answer and sends the result back to its sender. No
 * state is kept here between datagrams.
 */
#include "udpservice.h"

#include "listenaddresses.h"
#include "lookups.h"
#include "numberedrequests.h"
#include "servercontext.h"

#include "protocol/wire.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace ormsvale::server {

UdpService::UdpService(ServerContext &context, QObject *parent) : QObject(parent), m_context(context) {}

quint16 UdpService::bindChannel(Channel channel, const QList<QHostAddress> &addresses, quint16 requested)
{
    const auto bindOne = [this, channel](const QHostAddress &address, quint16 port) -> quint16 {
        auto *socket = new QUdpSocket(this);
        if (!socket->bind(address, port)) {
            delete socket;
            return 0;
        }
        connect(socket, &QUdpSocket::readyRead, this, [this, socket, channel] { receive(socket, channel); });
        m_binding.append(socket);
        return socket->localPort();
    };
    const auto undo = [this] {
        qDeleteAll(m_binding);
        m_binding.clear();
    };
    const quint16 port = bindOnOnePort(addresses, requested, bindOne, undo);
    // The sockets live on as children of the service. The list must be empty before the second
    // channel is bound, or its undo would delete the first channel's sockets.
    m_binding.clear();
    return port;
}

bool UdpService::listen(QString &error)
{
    const QList<QHostAddress> addresses = listenAddresses(m_context.options);
    m_port1 = bindChannel(Channel::Lookups, addresses, m_context.options.udp1Port);
    m_port2 = bindChannel(Channel::Requests, addresses, m_context.options.udp2Port);
    if (m_port1 == 0 || m_port2 == 0) {
        error = QStringLiteral("cannot listen on UDP port %1")
                    .arg(m_port1 == 0 ? m_context.options.udp1Port : m_context.options.udp2Port);
        return false;
    }
    return true;
}

QByteArray UdpService::answer(ServerContext &context, Channel channel, const QByteArray &datagram)
{
    if (channel == Channel::Lookups)
        return answerLookup(context, datagram);
    // Latin-1 maps each byte to one character, so no byte is lost or merged. Only a missing reply
    // gives silence; an empty one is still wrapped.
    const std::optional<QString> reply = answerScrambledRequest(context, QString::fromLatin1(datagram));
    return reply ? wire::wrapReply(*reply) : QByteArray();
}

void UdpService::receive(QUdpSocket *socket, Channel channel)
{
    while (socket->hasPendingDatagrams()) {
        // Read before the drop test, since a datagram left in the queue would keep this loop
        // running and hold back further readyRead signals.
        const QNetworkDatagram datagram = socket->receiveDatagram(65536);
        if (m_context.options.dropUdp || !datagram.isValid())
            continue;
        const QByteArray reply =
            m_context.options.garbage ? ServerContext::garbage() : answer(m_context, channel, datagram.data());
        if (reply.isEmpty())
            continue;
        // Copied out because a delayed send runs after this datagram is gone.
        const QHostAddress sender = datagram.senderAddress();
        const quint16 senderPort = quint16(datagram.senderPort());
        m_context.deliver(socket,
                          [socket, reply, sender, senderPort] { socket->writeDatagram(reply, sender, senderPort); });
    }
}

} // namespace ormsvale::server
