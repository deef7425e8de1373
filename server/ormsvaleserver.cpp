/*
 * Brings the server up in a fixed order: data folder, database, then the TCP, UDP, HTTP and
 * optional HTTPS listeners, which are all given the same context. The first step that fails ends
 * the start with its error. The ports are recorded last, and readyLine reports them from there.
 */
#include "ormsvaleserver.h"

#include "connectionpool.h"
#include "httpservice.h"
#include "tcpservice.h"
#include "udpservice.h"

#include <QDir>

namespace ormsvale::server {

// The class declares m_options and m_db before m_context, so both exist when the context is built
// from them; keep that order.
OrmsvaleServer::OrmsvaleServer(const ServerOptions &options, QObject *parent)
    : QObject(parent), m_options(options), m_context{m_db, m_options, {}}
{
}

OrmsvaleServer::~OrmsvaleServer() = default;

bool OrmsvaleServer::start(QString &error)
{
    if (m_options.dataDir.isEmpty()) {
        error = QStringLiteral("no data folder given (--data)");
        return false;
    }
    if (!QDir().mkpath(m_options.dataDir)) {
        error = QStringLiteral("cannot create the data folder %1").arg(m_options.dataDir);
        return false;
    }
    if (!m_db.open(QDir(m_options.dataDir).filePath(QLatin1String(kDatabaseFileName)), error))
        return false;

    m_connections = new ConnectionPool(m_options.maxConnections, this);
    m_tcp = new TcpService(m_context, *m_connections, this);
    m_udp = new UdpService(m_context, this);
    m_http = new HttpService(m_context, *m_connections, this);
    if (!m_tcp->listen(error) || !m_udp->listen(error) || !m_http->listen(m_options.httpPort, error))
        return false;
    // A negative port means no HTTPS, while 0 still creates the listener. The certificate is
    // loaded before listening, because without it the service would speak plain HTTP.
    if (m_options.httpsPort >= 0) {
        m_https = new HttpService(m_context, *m_connections, this);
        if (!m_https->useTls(m_options.certFile, m_options.keyFile, error)
            || !m_https->listen(quint16(m_options.httpsPort), error))
            return false;
    }
    // Asked from the listeners, as the port in use can differ from the one requested; until start
    // gets here, readyLine has no ports from it to show.
    ServerPorts &p = m_context.ports;
    p.tcp = m_tcp->port4();
    p.tcp6 = m_tcp->port6();
    p.udp1 = m_udp->port(UdpService::Channel::Lookups);
    p.udp2 = m_udp->port(UdpService::Channel::Requests);
    p.http = m_http->port();
    p.https = m_https ? m_https->port() : 0;
    return true;
}

QString OrmsvaleServer::readyLine() const
{
    const ServerPorts &p = m_context.ports;
    return QStringLiteral("ormsvale-server ready tcp=%1 tcp6=%2 udp1=%3 udp2=%4 http=%5 https=%6")
        .arg(p.tcp)
        .arg(p.tcp6)
        .arg(p.udp1)
        .arg(p.udp2)
        .arg(p.http)
        .arg(p.https);
}

} // namespace ormsvale::server
