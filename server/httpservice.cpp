#include "httpservice.h"
#include "mapservices.h"

#include "connectionpool.h"
#include "listenaddresses.h"
#include "pictureuploads.h"
#include "relaycommands.h"
#include "servercontext.h"

#include "protocol/pictures.h"

#include <QFile>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>
#include <memory>

namespace ormsvale::server {
namespace {

// A connection that has not sent a whole request by then is closed.
constexpr int kRequestTimeoutMs = 15000;

// --garbage: a success whose body holds no reply.
HttpResponse garbageResponse()
{
    HttpResponse r;
    r.contentType = "application/octet-stream";
    r.body = ServerContext::garbage();
    return r;
}

} // namespace

// QTcpServer that hands out QSslSocket for HTTPS (it starts the handshake itself).
class HttpService::Listener : public QTcpServer {
public:
    // The service is also the QObject parent, so it owns the listener and deletes it.
    Listener(HttpService *service) : QTcpServer(service), m_service(service) {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        if (!m_service->m_useTls) {
            QTcpServer::incomingConnection(descriptor);
            return;
        }
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // Certificate and key must be in place before the handshake starts.
        socket->setSslConfiguration(m_service->m_tls);
        // A failed handshake (a plain-HTTP client, a bad certificate check) just ends the connection.
        connect(socket, &QSslSocket::sslErrors, socket, [socket] { socket->abort(); });
        // Only begins the handshake. serve() receives the socket while it is still running, so the
        // request timeout covers the handshake too.
        socket->startServerEncryption();
        addPendingConnection(socket); // the base class announces it with newConnection()
    }

private:
    HttpService *m_service;
};

HttpService::HttpService(ServerContext &context, ConnectionPool &connections, QObject *parent)
    : QObject(parent), m_context(context), m_connections(connections)
{
}

// Changes m_tls and m_useTls only after certificate and key have both loaded, so a failed call
// leaves the earlier setting as it was and explains itself in error.
bool HttpService::useTls(const QString &certFile, const QString &keyFile, QString &error)
{
    const QList<QSslCertificate> chain = QSslCertificate::fromPath(certFile, QSsl::Pem);
    QFile keyIn(keyFile);
    if (chain.isEmpty()) {
        error = QStringLiteral("no PEM certificate in %1").arg(certFile);
        return false;
    }
    if (!keyIn.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read the key %1").arg(keyFile);
        return false;
    }
    const QByteArray pem = keyIn.readAll();
    // QSslKey must be told the algorithm, so RSA is tried first and EC when that gives a null key.
    QSslKey key(pem, QSsl::Rsa, QSsl::Pem);
    if (key.isNull())
        key = QSslKey(pem, QSsl::Ec, QSsl::Pem);
    if (key.isNull()) {
        error = QStringLiteral("no RSA or EC private key in %1").arg(keyFile);
        return false;
    }
    m_tls = QSslConfiguration::defaultConfiguration();
    m_tls.setLocalCertificateChain(chain);
    m_tls.setPrivateKey(key);
    m_tls.setPeerVerifyMode(QSslSocket::VerifyNone); // clients are not asked for certificates
    m_useTls = true;
    return true;
}

bool HttpService::listen(quint16 requested, QString &error)
{
    const auto bindOne = [this](const QHostAddress &address, quint16 port) -> quint16 {
        auto *server = new Listener(this);
        ConnectionPool::prepareListener(server);
        if (!server->listen(address, port)) {
            delete server;
            return 0;
        }
        connect(server, &QTcpServer::newConnection, this, [this, server] {
            while (QTcpSocket *socket = server->nextPendingConnection())
                serve(socket);
        });
        m_binding.append(server);
        return server->serverPort();
    };
    const auto undo = [this] {
        qDeleteAll(m_binding);
        m_binding.clear();
    };
    m_port = bindOnOnePort(listenAddresses(m_context.options), requested, bindOne, undo);
    m_binding.clear();
    if (m_port == 0) {
        error = QStringLiteral("cannot listen on %1 port %2").arg(m_useTls ? "HTTPS" : "HTTP").arg(requested);
        return false;
    }
    return true;
}

void HttpService::serve(QTcpSocket *socket)
{
    if (!m_connections.admit(socket))
        return;
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    auto *timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    timeout->start(kRequestTimeoutMs);

    auto parser = std::make_shared<HttpRequestParser>();
    const auto respond = [this, socket, timeout](const HttpResponse &response) {
        disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        m_connections.answering(socket);
        timeout->start(kRequestTimeoutMs + m_context.options.slowMs);
        const QByteArray bytes = response.toBytes();
        m_context.deliver(socket, [socket, bytes] {
            socket->write(bytes);
            socket->disconnectFromHost();
        });
    };
    // Refused before the body is read; errors are answered at once, not late.
    const auto refuse = [this, socket](int status) {
        disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        m_connections.answering(socket);
        socket->write(HttpResponse::error(status).toBytes());
        socket->disconnectFromHost();
    };
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, parser, respond, refuse] {
        const HttpRequestParser::State state = parser->feed(socket->readAll());
        if (state == HttpRequestParser::State::NeedMore)
            return;
        if (state == HttpRequestParser::State::Failed) {
            refuse(parser->failStatus());
            return;
        }
        if (parser->bodyLength() > maxBodyBytes(parser->request().path)) {
            refuse(413);
            return;
        }
        if (state == HttpRequestParser::State::HeadersDone) {
            // The rest of the body is still to come: it needs room first.
            if (!m_connections.reserveBody(socket, parser->bodyLength())) {
                refuse(503);
                return;
            }
            if (parser->expectsContinue())
                socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            return;
        }
        respond(m_context.options.garbage ? garbageResponse() : answerHttpRequest(m_context, parser->request()));
    });
}

qint64 maxBodyBytes(const QString &path)
{
    if (path == QLatin1String(kPictureUploadPath))
        return kMaxPictureBytes + 64 * 1024;
    if (path == QLatin1String(kRelayPath))
        return 1024 * 1024;
    return 64 * 1024;
}

const QHash<QString, HttpHandler> &httpRoutes()
{
    static const QHash<QString, HttpHandler> routes = [] {
        QHash<QString, HttpHandler> r = {
            {QLatin1String(kRelayPath), &answerRelayPost},
            {QLatin1String(kPictureUploadPath), &answerPictureUpload},
        };
        addMapServiceRoutes(r);
        return r;
    }();
    return routes;
}

HttpResponse answerHttpRequest(ServerContext &context, const HttpRequest &request)
{
    // The path must match exactly, but has no query, so "/inc/aj_upload_data.php?x=1" finds its
    // route too. An unknown path gives an empty handler and so a 404. The method is not looked at
    // here; that is left to the handler.
    const HttpHandler handler = httpRoutes().value(request.path);
    if (!handler)
        return HttpResponse::error(404);
    return handler(context, request);
}

} // namespace ormsvale::server
