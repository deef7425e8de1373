// Numbered requests about ads: promotion codes, credits, expiry, publication, views and likes,
// languages, deleting, comments, agenda items, kind, badge, team data and counts.
#include "democatalogue.h"
#include "numberedrequests.h"
#include "requestsupport.h"
#include "servercontext.h"
#include "serverdatabase.h"
#include "sqlhelpers.h"

#include "protocol/wire.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtMath>

namespace ormsvale::server {
namespace {

using req::answer;

constexpr int kMaxExtraDays = 3650;
constexpr int kMaxCommentLength = 1000;
constexpr int kAdsPerRange = 100;

QSqlDatabase dbOf(ServerContext &context) { return context.db.database(); }

bool isPromoCode(const QString &code)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Z]{2}[0-9]{3}[A-Z]{2}$"));
    return pattern.match(code).hasMatch();
}

// Request 5: "u" user, "p" a promotion code: the ad the team made with that code becomes the
// user's. "w" 1 done, 0 unknown or used code.
void claimPromoCode(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto user = req::id(request, "u");
    const QString code = req::text(request, "p").toUpper();
    if (!user || code.isEmpty() || !req::accountExists(context, *user))
        return answer(reply, QStringLiteral("0"));
    const int changed =
        sql::change(dbOf(context),
                    QStringLiteral("UPDATE items SET user_id = ?, promocode = '' WHERE id ="
                                   " (SELECT id FROM items WHERE promocode = ? COLLATE NOCASE LIMIT 1)"),
                    {*user, code});
    answer(reply, changed == 1 ? QStringLiteral("1") : QStringLiteral("0"));
}

// Request 7: "p" a code a client made up; kept so that no ad gets it twice.
void newPromoCode(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const QString code = req::text(request, "p").toUpper();
    if (!isPromoCode(code))
        return answer(reply, QStringLiteral("0"));
    sql::run(dbOf(context), QStringLiteral("INSERT OR IGNORE INTO promocodes (code, created) VALUES (?, ?)"),
             {code, req::now()});
    answer(reply, QStringLiteral("1"));
}

// Request 8: "i" user (a team member): a fresh, unused code in "p".
void getPromoCode(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto user = req::id(request, "i");
    if (!user || !req::isTeam(context, *user))
        return answer(reply, QStringLiteral("0"));
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QString code = req::newCode();
        const bool used =
            sql::scalar(dbOf(context), QStringLiteral("SELECT COUNT(*) FROM items WHERE promocode = ?"), {code}).toInt()
            > 0;
        if (!used
            && sql::change(
                   dbOf(context),
                   QStringLiteral("INSERT OR IGNORE INTO promocodes (code, created_by, created) VALUES (?, ?, ?)"),
                   {code, *user, req::now()})
                   == 1) {
            answer(reply, QStringLiteral("1"));
            reply.add(QStringLiteral("p"), code);
            return;
        }
    }
    answer(reply, QStringLiteral("0"));
}

// Request 9: "i" user: the credits in "c".
void myCredits(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto user = req::id(request, "i");
    const auto account = user ? context.db.accountById(*user) : std::nullopt;
    if (!account)
        return answer(reply, QStringLiteral("0"));
    answer(reply, QStringLiteral("1"));
    reply.add(QStringLiteral("c"), QString::number(account->credits));
}

// Request 10: "i" ad, "u" its owner, "c" credits to pay, "e" extra days. The owner pays from
// their credits (a team member pays nothing); the ad runs e days longer from today or its
// current end, whichever is later.
void extendExpiry(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto item = req::id(request, "i");
    const auto user = req::id(request, "u");
    const auto cost = req::number(request, "c");
    const auto days = req::number(request, "e");
    if (!item || !user || !cost || !days || *cost < 0 || *days < 1 || *days > kMaxExtraDays
        || req::adOwner(context, *item) != *user)
        return answer(reply, QStringLiteral("0"));
    const auto owner = context.db.accountById(*user);
    const qint64 due = owner && owner->isTeam ? 0 : *cost;
    if (!owner || owner->credits < due)
        return answer(reply, QStringLiteral("0"));
    const QSqlDatabase db = dbOf(context);
    const QString current =
        sql::scalar(db, QStringLiteral("SELECT removetime FROM items WHERE id = ?"), {*item}).toString();
    const QDateTime end = QDateTime::fromString(current, QStringLiteral("yyyy-MM-dd hh:mm"));
    const QDateTime from = end.isValid() && end > QDateTime::currentDateTime() ? end : QDateTime::currentDateTime();
    QSqlDatabase(db).transaction();
    sql::change(db, QStringLiteral("UPDATE accounts SET credits = credits - ? WHERE id = ?"), {due, *user});
    sql::change(db, QStringLiteral("UPDATE items SET removetime = ? WHERE id = ?"),
                {from.addDays(*days).toString(QStringLiteral("yyyy-MM-dd hh:mm")), *item});
    QSqlDatabase(db).commit();
    answer(reply, QStringLiteral("1"));
}

// Request 11: "i" ad, "u" its owner, "p" 1 publish / 0 withdraw. "a": credits spent (none).
void publishAd(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto item = req::id(request, "i");
    const auto user = req::id(request, "u");
    const auto publish = req::number(request, "p");
    if (!item || !user || !publish || (*publish != 0 && *publish != 1) || !req::mayChangeAd(context, *user, *item))
        return answer(reply, QStringLiteral("0"));
    sql::change(dbOf(context), QStringLiteral("UPDATE items SET publiceren = ? WHERE id = ?"), {*publish, *item});
    answer(reply, QStringLiteral("1"));
    reply.add(QStringLiteral("a"), QStringLiteral("0"));
}

// Request 12: "i" ad, "u" device, "m" user. Counts one view and answers the likes (a, b: this
// device's; c, d: totals), views (e), following (f) and the user's tips (g) and agenda (h)
// choices for this ad.
void viewsAndLikes(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto item = req::id(request, "i");
    const QString device = req::text(request, "u").left(64);
    const qint64 user = req::number(request, "m").value_or(0);
    if (!item || !req::adOwner(context, *item))
        return answer(reply, QStringLiteral("0"));
    const QSqlDatabase db = dbOf(context);
    sql::change(db, QStringLiteral("UPDATE items SET views = views + 1 WHERE id = ?"), {*item});
    QSqlQuery mine = sql::run(
        db, QStringLiteral("SELECT mylike, mydislike, following FROM likes WHERE item_id = ? AND device_id = ?"),
        {*item, device});
    const bool have = mine.next();
    QSqlQuery totals = sql::run(db,
                                QStringLiteral("SELECT COALESCE(SUM(mylike), 0), COALESCE(SUM(mydislike), 0),"
                                               " (SELECT views FROM items WHERE id = ?) FROM likes WHERE item_id = ?"),
                                {*item, *item});
    totals.next();
    QSqlQuery prefs = sql::run(
        db, QStringLiteral("SELECT tips, agenda FROM hide_prefs WHERE item_id = ? AND user_id = ?"), {*item, user});
    const bool havePrefs = prefs.next();
    auto value = [](const QSqlQuery &q, bool valid, int column) {
        return valid ? q.value(column).toString() : QStringLiteral("0");
    };
    answer(reply, QStringLiteral("1"));
    reply.add(QStringLiteral("a"), value(mine, have, 0))
        .add(QStringLiteral("b"), value(mine, have, 1))
        .add(QStringLiteral("c"), totals.value(0).toString())
        .add(QStringLiteral("d"), totals.value(1).toString())
        .add(QStringLiteral("e"), totals.value(2).toString())
        .add(QStringLiteral("f"), value(mine, have, 2))
        .add(QStringLiteral("g"), value(prefs, havePrefs, 0))
        .add(QStringLiteral("h"), value(prefs, havePrefs, 1));
}

bool isFlag(const std::optional<qint64> &v) { return v && (*v == 0 || *v == 1); }

// Request 13: "i" ad, "u" device, "a" like, "b" dislike, "f" following, "m" user.
void setLikes(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto item = req::id(request, "i");
    const QString device = req::text(request, "u").left(64);
    const auto like = req::number(request, "a");
    const auto dislike = req::number(request, "b");
    const auto following = req::number(request, "f");
    if (!item || device.isEmpty() || !isFlag(like) || !isFlag(dislike) || !isFlag(following) || (*like && *dislike)
        || !req::adOwner(context, *item))
        return answer(reply, QStringLiteral("0"));
    sql::run(dbOf(context),
             QStringLiteral("INSERT INTO likes (item_id, device_id, user_id, mylike, mydislike, following)"
                            " VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT(item_id, device_id) DO UPDATE SET"
                            " user_id = excluded.user_id, mylike = excluded.mylike, mydislike = excluded.mydislike,"
                            " following = excluded.following"),
             {*item, device, req::number(request, "m").value_or(0), *like, *dislike, *following});
    answer(reply, QStringLiteral("1"));
}

// Request 15: "i" ad, "u" user, "n" language: the ad gets that language, starting from its own
// texts.
void addLanguage(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto item = req::id(request, "i");
    const auto user = req::id(request, "u");
    const QString language = req::languageCode(req::text(request, "n"));
    if (!item || !user || language.isEmpty() || !req::mayChangeAd(context, *user, *item))
        return answer(reply, QStringLiteral("0"));
    sql::run(
        dbOf(context),
        QStringLiteral("INSERT OR IGNORE INTO item_trans (item_id, language, title, subtitle, website, freetext,"
                       " alerttext, extrawebsitecaption, caption1, caption2, caption3) SELECT id, ?, title, subtitle,"
                       " website, freetext, alerttext, extrawebsitecaption, caption1, caption2, caption3"
                       " FROM items WHERE id = ? AND language <> ?"),
        {language, *item, language});
    answer(reply, QStringLiteral("1"));
}

// Request 16: "u" user: "w" is the number of the user's free ads.
void freeAdsCount(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const qint64 user = req::number(request, "u").value_or(0);
    answer(reply, sql::scalar(dbOf(context),
                              QStringLiteral("SELECT COUNT(*) FROM items WHERE user_id = ? AND itemkind = 0"), {user})
                      .toLongLong());
}

// Request 17: "u" user, "i" ad. Only the owner or a team member deletes.
void deleteAd(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto item = req::id(request, "i");
    const auto user = req::id(request, "u");
    if (!item || !user || !req::mayChangeAd(context, *user, *item))
        return answer(reply, QStringLiteral("0"));
    const QSqlDatabase db = dbOf(context);
    sql::change(db, QStringLiteral("DELETE FROM interest_links WHERE mode = 'TX' AND owner_id = ?"), {*item});
    answer(reply, sql::change(db, QStringLiteral("DELETE FROM items WHERE id = ?"), {*item}) == 1
                      ? QStringLiteral("1")
                      : QStringLiteral("0"));
}

// Request 18: "u" user, "i" ad, "c" comment, on an ad that takes comments.
void addComment(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto user = req::id(request, "u");
    const auto item = req::id(request, "i");
    const QString comment = req::text(request, "c");
    const auto account = user ? context.db.accountById(*user) : std::nullopt;
    if (!account || !account->confirmed || !item || comment.isEmpty() || comment.size() > kMaxCommentLength
        || sql::scalar(dbOf(context), QStringLiteral("SELECT allowcomments FROM items WHERE id = ?"), {*item}).toInt()
               < 1)
        return answer(reply, QStringLiteral("0"));
    sql::insert(
        dbOf(context),
        QStringLiteral(
            "INSERT INTO comments (item_id, user_id, displayname, tijdstip, thecomment) VALUES (?, ?, ?, ?, ?)"),
        {*item, *user, account->displayname,
         QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), comment});
    answer(reply, QStringLiteral("1"));
}

// How many events an ad may announce at once: two for a free ad, five for the others, any
// number for a team member's.
qint64 agendaLimit(ServerContext &context, qint64 item)
{
    const QSqlDatabase db = dbOf(context);
    QSqlQuery q = sql::run(db,
                           QStringLiteral("SELECT i.itemkind, COALESCE(a.is_team, 0) FROM items i"
                                          " LEFT JOIN accounts a ON a.id = i.user_id WHERE i.id = ?"),
                           {item});
    if (!q.next())
        return 0;
    if (q.value(1).toInt() == 1)
        return 1000;
    return q.value(0).toInt() == 0 ? 2 : 5;
}

qint64 upcomingEvents(ServerContext &context, qint64 item)
{
    return sql::scalar(dbOf(context),
                       QStringLiteral("SELECT COUNT(*) FROM agenda_events WHERE item_id = ? AND datum >= ?"),
                       {item, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))})
        .toLongLong();
}

// A position sent for an event: radians as every server position; a value beyond pi can only
// be degrees and is converted.
double eventPosition(double value) { return std::abs(value) > M_PI ? qDegreesToRadians(value) : value; }

// Request 19: "a" event (-1 new), "b" ad, "c" date "yyyy.mm.dd", "d" text, "e" published, "f" url,
// "g" headline, "h" place, "i" latitude, "j" longitude (a JSON number).
void saveAgendaItem(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto event = req::number(request, "a");
    const auto item = req::id(request, "b");
    const QDate day = QDate::fromString(req::text(request, "c"), QStringLiteral("yyyy.MM.dd"));
    const QString tekst = req::text(request, "d");
    const auto publish = req::number(request, "e");
    const auto lat = records::decimal(req::text(request, "i"));
    const auto lng = records::decimal(req::text(request, "j"));
    if (!event || !item || !day.isValid() || tekst.size() > 2000 || !isFlag(publish) || !lat || !lng
        || !req::adOwner(context, *item))
        return answer(reply, QStringLiteral("0"));
    const QSqlDatabase db = dbOf(context);
    const QVariantList fields = {day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00"),
                                 tekst,
                                 *publish,
                                 req::text(request, "f").left(200),
                                 req::text(request, "g").left(100),
                                 req::text(request, "h").left(100),
                                 eventPosition(*lat),
                                 eventPosition(*lng)};
    if (*event > 0) {
        QVariantList values = fields;
        values += QVariantList{*event, *item};
        const int changed =
            sql::change(db,
                        QStringLiteral("UPDATE agenda_events SET datum = ?, tekst = ?, publiceren = ?, url = ?,"
                                       " headline = ?, plaats = ?, gpslat = ?, gpslong = ?"
                                       " WHERE id = ? AND item_id = ?"),
                        values);
        return answer(reply, changed == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (upcomingEvents(context, *item) >= agendaLimit(context, *item))
        return answer(reply, QStringLiteral("0"));
    QVariantList values = {*item};
    values += fields;
    const qint64 id =
        sql::insert(db,
                    QStringLiteral("INSERT INTO agenda_events (item_id, datum, tekst, publiceren, url, headline,"
                                   " plaats, gpslat, gpslong) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    values);
    answer(reply, id > 0 ? QStringLiteral("1") : QStringLiteral("0"));
}

// Request 20: "a" a translation of an ad.
void deleteAdTranslation(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto id = req::id(request, "a");
    const int changed =
        id ? sql::change(dbOf(context), QStringLiteral("DELETE FROM item_trans WHERE id = ?"), {*id}) : 0;
    answer(reply, changed == 1 ? QStringLiteral("1") : QStringLiteral("0"));
}

// Request 21: "a" ad: "w" is the number of its coming events; -1 for an unknown ad.
void countAgendaItems(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto item = req::id(request, "a");
    if (!item || !req::adOwner(context, *item))
        return answer(reply, QStringLiteral("-1"));
    answer(reply, upcomingEvents(context, *item));
}

// Request 28: "i" ad, "u" user, "a" agenda choice, "t" tips choice.
void setHideData(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto item = req::id(request, "i");
    const auto user = req::id(request, "u");
    const auto agenda = req::number(request, "a");
    const auto tips = req::number(request, "t");
    if (!item || !user || !agenda || !tips || *agenda < 0 || *agenda > 2 || *tips < 0 || *tips > 2
        || !req::adOwner(context, *item) || !req::accountExists(context, *user))
        return answer(reply, QStringLiteral("-1"));
    sql::run(
        dbOf(context),
        QStringLiteral("INSERT INTO hide_prefs (item_id, user_id, agenda, tips) VALUES (?, ?, ?, ?)"
                       " ON CONFLICT(item_id, user_id) DO UPDATE SET agenda = excluded.agenda, tips = excluded.tips"),
        {*item, *user, *agenda, *tips});
    answer(reply, QStringLiteral("1"));
}

// Request 31: "u" user, "a" ad, "b" kind (0-3), "c" credits per day.
void changeKind(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto user = req::id(request, "u");
    const auto item = req::id(request, "a");
    const auto kind = req::number(request, "b");
    const auto credits = req::number(request, "c");
    if (!user || !item || !kind || *kind < 0 || *kind > 3 || !credits || *credits < 0
        || !req::mayChangeAd(context, *user, *item))
        return answer(reply, QStringLiteral("-1"));
    sql::change(dbOf(context), QStringLiteral("UPDATE items SET itemkind = ?, credits = ? WHERE id = ?"),
                {*kind, *credits, *item});
    answer(reply, QStringLiteral("1"));
}

// Request 32: "u" user, "a" ad, "b" badge (0-6), "c" badge text.
void setBadge(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto user = req::id(request, "u");
    const auto item = req::id(request, "a");
    const auto badge = req::number(request, "b");
    const QString text = req::text(request, "c");
    if (!user || !item || !badge || *badge < 0 || *badge > 6 || text.size() > 40
        || !req::mayChangeAd(context, *user, *item))
        return answer(reply, QStringLiteral("-1"));
    sql::change(dbOf(context), QStringLiteral("UPDATE items SET badgenumber = ?, badgetekst = ? WHERE id = ?"),
                {*badge, text, *item});
    answer(reply, QStringLiteral("1"));
}

// Request 34: "u" a team member, "a" ad: the owner's data and the ad's state.
void dataFromAd(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto user = req::id(request, "u");
    const auto item = req::id(request, "a");
    if (!user || !item || !req::isTeam(context, *user))
        return answer(reply, QStringLiteral("-1"));
    QSqlQuery q =
        sql::run(dbOf(context),
                 QStringLiteral("SELECT COALESCE(a.email, ''), COALESCE(a.displayname, ''), COALESCE(a.cityname, ''),"
                                " COALESCE(a.zipcode, ''), COALESCE(m.lan_id, 0), COALESCE(s.lan_id, 0), i.promocode,"
                                " i.itemkind, i.removetime, i.publiceren, i.blokkeren FROM items i"
                                " LEFT JOIN accounts a ON a.id = i.user_id LEFT JOIN subcats s ON s.id = i.subcat_id"
                                " LEFT JOIN maincats m ON m.id = s.maincat_id WHERE i.id = ?"),
                 {*item});
    if (!q.next())
        return answer(reply, QStringLiteral("-1"));
    answer(reply, QStringLiteral("1"));
    const char *keys[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"};
    for (int k = 0; k < 11; ++k)
        reply.add(QLatin1String(keys[k]), q.value(k).toString());
}

// Requests 37 and 47: "u" user (-99: every ad). "a" is a JSON array with one caption per range
// of 100 ads in title order ("first title - last title"); "w" the number of ads.
void countAds(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto user = req::number(request, "u");
    if (!user || (*user != -99 && *user <= 0))
        return answer(reply, QStringLiteral("-1"));
    QSqlQuery q = sql::run(
        dbOf(context),
        QStringLiteral("SELECT title FROM items WHERE ? = -99 OR user_id = ? ORDER BY title COLLATE NOCASE, id"),
        {*user, *user});
    QStringList titles;
    while (q.next())
        titles.append(q.value(0).toString());
    QJsonArray ranges;
    for (qsizetype start = 0; start < titles.size(); start += kAdsPerRange) {
        const qsizetype last = qMin(start + kAdsPerRange, titles.size()) - 1;
        ranges.append(titles.at(start) + QStringLiteral(" - ") + titles.at(last));
    }
    answer(reply, qint64(titles.size()));
    reply.add(QStringLiteral("a"), wire::asciiJson(ranges));
}

// Request 43: "o" source ad, "c" its new clone: the clone takes the source's pictures where it
// has none of its own (both ads of one owner).
void clonePictures(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto source = req::id(request, "o");
    const auto clone = req::id(request, "c");
    const auto sourceOwner = source ? req::adOwner(context, *source) : std::nullopt;
    if (!clone || !sourceOwner || req::adOwner(context, *clone) != *sourceOwner)
        return answer(reply, QStringLiteral("0"));
    sql::change(dbOf(context),
                QStringLiteral(
                    "UPDATE items SET"
                    " fn_logo = CASE WHEN fn_logo = '' THEN (SELECT fn_logo FROM items WHERE id = ?) ELSE fn_logo END,"
                    " title_picture_fn = CASE WHEN title_picture_fn = '' THEN (SELECT title_picture_fn FROM items"
                    " WHERE id = ?) ELSE title_picture_fn END,"
                    " photo1 = CASE WHEN photo1 = '' THEN (SELECT photo1 FROM items WHERE id = ?) ELSE photo1 END,"
                    " photo2 = CASE WHEN photo2 = '' THEN (SELECT photo2 FROM items WHERE id = ?) ELSE photo2 END,"
                    " photo3 = CASE WHEN photo3 = '' THEN (SELECT photo3 FROM items WHERE id = ?) ELSE photo3 END"
                    " WHERE id = ?"),
                {*source, *source, *source, *source, *source, *clone});
    answer(reply, QStringLiteral("1"));
}

// Request 45: "u" the team member's display name, "i" ad, "c" a follow-up note.
void followUpNote(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const QString member = req::text(request, "u");
    const auto item = req::id(request, "i");
    const QString note = req::text(request, "c");
    const bool isMember =
        !member.isEmpty()
        && sql::scalar(dbOf(context),
                       QStringLiteral("SELECT COUNT(*) FROM accounts WHERE is_team = 1 AND displayname = ?"), {member})
                   .toInt()
               > 0;
    if (!isMember || !item || note.isEmpty() || note.size() > kMaxCommentLength || !req::adOwner(context, *item))
        return answer(reply, QStringLiteral("0"));
    sql::insert(dbOf(context),
                QStringLiteral("INSERT INTO klantvolg (item_id, teamlid, datumtijd, tekst) VALUES (?, ?, ?, ?)"),
                {*item, member, req::now(), note});
    answer(reply, QStringLiteral("1"));
}

// Request 48: "e" address: "a" the moment of the last mailing to it, or empty.
void lastMailTo(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const QString address = req::text(request, "e");
    answer(reply, QStringLiteral("1"));
    reply.add(
        QStringLiteral("a"),
        address.isEmpty()
            ? QString()
            : sql::scalar(dbOf(context),
                          QStringLiteral("SELECT MAX(datumtijd) FROM mailings WHERE naaremail = ? COLLATE NOCASE"),
                          {address})
                  .toString());
}

} // namespace

void registerItemRequests(NumberedTable &table)
{
    table[5] = &claimPromoCode;
    table[7] = &newPromoCode;
    table[8] = &getPromoCode;
    table[9] = &myCredits;
    table[10] = &extendExpiry;
    table[11] = &publishAd;
    table[12] = &viewsAndLikes;
    table[13] = &setLikes;
    table[15] = &addLanguage;
    table[16] = &freeAdsCount;
    table[17] = &deleteAd;
    table[18] = &addComment;
    table[19] = &saveAgendaItem;
    table[20] = &deleteAdTranslation;
    table[21] = &countAgendaItems;
    table[28] = &setHideData;
    table[31] = &changeKind;
    table[32] = &setBadge;
    table[34] = &dataFromAd;
    table[37] = &countAds;
    table[43] = &clonePictures;
    table[45] = &followUpNote;
    table[47] = &countAds;
    table[48] = &lastMailTo;
}

} // namespace ormsvale::server
