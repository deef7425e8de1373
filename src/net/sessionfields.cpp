/*
 * Hands the stored session token to the helpers that place it in outgoing data, and stores the
 * token a reply brings. An empty token stands for no session.
 */
#include "net/sessionfields.h"

#include "common/sessiontoken.h"
#include "protocol/session.h"

namespace sessionfields {

void addToRequest(wire::OrderedJson &request) { session::addBeforeNumber(request, SessionToken()); }

void addToQuery(wire::OrderedJson &query) { session::addLast(query, SessionToken()); }

QStringList relayLines(const QStringList &lines) { return session::withRelayToken(lines, SessionToken()); }

QStringList uploadLines(const QStringList &lines) { return session::withUploadToken(lines, SessionToken()); }

void takeFromReply(const QJsonObject &reply)
{
    const QString token = session::fromJson(reply);
    // A reply without a token leaves the current session as it is.
    if (!token.isEmpty())
        SetSessionToken(token);
}

// Stored without the test in takeFromReply, so an empty token overwrites the old one.
void takeFromStartupReply(const QJsonObject &reply) { SetSessionToken(session::fromJson(reply)); }

void endLocally() { SetSessionToken(QString()); }

} // namespace sessionfields
