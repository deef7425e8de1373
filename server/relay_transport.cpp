// Relay commands of the transports themselves: the HTTP fallbacks of both UDP channels and the
// language file download.
#include "languagefiles.h"
#include "lookups.h"
#include "numberedrequests.h"
#include "relaycommands.h"
#include "servercontext.h"

#include "protocol/wire.h"

namespace ormsvale::server {
namespace {

// "z=doudp": "json" holds the lookup text as it would travel on channel 1.
QByteArray relayLookup(ServerContext &context, const QStringList &lines)
{
    return answerLookup(context, wire::lineValue(lines, QStringLiteral("json")).toUtf8());
}

// "z=doudp2": "json" holds Base64 of the scrambled request's UTF-8 bytes; the reply is the
// scrambled reply, percent-encoded once more.
QByteArray relayRequest(ServerContext &context, const QStringList &lines)
{
    const QByteArray scrambled = wire::scrambledFromRelayValue(wire::lineValue(lines, QStringLiteral("json")));
    const std::optional<QString> reply = answerScrambledRequest(context, QString::fromUtf8(scrambled));
    return reply ? wire::wrapRelayReply(*reply) : QByteArray();
}

// "z=getlan": the language file of "lan"; nothing for a code that names no file.
QByteArray languageFile(ServerContext &context, const QStringList &lines)
{
    QString code = wire::lineValue(lines, QStringLiteral("lan"));
    if (code.isEmpty())
        code = QStringLiteral("EN");
    return languageFileContent(context.lanFolder(), code);
}

} // namespace

void registerTransportCommands(QHash<QString, RelayHandler> &table)
{
    table.insert(QStringLiteral("doudp"), &relayLookup);
    table.insert(QStringLiteral("doudp2"), &relayRequest);
    table.insert(QStringLiteral("getlan"), &languageFile);
}

} // namespace ormsvale::server
