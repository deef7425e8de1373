/*
 * Runs a real server for tests, on a thread of the test program or as a child process, and gives
 * tests blocking ways to talk to it and to read its store. Both kinds build their options with one
 * helper and begin from a copy of one seeded database; the ports they report are what a test hands
 * to the exchange helpers. Framed, numbered and form requests wrap their payload and go through
 * the plain TCP or UDP exchange. The store readers open the SQLite file by its data folder, apart
 * from the server's own connection.
 */
#include "testsupport.h"

#include "ormsvaleserver.h"
#include "serverdatabase.h"
#include "serveroptions.h"

#include "common/threadhandoff.h"
#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "net/udmhttp.h"
#include "protocol/wire.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QLinearGradient>
#include <QNetworkDatagram>
#include <QPainter>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QUuid>

#include <sqlite3.h>

namespace testsupport {

QString sourcePath(const QString &relative) { return QStringLiteral(ORMSVALE_SOURCE_DIR "/") + relative; }

bool loadUiTexts(const QString &language)
{
    QFile file(sourcePath(QStringLiteral("data/lan_%1.txt").arg(language)));
    return file.open(QIODevice::ReadOnly) && ParseLanguage(QString::fromUtf8(file.readAll()), false);
}

bool savePicture(const QString &path, QSize size)
{
    QImage picture(size, QImage::Format_ARGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x87, 0xCE, 0xEB));
    g.setColorAt(0.55, QColor(0xE0, 0xF2, 0xF1));
    // The stops at 0.55 and 0.56 lie so close that the colour changes almost at once: at a height
    // of 600 the blend runs from y 330 to 336 and reads as a horizon.
    g.setColorAt(0.56, QColor(0x2E, 0x7D, 0x9A));
    g.setColorAt(0.7, QColor(0x38, 0x8E, 0x3C));
    g.setColorAt(1, QColor(0x1B, 0x5E, 0x20));
    // A new QImage holds uninitialised pixels; this fill covers the whole rectangle with opaque
    // colours, so none of them shows through.
    p.fillRect(picture.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xC1, 0x07));
    // Integer arithmetic: a 900 x 600 picture gets a radius of 66 around the point (675, 150).
    const int sun = size.height() / 9;
    p.drawEllipse(QPoint(size.width() * 3 / 4, size.height() / 4), sun, sun);
    // The painter must let go of the image before it is saved; left to its destructor, it would
    // still be active during the save.
    p.end();
    return picture.save(path, "PNG");
}

const char *programStartUnsupported()
{
    return threadhandoff::kThreadSanitizerBuild
               ? "ThreadSanitizer (clang 14) crashes in the child of Qt's process start; the other builds run this"
               : nullptr;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QFile buffers, so write() can report success with bytes still in memory. The flush brings a
    // late write error into the result, which the closing destructor could not report.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

namespace {

QStringList serverArguments(const QStringList &args, const QString &dataDir)
{
    // The program name comes first, as in argv. LocalServerProcess::start() takes it off again,
    // because QProcess passes the name itself.
    QStringList all{QStringLiteral("ormsvale-server"), QStringLiteral("--data"), dataDir};
    if (!args.contains(QStringLiteral("--lan-dir")))
        all << QStringLiteral("--lan-dir") << sourcePath(QStringLiteral("data"));
    return all + args;
}

} // namespace

bool parseReadyLine(const QString &line, ServerPorts &ports)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^ormsvale-server ready tcp=(\\d+) tcp6=(\\d+) udp1=(\\d+) udp2=(\\d+) http=(\\d+) https=(\\d+)\\s*$"));
    const QRegularExpressionMatch m = pattern.match(line);
    // The ports are assigned only after a full match, so any other line leaves the caller's values
    // as they were.
    if (!m.hasMatch())
        return false;
    ports.tcp = quint16(m.captured(1).toUInt());
    ports.tcp6 = quint16(m.captured(2).toUInt());
    ports.udp1 = quint16(m.captured(3).toUInt());
    ports.udp2 = quint16(m.captured(4).toUInt());
    ports.http = quint16(m.captured(5).toUInt());
    ports.https = quint16(m.captured(6).toUInt());
    return true;
}

namespace {

// Seeding the demo data takes a good part of a second (more under the sanitizers), and a test
// program starts many servers: it seeds one store once and gives every server a copy of it.
QString demoTemplate()
{
    // Static, so the folder and the template in it last until the program ends. The lambda below
    // runs once, and its result is kept even on failure: an empty path is then returned each time
    // without another try.
    static QTemporaryDir folder;
    static const QString file = [] {
        const QString path = folder.filePath(QStringLiteral("template.sqlite"));
        QString error;
        // Local to the lambda, so the database object is gone before any caller gets the path and
        // copies the file.
        ormsvale::server::ServerDatabase db;
        if (!folder.isValid() || !db.open(path, error)) {
            qWarning("testsupport: no demo template (%s); servers seed their own", qPrintable(error));
            return QString();
        }
        // Everything into the main file, so that copying the file copies the store.
        QSqlQuery(db.database()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return path;
    }();
    return file;
}

} // namespace

QString copyDemoStore(const QString &dataDir)
{
    const QString target = QDir(dataDir).filePath(QStringLiteral("ormsvale-server.sqlite"));
    const QString source = demoTemplate();
    // A store already in the folder is kept, which is how data survives a stop and a new start.
    // Without a template nothing is copied, and the returned path may name a file that does not
    // exist yet.
    if (!source.isEmpty() && !QFile::exists(target))
        QFile::copy(source, target);
    return target;
}

LocalServer::LocalServer(const QStringList &args) : m_args(args) {}

// Destroying a QThread that still runs aborts the program, so the thread has to end before the
// members go.
LocalServer::~LocalServer() { stop(); }

bool LocalServer::start()
{
    ormsvale::server::ServerOptions options;
    if (!m_dataDir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // A copy, so that the port options added below do not pile up in m_args over several starts.
    QStringList args = m_args;
    if (m_ports.tcp != 0) {
        // Started before: the client still knows these ports.
        args << QStringLiteral("--tcp-port") << QString::number(m_ports.tcp) << QStringLiteral("--udp1-port")
             << QString::number(m_ports.udp1) << QStringLiteral("--udp2-port") << QString::number(m_ports.udp2)
             << QStringLiteral("--http-port") << QString::number(m_ports.http);
        // With tcp 40001, a tcp6 of 40002 adds the option; a tcp6 of 40001 or 0 adds none.
        if (m_ports.tcp6 != 0 && m_ports.tcp6 != m_ports.tcp)
            args << QStringLiteral("--tcp6-port") << QString::number(m_ports.tcp6);
    }
    // Options are checked before the thread exists, so a bad one returns with nothing to undo.
    if (!ormsvale::server::parseServerOptions(serverArguments(args, m_dataDir.path()), options, m_error))
        return false;
    copyDemoStore(m_dataDir.path());
    // Each start needs a new inbox, as the one before went with its thread. It has no parent,
    // since Qt refuses to move an object that has one to another thread.
    m_inbox = new threadhandoff::Inbox;
    m_inbox->moveToThread(&m_thread);
    // Qt still carries out deferred deletions as a thread finishes, so deleteLater works here
    // although the event loop has ended.
    QObject::connect(&m_thread, &QThread::finished, m_inbox, &QObject::deleteLater);
    m_thread.start();
    bool ok = false;
    // The server is created on m_thread so that its objects belong to that thread. The lambda
    // borrows options and ok by reference, which holds only because this call waits for it to
    // finish.
    m_inbox->postAndWait([&] {
        m_server = new ormsvale::server::OrmsvaleServer(options);
        ok = m_server->start(m_error);
        m_ports = m_server->ports();
    });
    // A failed start still leaves a server object and a running thread; stop() removes both and
    // does not touch m_error, so the reason stays readable.
    if (!ok)
        stop();
    return ok;
}

bool LocalServer::restart(const QStringList &args)
{
    stop();
    m_args = args;
    return start();
}

void LocalServer::stop()
{
    // Makes a repeated stop, or one without a start, do nothing. The ports and data folder are
    // left alone because a later start() reuses them.
    if (!m_thread.isRunning())
        return;
    // The server must be deleted on the thread it lives on, and before quit(), while that thread's
    // event loop can still run the call.
    m_inbox->postAndWait([this] {
        delete m_server;
        m_server = nullptr;
    });
    m_thread.quit();
    m_thread.wait();
    m_inbox = nullptr; // deleted on its thread as that ended
}

LocalServerProcess::LocalServerProcess(const QStringList &args) : m_args(args) {}

LocalServerProcess::~LocalServerProcess()
{
    // Asks the child to end, then forces it after 5 seconds. This runs before the members are
    // destroyed, so the temporary folder is removed only after the child was stopped.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
}

bool LocalServerProcess::start()
{
    QStringList args = serverArguments(m_args, m_dataDir.path());
    args.removeFirst();
    copyDemoStore(m_dataDir.path());
    m_process.setProgram(QStringLiteral(ORMSVALE_BINARY_DIR "/server/ormsvale-server"));
    m_process.setArguments(args);
    // Keeps error output apart from the lines searched for the ready line, and available for the
    // message at the end.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    if (!m_process.waitForStarted(5000)) {
        m_error = m_process.errorString();
        return false;
    }
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        // Lines already buffered are taken first, since waitForReadyRead() waits for new data
        // only. Other lines before the ready line are read and dropped.
        if (m_process.canReadLine() || m_process.waitForReadyRead(int(deadline.remainingTime()))) {
            while (m_process.canReadLine()) {
                if (parseReadyLine(QString::fromUtf8(m_process.readLine()).trimmed(), m_ports))
                    return true;
            }
        }
        // A child that has exited can send no ready line, so the rest of the 15 seconds is not
        // waited out.
        if (m_process.state() == QProcess::NotRunning)
            break;
    }
    m_error = QStringLiteral("no ready line: ") + QString::fromUtf8(m_process.readAllStandardError());
    return false;
}

void pointClientAt(const ServerPorts &ports)
{
    comm.httphost = QStringLiteral("127.0.0.1");
    comm.porttcp = ports.tcp;
    comm.porttcp6 = ports.tcp6;
    SetHttpPortOverride(ports.http);
}

QByteArray tcpExchange(const QHostAddress &host, quint16 port, const QByteArray &bytes, int timeoutMs)
{
    QTcpSocket socket;
    socket.connectToHost(host, port);
    if (!socket.waitForConnected(timeoutMs))
        return {};
    socket.write(bytes);
    socket.waitForBytesWritten(timeoutMs);
    QByteArray received;
    // Connecting and writing had their own limits, so a call with 4000 ms can take about 12
    // seconds at worst. A server that keeps the connection open costs the full reading time.
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // The remaining time can reach 0 after the loop's test; at least 1 ms is then waited.
        if (socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            received += socket.readAll();
        if (socket.state() != QAbstractSocket::ConnectedState) {
            // Bytes that came together with the close may still be buffered, so they are collected
            // before leaving.
            received += socket.readAll();
            break;
        }
    }
    return received;
}

QByteArray udpExchange(const QHostAddress &host, quint16 port, const QByteArray &datagram, int timeoutMs)
{
    QUdpSocket socket;
    // Connecting a UDP socket sends nothing; it fixes the peer, so write() needs no address and
    // datagrams from other senders are not delivered.
    socket.connectToHost(host, port);
    if (!socket.waitForConnected(timeoutMs))
        return {};
    socket.write(datagram);
    if (!socket.waitForReadyRead(timeoutMs))
        return {};
    return socket.receiveDatagram().data();
}

HttpReply httpRaw(const QHostAddress &host, quint16 port, const QByteArray &request, int timeoutMs)
{
    const QByteArray answer = tcpExchange(host, port, request, timeoutMs);
    HttpReply reply;
    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    if (!answer.startsWith("HTTP/1.") || headEnd < 0)
        return reply;
    // In "HTTP/1.1 200 OK" the version and space fill positions 0 to 8, so the three characters
    // from 9 are "200". The body is taken as it came, with no transfer decoding.
    reply.status = answer.mid(9, 3).toInt();
    reply.body = answer.mid(headEnd + 4);
    return reply;
}

HttpReply relayPost(const QHostAddress &host, quint16 port, const QStringList &lines, int timeoutMs)
{
    const QByteArray body = wire::formBody(lines);
    // "Connection: close" matters here: tcpExchange() returns early only when the server closes.
    // The length counts the body's bytes, not its characters.
    const QByteArray request = "POST /inc/aj_upload_data.php HTTP/1.1\r\nHost: localhost\r\n"
                               "Content-Type: application/x-www-form-urlencoded\r\n"
                               "Content-Length: "
                               + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    return httpRaw(host, port, request, timeoutMs);
}

QString tcpRequest(const QHostAddress &host, quint16 port, const QString &json)
{
    const QByteArray reply = tcpExchange(host, port, wire::frame(wire::scrambleBytes(json)));
    // The size test comes first so that the 4-byte length can be read. The reply must be exactly
    // one frame: 14 bytes received need a stated length of 10, and a cut or longer reply gives a
    // null string.
    if (reply.size() < 4 || wire::frameLength(reply.constData()) != reply.size() - 4)
        return QString();
    return wire::unscrambleBytes(reply.mid(4));
}

QString loginRequest(const QString &email, const QString &password, const QString &language)
{
    // Only email, password and language vary, so equal arguments give equal text. "q" is added
    // last, as numberedRequest() expects.
    wire::OrderedJson r;
    r.add(QStringLiteral("a"), "1")
        .add(QStringLiteral("d"), "0123456789ABCDEF0123456789ABCDEF")
        .add(QStringLiteral("u"), email)
        .add(QStringLiteral("p"), password)
        .add(QStringLiteral("l"), language)
        .add(QStringLiteral("b"), "1.0")
        .add(QStringLiteral("n"), "")
        .add(QStringLiteral("f"), "")
        .add(QStringLiteral("g"), "1")
        .add(QStringLiteral("h"), "")
        .add(QStringLiteral("q"), "1");
    return r.toString();
}

namespace {

QVariant columnValue(sqlite3_stmt *statement, int column)
{
    // SQL NULL becomes an invalid QVariant. Blobs share the default branch with text and are
    // decoded as UTF-8.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL: return QVariant();
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                          sqlite3_column_bytes(statement, column)));
    }
}

bool bindValue(sqlite3_stmt *statement, int index, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool: return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double: return sqlite3_bind_double(statement, index, value.toDouble()) == SQLITE_OK;
    default: {
        const QByteArray text = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the local byte
        // array is gone before the statement is stepped.
        return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    }
}

// SQLite's own interface rather than Qt Sql: the test server runs Qt Sql on its thread, and a
// second user of Qt's connection list on the test thread would contend for Qt's internal lock,
// whose wait the thread sanitizer sees only in part (a false "unlock of an unlocked mutex").
template <typename OnRow>
void readStore(const QString &dataDir, const QString &statement, const QVariantList &values, OnRow onRow)
{
    sqlite3 *db = nullptr;
    const QByteArray path = QFile::encodeName(dataDir + QStringLiteral("/ormsvale-server.sqlite"));
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // The server may be writing to the same file, so a locked database is retried for up to 5
        // seconds.
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt *query = nullptr;
        const QByteArray sql = statement.toUtf8();
        // An error in preparing, binding or stepping just ends the reading, so callers see the
        // same as for a statement without further rows.
        bool ok = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &query, nullptr) == SQLITE_OK;
        for (int i = 0; ok && i < values.size(); ++i)
            ok = bindValue(query, i + 1, values.at(i));
        while (ok && sqlite3_step(query) == SQLITE_ROW)
            onRow(query);
        // The statement must go before the connection: sqlite3_close() refuses while one is open.
        // Finalizing null, after a failed prepare, does nothing.
        sqlite3_finalize(query);
    }
    // Outside the if because SQLite usually hands out a handle even when opening fails, and that
    // must be closed too.
    sqlite3_close(db);
}

} // namespace

QList<QVariantList> storeRows(const QString &dataDir, const QString &statement, const QVariantList &values)
{
    QList<QVariantList> rows;
    readStore(dataDir, statement, values, [&rows](sqlite3_stmt *query) {
        QVariantList row;
        for (int c = 0; c < sqlite3_column_count(query); ++c)
            row.append(columnValue(query, c));
        rows.append(row);
    });
    return rows;
}

QVariantMap storeRecord(const QString &dataDir, const QString &statement, const QVariantList &values)
{
    QVariantMap record;
    bool first = true;
    readStore(dataDir, statement, values, [&record, &first](sqlite3_stmt *query) {
        // Further rows are still stepped through but add nothing. Where two columns share a name,
        // the later one replaces the earlier; an alias in the statement keeps both.
        for (int c = 0; first && c < sqlite3_column_count(query); ++c)
            record.insert(QString::fromUtf8(sqlite3_column_name(query, c)), columnValue(query, c));
        first = false;
    });
    return record;
}

QVariant storeValue(const QString &dataDir, const QString &statement, const QVariantList &values)
{
    const QList<QVariantList> rows = storeRows(dataDir, statement, values);
    // A first value of SQL NULL and no row at all both give an invalid QVariant; use storeRows()
    // to tell them apart.
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

QString logText()
{
    QFile f(logfile);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool ipv6Available()
{
    QUdpSocket s;
    // Port 0 lets the system choose a free port, so only a missing IPv6 loopback address should
    // make this fail; the socket is released on return.
    return s.bind(kV6, 0);
}

QJsonObject numberedRequest(const QHostAddress &host, quint16 port, const QString &json, int timeoutMs)
{
    const QByteArray reply = udpExchange(host, port, wire::wrapRequest(json), timeoutMs);
    // Text that is not a JSON object ends as an empty object here, so a test cannot tell a
    // malformed reply from an empty one.
    return QJsonDocument::fromJson(wire::unwrapReply(reply).toUtf8()).object();
}

} // namespace testsupport
