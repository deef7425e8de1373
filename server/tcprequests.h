#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

namespace ormsvale::server {

struct ServerContext;

// What goes back on a TCP connection: a text that is scrambled and framed, or raw bytes
// (pictures) sent as they are until the server closes.
struct TcpAnswer {
    QString text;
    QByteArray raw;
    bool isRaw = false;

    static TcpAnswer json(const QString &text) { return {text, {}, false}; }
    static TcpAnswer file(const QByteArray &bytes) { return {{}, bytes, true}; }
    static TcpAnswer nothing() { return {}; }
};

// One handler per TCP request number ("z"). Groups register theirs in tcpHandlers().
using TcpHandler = TcpAnswer (*)(ServerContext &context, const QJsonObject &request);
const QHash<QString, TcpHandler> &tcpHandlers();

// Answers one unscrambled request text. Text that is not a JSON object, or an unknown "z",
// gets the empty answer (which the client reads as "nothing").
TcpAnswer answerTcpRequest(ServerContext &context, const QString &requestText);

// Handlers of each group (one file per group).
TcpAnswer answerStartup(ServerContext &context, const QJsonObject &request);
TcpAnswer answerPicture(ServerContext &context, const QJsonObject &request);
// Data queries 6 to 16 (tcpqueries.cpp).
TcpAnswer answerDataQuery(ServerContext &context, const QJsonObject &request);

} // namespace ormsvale::server
