/*
 * Turns a server reply into a list of events. ReadEvents settles the replies that mean "no
 * events", parses the rest as JSON and hands one object at a time to ReadEvent, which fills a
 * tItem from its members.
 */
#include "listing/agendareply.h"

#include "common/texthelpers.h"
#include "net/listedad.h"
#include "protocol/jsonmembers.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace agendareply {

tItem ReadEvent(const QJsonObject &o, bool withDate)
{
    using namespace jsonmember;
    tItem it;
    it.id = Int(o, "id");
    it.kind = Int(o, "itemkind");
    it.title = Text(o, "title");
    it.subtitle = Text(o, "headline");
    listedad::ReadTitleStyle(o, it);
    it.freetext = Text(o, "agendatekst");
    it.alerttext = Text(o, "cityname");
    it.website = Text(o, "url");
    it.caption1 = Text(o, "agendaplaats");
    // The events of a day come without a position: no distance limits them.
    it.dx = 0;
    // The ad's agenda always names the date; the day's list may name it too, for the time.
    if (withDate || o.contains(QLatin1String("datum")))
        it.removetime = ParseDateText(Text(o, "datum"));
    return it;
}

QList<tItem> ReadEvents(const QString &reply, bool withDate, bool *readable)
{
    QList<tItem> out;
    if (readable)
        *readable = true;
    const QString trimmed = reply.trimmed();
    // Answered before parsing: an empty text, "0" or "false" is neither array nor object and would
    // end in the last branch as unreadable.
    if (trimmed.isEmpty() || trimmed == QLatin1String("0") || trimmed == QLatin1String("[]")
        || trimmed == QLatin1String("false"))
        return out;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(trimmed.toUtf8(), &error);
    auto take = [&out, withDate](const QJsonValue &v) {
        if (v.isObject()) {
            out.append(ReadEvent(v.toObject(), withDate));
        } else if (v.isString()) {
            // The element's text is JSON itself and needs a second parse. A text that holds no
            // object is skipped, and `readable` stays true.
            const QJsonDocument inner = QJsonDocument::fromJson(v.toString().toUtf8());
            if (inner.isObject())
                out.append(ReadEvent(inner.object(), withDate));
        }
    };
    if (doc.isArray()) {
        for (const QJsonValue &v : doc.array())
            take(v);
    } else if (doc.isObject()) {
        const QJsonObject members = doc.object();
        // Looked up by number because QJsonObject orders its keys as text, with "10" before "2".
        // Counting ends at the first gap: "1", "2", "4" give two events.
        for (int i = 1; members.contains(QString::number(i)); ++i)
            take(members.value(QString::number(i)));
    } else {
        Log(QStringLiteral("agenda reply: ") + error.errorString());
        if (readable)
            *readable = false;
    }
    return out;
}

} // namespace agendareply
