/*
 * Splits a lookup text into pairs and hands it to the handler that its "q" value selects, from a
 * table built on first use.
 */
#include "lookups.h"

namespace ormsvale::server {

QString LookupRequest::value(const QString &name) const
{
    for (const auto &pair : pairs) {
        // The first of several equal names wins, and a missing name reads like an empty value.
        if (pair.first == name)
            return pair.second;
    }
    return {};
}

LookupRequest LookupRequest::parse(const QString &text)
{
    LookupRequest request;
    for (const QString &field : text.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype eq = field.indexOf(QLatin1Char('='));
        // Skips "abc" (-1) and "=5" (0). Later equals signs stay in the value: "a=b=c" gives
        // "b=c".
        if (eq <= 0)
            continue;
        request.pairs.append({field.left(eq), field.mid(eq + 1)});
    }
    return request;
}

const QHash<QString, LookupHandler> &lookupHandlers()
{
    static const QHash<QString, LookupHandler> handlers = [] {
        QHash<QString, LookupHandler> t;
        registerWordLookups(t);
        return t;
    }();
    return handlers;
}

QByteArray answerLookup(ServerContext &context, const QByteArray &text)
{
    const LookupRequest request = LookupRequest::parse(QString::fromUtf8(text));
    const QString q = request.value(QStringLiteral("q"));
    if (q.isEmpty())
        return {};
    // An unknown number yields a null pointer, tested below.
    const LookupHandler handler = lookupHandlers().value(q);
    if (!handler)
        return QByteArrayLiteral("[]");
    return handler(context, request);
}

} // namespace ormsvale::server
