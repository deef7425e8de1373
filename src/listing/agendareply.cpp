#include "listing/agendareply.h"

#include "common/texthelpers.h"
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
    it.fn_logo = Text(o, "fn_logo");
    if (it.fn_logo.isEmpty())
        it.fn_logo = QStringLiteral("Logo.png");
    it.title_is_picture = Int(o, "title_is_picture");
    it.title_picture_fn = Text(o, "title_picture_fn");
    if (it.title_picture_fn.isEmpty())
        it.title_picture_fn = QStringLiteral("banner.png");
    it.title_font_name = Text(o, "title_font_name");
    it.title_font_color = Int64(o, "title_font_color");
    it.title_font_size = Int(o, "title_font_size");
    it.title_bg_color = Int64(o, "title_bg_color");
    it.title_style = Int(o, "title_style");
    it.subtitle_font_size = Int(o, "subtitle_font_size");
    it.subtitle_font_style = Int(o, "subtitle_font_style");
    it.subtitle_font_color = Int64(o, "subtitle_font_color");
    it.freetext_font_size = Int(o, "freetext_font_size", 14);
    it.freetext_font_style = Int(o, "freetext_font_style");
    it.freetext_font_color = Int64(o, "freetext_font_color");
    it.freetext_bg_color = Int64(o, "freetext_bg_color");
    it.subtitle_font_name = Text(o, "subtitle_font_name");
    it.freetext_font_name = Text(o, "freetext_font_name");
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
    if (trimmed.isEmpty() || trimmed == QLatin1String("0") || trimmed == QLatin1String("[]")
        || trimmed == QLatin1String("false"))
        return out;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(trimmed.toUtf8(), &error);
    auto take = [&out, withDate](const QJsonValue &v) {
        if (v.isObject()) {
            out.append(ReadEvent(v.toObject(), withDate));
        } else if (v.isString()) {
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
