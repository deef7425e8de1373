/*
 * Answers relay posts by looking up the form's z field in a handler table that the command groups
 * fill once, on first use.
 */
#include "relaycommands.h"

#include "protocol/wire.h"

namespace ormsvale::server {

const QHash<QString, RelayHandler> &relayHandlers()
{
    static const QHash<QString, RelayHandler> table = [] {
        QHash<QString, RelayHandler> t;
        // QHash::insert replaces an existing key, so if two groups register one name, the later
        // call wins.
        registerTransportCommands(t);
        registerItemCommands(t);
        registerAccountCommands(t);
        registerMyContentCommands(t);
        registerGalleryCommands(t);
        registerItemMetaCommands(t);
        return t;
    }();
    return table;
}

HttpResponse answerRelayPost(ServerContext &context, const HttpRequest &request)
{
    if (request.method != "POST")
        return HttpResponse::error(405);
    const QStringList lines = wire::formLines(request.body);
    // For a z not in the table, value() gives a null pointer, and the default response goes out
    // unchanged.
    const RelayHandler handler = relayHandlers().value(wire::lineValue(lines, QStringLiteral("z")));
    HttpResponse response;
    if (handler)
        response.body = handler(context, lines);
    return response;
}

} // namespace ormsvale::server
