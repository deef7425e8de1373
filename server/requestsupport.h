#pragma once

#include "numberedrequests.h"
#include "recordjson.h"

#include "protocol/wire.h"

#include <QJsonObject>
#include <optional>

namespace ormsvale::server {
struct ServerContext;
}

// What the numbered-request handlers share: reading the request's values, answering "w", and
// the few checks most of them make (who owns an ad, who is a team member).
namespace ormsvale::server::req {

inline QString text(const QJsonObject &request, const char *key) { return requestText(request, key).trimmed(); }
inline std::optional<qint64> number(const QJsonObject &request, const char *key)
{
    return records::whole(text(request, key));
}
// A number that must name something: a whole number above 0.
inline std::optional<qint64> id(const QJsonObject &request, const char *key)
{
    const auto n = number(request, key);
    return n && *n > 0 ? n : std::nullopt;
}
inline void answer(wire::OrderedJson &reply, const QString &w) { reply.add(QStringLiteral("w"), w); }
inline void answer(wire::OrderedJson &reply, qint64 w) { reply.add(QStringLiteral("w"), QString::number(w)); }

bool accountExists(ServerContext &context, qint64 user);
bool isTeam(ServerContext &context, qint64 user);
// The owner of an ad; empty when there is no such ad.
std::optional<qint64> adOwner(ServerContext &context, qint64 item);
// The ad's owner, or a team member, may change an ad.
bool mayChangeAd(ServerContext &context, qint64 user, qint64 item);
// Now as the server writes moments: "yyyy-MM-dd hh:mm:ss".
QString now();
// The server has no mail: a message it would send lands in the outbox table.
void mail(ServerContext &context, const QString &to, const QString &subject, const QString &body);
// A plausible e-mail address: one "@", a dot after it, no blanks, at most 100 characters.
bool looksLikeEmail(const QString &address);
// Two letters, upper-cased; empty for anything else.
QString languageCode(const QString &text);
// A code of seven characters in the form AA999AA, from letters and digits that cannot be
// confused (no I, O, 0).
QString newCode();

} // namespace ormsvale::server::req
