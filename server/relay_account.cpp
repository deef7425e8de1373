// Relay commands about the account: ending a session when the user logs out.
#include "relaycommands.h"
#include "servercontext.h"
#include "serverdatabase.h"
#include "sessions.h"

#include "protocol/session.h"

namespace ormsvale::server {
namespace {

// "z=endsession", "sid": the session ends; "1" when it was open, "0" otherwise.
QByteArray endSession(ServerContext &context, const QStringList &lines)
{
    const QString token = session::fromLines(lines);
    if (!session::isToken(token) || !sessions::user(context.db.database(), token))
        return QByteArrayLiteral("0");
    sessions::close(context.db.database(), token);
    return QByteArrayLiteral("1");
}

} // namespace

void registerAccountCommands(QHash<QString, RelayHandler> &table)
{
    table.insert(QStringLiteral("endsession"), &endSession);
}

} // namespace ormsvale::server
