#pragma once

#include "httpparser.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QTcpServer>

namespace ormsvale::server {

struct ServerContext;
class ConnectionPool;

// One handler per path ("/inc/aj_upload_data.php", ...).
using HttpHandler = HttpResponse (*)(ServerContext &context, const HttpRequest &request);
const QHash<QString, HttpHandler> &httpRoutes();
HttpResponse answerHttpRequest(ServerContext &context, const HttpRequest &request);

// The largest body a request to `path` may have: a picture with its form for uploads, a form of
// long texts for the relay, little for anything else.
qint64 maxBodyBytes(const QString &path);

// Plain HTTP, or HTTPS when given a TLS configuration: one request per connection, then close.
class HttpService : public QObject {
    Q_OBJECT
public:
    HttpService(ServerContext &context, ConnectionPool &connections, QObject *parent = nullptr);

    // Loads the certificate and key (PEM); without this call the service speaks plain HTTP.
    bool useTls(const QString &certFile, const QString &keyFile, QString &error);
    bool listen(quint16 requested, QString &error);
    quint16 port() const { return m_port; }

private:
    class Listener;
    void serve(QTcpSocket *socket);

    ServerContext &m_context;
    ConnectionPool &m_connections;
    QList<Listener *> m_binding;
    QSslConfiguration m_tls;
    bool m_useTls = false;
    quint16 m_port = 0;
};

} // namespace ormsvale::server
