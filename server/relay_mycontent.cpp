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

#include "protocol/pictures.h"
#include "protocol/session.h"
#include "protocol/wire.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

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

std::optional<qint64> wholeLine(const QStringList &lines, const char *name)
{
    return records::whole(line(lines, name));
}

// "dd.mm.yyyy" as the ads keep their dates. A day before 1900 is the client's "no date" (day
// count 0 is 30.12.1899) and stored empty; nullopt for a text that is no date at all.
std::optional<QString> storedDate(const QString &text)
{
    if (text.isEmpty())
        return QString();
    const QDate day = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (!day.isValid())
        return std::nullopt;
    return day.year() < 1900 ? QString() : day.toString(QStringLiteral("yyyy-MM-dd 00:00"));
}

// What a stored text may be: at most `max` characters, and, for picture names, a plain file name.
enum class TextKind { Plain, PictureName };
struct TextColumn {
    const char *form;
    const char *column;
    int max;
    TextKind kind = TextKind::Plain;
};

// Text columns taken from the form, by form name and column, with their limits: the limits of the
// editors (title 60, street, e-mail and websites 100, phone 15, free and alert text 500,
// keywords 48, captions 300).
const QList<TextColumn> &textColumns()
{
    static const QList<TextColumn> list = {
        {"LANGUAGE", "language", 2},
        {"SUBTITLE", "subtitle", 100},
        {"STREET", "street", 100},
        {"PHONE", "phone", 15},
        {"EMAIL", "email", 100},
        {"WEBSITE", "website", 100},
        {"FREETEXT", "freetext", 500},
        {"ALERTTEXT", "alerttext", 500},
        {"FN_LOGO", "fn_logo", 99, TextKind::PictureName},
        {"PROMO", "promocode", 40},
        {"TITLE", "title", 60},
        {"TITLE_PICTURE_FN", "title_picture_fn", 99, TextKind::PictureName},
        {"TITLE_FONT_NAME", "title_font_name", 60},
        {"NOTIFICATIONTEXT1", "notificationtext1", 300},
        {"NOTIFICATIONTEXT2", "notificationtext2", 300},
        {"KEYWORD1", "keyword1", 48},
        {"KEYWORD2", "keyword2", 48},
        {"KEYWORD3", "keyword3", 48},
        {"KEYWORD4", "keyword4", 48},
        {"KEYWORD5", "keyword5", 48},
        {"KEYWORD6", "keyword6", 48},
        {"KEYWORD7", "keyword7", 48},
        {"KEYWORD8", "keyword8", 48},
        {"KEYWORD9", "keyword9", 48},
        {"KEYWORD10", "keyword10", 48},
        {"PHOTO1", "photo1", 99, TextKind::PictureName},
        {"PHOTO2", "photo2", 99, TextKind::PictureName},
        {"PHOTO3", "photo3", 99, TextKind::PictureName},
        {"SUBTITLE_FONT_NAME", "subtitle_font_name", 60},
        {"FREETEXT_FONT_NAME", "freetext_font_name", 60},
        {"EXTRAWEBSITE", "extrawebsite", 100},
        {"EXTRAWEBSITECAPTION", "extrawebsitecaption", 300},
        {"CAPTION1", "caption1", 300},
        {"CAPTION2", "caption2", 300},
        {"CAPTION3", "caption3", 300},
        {"SM_URL", "sm_url", 200},
    };
    return list;
}

struct NumberColumn {
    const char *form;
    const char *column;
    qint64 min;
    qint64 max;
};

constexpr qint64 kColourMax = 0xFFFFFFFFLL;

// Whole-number columns taken from the form with their ranges; an empty value keeps the default.
const QList<NumberColumn> &numberColumns()
{
    static const QList<NumberColumn> list = {
        {"TITLE_IS_PICTURE", "title_is_picture", 0, 2},
        {"TITLE_FONT_COLOR", "title_font_color", 0, kColourMax},
        {"TITLE_FONT_SIZE", "title_font_size", 0, 200},
        {"TITLE_BG_COLOR", "title_bg_color", 0, kColourMax},
        {"TITLE_STYLE", "title_style", 0, 255},
        {"RESERVATION", "reservation", 0, 1},
        {"ALLOWCHAT", "allowchat", 0, 1},
        {"ALLOWCOMMENTS", "allowcomments", 0, 1},
        {"SUBTITLE_FONT_SIZE", "subtitle_font_size", 0, 200},
        {"SUBTITLE_FONT_STYLE", "subtitle_font_style", 0, 255},
        {"SUBTITLE_FONT_COLOR", "subtitle_font_color", 0, kColourMax},
        {"FREETEXT_FONT_SIZE", "freetext_font_size", 0, 200},
        {"FREETEXT_FONT_STYLE", "freetext_font_style", 0, 255},
        {"FREETEXT_FONT_COLOR", "freetext_font_color", 0, kColourMax},
        {"FREETEXT_BG_COLOR", "freetext_bg_color", 0, kColourMax},
        {"ACCESSABILITY", "accessability", 0, 1},
    };
    return list;
}

qint64 freeAdsOf(ServerContext &context, qint64 user)
{
    return sql::scalar(context.db.database(),
                       QStringLiteral("SELECT COUNT(*) FROM items WHERE user_id = ? AND itemkind = 0"), {user})
        .toLongLong();
}

// A refusal the client shows: the reason after "refused: ".
QByteArray refused(const QString &reason) { return QStringLiteral("refused: %1").arg(reason).toUtf8(); }

// The columns and values of a new ad as the form gives them, or the reason it is refused.
struct NewAdColumns {
    QStringList names;
    QVariantList values;
    QString problem;

    void add(const QString &name, const QVariant &value)
    {
        names.append(name);
        values.append(value);
    }
};

void readTexts(const QStringList &lines, NewAdColumns &ad)
{
    for (const TextColumn &c : textColumns()) {
        const QString value = line(lines, c.form);
        if (value.size() > c.max) {
            ad.problem = QStringLiteral("%1 is longer than %2 characters").arg(QLatin1String(c.form)).arg(c.max);
            return;
        }
        if (c.kind == TextKind::PictureName && !value.isEmpty() && !IsPlainFileName(value)) {
            ad.problem = QStringLiteral("%1 is no picture name").arg(QLatin1String(c.form));
            return;
        }
        ad.add(QLatin1String(c.column), value);
    }
}

void readNumbers(const QStringList &lines, NewAdColumns &ad)
{
    for (const NumberColumn &c : numberColumns()) {
        const QString text = line(lines, c.form);
        if (text.isEmpty())
            continue;
        const auto value = records::whole(text);
        if (!value || *value < c.min || *value > c.max) {
            ad.problem =
                QStringLiteral("%1 is not a number from %2 to %3").arg(QLatin1String(c.form)).arg(c.min).arg(c.max);
            return;
        }
        ad.add(QLatin1String(c.column), *value);
    }
}

void readDates(const QStringList &lines, NewAdColumns &ad)
{
    QString days[2];
    const char *forms[] = {"STARTDATE", "ENDDATE"};
    for (int k = 0; k < 2; ++k) {
        const auto day = storedDate(line(lines, forms[k]));
        if (!day) {
            ad.problem = QStringLiteral("%1 is no date (dd.mm.yyyy)").arg(QLatin1String(forms[k]));
            return;
        }
        days[k] = *day;
        if (!day->isEmpty())
            ad.add(QString::fromLatin1(forms[k]).toLower(), *day);
    }
    if (!days[0].isEmpty() && !days[1].isEmpty() && days[1] < days[0])
        ad.problem = QStringLiteral("ENDDATE is before STARTDATE");
}

// The language is a two-letter code, kept in upper case.
void checkLanguage(NewAdColumns &ad)
{
    const qsizetype at = ad.names.indexOf(QStringLiteral("language"));
    const QString code = ad.values.at(at).toString().toUpper();
    static const QRegularExpression twoLetters(QStringLiteral("^[A-Z]{2}$"));
    if (!twoLetters.match(code).hasMatch())
        ad.problem = QStringLiteral("LANGUAGE is no two-letter language code");
    ad.values[at] = code;
}

// "z=item_iu" with "ID=0": stores a new ad of the session's user and answers its id. "0" when
// the session may not (no session, another user, the free-ad limit of a clone); a field that
// breaks its limits is refused with "refused: " and the reason, which the client shows. The
// server decides what the ad costs, its kind and how long it runs: a clone starts unpublished,
// without credits and already at its end date, so that it is extended (and paid) like any other
// ad; a new ad is a free ad that runs 30 days (1000 for a team member), published when asked.
QByteArray newAd(ServerContext &context, const QStringList &lines)
{
    const std::optional<Asker> asker = askerOf(context, lines);
    const auto id = wholeLine(lines, "ID");
    const auto user = wholeLine(lines, "USER_ID");
    if (!asker || !id || *id != 0 || !user || *user != asker->id)
        return QByteArrayLiteral("0");
    const bool isClone = line(lines, "ISCLONE") == QLatin1String("1");
    const QSqlDatabase db = context.db.database();

    const auto kind = wholeLine(lines, "ITEMKIND");
    if (!kind || *kind < 0 || *kind > 3)
        return refused(QStringLiteral("ITEMKIND is not a kind of ad"));
    if (isClone && *kind == 0 && !asker->isTeam && !asker->isTranslator && freeAdsOf(context, *user) >= kFreeAdsAllowed)
        return QByteArrayLiteral("0");
    const auto subcat = wholeLine(lines, "SUBCAT_ID");
    if (!subcat || sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM subcats WHERE id = ?"), {*subcat}).toInt() != 1)
        return refused(QStringLiteral("SUBCAT_ID names no known subcategory"));
    const auto city = wholeLine(lines, "CITY_ID");
    const QString cityName =
        city ? sql::scalar(db, QStringLiteral("SELECT name FROM cities WHERE id = ?"), {*city}).toString() : QString();
    // A new ad needs its city; a clone keeps what its source had.
    if (!city || (cityName.isEmpty() && (!isClone || *city != 0)))
        return refused(QStringLiteral("CITY_ID names no known city"));
    const auto lat = records::decimal(line(lines, "GPSLAT"));
    const auto lng = records::decimal(line(lines, "GPSLONG"));
    if (!lat || !lng || std::abs(*lat) > M_PI / 2 || std::abs(*lng) > M_PI)
        return refused(QStringLiteral("GPSLAT and GPSLONG are no position"));
    constexpr double kNearZero = 0.01 * M_PI / 180.0;
    if (!isClone && std::abs(*lat) < kNearZero && std::abs(*lng) < kNearZero)
        return refused(QStringLiteral("the position of the ad is not set"));
    const QString publishText = line(lines, "PUBLICEREN");
    if (publishText != QLatin1String("0") && publishText != QLatin1String("1"))
        return refused(QStringLiteral("PUBLICEREN is not 0 or 1"));
    if (line(lines, "TITLE").isEmpty())
        return refused(QStringLiteral("the title is empty"));

    NewAdColumns ad;
    readTexts(lines, ad);
    if (ad.problem.isEmpty())
        checkLanguage(ad);
    if (ad.problem.isEmpty())
        readNumbers(lines, ad);
    if (ad.problem.isEmpty())
        readDates(lines, ad);
    if (!ad.problem.isEmpty())
        return refused(ad.problem);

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
    ad.add(QStringLiteral("gpslat"), *lat);
    ad.add(QStringLiteral("gpslong"), *lng);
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
