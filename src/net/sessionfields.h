#pragma once

// The one place where the client puts its session into what it sends, and takes a new one from
// what the server answers. No builder writes the token by hand.

#include <QJsonObject>
#include <QStringList>

namespace wire {
class OrderedJson;
}

namespace sessionfields {

// Numbered request: call right before adding "q".
void addToRequest(wire::OrderedJson &request);
// Data query: call after every other pair.
void addToQuery(wire::OrderedJson &query);
// Relay posts and picture uploads: the lines with the session field in its place.
QStringList relayLines(const QStringList &lines);
QStringList uploadLines(const QStringList &lines);

// A reply that opens a session (log in, startup, password change) carries it as "s"; the
// startup reply without one means the stored credentials named nobody, so the old one goes.
void takeFromReply(const QJsonObject &reply);
void takeFromStartupReply(const QJsonObject &reply);
// The session is over for this device (log out, account deleted): it is forgotten here.
void endLocally();

} // namespace sessionfields
