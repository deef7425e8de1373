/*
 * Answers numbered JSON requests through a table of handlers. A scrambled text is first looked up
 * among the remembered answers; when it is not there, it is unscrambled, parsed and checked for a
 * number in range, and its handler acts only if numberedRefusal has no objection.
 */
#include "numberedrequests.h"
#include "requestrights.h"
#include "servercontext.h"

#include "protocol/jsonmembers.h"
#include "protocol/wire.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace ormsvale::server {

const NumberedTable &numberedHandlers()
{
    static const NumberedTable table = [] {
        // The braces set every entry to null, which is how a number that no group registers is
        // recognised later.
        NumberedTable t{};
        registerAccountRequests(t);
        registerProfileRequests(t);
        registerItemRequests(t);
        registerCommunityRequests(t);
        return t;
    }();
    return table;
}

QString requestText(const QJsonObject &request, const char *key) { return jsonmember::Text(request, key); }

std::optional<QString> answerNumberedRequest(ServerContext &context, const QString &requestText)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(requestText.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject request = doc.object();
    bool ok = false;
    const int number = ormsvale::server::requestText(request, "q").toInt(&ok);
    if (!ok || number < 1 || number > kHighestRequest)
        return std::nullopt;

    wire::OrderedJson reply;
    reply.add(QStringLiteral("z"), QString::number(number));
    // The number is 1 to 50 here and the table has 51 entries, so the index fits and entry 0 is
    // not used.
    const NumberedHandler handler = numberedHandlers()[number];
    if (!handler) {
        reply.add(QStringLiteral("w"), QStringLiteral("-1"));
    } else if (const std::optional<QString> refused = numberedRefusal(context, number, request)) {
        reply.add(QStringLiteral("w"), *refused);
    } else {
        handler(context, request, reply);
    }
    return reply.toString();
}

std::optional<QString> answerScrambledRequest(ServerContext &context, const QString &scrambled)
{
    if (std::optional<QString> earlier = context.retryAnswers->find(scrambled))
        return earlier;
    const std::optional<QString> answer = answerNumberedRequest(context, wire::unscrambleChars(scrambled));
    // A refusal or "w":"-1" is an answer too and is remembered; text that is no request is not, so
    // it is parsed again when it returns.
    if (answer)
        context.retryAnswers->remember(scrambled, *answer);
    return answer;
}

} // namespace ormsvale::server
