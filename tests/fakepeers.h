/*
 * Runs TCP, UDP and HTTP servers on background threads for tests to talk to. Constructing a peer
 * starts its thread, where setup opens a socket on a port chosen by the system, and returns once
 * setup is done, so port() can be read at once. Each complete request is recorded and then passed
 * to the answer callback, whose result is sent back. The callback runs on the peer's thread and
 * must guard what it shares with the test. Destruction stops the event loop.
 */
#pragma once

// Small loopback peers for transport tests, each running its own event loop in its own thread
// (the client side under test blocks the test thread). They record what they received and
// answer with whatever the test decides, including malformed frames.

#include "common/threadhandoff.h"
#include "protocol/wire.h"

#include <QFile>
#include <QNetworkDatagram>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

namespace fakepeers {

// Holds the thread's life cycle and the log of received data. A derived class calls startAndWait
// in its constructor and stop in its destructor. This base could do neither for it, since setup
// must resolve to the derived class and the thread uses derived members, such as the answer
// callback, until it ends.
class PeerThread : public QThread {
public:
    quint16 port() const { return m_port.load(); }
    // Returns a copy made under the lock, as the peer's thread may be appending.
    QList<QByteArray> received() const
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }
    int receivedCount() const
    {
        std::lock_guard lock(m_mutex);
        return int(m_received.size());
    }

protected:
    explicit PeerThread(const QHostAddress &address) : m_address(address) {}
    // Can run once per object, because a promise gives out its future a single time.
    void startAndWait()
    {
        std::future<void> ready = m_ready.get_future();
        start();
        // Waits for setup to return; a failed listen or bind still ends the wait and leaves the
        // port at 0.
        ready.wait();
    }
    void stop()
    {
        quit();
        threadhandoff::Join(this);
    }
    void record(const QByteArray &data)
    {
        std::lock_guard lock(m_mutex);
        m_received << data;
    }
    void run() override
    {
        // Created here so that it belongs to this thread, as do the sockets that setup parents to
        // it; they are destroyed with it when run returns.
        QObject context;
        setup(&context);
        m_ready.set_value();
        exec();
        teardown();
        threadhandoff::HandOver(this); // for stop()
    }
    virtual void setup(QObject *context) = 0;
    virtual void teardown() {}

    QHostAddress m_address;
    // Written by the peer's thread and read by the test's, hence atomic.
    std::atomic<quint16> m_port{0};

private:
    std::promise<void> m_ready;
    mutable std::mutex m_mutex;
    QList<QByteArray> m_received;
};

// Reads one frame per connection (payload recorded unscrambled as raw bytes) and writes back
// the bytes `answer` returns, then closes.
class TcpPeer : public PeerThread {
public:
    using Answer = std::function<QByteArray(const QByteArray &payload)>;
    TcpPeer(const QHostAddress &address, Answer answer) : PeerThread(address), m_answer(std::move(answer))
    {
        startAndWait();
    }
    ~TcpPeer() override { stop(); }

    // The usual answer: the byte-scrambled text in one frame.
    static Answer replying(const QString &text)
    {
        return [text](const QByteArray &) { return wire::frame(wire::scrambleBytes(text)); };
    }

protected:
    void setup(QObject *context) override
    {
        m_server = new QTcpServer(context);
        if (!m_server->listen(m_address, 0))
            return;
        m_port = m_server->serverPort();
        QObject::connect(m_server, &QTcpServer::newConnection, context, [this, context] {
            while (QTcpSocket *s = m_server->nextPendingConnection()) {
                // Keeps partial frames between readyRead signals; the lambda shares ownership, so
                // the reader lasts as long as that signal connection.
                auto reader = std::make_shared<wire::FrameReader>();
                QObject::connect(s, &QTcpSocket::readyRead, context, [this, s, reader] {
                    reader->append(s->readAll());
                    QByteArray payload;
                    if (reader->next(&payload) != wire::FrameReader::State::Frame)
                        return;
                    // Recorded before the reply goes out, so a client that has its answer finds
                    // the payload in received().
                    record(payload);
                    s->write(m_answer(payload));
                    // Closes only after the bytes written above have been sent.
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

private:
    Answer m_answer;
    QTcpServer *m_server = nullptr;
};

// Records every datagram and sends back the datagrams `answer` returns (none: silence).
class UdpPeer : public PeerThread {
public:
    using Answer = std::function<QList<QByteArray>(const QByteArray &datagram)>;
    UdpPeer(const QHostAddress &address, Answer answer) : PeerThread(address), m_answer(std::move(answer))
    {
        startAndWait();
    }
    ~UdpPeer() override { stop(); }

protected:
    void setup(QObject *context) override
    {
        auto *socket = new QUdpSocket(context);
        if (!socket->bind(m_address, 0))
            return;
        m_port = socket->localPort();
        QObject::connect(socket, &QUdpSocket::readyRead, context, [this, socket] {
            // One readyRead can stand for several datagrams, and it does not come again while some
            // are left unread.
            while (socket->hasPendingDatagrams()) {
                const QNetworkDatagram d = socket->receiveDatagram();
                record(d.data());
                for (const QByteArray &reply : m_answer(d.data()))
                    socket->writeDatagram(reply, d.senderAddress(), quint16(d.senderPort()));
            }
        });
    }

private:
    Answer m_answer;
};

// A minimal HTTP/1.1 server: records each request body, answers with `answer`'s status and
// body, and closes the connection. With a certificate and key it speaks TLS.
class HttpPeer : public PeerThread {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
    };
    using Answer = std::function<Reply(const QByteArray &path, const QByteArray &body)>;
    HttpPeer(const QHostAddress &address, Answer answer, const QString &certFile = QString(),
             const QString &keyFile = QString())
        : PeerThread(address), m_answer(std::move(answer)), m_certFile(certFile), m_keyFile(keyFile)
    {
        startAndWait();
    }
    ~HttpPeer() override { stop(); }
    QList<QByteArray> paths() const
    {
        std::lock_guard lock(m_pathMutex);
        return m_paths;
    }

protected:
    void setup(QObject *context) override
    {
        QTcpServer *server = nullptr;
        if (!m_certFile.isEmpty()) {
            auto *ssl = new QSslServer(context);
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            QFile cert(m_certFile), key(m_keyFile);
            cert.open(QIODevice::ReadOnly);
            key.open(QIODevice::ReadOnly);
            config.setLocalCertificate(QSslCertificate(cert.readAll()));
            // The key file has to hold an elliptic-curve key in PEM form, the default encoding of
            // this constructor.
            config.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec));
            config.setPeerVerifyMode(QSslSocket::VerifyNone);
            ssl->setSslConfiguration(config);
            server = ssl;
        } else {
            server = new QTcpServer(context);
        }
        if (!server->listen(m_address, 0))
            return;
        m_port = server->serverPort();
        // With TLS a connection joins the queue only after its handshake, and this signal marks
        // that moment, whereas newConnection can come before it.
        QObject::connect(server, &QTcpServer::pendingConnectionAvailable, context, [this, server, context] {
            while (QTcpSocket *s = server->nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, context, [this, s, buffer] { serve(s, buffer.get()); });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

private:
    // Runs at each readyRead and returns early until the whole request has arrived. A header end
    // at 60 and a Content-Length of 20 wait for 60 + 4 + 20 = 84 bytes; without that header the
    // body counts as empty.
    void serve(QTcpSocket *s, QByteArray *buffer)
    {
        buffer->append(s->readAll());
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer->left(end);
        qsizetype length = 0;
        for (const QByteArray &line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (buffer->size() < end + 4 + length)
            return;
        const QByteArray body = buffer->mid(end + 4, length);
        // The second word of the request line: POST /a HTTP/1.1 gives /a.
        const QByteArray path = head.split(' ').value(1);
        record(body);
        {
            // Appended in the same order as the bodies, so equal indexes in paths() and received()
            // belong to one request.
            std::lock_guard lock(m_pathMutex);
            m_paths << path;
        }
        buffer->clear();
        const Reply reply = m_answer(path, body);
        s->write("HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Length: "
                 + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body);
        s->disconnectFromHost();
    }

    Answer m_answer;
    QString m_certFile;
    QString m_keyFile;
    mutable std::mutex m_pathMutex;
    QList<QByteArray> m_paths;
};

} // namespace fakepeers
