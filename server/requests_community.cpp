// Numbered requests about interests, small ads and stories.
#include "numberedrequests.h"
#include "requestsupport.h"
#include "servercontext.h"
#include "serverdatabase.h"
#include "sqlhelpers.h"

#include "protocol/wire.h"

#include <QSqlQuery>

namespace ormsvale::server {
namespace {

using req::answer;

QSqlDatabase dbOf(ServerContext &context) { return context.db.database(); }

// "RX" (a user wants to hear) or "TX" (an ad offers); empty for anything else.
QString interestMode(const QJsonObject &request)
{
    // Upper-cased as in ownsValue, so "tx" means an ad's offer both in the rights check and here.
    const QString mode = req::text(request, "c").toUpper();
    return mode == QLatin1String("RX") || mode == QLatin1String("TX") ? mode : QString();
}

// The owner of an interest link: the user for "RX", the ad for "TX"; empty when it does not exist
// or the mode is neither.
std::optional<qint64> linkOwner(ServerContext &context, const QString &mode, const QJsonObject &request,
                                const char *userKey, const char *itemKey)
{
    if (mode.isEmpty())
        return std::nullopt;
    if (mode == QLatin1String("RX")) {
        const auto user = req::id(request, userKey);
        return user && req::accountExists(context, *user) ? user : std::nullopt;
    }
    // The user under userKey is not read for an ad; whose ad it may be is settled by
    // Owned::AdWhenOffered in the rights table.
    const auto item = req::id(request, itemKey);
    return item && req::adOwner(context, *item) ? item : std::nullopt;
}

// A free ad offers one interest at most.
bool adMayOfferMore(ServerContext &context, qint64 item)
{
    // Kind 0 is the free ad: with no link it passes (0 < 1), with one it fails, while other kinds
    // pass whatever the count. A missing ad would also read as kind 0, so callers first establish
    // through linkOwner that it exists.
    const QSqlDatabase db = dbOf(context);
    const int kind = sql::scalar(db, QStringLiteral("SELECT itemkind FROM items WHERE id = ?"), {item}).toInt();
    const int offered =
        sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM interest_links WHERE mode = 'TX' AND owner_id = ?"),
                    {item})
            .toInt();
    return kind != 0 || offered < 1;
}

// Returns whether the statement ran, not whether a row was added: a link that OR IGNORE skips
// still counts as success and keeps its old position. A missing "e" or "f" is stored as 0.
bool link(ServerContext &context, qint64 interest, const QString &mode, qint64 owner, const QJsonObject &request)
{
    return sql::run(
               dbOf(context),
               QStringLiteral("INSERT OR IGNORE INTO interest_links (interesse_id, mode, owner_id, lat, lng)"
                              " VALUES (?, ?, ?, ?, ?)"),
               {interest, mode, owner, req::number(request, "e").value_or(0), req::number(request, "f").value_or(0)})
        .isActive();
}

// Request 22: "a" user, "b" interest text, "c" RX/TX, "d" ad, "e"/"f" position x 10000.
void insertInterest(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const QString mode = interestMode(request);
    // simplified() trims the ends and folds inner white space, so the length limits and the lookup
    // see one form: "  city   walks " becomes "city walks", 10 characters.
    const QString text = req::text(request, "b").simplified();
    const std::optional<qint64> owner = linkOwner(context, mode, request, "a", "d");
    if (!owner || text.size() < 3 || text.size() > 100)
        return answer(reply, QStringLiteral("-1"));
    // Tested before anything is written, so a free ad refused with "-2" leaves no new interest
    // text behind.
    if (mode == QLatin1String("TX") && !adMayOfferMore(context, *owner))
        return answer(reply, QStringLiteral("-2"));
    const QSqlDatabase db = dbOf(context);
    // The id is read back by text instead of taken from the insert, because an ignored insert
    // creates no row; new and known texts thus reach the same link step. If the lookup finds
    // nothing, the id is 0 and the answer "-1".
    sql::run(db, QStringLiteral("INSERT OR IGNORE INTO interests (tekst) VALUES (?)"), {text});
    const qint64 interest =
        sql::scalar(db, QStringLiteral("SELECT id FROM interests WHERE tekst = ?"), {text}).toLongLong();
    answer(reply,
           interest > 0 && link(context, interest, mode, *owner, request) ? QStringLiteral("1") : QStringLiteral("-1"));
}

// Request 23: "a" user (RX) or ad (TX), "c" mode, "b" interest.
void removeInterest(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    // Nothing here compares the owner with the session. Row 23 of kRights holds that rule: "a"
    // must be the session's user for RX, or an ad that user may change for TX.
    const QString mode = interestMode(request);
    const auto owner = req::id(request, "a");
    const auto interest = req::id(request, "b");
    if (mode.isEmpty() || !owner || !interest)
        return answer(reply, QStringLiteral("-1"));
    // The mode must be part of the match because owner_id holds a user id for RX and an ad id for
    // TX: without it, removing user 7's interest could also remove the one ad 7 offers.
    const int removed =
        sql::change(dbOf(context),
                    QStringLiteral("DELETE FROM interest_links WHERE interesse_id = ? AND mode = ? AND owner_id = ?"),
                    {*interest, mode, *owner});
    answer(reply, removed > 0 ? QStringLiteral("1") : QStringLiteral("0"));
}

// Request 24: "a" user, "b" interest, "c" mode, "d" ad, "e"/"f" position x 10000.
void subscribeInterest(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const QString mode = interestMode(request);
    const auto interest = req::id(request, "b");
    const std::optional<qint64> owner = linkOwner(context, mode, request, "a", "d");
    // Unlike request 22 this adds no interest text, so the id must exist already. The && also
    // keeps an empty "b" from being dereferenced.
    const bool known =
        interest
        && sql::scalar(dbOf(context), QStringLiteral("SELECT COUNT(*) FROM interests WHERE id = ?"), {*interest})
                   .toInt()
               > 0;
    if (!owner || !known)
        return answer(reply, QStringLiteral("-1"));
    if (mode == QLatin1String("TX") && !adMayOfferMore(context, *owner))
        return answer(reply, QStringLiteral("-2"));
    answer(reply, link(context, *interest, mode, *owner, request) ? QStringLiteral("1") : QStringLiteral("-1"));
}

// Request 25: "a" user, "e"/"f" the new position x 10000 for the user's interests.
void moveInterests(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto user = req::id(request, "a");
    const auto lat = req::number(request, "e");
    const auto lng = req::number(request, "f");
    // Both coordinates are required, where link falls back on 0: a default here would overwrite
    // the position of all the user's RX links. A user without such links still gets "1".
    if (!user || !lat || !lng)
        return answer(reply, QStringLiteral("-1"));
    sql::change(dbOf(context),
                QStringLiteral("UPDATE interest_links SET lat = ?, lng = ? WHERE mode = 'RX' AND owner_id = ?"),
                {*lat, *lng, *user});
    answer(reply, QStringLiteral("1"));
}

// Request 38: "u" user, "a" small ad: removed when it is the user's (or the user is a team member).
void removeSmallAd(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto user = req::id(request, "u");
    const auto id = req::id(request, "a");
    if (!user || !id)
        return answer(reply, QStringLiteral("-1"));
    // The last bound value can switch the ownership test off: a team member binds 1, which makes
    // "? = 1" true, while anyone else binds 0 and needs a matching user_id. An unknown id and
    // another user's ad both give "-1".
    const int removed =
        sql::change(dbOf(context), QStringLiteral("DELETE FROM smallitems WHERE id = ? AND (user_id = ? OR ? = 1)"),
                    {*id, *user, req::isTeam(context, *user) ? 1 : 0});
    answer(reply, removed == 1 ? QStringLiteral("1") : QStringLiteral("-1"));
}

std::optional<qint64> storyAuthor(ServerContext &context, qint64 story)
{
    const QVariant author =
        sql::scalar(dbOf(context), QStringLiteral("SELECT user_id FROM stories WHERE id = ?"), {story});
    return author.isValid() ? std::optional<qint64>(author.toLongLong()) : std::nullopt;
}

// An unknown story has no author, so the result is false even for a team member, and publishing or
// removing it is refused.
bool mayChangeStory(ServerContext &context, qint64 user, qint64 story)
{
    const auto author = storyAuthor(context, story);
    return author && (*author == user || req::isTeam(context, user));
}

// Request 39: "u" a team member, "a" story: the author's e-mail, name, place and postcode.
void dataFromStory(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto user = req::id(request, "u");
    const auto story = req::id(request, "a");
    if (!user || !story || !req::isTeam(context, *user))
        return answer(reply, QStringLiteral("-1"));
    // The LEFT JOIN keeps the story's row when its author has no account: the answer is then "1"
    // with four empty texts. Only an unknown story yields no row and "-1".
    QSqlQuery q =
        sql::run(dbOf(context),
                 QStringLiteral("SELECT COALESCE(a.email, ''), COALESCE(a.displayname, ''), COALESCE(a.cityname, ''),"
                                " COALESCE(a.zipcode, '') FROM stories c LEFT JOIN accounts a ON a.id = c.user_id"
                                " WHERE c.id = ?"),
                 {*story});
    if (!q.next())
        return answer(reply, QStringLiteral("-1"));
    answer(reply, QStringLiteral("1"));
    reply.add(QStringLiteral("a"), q.value(0).toString())
        .add(QStringLiteral("b"), q.value(1).toString())
        .add(QStringLiteral("c"), q.value(2).toString())
        .add(QStringLiteral("d"), q.value(3).toString());
}

// Request 40: "i" story, "u" user, "p" 1 publish / 0 withdraw.
void publishStory(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto story = req::id(request, "i");
    const auto user = req::id(request, "u");
    const auto publish = req::number(request, "p");
    // mayChangeStory comes last because it dereferences story and user. "p" is stored as given, so
    // a value such as 2 has to be turned away here.
    if (!story || !user || !publish || (*publish != 0 && *publish != 1) || !mayChangeStory(context, *user, *story))
        return answer(reply, QStringLiteral("0"));
    sql::change(dbOf(context), QStringLiteral("UPDATE stories SET publiceren = ? WHERE id = ?"), {*publish, *story});
    answer(reply, QStringLiteral("1"));
}

// Request 41: "i" story, "u" user.
void removeStory(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto story = req::id(request, "i");
    const auto user = req::id(request, "u");
    // The permission check is also the existence check, so removing the same story a second time
    // answers "0".
    if (!story || !user || !mayChangeStory(context, *user, *story))
        return answer(reply, QStringLiteral("0"));
    sql::change(dbOf(context), QStringLiteral("DELETE FROM stories WHERE id = ?"), {*story});
    answer(reply, QStringLiteral("1"));
}

// Request 49: "i" story, "n" language: the story gets that language, starting from its own texts.
void addStoryLanguage(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto story = req::id(request, "i");
    const QString language = req::languageCode(req::text(request, "n"));
    if (!story || language.isEmpty() || !storyAuthor(context, *story))
        return answer(reply, QStringLiteral("0"));
    // Copying inside one statement takes the texts from the story's row itself. The last condition
    // skips the story's own language: asking "EN" for an "EN" story inserts nothing. That case,
    // and a translation OR IGNORE skips, still answer "1", and existing translated texts stay as
    // they are.
    sql::run(dbOf(context),
             QStringLiteral(
                 "INSERT OR IGNORE INTO story_trans (cl_id, language, title, subtitle, freetext1, freetext2, freetext3)"
                 " SELECT id, ?, title, subtitle, freetext1, freetext2, freetext3 FROM stories"
                 " WHERE id = ? AND language <> ?"),
             {language, *story, language});
    answer(reply, QStringLiteral("1"));
}

// Request 50: "a" a translation of a story.
void deleteStoryTranslation(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto id = req::id(request, "a");
    const int removed =
        id ? sql::change(dbOf(context), QStringLiteral("DELETE FROM story_trans WHERE id = ?"), {*id}) : 0;
    answer(reply, removed == 1 ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace

// Each number set here also has a row in kRights, which says whose session may send it. A new
// number needs one too if it acts for a user, since numberedRefusal lets a number without a row
// through as public.
void registerCommunityRequests(NumberedTable &table)
{
    table[22] = &insertInterest;
    table[23] = &removeInterest;
    table[24] = &subscribeInterest;
    table[25] = &moveInterests;
    table[38] = &removeSmallAd;
    table[39] = &dataFromStory;
    table[40] = &publishStory;
    table[41] = &removeStory;
    table[49] = &addStoryLanguage;
    table[50] = &deleteStoryTranslation;
}

} // namespace ormsvale::server
