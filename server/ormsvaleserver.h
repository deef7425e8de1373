#pragma once

#include "servercontext.h"
#include "serverdatabase.h"
#include "serveroptions.h"

#include <QObject>
#include <memory>

namespace ormsvale::server {

class TcpService;
class UdpService;
class HttpService;
class ConnectionPool;

// The whole local server: its store and every listener, on the thread that creates it.
class OrmsvaleServer : public QObject {
    Q_OBJECT
public:
    explicit OrmsvaleServer(const ServerOptions &options, QObject *parent = nullptr);
    ~OrmsvaleServer() override;

    // Opens the data folder and starts every listener; false with error set when one fails.
    bool start(QString &error);
    const ServerPorts &ports() const { return m_context.ports; }
    const ServerOptions &options() const { return m_options; }
    ServerDatabase &database() { return m_db; }

    // "ormsvale-server ready tcp=.. tcp6=.. udp1=.. udp2=.. http=.. https=..": the one line
    // that scripts and tests wait for (https=0 when there is no HTTPS listener).
    QString readyLine() const;

private:
    ServerOptions m_options;
    ServerDatabase m_db;
    ServerContext m_context;
    ConnectionPool *m_connections = nullptr; // shared by the TCP and HTTP listeners
    TcpService *m_tcp = nullptr;
    UdpService *m_udp = nullptr;
    HttpService *m_http = nullptr;
    HttpService *m_https = nullptr;
};

} // namespace ormsvale::server
