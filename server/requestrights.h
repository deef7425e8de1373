#pragma once

#include "sessions.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace ormsvale::server {

struct ServerContext;

// The session a message carries, looked up once: who acts, if anyone.
std::optional<SessionUser> sessionOf(ServerContext &context, const QString &token);

// Whether numbered request `number` may act as it asks: the user id it names must be the
// session's, what it changes must be the session user's (a team member may change anything),
// and a team-only request needs a team member's session. Returns the "w" value that refuses the
// request in the reply's own terms, or nothing when it may go ahead.
std::optional<QString> numberedRefusal(ServerContext &context, int number, const QJsonObject &request);

// The same for data queries: query 6 (the latest logins) is for team members, and the user's own
// lists (14, 15) for that user. A refused query is answered with an empty list.
bool dataQueryAllowed(ServerContext &context, int number, const QJsonObject &request);

} // namespace ormsvale::server
