/*
 * Moves length-prefixed frames over a blocking TCP socket, where a read or write wait is bounded
 * twice: by a limit per wait and by a deadline for the whole call. A caller first connects, then
 * runs exchange, which sends one frame and hands the time it has left to readFrame for the header
 * and body. Failures return false with a message; a failed connect aborts the socket, while a
 * failed exchange leaves that to the caller.
 */
#include "net/tcpexchange.h"

#include "protocol/wire.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

namespace tcpexchange {

namespace {
// Waits for more bytes within both limits; false with a message when none come.
bool waitForBytes(QAbstractSocket &socket, int readTimeoutMs, const QDeadlineTimer &deadline, QString *error)
{
    // The smaller limit wins: with readTimeoutMs 4000 and 1500 ms left the wait is 1500. Past the
    // deadline it is 0 and the socket is not waited on.
    const int wait = int(std::min<qint64>(readTimeoutMs, std::max<qint64>(0, deadline.remainingTime())));
    if (wait > 0 && socket.waitForReadyRead(wait))
        return true;
    if (error)
        *error =
            socket.state() == QAbstractSocket::ConnectedState ? QStringLiteral("read timed out") : socket.errorString();
    return false;
}

bool readExactly(QAbstractSocket &socket, qint64 count, QByteArray *out, int readTimeoutMs,
                 const QDeadlineTimer &deadline, QString *error)
{
    // The size of out counts towards the total, so callers pass it empty. A count of 0 succeeds
    // without touching the socket, which is how a zero-length frame gives an empty payload.
    while (out->size() < count) {
        if (socket.bytesAvailable() == 0 && !waitForBytes(socket, readTimeoutMs, deadline, error))
            return false;
        // Grows with what arrived, never with what was announced.
        out->append(socket.read(count - out->size()));
    }
    return true;
}
} // namespace

bool connectTo(QTcpSocket &socket, const QString &host, quint16 port, QAbstractSocket::NetworkLayerProtocol protocol,
               int timeoutMs, QString *error)
{
    socket.connectToHost(host, port, QIODevice::ReadWrite, protocol);
    if (socket.waitForConnected(timeoutMs))
        return true;
    if (error)
        *error = socket.errorString();
    socket.abort();
    return false;
}

bool readFrame(QAbstractSocket &socket, QByteArray *payload, int readTimeoutMs, int totalTimeoutMs, QString *error)
{
    const QDeadlineTimer deadline(totalTimeoutMs);
    QByteArray header;
    if (!readExactly(socket, 4, &header, readTimeoutMs, deadline, error))
        return false;
    const qint32 length = wire::frameLength(header.constData());
    if (length < 0 || length > wire::kMaxFrameBytes) {
        if (error)
            *error = QStringLiteral("reply length %1 refused").arg(length);
        return false;
    }
    payload->clear();
    return readExactly(socket, length, payload, readTimeoutMs, deadline, error);
}

bool exchange(QTcpSocket &socket, const QByteArray &payload, QByteArray *reply, int readTimeoutMs, int totalTimeoutMs,
              QString *error)
{
    const QDeadlineTimer deadline(totalTimeoutMs);
    socket.write(wire::frame(payload));
    while (socket.bytesToWrite() > 0) {
        const int wait = int(std::min<qint64>(readTimeoutMs, std::max<qint64>(0, deadline.remainingTime())));
        if (wait <= 0 || !socket.waitForBytesWritten(wait)) {
            if (error)
                *error = socket.errorString();
            return false;
        }
    }
    return readFrame(socket, reply, readTimeoutMs, int(std::max<qint64>(1, deadline.remainingTime())), error);
}

} // namespace tcpexchange
