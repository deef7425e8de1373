// The forms that change a stored ad: "z=item_iu_m", its meta data (subcategory, city, language,
// promotion code, comment and chat switches, ten keywords), and "z=item_iu_c", its content from
// the piece editor (texts, title style, dates, position, captions, accessibility). The session's
// user must own the ad (staff may change any) and the owner stays who it is; every field is
// checked before anything is stored, and a refusal names the first field that was not taken
// ("0 KEYWORD3"), so the editor can say which one.
#include "adform.h"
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
constexpr int kMaxPromoLength = 20;

QByteArray refused(const char *field) { return adform::refused(QLatin1String(field)); }

using adform::whole;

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

// The session's user and the ad the form changes, or the refusal: "0 ID" when there is no
// session or the ad is not the user's to change, "0 USER_ID" when the form names another owner.
struct Editor {
    SessionUser asker;
    qint64 item = 0;
};
std::optional<Editor> editorOf(ServerContext &context, const QStringList &lines, QByteArray *refusal)
{
    const QString token = session::fromLines(lines);
    const std::optional<SessionUser> asker =
        session::isToken(token) ? sessions::user(context.db.database(), token) : std::optional<SessionUser>();
    const auto id = whole(lines, "ID");
    if (!asker || !id || *id <= 0 || !req::mayChangeAd(context, asker->id, *id)) {
        *refusal = refused("ID");
        return std::nullopt;
    }
    // The form names the owner; it does not hand the ad to another.
    const auto user = whole(lines, "USER_ID");
    if (!user || req::adOwner(context, *id) != *user) {
        *refusal = refused("USER_ID");
        return std::nullopt;
    }
    return Editor{*asker, *id};
}

QByteArray storeMeta(ServerContext &context, const QStringList &lines)
{
    const QSqlDatabase db = context.db.database();
    QByteArray refusal;
    const std::optional<Editor> editor = editorOf(context, lines, &refusal);
    if (!editor)
        return refusal;
    const qint64 id = editor->item;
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
    QStringList keywordFields;
    for (int n = 1; n <= kKeywords; ++n)
        keywordFields.append(QStringLiteral("KEYWORD%1").arg(n));
    const adform::Columns keywords = adform::read(lines, keywordFields);
    if (!keywords.ok())
        return adform::refused(keywords.refusedField);

    const QString cityName =
        sql::scalar(db, QStringLiteral("SELECT name FROM cities WHERE id = ?"), {*city}).toString();
    QString assignments = QStringLiteral("subcat_id = ?, city_id = ?, city_name = ?, language = ?, allowchat = ?,"
                                         " allowcomments = ?, ")
                          + keywords.assignments();
    QVariantList values = QVariantList{*subcat, *city, cityName, language, *chat, *comments} + keywords.values;
    // Promotion codes are the team's to hand out.
    if (editor->asker.isTeam) {
        assignments += QStringLiteral(", promocode = ?");
        values.append(promo);
    }
    values.append(id);
    if (!sql::run(db, QStringLiteral("UPDATE items SET %1 WHERE id = ?").arg(assignments), values).isActive())
        return QByteArrayLiteral("0");
    QStringList words;
    for (const QVariant &keyword : keywords.values)
        words.append(keyword.toString());
    linkKeywords(db, id, words);
    return QByteArrayLiteral("1");
}

constexpr qint64 kHighestKind = 3;

// "z=item_iu_c": the content of a stored ad. Kind and credits are bought, not edited: the form
// names them, and they must be what a form can hold, but they are not stored from it; neither
// are picture names, which come with the pictures.
QByteArray storeContent(ServerContext &context, const QStringList &lines)
{
    QByteArray refusal;
    const std::optional<Editor> editor = editorOf(context, lines, &refusal);
    if (!editor)
        return refusal;
    const auto kind = whole(lines, "ITEMKIND");
    if (!kind || *kind < 0 || *kind > kHighestKind)
        return refused("ITEMKIND");
    const auto credits = whole(lines, "CREDITS");
    if (!credits || *credits < 0)
        return refused("CREDITS");
    QString refusedField;
    const std::optional<adform::Position> at = adform::position(lines, &refusedField);
    if (!at)
        return adform::refused(refusedField);
    if (adform::value(lines, "TITLE").isEmpty())
        return refused("TITLE");
    adform::Columns content = adform::read(lines, adform::contentFields());
    if (!content.ok())
        return adform::refused(content.refusedField);
    content.add(QStringLiteral("gpslat"), at->lat);
    content.add(QStringLiteral("gpslong"), at->lng);
    content.values.append(editor->item);
    if (sql::change(context.db.database(),
                    QStringLiteral("UPDATE items SET %1 WHERE id = ?").arg(content.assignments()), content.values)
        != 1)
        return QByteArrayLiteral("0");
    return QByteArrayLiteral("1");
}

} // namespace

void registerItemMetaCommands(QHash<QString, RelayHandler> &table)
{
    table.insert(QStringLiteral("item_iu_m"), &storeMeta);
    table.insert(QStringLiteral("item_iu_c"), &storeContent);
}

} // namespace ormsvale::server
