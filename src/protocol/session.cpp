/*
 * Puts the session token into outgoing messages and finds it again in received ones. JSON messages
 * carry it as a pair, form messages as a line. Both readers pass their find through checked(), so
 * a caller gets a well-formed token or an empty text. The placing functions skip an empty token
 * but do not test its form.
 */
#include "protocol/session.h"

#include "protocol/wire.h"

namespace session {
namespace {

QString fieldLine(const QString &token) { return QLatin1String(kFormField) + QLatin1Char('=') + token; }

// Inserts the token line in front of the first line "name=..."; at the end when there is none.
QStringList withLineBefore(QStringList lines, const QString &token, const QString &name)
{
    if (token.isEmpty())
        return lines;
    // The "=" belongs to the prefix, so a line such as "clients=2" is not taken for "client".
    const QString prefix = name + QLatin1Char('=');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).startsWith(prefix)) {
            lines.insert(i, fieldLine(token));
            return lines;
        }
    }
    lines.append(fieldLine(token));
    return lines;
}

QString checked(const QString &text) { return isToken(text) ? text : QString(); }

} // namespace

bool isToken(const QString &text)
{
    if (text.size() != kTokenLength)
        return false;
    // The ranges admit ASCII characters only; digits of other scripts fail.
    for (const QChar c : text) {
        const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                         || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                         || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!hex)
            return false;
    }
    return true;
}

void addBeforeNumber(wire::OrderedJson &request, const QString &token)
{
    if (!token.isEmpty())
        request.add(QLatin1String(kJsonKey), token);
}

void addLast(wire::OrderedJson &query, const QString &token)
{
    if (!token.isEmpty())
        query.add(QLatin1String(kJsonKey), token);
}

QStringList withRelayToken(QStringList lines, const QString &token)
{
    return withLineBefore(std::move(lines), token, QStringLiteral("client"));
}

QStringList withUploadToken(QStringList lines, const QString &token)
{
    return withLineBefore(std::move(lines), token, QStringLiteral("nocache"));
}

// toString() gives an empty text for a missing or non-string member, which then fails the length
// test.
QString fromJson(const QJsonObject &message) { return checked(message.value(QLatin1String(kJsonKey)).toString()); }

QString fromLines(const QStringList &lines) { return checked(wire::lineValue(lines, QLatin1String(kFormField))); }

} // namespace session
