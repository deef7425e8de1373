#pragma once

#include <QList>
#include <QObject>

class QUdpSocket;
class QHostAddress;

namespace ormsvale::server {

struct ServerContext;

// The two UDP channels: plain lookups on channel 1, scrambled numbered requests on channel 2.
class UdpService : public QObject {
    Q_OBJECT
public:
    enum class Channel { Lookups, Requests };
    UdpService(ServerContext &context, QObject *parent = nullptr);

    bool listen(QString &error);
    quint16 port(Channel channel) const { return channel == Channel::Lookups ? m_port1 : m_port2; }

    // The reply datagram for one received datagram; empty when there is nothing to send.
    static QByteArray answer(ServerContext &context, Channel channel, const QByteArray &datagram);

private:
    quint16 bindChannel(Channel channel, const QList<QHostAddress> &addresses, quint16 requested);
    void receive(QUdpSocket *socket, Channel channel);

    ServerContext &m_context;
    QList<QUdpSocket *> m_binding;
    quint16 m_port1 = 0;
    quint16 m_port2 = 0;
};

} // namespace ormsvale::server
