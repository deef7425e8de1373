// Relay commands of the advertiser's own content: the list of one's ads, the team's list of every
// ad in ranges of 100, and a new ad or a clone ("z=item_iu" with ID=0). Who asks is the session's
// user; the ids the form names are checked against it, and what costs money or counts against a
// limit (free ads, expiry, publication, credits) is decided here, not by the client.
#include "adform.h"
#include "recordjson.h"
#include "relaycommands.h"
#include "requestsupport.h"
#include "servercontext.h"
#include "serverdatabase.h"
#include "sessions.h"
#include "sqlhelpers.h"

#include "protocol/session.h"
#include "protocol/wire.h"

#include <QDate>
#include <QHash>

#include <cmath>

namespace ormsvale::server {
namespace {

constexpr qint64 kEveryAd = -99;
constexpr int kAdsPerRange = 100;
// A user who is neither team member nor translator keeps at most this many free ads.
constexpr int kFreeAdsAllowed = 2;

QString line(const QStringList &lines, const char *name)
{
    return wire::lineValue(lines, QLatin1String(name)).trimmed();
}

struct Asker {
    qint64 id = 0;
    bool isTeam = false;
    bool isTranslator = false;
};

std::optional<Asker> askerOf(ServerContext &context, const QStringList &lines)
{
    const QString token = session::fromLines(lines);
    if (!session::isToken(token))
        return std::nullopt;
    const std::optional<SessionUser> user = sessions::user(context.db.database(), token);
    if (!user)
        return std::nullopt;
    const bool translator =
        sql::scalar(context.db.database(), QStringLiteral("SELECT is_trans FROM accounts WHERE id = ?"), {user->id})
            .toInt()
        == 1;
    return Asker{user->id, user->isTeam, translator};
}

// The keys of one ad in the owner's list, in the order the client reads them.
const QStringList &myAdKeys()
{
    static const QStringList list =
        QStringLiteral(
            "id,user_id,city_id,plaats,itemkind,gpslat,gpslong,title,subtitle,fn_logo,title_is_picture,"
            "title_picture_fn,title_font_name,title_font_color,title_bg_color,title_font_size,title_style,credits,"
            "publiceren,blokkeren,removetime,startdate,enddate,freetext,alerttext,phone,website,email,street,"
            "promocode,language,cat_id,subcat_id,keyword1,keyword2,keyword3,keyword4,keyword5,keyword6,keyword7,"
            "keyword8,keyword9,keyword10,allowchat,allowcomments,notificationtext1,notificationtext2,"
            "subtitle_font_size,subtitle_font_style,subtitle_font_color,photo1,photo2,photo3,freetext_font_size,"
            "freetext_font_style,freetext_font_color,freetext_bg_color,subtitle_font_name,freetext_font_name,"
            "extrawebsite,extrawebsitecaption,badgenumber,badgetekst,caption1,caption2,caption3,sm_url,displayname,"
            "accessability,agenda_only")
            .split(QLatin1Char(','));
    return list;
}

// The owner's texts as stored (the owner edits them in the ad's own language), the place and the
// owner's name from their tables.
QString myAdColumns()
{
    QStringList parts;
    for (const QString &key : myAdKeys()) {
        QString expression = QStringLiteral("i.") + key;
        if (key == QLatin1String("plaats"))
            expression = QStringLiteral("i.city_name");
        else if (key == QLatin1String("cat_id"))
            expression = QStringLiteral("COALESCE(s.maincat_id, 0)");
        else if (key == QLatin1String("displayname"))
            expression = QStringLiteral("COALESCE(a.displayname, '')");
        parts.append(expression + QStringLiteral(" AS ") + key);
    }
    return parts.join(QStringLiteral(", "));
}

QByteArray listOf(ServerContext &context, qint64 owner, qint64 skip, int limit)
{
    QSqlQuery q = sql::run(context.db.database(),
                           QStringLiteral("SELECT %1 FROM items i LEFT JOIN subcats s ON s.id = i.subcat_id"
                                          " LEFT JOIN accounts a ON a.id = i.user_id WHERE ? = -99 OR i.user_id = ?"
                                          " ORDER BY i.title COLLATE NOCASE, i.id LIMIT ? OFFSET ?")
                               .arg(myAdColumns()),
                           {owner, owner, limit, skip});
    const QString list = records::rowsNumbered(q, true);
    return list == QLatin1String("{}") ? QByteArrayLiteral("0") : list.toUtf8();
}

// Whether the asker may list the ads of `owner` (-99: every ad): one's own, or a team member.
bool mayList(const std::optional<Asker> &asker, qint64 owner)
{
    if (!asker)
        return false;
    if (owner == kEveryAd || owner != asker->id)
        return asker->isTeam;
    return true;
}

// "z=getmyitems", "my_id": every ad of the user, in title order. "0" for nothing or when the
// session is not that user's.
QByteArray myAds(ServerContext &context, const QStringList &lines)
{
    const auto owner = records::whole(line(lines, "my_id"));
    if (!owner || !mayList(askerOf(context, lines), *owner) || *owner == kEveryAd)
        return QByteArrayLiteral("0");
    return listOf(context, *owner, 0, -1);
}

// "z=getmyitemssf", "my_id" (-99: every ad), "skip": one range of 100 ads for a team member.
QByteArray myAdsInRange(ServerContext &context, const QStringList &lines)
{
    const auto owner = records::whole(line(lines, "my_id"));
    const auto skip = records::whole(line(lines, "skip"));
    if (!owner || !skip || *skip < 0 || !mayList(askerOf(context, lines), *owner))
        return QByteArrayLiteral("0");
    return listOf(context, *owner, *skip, kAdsPerRange);
}

// --- a new ad or a clone -----------------------------------------------------------------------

qint64 freeAdsOf(ServerContext &context, qint64 user)
{
    return sql::scalar(context.db.database(),
                       QStringLiteral("SELECT COUNT(*) FROM items WHERE user_id = ? AND itemkind = 0"), {user})
        .toLongLong();
}

// "z=item_iu" with "ID=0": stores a new ad of the session's user and answers its id. "0" when
// the session may not (no session, another user, the free-ad limit of a clone); a field that
// breaks its limits is refused with "0 " and the field ("0 PHONE"), which the client names. The
// server decides what the ad costs, its kind and how long it runs: a clone starts unpublished,
// without credits and already at its end date, so that it is extended (and paid) like any other
// ad; a new ad is a free ad that runs 30 days (1000 for a team member), published when asked.
QByteArray newAd(ServerContext &context, const QStringList &lines)
{
    const std::optional<Asker> asker = askerOf(context, lines);
    const auto id = adform::whole(lines, "ID");
    const auto user = adform::whole(lines, "USER_ID");
    if (!asker || !id || *id != 0 || !user || *user != asker->id)
        return QByteArrayLiteral("0");
    const bool isClone = line(lines, "ISCLONE") == QLatin1String("1");
    const QSqlDatabase db = context.db.database();

    const auto kind = adform::whole(lines, "ITEMKIND");
    if (!kind || *kind < 0 || *kind > 3)
        return adform::refused(QStringLiteral("ITEMKIND"));
    if (isClone && *kind == 0 && !asker->isTeam && !asker->isTranslator && freeAdsOf(context, *user) >= kFreeAdsAllowed)
        return QByteArrayLiteral("0");
    const auto subcat = adform::whole(lines, "SUBCAT_ID");
    if (!subcat || sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM subcats WHERE id = ?"), {*subcat}).toInt() != 1)
        return adform::refused(QStringLiteral("SUBCAT_ID"));
    const auto city = adform::whole(lines, "CITY_ID");
    const QString cityName =
        city ? sql::scalar(db, QStringLiteral("SELECT name FROM cities WHERE id = ?"), {*city}).toString() : QString();
    // A new ad needs its city; a clone keeps what its source had.
    if (!city || (cityName.isEmpty() && (!isClone || *city != 0)))
        return adform::refused(QStringLiteral("CITY_ID"));
    QString refusedField;
    const std::optional<adform::Position> at = adform::position(lines, &refusedField);
    if (!at)
        return adform::refused(refusedField);
    // A new ad is placed where it is: a position of 0, 0 was never chosen.
    constexpr double kNearZero = 0.01 * M_PI / 180.0;
    if (!isClone && std::abs(at->lat) < kNearZero && std::abs(at->lng) < kNearZero)
        return adform::refused(QStringLiteral("GPSLAT"));
    const QString publishText = line(lines, "PUBLICEREN");
    if (publishText != QLatin1String("0") && publishText != QLatin1String("1"))
        return adform::refused(QStringLiteral("PUBLICEREN"));
    if (line(lines, "TITLE").isEmpty())
        return adform::refused(QStringLiteral("TITLE"));

    adform::Columns ad = adform::read(lines, adform::newAdFields());
    if (!ad.ok())
        return adform::refused(ad.refusedField);

    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    const QDate ends = QDate::currentDate().addDays(asker->isTeam ? 1000 : 30);
    // A new ad is free; a paid kind is bought for it later. Only a free ad may go public at once.
    const qint64 storedKind = isClone ? *kind : 0;
    const bool publish = !isClone && publishText == QLatin1String("1");
    ad.add(QStringLiteral("user_id"), *user);
    ad.add(QStringLiteral("subcat_id"), *subcat);
    ad.add(QStringLiteral("itemkind"), storedKind);
    ad.add(QStringLiteral("city_id"), *city);
    ad.add(QStringLiteral("city_name"), cityName);
    ad.add(QStringLiteral("gpslat"), at->lat);
    ad.add(QStringLiteral("gpslong"), at->lng);
    ad.add(QStringLiteral("credits"), 0);
    ad.add(QStringLiteral("publiceren"), publish ? 1 : 0);
    ad.add(QStringLiteral("removetime"), isClone ? now : ends.toString(QStringLiteral("yyyy-MM-dd 00:00")));
    ad.add(QStringLiteral("inserted"), now);
    const QString marks = QStringLiteral("?, ").repeated(ad.names.size()).chopped(2);
    const qint64 newId = sql::insert(
        db, QStringLiteral("INSERT INTO items (%1) VALUES (%2)").arg(ad.names.join(QStringLiteral(", ")), marks),
        ad.values);
    return newId > 0 ? QByteArray::number(newId) : QByteArrayLiteral("0");
}

} // namespace

void registerMyContentCommands(QHash<QString, RelayHandler> &table)
{
    table.insert(QStringLiteral("getmyitems"), &myAds);
    table.insert(QStringLiteral("getmyitemssf"), &myAdsInRange);
    table.insert(QStringLiteral("item_iu"), &newAd);
}

} // namespace ormsvale::server
