#pragma once

// One framed request/reply over a blocking TCP socket (the worker's own, or the UI thread's
// for the short startup exchange). No event loop runs.

#include <QAbstractSocket>
#include <QByteArray>
#include <QString>

class QTcpSocket;

namespace tcpexchange {

// Connects over the given IP version; false with a message when that fails in time.
bool connectTo(QTcpSocket &socket, const QString &host, quint16 port, QAbstractSocket::NetworkLayerProtocol protocol,
               int timeoutMs, QString *error);

// Writes one frame and reads one frame back. A reply frame with a negative length or one
// above the limit is refused before its body is read. No byte for readTimeoutMs, or more
// than totalTimeoutMs in all, ends the exchange.
bool exchange(QTcpSocket &socket, const QByteArray &payload, QByteArray *reply, int readTimeoutMs, int totalTimeoutMs,
              QString *error);

// Reads one frame from a socket that is already connected.
bool readFrame(QAbstractSocket &socket, QByteArray *payload, int readTimeoutMs, int totalTimeoutMs, QString *error);

} // namespace tcpexchange
