// "z=item_iu_m": the meta data of an existing ad (subcategory, city, language, promotion code,
// comment and chat switches, ten keywords). The session's user must own the ad (staff may change
// any); every field is checked before anything is stored, and a refusal names the first field
// that was not taken ("0 KEYWORD3"), so the editor can say which one.
#include "recordjson.h"
#include "relaycommands.h"
#include "requestsupport.h"
#include "servercontext.h"
#include "serverdatabase.h"
#include "sessions.h"
#include "sqlhelpers.h"

#include "protocol/session.h"
#include "protocol/wire.h"

namespace ormsvale::server {
namespace {

constexpr int kKeywords = 10;
constexpr int kMaxKeywordLength = 48;
constexpr int kMaxPromoLength = 20;

QByteArray refused(const char *field) { return QByteArrayLiteral("0 ") + field; }

std::optional<qint64> whole(const QStringList &lines, const char *name)
{
    return records::whole(wire::lineValue(lines, QLatin1String(name)).trimmed());
}

bool exists(const QSqlDatabase &db, const char *table, qint64 id)
{
    return sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = ?").arg(QLatin1String(table)), {id})
               .toInt()
           == 1;
}

bool isSwitch(const std::optional<qint64> &value) { return value && (*value == 0 || *value == 1); }

// The search words of the ad follow its keywords (upper case, as the lookups compare them).
void linkKeywords(const QSqlDatabase &db, qint64 item, const QStringList &keywords)
{
    sql::run(db, QStringLiteral("DELETE FROM item_keywords WHERE item_id = ?"), {item});
    for (const QString &keyword : keywords) {
        const QString word = keyword.simplified().toUpper();
        if (word.isEmpty())
            continue;
        sql::run(db, QStringLiteral("INSERT OR IGNORE INTO keywords (word) VALUES (?)"), {word});
        sql::run(db,
                 QStringLiteral("INSERT OR IGNORE INTO item_keywords (item_id, keyword_id)"
                                " SELECT ?, id FROM keywords WHERE word = ?"),
                 {item, word});
    }
}

QByteArray storeMeta(ServerContext &context, const QStringList &lines)
{
    const QSqlDatabase db = context.db.database();
    const QString token = session::fromLines(lines);
    const std::optional<SessionUser> asker =
        session::isToken(token) ? sessions::user(db, token) : std::optional<SessionUser>();
    const auto id = whole(lines, "ID");
    if (!asker || !id || *id <= 0 || !req::mayChangeAd(context, asker->id, *id))
        return refused("ID");
    // The owner stays who it is: the form names him, it does not hand the ad to another.
    const auto user = whole(lines, "USER_ID");
    if (!user || req::adOwner(context, *id) != *user)
        return refused("USER_ID");
    const auto subcat = whole(lines, "SUBCAT_ID");
    if (!subcat || !exists(db, "subcats", *subcat))
        return refused("SUBCAT_ID");
    const auto city = whole(lines, "CITY_ID");
    if (!city || !exists(db, "cities", *city))
        return refused("CITY_ID");
    const QString language = req::languageCode(wire::lineValue(lines, QStringLiteral("LANGUAGE")));
    if (language.isEmpty())
        return refused("LANGUAGE");
    const QString promo = wire::lineValue(lines, QStringLiteral("PROMO")).trimmed();
    if (promo.size() > kMaxPromoLength)
        return refused("PROMO");
    const auto chat = whole(lines, "ALLOWCHAT");
    if (!isSwitch(chat))
        return refused("ALLOWCHAT");
    const auto comments = whole(lines, "ALLOWCOMMENTS");
    if (!isSwitch(comments))
        return refused("ALLOWCOMMENTS");
    QStringList keywords;
    for (int n = 1; n <= kKeywords; ++n) {
        const QString name = QStringLiteral("KEYWORD%1").arg(n);
        const QString keyword = wire::lineValue(lines, name);
        if (keyword.size() > kMaxKeywordLength)
            return QByteArrayLiteral("0 ") + name.toLatin1();
        keywords.append(keyword);
    }

    const QString cityName =
        sql::scalar(db, QStringLiteral("SELECT name FROM cities WHERE id = ?"), {*city}).toString();
    QString assignments = QStringLiteral("subcat_id = ?, city_id = ?, city_name = ?, language = ?, allowchat = ?,"
                                         " allowcomments = ?");
    QVariantList values = {*subcat, *city, cityName, language, *chat, *comments};
    for (int n = 1; n <= kKeywords; ++n) {
        assignments += QStringLiteral(", keyword%1 = ?").arg(n);
        values.append(keywords.at(n - 1));
    }
    // Promotion codes are the team's to hand out.
    if (asker->isTeam) {
        assignments += QStringLiteral(", promocode = ?");
        values.append(promo);
    }
    values.append(*id);
    if (!sql::run(db, QStringLiteral("UPDATE items SET %1 WHERE id = ?").arg(assignments), values).isActive())
        return QByteArrayLiteral("0");
    linkKeywords(db, *id, keywords);
    return QByteArrayLiteral("1");
}

} // namespace

void registerItemMetaCommands(QHash<QString, RelayHandler> &table)
{
    table.insert(QStringLiteral("item_iu_m"), &storeMeta);
}

} // namespace ormsvale::server
