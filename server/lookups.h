#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace ormsvale::server {

struct ServerContext;

// A channel-1 lookup "&q=1&a=...&b=...": its name=value pairs in order. Values stay as sent;
// each lookup decodes the ones it knows to be encoded.
struct LookupRequest {
    QList<QPair<QString, QString>> pairs;
    QString value(const QString &name) const;

    static LookupRequest parse(const QString &text);
};

// One handler per lookup number ("q"). Each returns the reply text (JSON).
using LookupHandler = QByteArray (*)(ServerContext &context, const LookupRequest &request);
const QHash<QString, LookupHandler> &lookupHandlers();
// Groups of lookups, one file each (keywordlookups.cpp: "q" 1, 2 and 3).
void registerWordLookups(QHash<QString, LookupHandler> &table);

// The reply to one lookup text, as sent on channel 1 and by the relay "z=doudp". A text without
// "q" gets no reply; a lookup this server does not know finds nothing ("[]").
QByteArray answerLookup(ServerContext &context, const QByteArray &text);

} // namespace ormsvale::server
