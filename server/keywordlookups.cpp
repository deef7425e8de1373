// Channel-1 lookups: search words of the ads ("q=1") and of the small ads ("q=3") that begin
// with the typed text and are used within the box, and places by name or postcode ("q=2").
#include "lookups.h"
#include "recordjson.h"
#include "servercontext.h"
#include "serverdatabase.h"
#include "sqlhelpers.h"

#include "protocol/wire.h"

namespace ormsvale::server {
namespace {

constexpr int kMaxSuggestions = 20;

// A LIKE pattern for "starts with text", with the wildcards of the text escaped.
QString startsWith(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return escaped + QLatin1Char('%');
}

// "c".."f": the box in radians x 10000, as whole numbers.
std::optional<records::Box> lookupBox(const LookupRequest &request)
{
    const auto c = records::whole(request.value(QStringLiteral("c")));
    const auto d = records::whole(request.value(QStringLiteral("d")));
    const auto e = records::whole(request.value(QStringLiteral("e")));
    const auto f = records::whole(request.value(QStringLiteral("f")));
    if (!c || !d || !e || !f)
        return std::nullopt;
    return records::Box{*c / 10000.0, *d / 10000.0, *e / 10000.0, *f / 10000.0};
}

// The typed text: URL-encoded by the client, compared in upper case.
QString typedText(const LookupRequest &request)
{
    return wire::percentDecode(request.value(QStringLiteral("a")).toUtf8()).trimmed().toUpper();
}

QByteArray suggestions(QSqlQuery &q)
{
    QStringList items;
    while (q.next()) {
        wire::OrderedJson o;
        o.add(QStringLiteral("zs"), QString::fromLatin1(wire::percentEncode(q.value(1).toString())))
            .add(QStringLiteral("id"), q.value(0).toString());
        items.append(o.toString());
    }
    return (QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']')).toUtf8();
}

QByteArray wordLookup(ServerContext &context, const LookupRequest &request, const char *usedWithin)
{
    const QString typed = typedText(request);
    const auto box = lookupBox(request);
    if (typed.isEmpty() || !box)
        return QByteArrayLiteral("[]");
    QSqlQuery q = sql::run(context.db.database(),
                           QStringLiteral("SELECT k.id, k.word FROM keywords k WHERE k.word LIKE ? ESCAPE '\\'"
                                          " AND EXISTS (%1) ORDER BY k.word = ? DESC, length(k.word), k.word LIMIT ?")
                               .arg(QLatin1String(usedWithin)),
                           {startsWith(typed), records::nowStamp(), box->minLat, box->maxLat, box->minLong,
                            box->maxLong, typed, kMaxSuggestions});
    return suggestions(q);
}

// q=1: words of visible ads in the box.
QByteArray adWords(ServerContext &context, const LookupRequest &request)
{
    return wordLookup(context, request,
                      "SELECT 1 FROM item_keywords ik JOIN items i ON i.id = ik.item_id WHERE ik.keyword_id = k.id"
                      " AND i.publiceren = 1 AND i.blokkeren = 0 AND (i.removetime = '' OR i.removetime >= ?)"
                      " AND i.gpslat BETWEEN ? AND ? AND i.gpslong BETWEEN ? AND ?");
}

// q=3: words of published small ads in the box. (The unused time value keeps the bound values
// of both word lookups alike.)
QByteArray smallAdWords(ServerContext &context, const LookupRequest &request)
{
    return wordLookup(context, request,
                      "SELECT 1 FROM smallitems s WHERE ? <> '' AND s.publiceren = 1 AND s.blokkeren = 0"
                      " AND (s.keyword1 = k.word OR s.keyword2 = k.word OR s.keyword3 = k.word)"
                      " AND s.gpslat BETWEEN ? AND ? AND s.gpslong BETWEEN ? AND ?");
}

// The city text as typed: percent-encoded by the client; a place chosen before may still show
// its country after the name ("VLISSINGEN (NL)"), which is not part of the name.
QString typedPlace(const LookupRequest &request)
{
    QString typed = wire::percentDecode(request.value(QStringLiteral("a")).toUtf8(), false).trimmed().toUpper();
    const qsizetype country = typed.indexOf(QStringLiteral(" ("));
    if (country > 0)
        typed.truncate(country);
    return typed;
}

// q=2: places whose name, or postcode when the text begins with a digit, begins with the text.
// The reply holds plain text only, as some screens show it without decoding; "pc" is the
// place's postcode.
QByteArray places(ServerContext &context, const LookupRequest &request)
{
    const QString typed = typedPlace(request);
    if (typed.isEmpty())
        return QByteArrayLiteral("[]");
    const bool byPostcode = typed.front().isDigit();
    const QString column = byPostcode ? QStringLiteral("upper(zipcode)") : QStringLiteral("upper(name)");
    QSqlQuery q = sql::run(context.db.database(),
                           QStringLiteral("SELECT id, name, country, lat, lng, zipcode FROM cities"
                                          " WHERE %1 LIKE ? ESCAPE '\\' ORDER BY %1 = ? DESC, name LIMIT ?")
                               .arg(column),
                           {startsWith(typed), typed, kMaxSuggestions});
    QStringList items;
    while (q.next()) {
        const QString name = q.value(1).toString();
        const QString country = q.value(2).toString();
        const QString postcode = q.value(5).toString();
        const QString shown = QStringLiteral("%1 (%2)").arg(name.toUpper(), country);
        wire::OrderedJson o;
        o.add(QStringLiteral("zs"), byPostcode ? postcode + QLatin1Char(' ') + shown : shown)
            .add(QStringLiteral("id"), q.value(0).toString())
            .add(QStringLiteral("pl"), name)
            .add(QStringLiteral("lt"), QString::number(q.value(3).toDouble(), 'f', 5))
            .add(QStringLiteral("lg"), QString::number(q.value(4).toDouble(), 'f', 5))
            .add(QStringLiteral("co"), country)
            .add(QStringLiteral("pc"), postcode);
        items.append(o.toString());
    }
    return (QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']')).toUtf8();
}

} // namespace

void registerWordLookups(QHash<QString, LookupHandler> &table)
{
    table.insert(QStringLiteral("1"), &adWords);
    table.insert(QStringLiteral("2"), &places);
    table.insert(QStringLiteral("3"), &smallAdWords);
}

} // namespace ormsvale::server
