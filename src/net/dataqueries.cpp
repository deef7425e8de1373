/*
 * Turns query numbers into JSON objects built from the program's global search state, and brings
 * the replies back to the screens. getSQL() builds a query and passes it to the installed
 * transport; DispatchDataRecords() later finds the outcome in the flags of dbrecs and calls the
 * receiver of the current page. Category replies are parsed here into maincats and subcats, while
 * other replies go to their receivers as raw text. The globals a query reads must be set before
 * getSQL(), and the transport must be installed by then.
 */
#include "net/dataqueries.h"

#include "common/texthelpers.h"
#include "common/uLanguage.h"
#include "net/numberformat.h"
#include "net/receivers.h"
#include "net/requestglobals.h"
#include "net/sessionfields.h"
#include "protocol/jsonmembers.h"
#include "protocol/wire.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace dataqueries {
namespace {

// Empty until SetQueryTransport() fills it; getSQL() tests for that before calling.
QueryTransport &transport()
{
    static QueryTransport instance;
    return instance;
}

// The subcategory that stands for "agenda events" in a search.
constexpr int kAgendaSubcategory = 1000;

QString num(long long value) { return QString::number(value); }

// Box pairs in the order the server reads them.
void addBox(wire::OrderedJson &o, const TQueryBox &box, int decimals)
{
    o.add("minlat", numberformat::FormatNumberN(box.minlat, 10, decimals))
        .add("maxlat", numberformat::FormatNumberN(box.maxlat, 10, decimals))
        .add("minlong", numberformat::FormatNumberN(box.minlong, 10, decimals))
        .add("maxlong", numberformat::FormatNumberN(box.maxlong, 10, decimals));
}

// The factor scales the half-size, not the radius setting itself: a radius of 5000 m gives
// 0.000785 rad with factor 1 and 0.00157 rad with factor 2.
TQueryBox searchBox(double radiusFactor)
{
    return BoxAround(searchfor.lat, searchfor.long_, HalfSizeForRadius(searchfor.radius) * radiusFactor);
}

QString dayText(TDateTime daycount) { return FromTDateTime(daycount).date().toString(QStringLiteral("dd.MM.yyyy")); }

// Parses a category reply into `list`; an element that is not an object ends the list there.
template <typename Cat>
bool parseCategories(const QString &s, QList<Cat> &list, const char *what,
                     const std::function<QString(const QJsonObject &, int lanId)> &titleOf)
{
    // An empty reply or "0" counts as success, but `list` keeps what it held before.
    if (s.isEmpty() || s == QLatin1String("0"))
        return true;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(s.toUtf8(), &error);
    // Covers both broken JSON and valid JSON of another type; in the second case the parser
    // reports no error, hence the separate log text.
    if (!doc.isArray()) {
        Log(QStringLiteral("%1: %2").arg(QLatin1String(what), error.error == QJsonParseError::NoError
                                                                  ? QStringLiteral("not a list")
                                                                  : error.errorString()));
        return false;
    }
    const QJsonArray array = doc.array();
    // Collected apart from `list`, so a rejected reply cannot disturb the categories in use.
    QList<Cat> parsed;
    parsed.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (!element.isObject()) {
            Log(QStringLiteral("%1: entry %2 is not an object").arg(QLatin1String(what)).arg(parsed.size()));
            // The entries read so far are still accepted: [{...}, {...}, 5, {...}] yields two
            // categories and returns true. parsed.size() is the index of the bad entry because
            // each earlier one was appended.
            break;
        }
        const QJsonObject o = element.toObject();
        Cat cat;
        cat.id = jsonmember::Int(o, "id");
        cat.lan_id = jsonmember::Int(o, "lan_id");
        cat.title = titleOf(o, cat.lan_id);
        parsed.append(cat);
    }
    list = parsed;
    return true;
}

bool pageIs(const char *code) { return currentpage == QLatin1String(code); }

// Hands the reply of `kind` to `receive` when `ready`; a query of that kind that got no reply
// goes to `failed` instead (and is dropped when there is none).
void offer(Tdbkind kind, bool ready, const std::function<void(const QString &)> &receive,
           const std::function<void()> &failed = {})
{
    Tdbrec &rec = dbrecs[kind];
    // Neither flag is touched here, so an outcome for a page that is not open waits for a later
    // call.
    if (!ready)
        return;
    // exchange() takes the flag in one step, so one reply is handed over once. It is cleared
    // before `receive` runs; a reply that arrives meanwhile sets it again and is not lost.
    if (rec.changed.exchange(false, std::memory_order_acq_rel)) {
        rec.failed.store(false, std::memory_order_release);
        receive(rec.json.get());
    } else if (rec.failed.exchange(false, std::memory_order_acq_rel) && failed) {
        failed();
    }
}

void toScreen(Tdbkind kind, const char *page, Receiver receiver, Receiver failed)
{
    offer(
        kind, pageIs(page), [receiver](const QString &json) { receivers::Call(receiver, json); },
        [failed] { receivers::Call(failed); });
}

} // namespace

// All angles are in radians. For lat 0.9 and d 0.000157, cos(lat) is about 0.622, so the longitude
// half-size becomes about 0.000253.
TQueryBox BoxAround(double lat, double long_, double d)
{
    const double e = std::fabs(d / std::cos(lat));
    return {lat - d, lat + d, long_ - e, long_ + e};
}

// One kilometre on the ground is about 1/6370 of the earth's radius, which gives 0.000157 rad.
double HalfSizeForRadius(double metres) { return 0.000157 * metres / 1000.0; }

// Which globals count depends on the number, and the same profile.db_id goes out as "user_id" or
// "my_id" according to the query. Pairs keep the order in which they are added.
QString BuildQuery(int sqlnr)
{
    wire::OrderedJson o;
    o.add("z", num(sqlnr));
    const QString lan = profile.language;
    const QString dbId = num(profile.db_id);
    switch (sqlnr) {
    case 7:
        addBox(o, searchBox(agendarange), 6);
        o.add("lan", lan).add("adate", dayText(agendadate)).add("user_id", dbId);
        break;
    case 9:
        addBox(o, searchBox(agendarange), 6);
        o.add("amonth", num(agendamonth)).add("ayear", num(agendayear)).add("user_id", dbId);
        break;
    case 10: o.add("cat_id", num(subcatparent)); break;
    case 11:
        addBox(o, searchBox(1), 6);
        o.add("user_id", dbId);
        break;
    case 12:
        // The same scale as HalfSizeForRadius(), written per metre: 1500 m gives 0.0002355 rad.
        // The centre is the around-here position, not the one in searchfor.
        addBox(o, BoxAround(aroundlat, aroundlong, 0.000000157 * aroundradius), 7);
        o.add("lan", lan).add("my_id", dbId);
        break;
    case 13:
        o.add("asubcat_id", num(searchfor.subcategorie_id));
        addBox(o, searchBox(1), 7);
        o.add("lan", lan)
            .add("keyword_id", searchfor.search_by_keyword ? num(searchfor.keyword_id) : QStringLiteral("0"))
            .add("my_id", dbId);
        // The agenda's period chosen on the date-range screen; a server that does not know the
        // two pairs ignores them.
        if (searchfor.subcategorie_id == kAgendaSubcategory)
            o.add("startdate", dayText(searchfor.startdate)).add("enddate", dayText(searchfor.enddate));
        break;
    case 14: o.add("my_id", dbId); break;
    case 15: o.add("user_id", dbId); break;
    case 16:
        addBox(o, searchBox(1), 7);
        o.add("lan", lan);
        break;
    default:
        // 6, 8 and unknown numbers carry "z" alone.
        break;
    }
    // Runs after the switch, so queries that carry only "z" get the session fields too.
    sessionfields::addToQuery(o);
    return o.toString();
}

void SetQueryTransport(QueryTransport t) { transport() = std::move(t); }

// The failed flag is cleared before the transport starts, so a failure reported by the new query
// cannot be wiped out. A kind outside the range of dbrecs skips only this clearing; its query is
// still handed on.
void getSQL(int sqlnr, Tdbkind dbkind)
{
    // A failure of an earlier query of this kind is no longer news.
    if (dbkind >= 0 && dbkind < kDbkindCount)
        dbrecs[dbkind].failed.store(false, std::memory_order_release);
    const QString query = BuildQuery(sqlnr);
    if (transport())
        transport()(dbkind, query);
    else
        Log(QStringLiteral("query %1 not sent: no connection module").arg(sqlnr));
}

void LoadMainCats() { getSQL(8, dbMainCat); }

// A QObject belongs to the thread that creates it, so the first call should come from the
// user-interface thread.
TMainCatsEvents &MainCatsEvents()
{
    static TMainCatsEvents events;
    return events;
}

void LoadSubCats(int cat)
{
    // Must be set before getSQL(), because BuildQuery() reads the parent category from this
    // global.
    subcatparent = cat;
    getSQL(10, dbSubCat);
}

bool ParseMainCats(const QString &s)
{
    return parseCategories<tMainCat>(s, maincats, "ParseMainCats", [](const QJsonObject &, int lanId) {
        // Category names come from the UI texts; "&" would read as a mnemonic on buttons.
        return CaptionEscape(lan(lanId));
    });
}

bool ParseSubCats(const QString &s)
{
    return parseCategories<tSubCat>(s, subcats, "ParseSubCats", [](const QJsonObject &o, int lanId) {
        // A positive lan_id selects a UI text in the user's language; otherwise the title sent in
        // the reply is used.
        return lanId > 0 ? lan(lanId) : jsonmember::Text(o, "title");
    });
}

// Has to be called again and again: each call handles only what is ready for the page open at that
// moment.
void DispatchDataRecords()
{
    toScreen(dbLastLogins, "M6", Receiver::M6_ShowList, Receiver::M6_QueryFailed);
    toScreen(dbAgenda, "K", Receiver::K_ParseAgenda, Receiver::K_QueryFailed);
    // Main categories are taken on any page; their own page and the category choosers hear when
    // they did not come.
    const auto mainCatsFailed = [] {
        // The signal goes out whatever page is open, whereas the receiver call below needs page
        // "B".
        emit MainCatsEvents().failed();
        if (pageIs("B"))
            receivers::Call(Receiver::B_QueryFailed);
    };
    offer(
        dbMainCat, true,
        [&mainCatsFailed](const QString &json) {
            // A guide without categories has not really answered either.
            if (!ParseMainCats(json) || maincats.isEmpty())
                mainCatsFailed();
            else
                emit MainCatsEvents().arrived();
        },
        mainCatsFailed);
    toScreen(dbAgendaEvents, "K", Receiver::K_ParseAndShowCalendarEvents, Receiver::K_QueryFailed);

    // The subcategory list and the category choosers; only the list says that loading failed.
    static const struct {
        // Receiver::Count in `failed` means that the page has no receiver for failures.
        const char *page;
        Receiver receiver;
        Receiver failed;
    } subCatPages[] = {{"B1", Receiver::B1_ParseAndShow, Receiver::B1_QueryFailed},
                       {"Q9", Receiver::Q9_FillSubCatCombo, Receiver::Count},
                       {"F", Receiver::F_FillSubCatCombo, Receiver::Count},
                       {"A7B1", Receiver::A7B1_VulCatCombo, Receiver::Count}};
    // The targets share one record, and offer() clears its flag, so the first target whose page is
    // current takes the reply. Capturing by reference works because offer() calls the lambdas
    // before it returns.
    for (const auto &target : subCatPages) {
        const auto failed = [&target] {
            if (target.failed != Receiver::Count)
                receivers::Call(target.failed);
        };
        offer(
            dbSubCat, pageIs(target.page),
            [&target, &failed](const QString &json) {
                // subcats is filled before the receiver runs, so the receiver can use the parsed
                // list as well as the raw reply.
                if (ParseSubCats(json))
                    receivers::Call(target.receiver, json);
                else
                    failed();
            },
            failed);
    }

    toScreen(dbToday, "A4", Receiver::A4_ParseData, Receiver::A4_QueryFailed);
    // This kind and dbitemsll feed the same screen through the same receivers; if both are ready,
    // the dbitemsll reply comes second.
    toScreen(dbAroundHere, "B1B", Receiver::B1B_ParseData2, Receiver::B1B_QueryFailed);
    toScreen(dbitemsll, "B1B", Receiver::B1B_ParseData2, Receiver::B1B_QueryFailed);
    toScreen(dbMyCouleurLocales, "L2", Receiver::L2_ParseAndShowData, Receiver::L2_QueryFailed);
    toScreen(dbMySmallItems, "A7B", Receiver::A7B_ParseAndShow, Receiver::A7B_QueryFailed);
    toScreen(dbCouleurLocales, "L", Receiver::L_ParseAndShowData, Receiver::L_QueryFailed);
}

} // namespace dataqueries
