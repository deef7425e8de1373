/*
 * Parses a request text and hands it to the handler registered for its "z" value. Anything without
 * a handler ends in the empty answer.
 */
#include "tcprequests.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace ormsvale::server {

const QHash<QString, TcpHandler> &tcpHandlers()
{
    // Built on the first call and shared after that. A request number missing here does not get
    // past answerTcpRequest(), even if answerDataQuery() has a case for it.
    static const QHash<QString, TcpHandler> handlers = {
        {QStringLiteral("1"), &answerStartup},    {QStringLiteral("1001"), &answerPicture},
        {QStringLiteral("6"), &answerDataQuery},  {QStringLiteral("7"), &answerDataQuery},
        {QStringLiteral("8"), &answerDataQuery},  {QStringLiteral("9"), &answerDataQuery},
        {QStringLiteral("10"), &answerDataQuery}, {QStringLiteral("11"), &answerDataQuery},
        {QStringLiteral("12"), &answerDataQuery}, {QStringLiteral("13"), &answerDataQuery},
        {QStringLiteral("14"), &answerDataQuery}, {QStringLiteral("15"), &answerDataQuery},
        {QStringLiteral("16"), &answerDataQuery},
    };
    return handlers;
}

TcpAnswer answerTcpRequest(ServerContext &context, const QString &requestText)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(requestText.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return TcpAnswer::nothing();
    const QJsonObject request = doc.object();
    // An unknown key yields a null pointer. "z" has to be a JSON string: the number 6 turns into
    // an empty text and finds no handler.
    const TcpHandler handler = tcpHandlers().value(request.value(QLatin1String("z")).toString());
    if (!handler)
        return TcpAnswer::nothing();
    return handler(context, request);
}

} // namespace ormsvale::server
