// Relay commands that read ads: the random strip of the home screen, one whole ad, its comments
// and agenda, the small-ads categories and the small ads in a box.
#include "recordjson.h"
#include "relaycommands.h"
#include "servercontext.h"
#include "serverdatabase.h"
#include "sqlhelpers.h"

#include "protocol/wire.h"

#include <QDate>
#include <QRandomGenerator>

namespace ormsvale::server {
namespace {

constexpr int kRandomPool = 20;
constexpr int kRandomShown = 5;

QString line(const QStringList &lines, const char *name)
{
    return wire::lineValue(lines, QLatin1String(name)).trimmed();
}

QString language(const QStringList &lines)
{
    const QString lan = line(lines, "lan").toUpper();
    return lan.size() == 2 && lan[0].isLetter() && lan[1].isLetter() ? lan : QString();
}

// "z=getitemsllrandom": a few of the styled ads nearest to the box's centre, in a new order
// each time, as {"1": "<ad JSON>", ...}. "0" when the box cannot be read or nothing is near.
QByteArray randomAds(ServerContext &context, const QStringList &lines)
{
    const auto box =
        records::boxFrom(line(lines, "minlat"), line(lines, "maxlat"), line(lines, "minlong"), line(lines, "maxlong"));
    if (!box)
        return QByteArrayLiteral("0");
    const double lat = (box->minLat + box->maxLat) / 2;
    const double lng = (box->minLong + box->maxLong) / 2;
    QSqlQuery q = sql::run(
        context.db.database(),
        QStringLiteral("SELECT %1 FROM items i %2 WHERE i.publiceren = 1 AND i.blokkeren = 0 AND i.itemkind >= 1"
                       " AND (i.removetime = '' OR i.removetime >= ?) AND i.subcat_id <> 1000"
                       " ORDER BY (i.gpslat - ?) * (i.gpslat - ?) + (i.gpslong - ?) * (i.gpslong - ?) LIMIT ?")
            .arg(records::columns(records::randomAdKeys()), records::adJoins()),
        {language(lines), records::nowStamp(), lat, lat, lng, lng, kRandomPool});
    QStringList pool;
    while (q.next())
        pool.append(records::rowObject(q.record()));
    if (pool.isEmpty())
        return QByteArrayLiteral("0");
    wire::OrderedJson list;
    for (int n = 1; n <= kRandomShown && !pool.isEmpty(); ++n)
        list.add(QString::number(n), pool.takeAt(QRandomGenerator::global()->bounded(int(pool.size()))));
    return list.toString().toUtf8();
}

// "z=getitem": one ad with upper-case keys, in the asked language where it has one; "0" for an
// id that names no ad.
QByteArray oneAd(ServerContext &context, const QStringList &lines)
{
    const auto id = records::whole(line(lines, "item_id"));
    if (!id)
        return QByteArrayLiteral("0");
    QSqlQuery q = sql::run(context.db.database(),
                           QStringLiteral("SELECT %1 FROM items i %2 WHERE i.id = ?")
                               .arg(records::columns(records::detailAdKeys()), records::adJoins()),
                           {language(lines), *id});
    if (!q.next())
        return QByteArrayLiteral("0");
    return records::rowObject(q.record()).toUtf8();
}

// A list reply: {"1": "<row JSON>", ...}, or "0" when there is nothing.
QByteArray numberedOrNothing(QSqlQuery &q)
{
    const QString list = records::rowsNumbered(q, true);
    return list == QLatin1String("{}") ? QByteArrayLiteral("0") : list.toUtf8();
}

// "z=item_comments": the comments on an ad, newest first.
QByteArray comments(ServerContext &context, const QStringList &lines)
{
    const auto id = records::whole(line(lines, "item_id"));
    if (!id)
        return QByteArrayLiteral("0");
    QSqlQuery q = sql::run(context.db.database(),
                           QStringLiteral("SELECT id, displayname, tijdstip, thecomment FROM comments WHERE item_id = ?"
                                          " ORDER BY tijdstip DESC, id DESC"),
                           {*id});
    return numberedOrNothing(q);
}

// "z=getagendafromitem": the coming events an ad announces, with the ad's title style.
QByteArray agendaOfAd(ServerContext &context, const QStringList &lines)
{
    const auto id = records::whole(line(lines, "item_id"));
    if (!id)
        return QByteArrayLiteral("0");
    QSqlQuery q =
        sql::run(context.db.database(),
                 QStringLiteral("SELECT %1 FROM agenda_events e JOIN items i ON i.id = e.item_id %2"
                                " WHERE i.id = ? AND e.publiceren = 1 AND e.datum >= ? ORDER BY e.datum, e.id")
                     .arg(records::columns(records::agendaEventKeys()), records::adJoins()),
                 {language(lines), *id, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))});
    return numberedOrNothing(q);
}

// "z=subcat": the subcategories of a main category ("maincat").
QByteArray subcategories(ServerContext &context, const QStringList &lines)
{
    const auto category = records::whole(line(lines, "maincat"));
    if (!category)
        return QByteArrayLiteral("0");
    QSqlQuery q = sql::run(
        context.db.database(),
        QStringLiteral("SELECT id, title, lan_id FROM subcats WHERE maincat_id = ? ORDER BY lan_id, id"), {*category});
    return numberedOrNothing(q);
}

// "z=getsmallitemsll": published small ads in the box, of a subcategory (0: any) or with a word.
QByteArray smallAdsInBox(ServerContext &context, const QStringList &lines)
{
    const auto box =
        records::boxFrom(line(lines, "minlat"), line(lines, "maxlat"), line(lines, "minlong"), line(lines, "maxlong"));
    const auto subcat = records::whole(line(lines, "subcat_id"));
    const auto keyword = records::whole(line(lines, "keyword_id"));
    if (!box || !subcat || !keyword)
        return QByteArrayLiteral("0");
    const QString word =
        sql::scalar(context.db.database(), QStringLiteral("SELECT word FROM keywords WHERE id = ?"), {*keyword})
            .toString();
    QSqlQuery q =
        sql::run(context.db.database(),
                 QStringLiteral("SELECT s.id AS id, s.user_id AS user_id, s.title AS title, s.inserted AS inserted,"
                                " s.fn_logo AS fn_logo, s.freetext AS freetext, s.email AS email,"
                                " s.plaats AS city_name, s.keyword1 AS keyword1, s.keyword2 AS keyword2,"
                                " s.keyword3 AS keyword3, COALESCE(a.displayname, '') AS displayname"
                                " FROM smallitems s LEFT JOIN accounts a ON a.id = s.user_id"
                                " WHERE s.publiceren = 1 AND s.blokkeren = 0 AND s.gpslat BETWEEN ? AND ?"
                                " AND s.gpslong BETWEEN ? AND ? AND (? = 0 OR s.subcat_id = ?)"
                                " AND (? = 0 OR s.keyword1 = ? OR s.keyword2 = ? OR s.keyword3 = ?)"
                                " ORDER BY s.inserted DESC, s.id DESC LIMIT 200"),
                 {box->minLat, box->maxLat, box->minLong, box->maxLong, *subcat, *subcat, *keyword, word, word, word});
    return numberedOrNothing(q);
}

} // namespace

void registerItemCommands(QHash<QString, RelayHandler> &table)
{
    table.insert(QStringLiteral("getitemsllrandom"), &randomAds);
    table.insert(QStringLiteral("getitem"), &oneAd);
    table.insert(QStringLiteral("item_comments"), &comments);
    table.insert(QStringLiteral("getagendafromitem"), &agendaOfAd);
    table.insert(QStringLiteral("subcat"), &subcategories);
    table.insert(QStringLiteral("getsmallitemsll"), &smallAdsInBox);
}

} // namespace ormsvale::server
