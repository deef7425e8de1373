/*
 * Decides where the server listens and gets one listener per address onto a shared port. The
 * binding itself is left to the two callbacks, so the retry loop knows nothing about the kind of
 * socket.
 */
#include "listenaddresses.h"

#include <QUdpSocket>

namespace ormsvale::server {
namespace {

bool machineHasIpv6Loopback()
{
    QUdpSocket probe;
    return probe.bind(QHostAddress::LocalHostIPv6, 0);
}

} // namespace

QList<QHostAddress> listenAddresses(const ServerOptions &options)
{
    bool anyV4 = false, anyV6 = false;
    for (const QHostAddress &a : options.extraAddresses) {
        anyV4 = anyV4 || a == QHostAddress(QHostAddress::AnyIPv4);
        anyV6 = anyV6 || a == QHostAddress(QHostAddress::AnyIPv6);
    }
    QList<QHostAddress> result;
    if (!anyV4)
        result.append(QHostAddress(QHostAddress::LocalHost));
    if (!anyV6 && machineHasIpv6Loopback())
        result.append(QHostAddress(QHostAddress::LocalHostIPv6));
    for (const QHostAddress &a : options.extraAddresses) {
        // Repeats are dropped, since binding one address twice on a port would normally fail the
        // whole attempt.
        if (!result.contains(a))
            result.append(a);
    }
    return result;
}

quint16 bindOnOnePort(const QList<QHostAddress> &addresses, quint16 requested,
                      const std::function<quint16(const QHostAddress &, quint16)> &bindOne,
                      const std::function<void()> &undo)
{
    if (addresses.isEmpty())
        return 0;
    // A fixed port gets one try, as another would ask for the same port again.
    const int tries = requested == 0 ? 20 : 1;
    for (int attempt = 0; attempt < tries; ++attempt) {
        const quint16 port = bindOne(addresses.first(), requested);
        bool all = port != 0;
        // The others must get exactly the port the first address received.
        for (qsizetype i = 1; all && i < addresses.size(); ++i)
            all = bindOne(addresses[i], port) == port;
        if (all)
            return port;
        undo();
    }
    return 0;
}

} // namespace ormsvale::server
