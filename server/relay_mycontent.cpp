// Relay commands of the advertiser's own content: the list of one's ads, the team's list of every
// ad in ranges of 100, and a new ad or a clone ("z=item_iu" with ID=0). Who asks is the session's
// user; the ids the form names are checked against it, and what costs money or counts against a
// limit (free ads, expiry, publication, credits) is decided here, not by the client.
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

namespace ormsvale::server {
namespace {

constexpr qint64 kEveryAd = -99;
constexpr int kAdsPerRange = 100;
// A user who is neither team member nor translator keeps at most this many free ads.
constexpr int kFreeAdsAllowed = 2;
constexpr int kMaxTextLength = 4000;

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

std::optional<qint64> wholeLine(const QStringList &lines, const char *name)
{
    return records::whole(line(lines, name));
}

// "dd.mm.yyyy" as the ads keep their dates; empty when it is no date.
QString storedDate(const QString &text)
{
    const QDate day = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd 00:00")) : QString();
}

// Text columns taken from the form as they are (bounded), by form name and column.
const QList<std::pair<const char *, const char *>> &textColumns()
{
    static const QList<std::pair<const char *, const char *>> list = {
        {"LANGUAGE", "language"},
        {"SUBTITLE", "subtitle"},
        {"STREET", "street"},
        {"PHONE", "phone"},
        {"EMAIL", "email"},
        {"WEBSITE", "website"},
        {"FREETEXT", "freetext"},
        {"ALERTTEXT", "alerttext"},
        {"FN_LOGO", "fn_logo"},
        {"PROMO", "promocode"},
        {"TITLE", "title"},
        {"TITLE_PICTURE_FN", "title_picture_fn"},
        {"TITLE_FONT_NAME", "title_font_name"},
        {"NOTIFICATIONTEXT1", "notificationtext1"},
        {"NOTIFICATIONTEXT2", "notificationtext2"},
        {"KEYWORD1", "keyword1"},
        {"KEYWORD2", "keyword2"},
        {"KEYWORD3", "keyword3"},
        {"KEYWORD4", "keyword4"},
        {"KEYWORD5", "keyword5"},
        {"KEYWORD6", "keyword6"},
        {"KEYWORD7", "keyword7"},
        {"KEYWORD8", "keyword8"},
        {"KEYWORD9", "keyword9"},
        {"KEYWORD10", "keyword10"},
        {"PHOTO1", "photo1"},
        {"PHOTO2", "photo2"},
        {"PHOTO3", "photo3"},
        {"SUBTITLE_FONT_NAME", "subtitle_font_name"},
        {"FREETEXT_FONT_NAME", "freetext_font_name"},
        {"EXTRAWEBSITE", "extrawebsite"},
        {"EXTRAWEBSITECAPTION", "extrawebsitecaption"},
        {"CAPTION1", "caption1"},
        {"CAPTION2", "caption2"},
        {"CAPTION3", "caption3"},
        {"SM_URL", "sm_url"},
    };
    return list;
}

// Whole-number columns taken from the form (a value that is no number is left at its default).
const QList<std::pair<const char *, const char *>> &numberColumns()
{
    static const QList<std::pair<const char *, const char *>> list = {
        {"CITY_ID", "city_id"},
        {"TITLE_IS_PICTURE", "title_is_picture"},
        {"TITLE_FONT_COLOR", "title_font_color"},
        {"TITLE_FONT_SIZE", "title_font_size"},
        {"TITLE_BG_COLOR", "title_bg_color"},
        {"TITLE_STYLE", "title_style"},
        {"RESERVATION", "reservation"},
        {"ALLOWCHAT", "allowchat"},
        {"ALLOWCOMMENTS", "allowcomments"},
        {"SUBTITLE_FONT_SIZE", "subtitle_font_size"},
        {"SUBTITLE_FONT_STYLE", "subtitle_font_style"},
        {"SUBTITLE_FONT_COLOR", "subtitle_font_color"},
        {"FREETEXT_FONT_SIZE", "freetext_font_size"},
        {"FREETEXT_FONT_STYLE", "freetext_font_style"},
        {"FREETEXT_FONT_COLOR", "freetext_font_color"},
        {"FREETEXT_BG_COLOR", "freetext_bg_color"},
        {"ACCESSABILITY", "accessability"},
    };
    return list;
}

qint64 freeAdsOf(ServerContext &context, qint64 user)
{
    return sql::scalar(context.db.database(),
                       QStringLiteral("SELECT COUNT(*) FROM items WHERE user_id = ? AND itemkind = 0"), {user})
        .toLongLong();
}

// "z=item_iu" with "ID=0": stores a new ad of the session's user and answers its id; "0" when it
// is refused (no session, another user, an unknown subcategory or kind, the free-ad limit). The
// server decides what the ad costs and how long it runs: a clone starts unpublished, without
// credits and already at its end date, so that it is extended (and paid) like any other ad; a
// new ad runs 30 days (1000 for a team member).
QByteArray newAd(ServerContext &context, const QStringList &lines)
{
    const std::optional<Asker> asker = askerOf(context, lines);
    const auto id = wholeLine(lines, "ID");
    const auto user = wholeLine(lines, "USER_ID");
    const auto subcat = wholeLine(lines, "SUBCAT_ID");
    const auto kind = wholeLine(lines, "ITEMKIND");
    const auto lat = records::decimal(line(lines, "GPSLAT"));
    const auto lng = records::decimal(line(lines, "GPSLONG"));
    if (!asker || !id || *id != 0 || !user || *user != asker->id || !kind || *kind < 0 || *kind > 3 || !lat || !lng)
        return QByteArrayLiteral("0");
    const QSqlDatabase db = context.db.database();
    if (!subcat || sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM subcats WHERE id = ?"), {*subcat}).toInt() != 1)
        return QByteArrayLiteral("0");
    if (*kind == 0 && !asker->isTeam && !asker->isTranslator && freeAdsOf(context, *user) >= kFreeAdsAllowed)
        return QByteArrayLiteral("0");
    const bool isClone = line(lines, "ISCLONE") == QLatin1String("1");
    const QString title = line(lines, "TITLE");
    if (title.isEmpty())
        return QByteArrayLiteral("0");

    QStringList names = {QStringLiteral("user_id"),    QStringLiteral("subcat_id"),  QStringLiteral("itemkind"),
                         QStringLiteral("gpslat"),     QStringLiteral("gpslong"),    QStringLiteral("credits"),
                         QStringLiteral("publiceren"), QStringLiteral("removetime"), QStringLiteral("inserted"),
                         QStringLiteral("city_name")};
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    const QDate ends = QDate::currentDate().addDays(asker->isTeam ? 1000 : 30);
    const auto city = wholeLine(lines, "CITY_ID");
    const QString cityName =
        city ? sql::scalar(db, QStringLiteral("SELECT name FROM cities WHERE id = ?"), {*city}).toString() : QString();
    // Only a free ad may go public at once; a paid one is published (and paid) by its owner later.
    const bool publish = !isClone && *kind == 0 && line(lines, "PUBLICEREN") == QLatin1String("1");
    QVariantList values = {
        *user, *subcat, *kind,           *lat,
        *lng,  0,       publish ? 1 : 0, isClone ? now : ends.toString(QStringLiteral("yyyy-MM-dd 00:00")),
        now,   cityName};
    for (const auto &[form, column] : textColumns()) {
        names.append(QLatin1String(column));
        values.append(line(lines, form).left(kMaxTextLength));
    }
    for (const auto &[form, column] : numberColumns()) {
        if (const auto value = wholeLine(lines, form)) {
            names.append(QLatin1String(column));
            values.append(*value);
        }
    }
    for (const char *form : {"STARTDATE", "ENDDATE"}) {
        const QString day = storedDate(line(lines, form));
        if (!day.isEmpty()) {
            names.append(QString::fromLatin1(form).toLower());
            values.append(day);
        }
    }
    const QString marks = QStringLiteral("?, ").repeated(names.size()).chopped(2);
    const qint64 newId = sql::insert(
        db, QStringLiteral("INSERT INTO items (%1) VALUES (%2)").arg(names.join(QStringLiteral(", ")), marks), values);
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
