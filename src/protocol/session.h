#pragma once

// The session that names the acting user on the server. The server hands out a token at log in
// (and in the startup reply when the stored credentials match); every later message that acts
// for a user carries it, each kind of message in its own place, so that every other field
// stays where it always was. Client and server both use these functions: one places the token,
// the other finds it.

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace wire {
class OrderedJson;
}

namespace session {

// Key of the token in the login reply, the startup reply, numbered requests and data queries.
inline constexpr const char *kJsonKey = "s";
// Field of the token in relay posts and picture uploads.
inline constexpr const char *kFormField = "sid";
inline constexpr int kTokenLength = 32;

// 32 hexadecimal digits (either case); nothing else is a token.
bool isToken(const QString &text);

// Numbered request: "s" goes just before "q", which stays last. Call it right before adding
// "q"; an empty token adds nothing.
void addBeforeNumber(wire::OrderedJson &request, const QString &token);
// Data query: "s" is the last pair. Call it after every other pair.
void addLast(wire::OrderedJson &query, const QString &token);

// Relay post: "sid=..." just before "client=..."; appended when there is no "client" line.
QStringList withRelayToken(QStringList lines, const QString &token);
// Picture upload or deletion: "sid=..." just before "nocache=..."; appended when absent.
QStringList withUploadToken(QStringList lines, const QString &token);

// The token a message carries; empty when it carries none or something that is not a token.
QString fromJson(const QJsonObject &message);
QString fromLines(const QStringList &lines);

} // namespace session
