// Relay commands that read ads: the random strip of the home screen and one whole ad.
#include "recordjson.h"
#include "relaycommands.h"
#include "servercontext.h"
#include "serverdatabase.h"
#include "sqlhelpers.h"

#include "net/wire.h"

#include <QRandomGenerator>

namespace ormsvale::server {
namespace {

constexpr int kRandomPool = 20;
constexpr int kRandomShown = 5;

QString line(const QStringList &lines, const char *name) { return wire::lineValue(lines, QLatin1String(name)).trimmed(); }

QString language(const QStringList &lines)
{
    const QString lan = line(lines, "lan").toUpper();
    return lan.size() == 2 && lan[0].isLetter() && lan[1].isLetter() ? lan : QString();
}

// "z=getitemsllrandom": a few of the styled ads nearest to the box's centre, in a new order
// each time, as {"1": "<ad JSON>", ...}. "0" when the box cannot be read or nothing is near.
QByteArray randomAds(ServerContext &context, const QStringList &lines)
{
    const auto box = records::boxFrom(line(lines, "minlat"), line(lines, "maxlat"), line(lines, "minlong"),
                                      line(lines, "maxlong"));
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

} // namespace

void registerItemCommands(QHash<QString, RelayHandler> &table)
{
    table.insert(QStringLiteral("getitemsllrandom"), &randomAds);
    table.insert(QStringLiteral("getitem"), &oneAd);
}

} // namespace ormsvale::server
