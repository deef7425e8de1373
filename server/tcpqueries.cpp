// Data queries 6 to 16 over TCP: the lists the screens show, answered from the store. A query
// whose values cannot be read gets no answer (the client then keeps what it shows); a query
// that finds nothing gets "[]".
#include "democatalogue.h"
#include "numberedrequests.h"
#include "recordjson.h"
#include "requestrights.h"
#include "servercontext.h"
#include "serverdatabase.h"
#include "sqlhelpers.h"
#include "tcprequests.h"

#include <QDate>

namespace ormsvale::server {
namespace {

using records::Box;

// Caps queries 12 and 13. For the agenda category it covers ads and events together, not each list
// by itself.
constexpr int kMaxResults = 250;

QString text(const QJsonObject &request, const char *key) { return requestText(request, key).trimmed(); }

// Two letters, upper case; anything else reads the ads in their own language.
QString language(const QJsonObject &request)
{
    // " nl" becomes "NL", while "n1" or "dut" gives a null text, which sql::run() binds as "".
    const QString lan = text(request, "lan").toUpper();
    return lan.size() == 2 && lan[0].isLetter() && lan[1].isLetter() ? lan : QString();
}

// A missing or unreadable number becomes 0 instead of rejecting the query. The agenda queries read
// the user id this way, so a request without one is still answered; where a value is required,
// records::whole() is tested directly.
qint64 number(const QJsonObject &request, const char *key) { return records::whole(text(request, key)).value_or(0); }

// An ad is shown when it is published, not blocked and not expired.
const char *kVisible = "i.publiceren = 1 AND i.blokkeren = 0 AND (i.removetime = '' OR i.removetime >= ?)";
// Takes four values in the order boxValues() returns them; BETWEEN includes the edges of the box.
// The kVisible condition takes one value, the current stamp, which therefore comes right before
// the box in the value lists.
const char *kInBox = "i.gpslat BETWEEN ? AND ? AND i.gpslong BETWEEN ? AND ?";

// The order is tied to the placeholders in kInBox, kEventInBox and storiesInBox(): both latitudes,
// then both longitudes. Swapping them would still run but search another area.
QVariantList boxValues(const Box &b) { return {b.minLat, b.maxLat, b.minLong, b.maxLong}; }

QString arrayOf(const QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    QSqlQuery q = sql::run(db, statement, values);
    return records::rowsArray(q);
}

// Query 6: the latest logins, newest first, with how often that account started.
QString lastLogins(ServerContext &context)
{
    // The LEFT JOIN keeps logins whose account no longer exists; their city then reads 'null' and
    // their e-mail 'onbekend', both as plain text. The subquery counts all logins of the account,
    // not just those among the 20 rows, and the id settles the order of logins with the same time.
    return arrayOf(
        context.db.database(),
        QStringLiteral("SELECT substr(l.at, 1, 16) AS lastlogin,"
                       " CASE WHEN a.cityname IS NULL OR a.cityname = '' THEN 'null' ELSE a.cityname END AS plaats,"
                       " COALESCE(a.email, 'onbekend') AS email, l.account_id AS id, l.language AS language,"
                       " (SELECT COUNT(*) FROM logins c WHERE c.account_id = l.account_id) AS startupcount"
                       " FROM logins l LEFT JOIN accounts a ON a.id = l.account_id"
                       " ORDER BY l.at DESC, l.id DESC LIMIT 20"),
        {});
}

// "dd.mm.yyyy" as the agenda screen sends its day.
std::optional<QDate> dayFrom(const QString &text)
{
    // A day that does not exist is refused as well: "29.02.2023" gives nothing, "29.02.2024" gives
    // a date.
    const QDate day = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!day.isValid())
        return std::nullopt;
    return day;
}

// Day bounds are compared as text in SQL. That works because year, month and day come largest
// first with fixed widths, so text order is time order. 1 May 2024 runs from "2024-05-01 00:00" to
// "2024-05-01 23:59".
QString dayStart(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00"); }
QString dayEnd(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59"); }

// Takes one value, the user id. A user without a matching hide_prefs row sees the ad's events, so
// the preference has to be stored to have an effect.
const char *kNotHiddenFromAgenda =
    "NOT EXISTS (SELECT 1 FROM hide_prefs h WHERE h.item_id = i.id AND h.user_id = ? AND h.agenda = 1)";
// Tests the event's own position, which may differ from that of the ad it belongs to. It takes the
// same four values as kInBox.
const char *kEventInBox = "e.gpslat BETWEEN ? AND ? AND e.gpslong BETWEEN ? AND ?";

// Query 7: the events of one day in the box.
std::optional<QString> agendaOfDay(ServerContext &context, const QJsonObject &request)
{
    const auto box = records::boxFrom(request);
    const auto day = dayFrom(text(request, "adate"));
    if (!box || !day)
        return std::nullopt;
    // The values follow the statement from left to right: the language for the part before WHERE,
    // the stamp for kVisible, four box edges, the two day bounds and the user id. Moving a
    // condition in the SQL means moving its values here too.
    QVariantList values = {language(request), records::nowStamp()};
    values += boxValues(*box);
    values += QVariantList{dayStart(*day), dayEnd(*day), number(request, "user_id")};
    return arrayOf(context.db.database(),
                   QStringLiteral("SELECT %1 FROM agenda_events e JOIN items i ON i.id = e.item_id %2"
                                  " WHERE %3 AND e.publiceren = 1 AND %4 AND e.datum BETWEEN ? AND ? AND %5"
                                  " ORDER BY e.datum, e.id")
                       .arg(records::columns(records::agendaEventKeys()), records::adJoins(), QLatin1String(kVisible),
                            QLatin1String(kEventInBox), QLatin1String(kNotHiddenFromAgenda)),
                   values);
}

// Query 9: the days of one month that have events in the box.
std::optional<QString> agendaDaysOfMonth(ServerContext &context, const QJsonObject &request)
{
    const auto box = records::boxFrom(request);
    const auto month = records::whole(text(request, "amonth"));
    const auto year = records::whole(text(request, "ayear"));
    // The limits are checked before the casts to int and before QDate is built, so the month is
    // valid and the year has four digits, as the text comparison of dates needs.
    if (!box || !month || !year || *month < 1 || *month > 12 || *year < 1900 || *year > 9999)
        return std::nullopt;
    const QDate first(int(*year), int(*month), 1);
    // No language comes first here, unlike in agendaOfDay(), because this statement has no
    // adJoins() and returns dates alone.
    QVariantList values = {records::nowStamp()};
    values += boxValues(*box);
    // The last day is found by going one month on and one day back: for February 2024 that is 1
    // March minus a day, 29 February. DISTINCT on the first ten characters then folds several
    // events of a day into one row.
    values += QVariantList{dayStart(first), dayEnd(first.addMonths(1).addDays(-1)), number(request, "user_id")};
    return arrayOf(
        context.db.database(),
        QStringLiteral("SELECT DISTINCT substr(e.datum, 1, 10) AS datum FROM agenda_events e"
                       " JOIN items i ON i.id = e.item_id"
                       " WHERE %1 AND e.publiceren = 1 AND %2 AND e.datum BETWEEN ? AND ? AND %3 ORDER BY datum")
            .arg(QLatin1String(kVisible), QLatin1String(kEventInBox), QLatin1String(kNotHiddenFromAgenda)),
        values);
}

// Reads no request values, so it returns a plain text rather than an optional. Rows of all
// languages are returned, with lan_id to tell them apart.
QString mainCategories(ServerContext &context)
{
    return arrayOf(context.db.database(),
                   QStringLiteral("SELECT id, title, lan_id FROM maincats ORDER BY sortorder, id"), {});
}

std::optional<QString> subCategories(ServerContext &context, const QJsonObject &request)
{
    // An unreadable category gives no answer, whereas a readable one that has no subcategories
    // gives an empty list.
    const auto category = records::whole(text(request, "cat_id"));
    if (!category)
        return std::nullopt;
    return arrayOf(context.db.database(),
                   QStringLiteral("SELECT id, title, lan_id FROM subcats WHERE maincat_id = ? ORDER BY lan_id, id"),
                   {*category});
}

// Query 11: what is new around here: today's events (1), ads of the last two weeks (2) and the
// ads' current news lines (3).
std::optional<QString> today(ServerContext &context, const QJsonObject &request)
{
    const auto box = records::boxFrom(request);
    if (!box)
        return std::nullopt;
    const QDate now = QDate::currentDate();
    const QSqlDatabase db = context.db.database();
    QStringList parts;
    // Appends the rows of one statement to the shared list. The three statements below name their
    // columns alike, so the client gets objects of one shape and tells them apart by "what"; the
    // order of the calls is the order in the reply.
    auto add = [&](const QString &statement, QVariantList values) {
        QSqlQuery q = sql::run(db, statement, values);
        while (q.next())
            parts.append(records::rowObject(q.record()));
    };
    // Events are matched by their own position and by the hide preference. They have no row limit,
    // unlike the two lists after them.
    QVariantList events = {records::nowStamp()};
    events += boxValues(*box);
    events += QVariantList{dayStart(now), dayEnd(now), number(request, "user_id")};
    add(QStringLiteral(
            "SELECT '1' AS what, i.id AS item_id, e.plaats AS plaats, e.tekst AS tekst, i.title AS item_title,"
            " e.url AS url, e.headline AS headline FROM agenda_events e JOIN items i ON i.id = e.item_id"
            " WHERE %1 AND e.publiceren = 1 AND %2 AND e.datum BETWEEN ? AND ? AND %3 ORDER BY e.datum")
            .arg(QLatin1String(kVisible), QLatin1String(kEventInBox), QLatin1String(kNotHiddenFromAgenda)),
        events);
    QVariantList fresh = {records::nowStamp()};
    fresh += boxValues(*box);
    // The window starts at midnight fourteen days back: on 20 May 2024 it opens at "2024-05-06
    // 00:00". There is no upper bound, as the newest ads are wanted.
    fresh += QVariantList{dayStart(now.addDays(-14))};
    add(QStringLiteral("SELECT '2' AS what, i.id AS item_id, i.city_name AS plaats, i.subtitle AS tekst,"
                       " i.title AS item_title, i.website AS url, '' AS headline FROM items i"
                       " WHERE %1 AND %2 AND i.inserted >= ? ORDER BY i.inserted DESC LIMIT 15")
            .arg(QLatin1String(kVisible), QLatin1String(kInBox)),
        fresh);
    QVariantList news = {records::nowStamp()};
    news += boxValues(*box);
    // Nothing removes duplicates between the lists, so a recent ad with a news line appears both
    // as 2 and as 3. No date is tested here beyond the ad's own visibility: the line counts as
    // current as long as it is not empty.
    add(QStringLiteral("SELECT '3' AS what, i.id AS item_id, i.city_name AS plaats, i.alerttext AS tekst,"
                       " i.title AS item_title, i.website AS url, '' AS headline FROM items i"
                       " WHERE %1 AND %2 AND i.alerttext <> '' ORDER BY i.inserted DESC LIMIT 15")
            .arg(QLatin1String(kVisible), QLatin1String(kInBox)),
        news);
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Query 12: every ad around a point.
std::optional<QString> aroundHere(ServerContext &context, const QJsonObject &request)
{
    const auto box = records::boxFrom(request);
    if (!box)
        return std::nullopt;
    // The language is bound ahead of the stamp because the joins stand before the WHERE clause;
    // the row limit is a bound value too and comes last. With ORDER BY i.id, a box holding more
    // ads than the limit shows those with the lowest ids.
    QVariantList values = {language(request), records::nowStamp()};
    values += boxValues(*box);
    values.append(kMaxResults);
    return arrayOf(context.db.database(),
                   QStringLiteral("SELECT %1 FROM items i %2 WHERE %3 AND %4 ORDER BY i.id LIMIT ?")
                       .arg(records::columns(records::resultAdKeys()), records::adJoins(), QLatin1String(kVisible),
                            QLatin1String(kInBox)),
                   values);
}

// The period of an agenda search: "startdate" and "enddate" ("dd.mm.yyyy") when the client
// sends them, else from today for a year.
QPair<QDate, QDate> agendaPeriod(const QJsonObject &request)
{
    // An unreadable date is treated like a missing one.
    const QDate from = dayFrom(text(request, "startdate")).value_or(QDate::currentDate());
    // The default year counts from the start date, not from today: a start of 01.03.2025 without
    // an end gives 01.03.2026.
    QDate to = dayFrom(text(request, "enddate")).value_or(from.addYears(1));
    // An end before the start is pulled up to it, which leaves a period of one day instead of one
    // that matches nothing.
    if (to < from)
        to = from;
    return {from, to};
}

// Query 13 for the agenda category: its ads whose dates overlap the period, then the events
// ads announce in the period, each shown as its ad marked "AGENDA" with the event's date.
QString agendaSearch(ServerContext &context, const QJsonObject &request, const Box &box)
{
    const auto [from, to] = agendaPeriod(request);
    const QString lan = language(request);
    const QSqlDatabase db = context.db.database();
    QStringList parts;
    // Both statements add to the same list and stop at kMaxResults together. Ads come first, so
    // 240 ads leave room for 10 events.
    auto add = [&](const QString &statement, const QVariantList &values) {
        QSqlQuery q = sql::run(db, statement, values);
        while (q.next() && parts.size() < kMaxResults)
            parts.append(records::rowObject(q.record()));
    };
    QVariantList ads = {lan, records::nowStamp()};
    ads += boxValues(box);
    // The bounds look reversed because of the overlap test: an ad must start by the end of the
    // period and end no earlier than its start. For a period of 10 to 20 May, an ad running from 5
    // to 12 May is found and one ending on 9 May is not.
    ads += QVariantList{demo::kAgendaSubcat, dayEnd(to), dayStart(from)};
    add(QStringLiteral("SELECT %1 FROM items i %2 WHERE %3 AND %4 AND i.subcat_id = ?"
                       " AND i.startdate <= ? AND i.enddate >= ? ORDER BY i.startdate, i.id")
            .arg(records::columns(records::resultAdKeys()), records::adJoins(), QLatin1String(kVisible),
                 QLatin1String(kInBox)),
        ads);
    // SQL expressions that stand in for the ad's own columns under these result keys. Because they
    // go into the statement as text, 'AGENDA' carries its own quotes and e.datum relies on the
    // alias e of the events table.
    const QHash<QString, QString> eventShape = {
        {QStringLiteral("photo1"), QStringLiteral("'AGENDA'")},
        {QStringLiteral("startdate"), QStringLiteral("e.datum")},
        {QStringLiteral("enddate"), QStringLiteral("e.datum")},
        {QStringLiteral("subtitle"), QStringLiteral("e.headline")},
        {QStringLiteral("alerttext"), QStringLiteral("e.tekst")},
    };
    QVariantList events = {lan, records::nowStamp()};
    events += boxValues(box);
    // The hide preference is looked up by "my_id" here, while queries 7, 9 and 11 read the user
    // from "user_id".
    events += QVariantList{dayStart(from), dayEnd(to), number(request, "my_id")};
    add(QStringLiteral(
            "SELECT %1 FROM agenda_events e JOIN items i ON i.id = e.item_id %2"
            " WHERE %3 AND e.publiceren = 1 AND %4 AND e.datum BETWEEN ? AND ? AND %5 ORDER BY e.datum, e.id")
            .arg(records::columns(records::resultAdKeys(), eventShape), records::adJoins(), QLatin1String(kVisible),
                 QLatin1String(kEventInBox), QLatin1String(kNotHiddenFromAgenda)),
        events);
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Query 13: the ads of a subcategory (0: any) or with a search word, within the box.
std::optional<QString> itemsInBox(ServerContext &context, const QJsonObject &request)
{
    const auto box = records::boxFrom(request);
    const auto subcat = records::whole(text(request, "asubcat_id"));
    const auto keyword = records::whole(text(request, "keyword_id"));
    // All three must be readable. A 0 for the subcategory or the keyword is a valid value meaning
    // no filter, but leaving the key out gives no answer.
    if (!box || !subcat || !keyword)
        return std::nullopt;
    // The agenda category goes its own way, by period; the keyword is not used there, though it
    // still had to be readable above.
    if (*subcat == demo::kAgendaSubcat)
        return agendaSearch(context, request, *box);
    QVariantList values = {language(request), records::nowStamp()};
    values += boxValues(*box);
    // Both filter values are bound twice, once for the "? = 0" test and once for the comparison.
    // Subcategory 12 with keyword 0 binds 12, 12, 0, 0: the first filter applies and the second
    // lets all ads through. When neither is 0, an ad must meet both.
    values += QVariantList{*subcat, *subcat, *keyword, *keyword, kMaxResults};
    return arrayOf(context.db.database(),
                   QStringLiteral("SELECT %1 FROM items i %2 WHERE %3 AND %4 AND (? = 0 OR i.subcat_id = ?)"
                                  " AND (? = 0 OR EXISTS (SELECT 1 FROM item_keywords k"
                                  " WHERE k.item_id = i.id AND k.keyword_id = ?)) ORDER BY i.id LIMIT ?")
                       .arg(records::columns(records::resultAdKeys()), records::adJoins(), QLatin1String(kVisible),
                            QLatin1String(kInBox)),
                   values);
}

// The aliases fix the names of the result columns; without AS, SQLite does not promise what a
// column is called, and those names become the keys sent to the client.
const char *kStoryColumns = "c.id AS id, c.user_id AS user_id, c.city_id AS city_id, c.plaats AS plaats,"
                            " c.gpslat AS gpslat, c.gpslong AS gpslong, c.title AS title, c.subtitle AS subtitle,"
                            " c.publiceren AS publiceren, c.blokkeren AS blokkeren, c.freetext1 AS freetext1,"
                            " c.freetext2 AS freetext2, c.freetext3 AS freetext3, c.website AS website,"
                            " c.street AS street, c.language AS language, c.photo1 AS photo1, c.photo2 AS photo2";

// Query 14: the user's own stories, in their own language.
std::optional<QString> myStories(ServerContext &context, const QJsonObject &request)
{
    const auto me = records::whole(text(request, "my_id"));
    if (!me)
        return std::nullopt;
    // There is no test on publiceren or blokkeren, so authors also see stories that storiesInBox()
    // leaves out; both flags are among the columns. Translations are not joined in.
    return arrayOf(context.db.database(),
                   QStringLiteral("SELECT %1 FROM stories c WHERE c.user_id = ? ORDER BY c.id DESC")
                       .arg(QLatin1String(kStoryColumns)),
                   {*me});
}

// Query 15: the user's own small ads.
std::optional<QString> mySmallAds(ServerContext &context, const QJsonObject &request)
{
    const auto me = records::whole(text(request, "user_id"));
    if (!me)
        return std::nullopt;
    // Unpublished and blocked ads are included here as well, with their flags. An empty logo goes
    // out as the text 'null', not as a JSON null.
    return arrayOf(context.db.database(),
                   QStringLiteral("SELECT id, subcat_id, user_id, itemkind, gpslat, gpslong, title, inserted, subtitle,"
                                  " CASE WHEN fn_logo = '' THEN 'null' ELSE fn_logo END AS fn_logo, freetext, email,"
                                  " publiceren, blokkeren, plaats, city_id, keyword1, keyword2, keyword3"
                                  " FROM smallitems WHERE user_id = ? ORDER BY id DESC"),
                   {*me});
}

// Query 16: the stories in the box, in the asked language where they have it.
std::optional<QString> storiesInBox(ServerContext &context, const QJsonObject &request)
{
    const auto box = records::boxFrom(request);
    if (!box)
        return std::nullopt;
    // The language comes first because its placeholder is in the join, ahead of the box in the
    // WHERE clause.
    QVariantList values = {language(request)};
    values += boxValues(*box);
    // Builds the fallback per field: a story with a translated title but an empty translated
    // subtitle shows the one translated and the other as written. Without a translation row t.%1
    // is NULL, the comparison is not true, and the story's own text is taken. One arg() call fills
    // all four places.
    auto tr = [](const char *f) {
        return QStringLiteral("CASE WHEN t.%1 <> '' THEN t.%1 ELSE c.%1 END AS %1").arg(QLatin1String(f));
    };
    return arrayOf(
        context.db.database(),
        QStringLiteral("SELECT c.id AS id, c.user_id AS user_id, c.publiceren AS publiceren,"
                       " c.blokkeren AS blokkeren, c.gpslat AS gpslat, c.gpslong AS gpslong, %1, %2, %3, %4, %5,"
                       " c.website AS website, c.street AS street, c.photo1 AS photo1, c.photo2 AS photo2,"
                       " c.plaats AS cityname, COALESCE(a.displayname, '') AS displayname"
                       " FROM stories c LEFT JOIN story_trans t ON t.cl_id = c.id AND t.language = ?"
                       " LEFT JOIN accounts a ON a.id = c.user_id"
                       " WHERE c.publiceren = 1 AND c.blokkeren = 0"
                       " AND c.gpslat BETWEEN ? AND ? AND c.gpslong BETWEEN ? AND ? ORDER BY c.id")
            .arg(tr("title"), tr("subtitle"), tr("freetext1"), tr("freetext2"), tr("freetext3")),
        values);
}

} // namespace

TcpAnswer answerDataQuery(ServerContext &context, const QJsonObject &request)
{
    // Text that is not a number becomes 0, which has no case below.
    const int number = text(request, "z").toInt();
    // A refused query gets an empty list, not the missing answer that stands for unreadable
    // values.
    if (!dataQueryAllowed(context, number, request))
        return TcpAnswer::json(QStringLiteral("[]"));
    std::optional<QString> reply;
    // Queries 6 and 8 return plain texts, so reply is always set for them. The others may leave it
    // empty, as does a number without a case, and the last line turns that into no answer. A new
    // query needs a case here and an entry in tcpHandlers().
    switch (number) {
    case 6: reply = lastLogins(context); break;
    case 7: reply = agendaOfDay(context, request); break;
    case 8: reply = mainCategories(context); break;
    case 9: reply = agendaDaysOfMonth(context, request); break;
    case 10: reply = subCategories(context, request); break;
    case 11: reply = today(context, request); break;
    case 12: reply = aroundHere(context, request); break;
    case 13: reply = itemsInBox(context, request); break;
    case 14: reply = myStories(context, request); break;
    case 15: reply = mySmallAds(context, request); break;
    case 16: reply = storiesInBox(context, request); break;
    default: break;
    }
    return reply ? TcpAnswer::json(*reply) : TcpAnswer::nothing();
}

} // namespace ormsvale::server
