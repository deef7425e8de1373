#pragma once

#include "servercontext.h"

#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

namespace ormsvale::server {
class OrmsvaleServer;
}
namespace threadhandoff {
class Inbox;
}

namespace testsupport {
// Folder with the project's sources, for fixtures under data/ and tests/fixtures/.
QString sourcePath(const QString &relative);

// Writes `bytes` as the whole content of `path`; false when it could not be written whole.
// Check it at the call site (QVERIFY), so that a test stops where its fixture failed.
[[nodiscard]] bool writeFile(const QString &path, const QByteArray &bytes);

// Makes the UI texts of `language` ("EN", "NL"), from the language files under data/, the
// client's texts; false when the file cannot be read.
[[nodiscard]] bool loadUiTexts(const QString &language = QStringLiteral("EN"));

// Saves a picture of `size` as PNG to `path`: sky, sea and meadow with a sun, a source for the
// picture editors' screenshots. False when it could not be saved.
[[nodiscard]] bool savePicture(const QString &path, QSize size);

using ServerPorts = ormsvale::server::ServerPorts;

// Puts a copy of the seeded demo store into a data folder, as every test server gets one, and
// returns its file (the server's own name for it).
QString copyDemoStore(const QString &dataDir);

// Reads "ormsvale-server ready tcp=.. tcp6=.. udp1=.. udp2=.. http=.. https=..".
bool parseReadyLine(const QString &line, ServerPorts &ports);

// The local server inside the test program, on a thread of its own (so a test may block its
// own thread on an exchange), on free loopback ports with a fresh temporary data folder and the
// project's language files (data/). args are further ormsvale-server options, e.g.
// {"--drop-udp"} or {"--slow-ms", "300"}.
class LocalServer {
public:
    explicit LocalServer(const QStringList &args = {});
    ~LocalServer();
    LocalServer(const LocalServer &) = delete;
    LocalServer &operator=(const LocalServer &) = delete;

    // The first start takes free ports; a start after stop() takes the same ports again and the
    // same data folder, so the store and its sessions stay, as after a restart of the server.
    bool start();
    void stop();
    // stop(), then start() with `args` in place of the options given so far (a fault switch on
    // or off). False, with errorString(), when it did not come up on its ports.
    bool restart(const QStringList &args);
    bool running() const { return m_server != nullptr; }
    QString errorString() const { return m_error; }
    const ServerPorts &ports() const { return m_ports; }
    QString dataDir() const { return m_dataDir.path(); }

private:
    QStringList m_args;
    QTemporaryDir m_dataDir;
    QThread m_thread;
    threadhandoff::Inbox *m_inbox = nullptr; // runs our calls on m_thread
    ormsvale::server::OrmsvaleServer *m_server = nullptr;
    ServerPorts m_ports;
    QString m_error;
};

// Why a test that starts a program skips in a ThreadSanitizer build, or null where it runs:
// clang 14's ThreadSanitizer crashes in the child of Qt's process start (clone with CLONE_VM
// and CLONE_VFORK) before the program runs. Use QSKIP(reason) when it is not null.
const char *programStartUnsupported();

// The built ormsvale-server program as a child process, same defaults as LocalServer.
class LocalServerProcess {
public:
    explicit LocalServerProcess(const QStringList &args = {});
    ~LocalServerProcess();

    // Starts the program and waits (up to 15 s) for its ready line.
    bool start();
    QString errorString() const { return m_error; }
    const ServerPorts &ports() const { return m_ports; }
    QString dataDir() const { return m_dataDir.path(); }
    QProcess &process() { return m_process; }

private:
    QStringList m_args;
    QTemporaryDir m_dataDir;
    QProcess m_process;
    ServerPorts m_ports;
    QString m_error;
};

// Points the client's connection record (comm) at a local server for a first exchange: host
// 127.0.0.1, the server's TCP ports in place of 55104/55106, and its HTTP port for every HTTP
// address (as --http-port does). Call on the test's main thread before the exchange.
void pointClientAt(const ServerPorts &ports);

// Small blocking clients for protocol tests (loopback only).
// Sends bytes on a TCP connection and returns all bytes until the server closes (or timeout).
QByteArray tcpExchange(const QHostAddress &host, quint16 port, const QByteArray &bytes, int timeoutMs = 4000);
// Sends one datagram and returns the first reply datagram; empty when none came in time.
QByteArray udpExchange(const QHostAddress &host, quint16 port, const QByteArray &datagram, int timeoutMs = 1000);

struct HttpReply {
    int status = 0; // 0: no HTTP answer at all
    QByteArray body;
};
// Sends raw request bytes and parses the answer (one request per connection).
HttpReply httpRaw(const QHostAddress &host, quint16 port, const QByteArray &request, int timeoutMs = 4000);
// POSTs form lines "name=value" to the relay path.
HttpReply relayPost(const QHostAddress &host, quint16 port, const QStringList &lines, int timeoutMs = 4000);

// A framed, scrambled TCP request (data query, startup): the reply text, or a null string when
// no frame came back.
QString tcpRequest(const QHostAddress &host, quint16 port, const QString &json);
// A numbered request on channel 2 (json as the client builds it, "q" last): the reply object,
// empty when none came.
QJsonObject numberedRequest(const QHostAddress &host, quint16 port, const QString &json, int timeoutMs = 1000);
// The login request (numbered request 1) of a device, in the client's member order.
QString loginRequest(const QString &email, const QString &password, const QString &language = QStringLiteral("EN"));

// The rows a statement (with ? placeholders) reads from a test server's store, read-only.
QList<QVariantList> storeRows(const QString &dataDir, const QString &statement, const QVariantList &values = {});
// The first row a statement reads, by column name; empty when it reads nothing.
QVariantMap storeRecord(const QString &dataDir, const QString &statement, const QVariantList &values = {});
// The first value a statement reads from a test server's store; invalid when it reads nothing.
QVariant storeValue(const QString &dataDir, const QString &statement, const QVariantList &values = {});

// What the client's log file holds so far.
QString logText();

// The loopback addresses; the IPv6 one is usable only where the machine has it.
inline const QHostAddress kV4{QHostAddress::LocalHost};
inline const QHostAddress kV6{QHostAddress::LocalHostIPv6};
bool ipv6Available();
} // namespace testsupport
