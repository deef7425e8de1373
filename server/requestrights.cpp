// Who may do what. The client names the acting user by an id in each request; the server trusts
// only the session, and checks that the id, and everything the request changes, is that user's.
#include "requestrights.h"

#include "numberedrequests.h"
#include "requestsupport.h"
#include "servercontext.h"
#include "serverdatabase.h"
#include "sqlhelpers.h"

#include "protocol/session.h"

#include <array>

namespace ormsvale::server {
namespace {

// What a value of a request names, and so whose it is.
enum class Owned {
    Ad,
    AdTranslation,
    Story,
    StoryTranslation,
    AdWhenOffered,  // an ad, checked only when the interest's mode "c" is "TX"
    UserOrAdByMode, // the user for mode "RX", an ad for "TX"
};

struct OwnedValue {
    const char *key = nullptr;
    Owned kind = Owned::Ad;
};

struct Rights {
    int number = 0;
    const char *userKey = nullptr; // the value naming the acting user, if the request has one
    std::array<OwnedValue, 2> owned{};
    bool teamOnly = false;
    const char *refused = "0"; // the "w" the request's reply already uses for failure
};

// One row per request that acts for a user; a request without a row is public.
// clang-format off
constexpr Rights kRights[] = {
    {5,  "u"}, {8, "i", {}, true}, {9, "i"},
    {10, "u", {{{"i", Owned::Ad}}}}, {11, "u", {{{"i", Owned::Ad}}}},
    {12, "m"}, {13, "m"},
    {15, "u", {{{"i", Owned::Ad}}}}, {16, "u"}, {17, "u", {{{"i", Owned::Ad}}}}, {18, "u"},
    {19, nullptr, {{{"b", Owned::Ad}}}}, {20, nullptr, {{{"a", Owned::AdTranslation}}}},
    {22, "a", {{{"d", Owned::AdWhenOffered}}}, false, "-1"},
    {23, nullptr, {{{"a", Owned::UserOrAdByMode}}}, false, "-1"},
    {24, "a", {{{"d", Owned::AdWhenOffered}}}, false, "-1"},
    {25, "a", {}, false, "-1"}, {26, "a", {}, false, "-1"}, {28, "u", {}, false, "-1"},
    {30, "u", {}, false, "-1"},
    {31, "u", {{{"a", Owned::Ad}}}, false, "-1"}, {32, "u", {{{"a", Owned::Ad}}}, false, "-1"},
    {34, "u", {}, true, "-1"}, {36, "i", {}, false, "-1"}, {37, "u", {}, false, "-1"},
    {38, "u", {}, false, "-1"}, {39, "u", {}, true, "-1"},
    {40, "u", {{{"i", Owned::Story}}}}, {41, "u", {{{"i", Owned::Story}}}}, {42, "u"},
    {43, nullptr, {{{"o", Owned::Ad}, {"c", Owned::Ad}}}}, {45, nullptr, {}, true},
    {46, "i"}, {47, "u", {}, true, "-1"}, {48, nullptr, {}, true},
    {49, nullptr, {{{"i", Owned::Story}}}}, {50, nullptr, {{{"a", Owned::StoryTranslation}}}},
};
// clang-format on

// "Every ad" instead of a user: team members only.
constexpr qint64 kEveryone = -99;

const Rights *rightsOf(int number)
{
    for (const Rights &r : kRights)
        if (r.number == number)
            return &r;
    return nullptr;
}

std::optional<qint64> ownerOf(ServerContext &context, Owned kind, qint64 id)
{
    static const char *const statements[] = {
        "SELECT user_id FROM items WHERE id = ?",
        "SELECT i.user_id FROM item_trans t JOIN items i ON i.id = t.item_id WHERE t.id = ?",
        "SELECT user_id FROM stories WHERE id = ?",
        "SELECT s.user_id FROM story_trans t JOIN stories s ON s.id = t.cl_id WHERE t.id = ?",
    };
    const int row = kind == Owned::Ad || kind == Owned::AdWhenOffered || kind == Owned::UserOrAdByMode ? 0
                    : kind == Owned::AdTranslation                                                     ? 1
                    : kind == Owned::Story                                                             ? 2
                                                                                                       : 3;
    const QVariant owner = sql::scalar(context.db.database(), QLatin1String(statements[row]), {id});
    if (!owner.isValid())
        return std::nullopt;
    return owner.toLongLong();
}

// Whether the session user may act on the value: an unknown object is left to the handler,
// which answers it in its own terms.
bool ownsValue(ServerContext &context, const SessionUser &user, const OwnedValue &value, const QJsonObject &request)
{
    const QString mode = req::text(request, "c").toUpper();
    if (value.kind == Owned::AdWhenOffered && mode != QLatin1String("TX"))
        return true;
    const auto id = req::number(request, value.key);
    if (!id || *id <= 0)
        return true;
    if (value.kind == Owned::UserOrAdByMode && mode != QLatin1String("TX"))
        return *id == user.id;
    const auto owner = ownerOf(context, value.kind, *id);
    return !owner || *owner == user.id || user.isTeam;
}

} // namespace

std::optional<SessionUser> sessionOf(ServerContext &context, const QString &token)
{
    if (!session::isToken(token))
        return std::nullopt;
    return sessions::user(context.db.database(), token);
}

std::optional<QString> numberedRefusal(ServerContext &context, int number, const QJsonObject &request)
{
    const Rights *rights = rightsOf(number);
    if (!rights)
        return std::nullopt;
    const QString refused = QLatin1String(rights->refused);
    const std::optional<SessionUser> user = sessionOf(context, session::fromJson(request));
    if (rights->teamOnly && !(user && user->isTeam))
        return refused;
    if (rights->userKey) {
        // No user named (0, empty): the request acts for nobody, and the handler decides.
        const qint64 named = req::number(request, rights->userKey).value_or(0);
        if (named == kEveryone && !(user && user->isTeam))
            return refused;
        if (named > 0 && !(user && user->id == named))
            return refused;
    }
    for (const OwnedValue &value : rights->owned) {
        if (!value.key)
            continue;
        if (!user || !ownsValue(context, *user, value, request))
            return refused;
    }
    return std::nullopt;
}

bool dataQueryAllowed(ServerContext &context, int number, const QJsonObject &request)
{
    // The user whose own lists queries 14 and 15 read.
    const char *userKey = number == 14 ? "my_id" : number == 15 ? "user_id" : nullptr;
    if (number != 6 && !userKey)
        return true;
    const std::optional<SessionUser> user = sessionOf(context, session::fromJson(request));
    if (number == 6)
        return user && user->isTeam;
    const qint64 named = req::number(request, userKey).value_or(0);
    return named <= 0 || (user && (user->id == named || user->isTeam));
}

} // namespace ormsvale::server
