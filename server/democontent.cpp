// Fills the guide's content into a fresh database: the same categories, places, ads, events,
// stories, small ads, interests, tips, comments and likes on every start (a fixed seed; dates
// are counted from the day of seeding so that the agenda always lies ahead).
#include "citygazetteer.h"
#include "democatalogue.h"
#include "serverdemodata.h"
#include "sqlhelpers.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QtMath>

namespace ormsvale::server {
namespace {

using namespace demo;

// Every draw of m_rng comes from one sequence that starts at this seed, so a value depends on how
// many draws were made before it. Adding, removing or moving a single draw changes the content
// that is drawn after it, even in other methods. agendaMonthEvents() uses a second generator and
// galleries() uses none for that reason.
constexpr quint32 kSeed = 20261214;
// The ads get the ids 5001 to 5300, and agendaCategoryAds() goes on from 5301. The remainder tests
// on the ad index, in ownerFor() and ad(), decide how many ads get a special state, so another
// count changes those numbers too.
constexpr int kAdCount = 300;
// Owners are numbered from here without gaps, in the order of ownerNames(). commentsAndLikes()
// relies on that when it turns an owner id back into a name by subtracting this value.
constexpr qint64 kFirstOwnerId = 110;
// This ad is the bakery. It has a fixed title, kind and owner, and demoAccountsAds(),
// bakeryPieces() and galleries() pick it out by this id.
constexpr qint64 kFirstAdId = 5001;
constexpr qint64 kAdvertiserId = 102;
constexpr qint64 kTeamId = 103;

// Prepared statements kept for the whole seed: most inserts repeat thousands of times.
class Statements {
public:
    explicit Statements(const QSqlDatabase &db) : m_db(db) {}
    // Runs the statement with its values bound in order; the new row's id, or 0 on failure.
    qint64 insert(const QString &statement, const QVariantList &values)
    {
        // The cache key is the SQL text itself, so two calls share a prepared statement only when
        // their texts are equal to the letter.
        auto it = m_prepared.find(statement);
        if (it == m_prepared.end()) {
            QSqlQuery q(m_db);
            if (!q.prepare(statement)) {
                qWarning("ormsvale-server: seed statement not prepared: %s", qPrintable(q.lastError().text()));
                return 0;
            }
            it = m_prepared.insert(statement, q);
        }
        // Binding is by position, so the values must come in the order of the question marks. The
        // list starts over after each exec, which lets the same prepared query be filled again.
        for (const QVariant &value : values) {
            // A null text would be stored as NULL; the text columns hold "" instead.
            const bool nullText = value.typeId() == QMetaType::QString && value.toString().isNull();
            it->addBindValue(nullText ? QVariant(QStringLiteral("")) : value);
        }
        if (!it->exec()) {
            qWarning("ormsvale-server: seed insert failed: %s", qPrintable(it->lastError().text()));
            return 0;
        }
        // The id has a meaning only after an INSERT that added a row. Callers that send an UPDATE
        // or an INSERT OR IGNORE through here leave the result unused.
        return it->lastInsertId().toLongLong();
    }

private:
    QSqlDatabase m_db;
    // Kept as long as the Seeder lives. Rows with a different set of columns, such as ads with one
    // photo and ads with three, each get an entry of their own.
    QHash<QString, QSqlQuery> m_prepared;
};

// An insert built column by column, so that a statement and its values cannot drift apart.
class Row {
public:
    // Returns the row itself so that calls can be chained. In such a chain the arguments are
    // evaluated call by call from left to right, so random draws inside it happen in the order in
    // which the columns are written.
    Row &set(const char *column, const QVariant &value)
    {
        m_columns.append(QLatin1String(column));
        m_values.append(value);
        return *this;
    }
    // Builds one question mark per column. Setting id and title for maincats gives "INSERT INTO
    // maincats (id,title) VALUES (?,?)". Table and column names go into the text as they are and
    // so have to be fixed names from the code; only the values are bound.
    qint64 insertInto(Statements &statements, const char *table) const
    {
        QStringList marks;
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            marks.append(QStringLiteral("?"));
        // The same columns in the same order give the same text, and that is what lets Statements
        // find its prepared query again.
        return statements.insert(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QLatin1String(table), m_columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            m_values);
    }

private:
    QStringList m_columns;
    QVariantList m_values;
};

// Empty parts are dropped, so "a||b" gives two entries and not three. In lists that run parallel,
// such as the Dutch and English subtitles, an empty entry would therefore shift the ones after it.
QStringList split(const char *text) { return QString::fromUtf8(text).split(QLatin1Char('|'), Qt::SkipEmptyParts); }
QString u8(const char *text) { return QString::fromUtf8(text); }
// The catalogue and the gazetteer constants of this seed are written in degrees, while the
// positions of ads, events and stories are stored in radians. Convert exactly once, on the way
// from a Town or Venue to a row.
double radians(double degrees) { return degrees * M_PI / 180.0; }
// Year first and zero-padded, so that comparing two stamps as text gives the same result as
// comparing the moments. The host query in agendaMonthEvents() compares removetime in that way.
QString stamp(const QDateTime &moment) { return moment.toString(QStringLiteral("yyyy-MM-dd hh:mm")); }
QString dayStamp(const QDate &day, int hour = 0, int minute = 0) { return stamp(QDateTime(day, QTime(hour, minute))); }

// A small slug for made-up web and mail addresses: "Het Anker" -> "hetanker".
QString slug(const QString &text)
{
    // Form D splits an accented letter into its base letter and a separate mark. The mark fails
    // the test below and the letter stays: "Café 't Zand" becomes "cafetzand". A text without any
    // letter a to z or digit gives an empty slug.
    QString out;
    for (QChar c : text.normalized(QString::NormalizationForm_D).toLower()) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c.isDigit())
            out.append(c);
    }
    return out;
}

// Runs the seeding steps in one fixed order on one database connection. The steps hand data to
// each other through members: owners() fills m_owners, ads() fills m_ads, and later steps draw
// their users and ads from those two lists. Each step returns false after noting in m_failure what
// went wrong, and run() turns that into the error text. The steps also share the random generator,
// so their order shapes the content as well as the links between rows.
class Seeder {
public:
    explicit Seeder(const QSqlDatabase &db) : m_db(db), m_sql(db), m_rng(kSeed), m_today(QDate::currentDate()) {}

    bool run(QString &error)
    {
        // The chain stops at the first step that fails. owners() has to come before the steps that
        // draw from m_owners, and ads() before those that draw from m_ads. agendaMonthEvents()
        // reads its hosts before demoAccountsAds() changes kinds and end dates, and galleries()
        // comes after that change because it selects ads by their stored kind.
        const bool ok = categories() && cities() && owners() && ads() && agendaCategoryAds() && agendaEvents()
                        && storiesAndTranslations() && smallAdsTable() && interestsAndTips() && commentsAndLikes()
                        && logins() && mailings() && agendaMonthEvents() && demoAccountsAds() && bakeryPieces()
                        && galleries();
        if (!ok)
            error = QStringLiteral("demo content could not be stored: %1").arg(m_failure);
        return ok;
    }

private:
    // Gives 0 to n - 1. For n of 1 or less it returns 0 without touching the generator, so a list
    // that grows from one entry to two also adds a draw to the sequence.
    int pick(int n) { return n <= 1 ? 0 : static_cast<int>(m_rng.bounded(n)); }
    // True for percent out of 100 draws on average: chance(35) holds for the values 0 to 34. It
    // uses one draw whatever the outcome.
    bool chance(int percent) { return pick(100) < percent; }
    // The list must hold at least one entry, as at(0) is read even when pick() gets a size of 0.
    // anyOf() accepts an empty list and then returns an empty string.
    template <typename T> const T &any(const QList<T> &list) { return list.at(pick(list.size())); }
    QString anyOf(const QStringList &list) { return list.isEmpty() ? QString() : list.at(pick(list.size())); }

    // Returns false so that a step can note the reason and leave in one return statement.
    bool fail(const QString &what)
    {
        m_failure = what;
        return false;
    }
    // An id above 0 counts as success, matching the 0 that Statements::insert() returns on
    // failure. The text is kept only in the failing case.
    bool stored(qint64 id, const char *what) { return id > 0 || fail(QLatin1String(what)); }

    // A point within radiusKm of a town's centre, in radians.
    QPair<double, double> near(const Town &town, double radiusKm)
    {
        // The angle and the distance are drawn in separate statements, which fixes the order of
        // the two draws.
        const double angle = m_rng.generateDouble() * 2 * M_PI;
        // The square root spreads the points evenly over the circle's area; without it they would
        // crowd around the centre. A draw of 0.25 gives half the radius, and a quarter of the area
        // does lie within half the radius.
        const double distance = std::sqrt(m_rng.generateDouble()) * radiusKm;
        const double dLat = distance / 111.2 * std::sin(angle);
        // A degree of latitude is about 111.2 km everywhere, but a degree of longitude shrinks
        // with the cosine of the latitude. At 51.44 degrees it is about 69.3 km, so 1.5 km due
        // east adds roughly 0.0216 degrees.
        const double dLong = distance / (111.2 * std::cos(radians(town.lat))) * std::cos(angle);
        return {radians(town.lat + dLat), radians(town.lng + dLong)};
    }

    // Draws a town with a probability in proportion to its weight, by walking the list and taking
    // off each weight that is passed. With weights 5, 3 and 2 and a draw of 6, the first town is
    // passed (6 - 5 = 1) and the second is taken because 1 < 3.
    const Town &weightedTown()
    {
        int total = 0;
        for (const Town &t : towns())
            total += t.weight;
        int n = pick(total);
        for (const Town &t : towns()) {
            if (n < t.weight)
                return t;
            n -= t.weight;
        }
        // Reached when no weight is above 0, because the draw is below the total in the other
        // cases.
        return towns().first();
    }
    // Compares the bytes exactly, capitals included. A name that is not in the list gives the
    // first town and no error, so a misspelt town in the catalogue shows up only as a wrong place.
    const Town &townNamed(const char *name)
    {
        for (const Town &t : towns()) {
            if (qstrcmp(t.name, name) == 0)
                return t;
        }
        return towns().first();
    }

    // House numbers run from 1 to 120. The number is drawn before the name although it is printed
    // after it; swapping the two would change the seeded addresses.
    QString street(const Town &town)
    {
        // One draw after the other, so that every compiler builds the same demo content.
        const int number = 1 + pick(120);
        const QString name = anyOf(split(town.streets));
        return name + QLatin1Char(' ') + QString::number(number);
    }
    // A moment on one of the last `days` days, in the `hours` hours from `firstHour`. The draws
    // go one after the other (minute, hour, day), so that every compiler builds the same content.
    QDateTime someTimeBefore(int days, int firstHour, int hours)
    {
        // firstHour + hours may be at most 24, or QTime would be invalid. With (60, 8, 12) the
        // hour lies between 8 and 19 and the day between today and 59 days back.
        const int minute = pick(60);
        const int hour = firstHour + pick(hours);
        const int day = pick(days);
        return QDateTime(m_today.addDays(-day), QTime(hour, minute));
    }
    QString phone(const Town &town)
    {
        // The sum runs from 100000 to 999999, so there are six digits after the dash without any
        // padding.
        return QString::fromLatin1(town.phonePrefix) + QLatin1Char('-') + QString::number(100000 + pick(900000));
    }

    // Finds or creates the row of a word and returns its id. Words are trimmed and put in upper
    // case first, so "Brood" and " BROOD" share one row. An empty word gives 0, which
    // linkKeywords() treats as a failure.
    qint64 keywordId(const QString &word)
    {
        const QString w = word.trimmed().toUpper();
        if (w.isEmpty())
            return 0;
        // The map stands in for a SELECT: it holds the words this seed has added, which is enough
        // because the seed fills a fresh database.
        if (m_keywords.contains(w))
            return m_keywords.value(w);
        const qint64 id = m_sql.insert(QStringLiteral("INSERT INTO keywords (word) VALUES (?)"), {w});
        m_keywords.insert(w, id);
        return id;
    }
    bool linkKeywords(qint64 itemId, const QStringList &words)
    {
        for (const QString &w : words) {
            const qint64 id = keywordId(w);
            if (id <= 0)
                return fail(QStringLiteral("keyword"));
            // OR IGNORE lets a repeated word pass without ending the seed. The result is not
            // tested, because an ignored row has no new id to report.
            m_sql.insert(QStringLiteral("INSERT OR IGNORE INTO item_keywords (item_id, keyword_id) VALUES (?, ?)"),
                         {itemId, id});
        }
        return true;
    }

    bool categories()
    {
        // Raised before use, so the sort order starts at 1 and follows the order of the catalogue
        // list.
        int order = 0;
        for (const MainCategory &c : mainCategories()) {
            if (!stored(Row()
                            .set("id", c.id)
                            .set("title", u8(c.title))
                            .set("lan_id", c.lanId)
                            .set("sortorder", ++order)
                            .insertInto(m_sql, "maincats"),
                        "main category"))
                return false;
        }
        // The agenda category's ads carry subcategory 1000, so that their category shows like any other.
        if (!stored(Row()
                        .set("id", kAgendaSubcat)
                        .set("maincat_id", kAgendaCategory)
                        .set("title", QStringLiteral("Agenda"))
                        .set("lan_id", 911)
                        .insertInto(m_sql, "subcats"),
                    "agenda subcategory"))
            return false;
        // These ids follow the rule of lan_id minus 800, through subcatId(). The agenda row above
        // is outside that rule: its id is 1000 and its text number 911.
        for (const Subcategory &s : subcategories()) {
            if (!stored(Row()
                            .set("id", subcatId(s.lanId))
                            .set("maincat_id", s.mainId)
                            .set("title", u8(s.title))
                            .set("lan_id", s.lanId)
                            .insertInto(m_sql, "subcats"),
                        "subcategory"))
                return false;
        }
        return true;
    }

    // Every place of the gazetteer, so the city lookup finds villages without ads too.
    bool cities()
    {
        // An empty gazetteer would let the loop below succeed with no cities at all, so it is
        // reported as a failure of its own.
        if (cityGazetteer().isEmpty()) {
            m_failure = QStringLiteral("the built-in gazetteer is missing");
            return false;
        }
        for (const CityPlace &p : cityGazetteer()) {
            if (!stored(Row()
                            .set("id", p.id)
                            .set("name", p.name)
                            .set("zipcode", p.postcode)
                            .set("country", p.country)
                            .set("lat", p.lat)
                            .set("lng", p.lng)
                            .insertInto(m_sql, "cities"),
                        "city"))
                return false;
        }
        return true;
    }

    // Owners of the ads beyond the demo accounts. They cannot log in (no password hash).
    bool owners()
    {
        // The id is given explicitly instead of by the database, which keeps the owners in one
        // unbroken range.
        qint64 id = kFirstOwnerId;
        for (const QString &name : ownerNames()) {
            const Town &town = weightedTown();
            const QString email = slug(name.section(QLatin1Char(' '), 0, 0)) + QLatin1Char('.')
                                  + slug(name.section(QLatin1Char(' '), 1)) + QStringLiteral("@example.org");
            if (!stored(Row()
                            .set("id", id)
                            .set("email", email)
                            .set("password_hash", QStringLiteral("!"))
                            .set("displayname", name)
                            .set("is_advertiser", 1)
                            .set("credits", 50 + pick(400))
                            .set("city_id", town.id)
                            .set("cityname", u8(town.name))
                            .set("zipcode", u8(town.zipcode))
                            .set("country", QStringLiteral("NL"))
                            .set("language", QStringLiteral("NL"))
                            .insertInto(m_sql, "accounts"),
                        "owner"))
                return false;
            // Added only after the row is stored, so m_owners holds no id without an account.
            m_owners.append(id++);
        }
        return true;
    }

    // With 300 ads, the remainder test on 37 gives the advertiser nine ads besides the bakery, and
    // the test on 61 gives the team member five. Those are the lengths of the two tables in
    // demoAccountsAds(). Ads of the demo accounts use no draw here, so changing these tests also
    // shifts the random sequence.
    qint64 ownerFor(int adIndex)
    {
        // The advertiser's demo account (Jan de Bruijn) has his bakery and a handful more, the team
        // member a few.
        if (adIndex == 0 || adIndex % 37 == 3)
            return 102;
        if (adIndex % 61 == 7)
            return 103;
        return m_owners.at(pick(m_owners.size()));
    }

    // Works like weightedTown(), with the weights of the subcategories.
    const Subcategory &weightedSubcategory()
    {
        int total = 0;
        for (const Subcategory &s : subcategories())
            total += s.weight;
        int n = pick(total);
        for (const Subcategory &s : subcategories()) {
            if (n < s.weight)
                return s;
            n -= s.weight;
        }
        return subcategories().first();
    }

    struct Look {
        QString font;
        // Colours are held in 64 bits because a value such as 0xFF000000 (4278190080) is larger
        // than a signed 32-bit integer can hold.
        qint64 background;
        qint64 titleColour;
        qint64 subtitleColour;
    };
    // Takes two draws, the colour scheme first and the font second. The three colours come from
    // one scheme as a set, so that a background is not paired with letters from another scheme.
    Look look()
    {
        static const QStringList fonts = {QStringLiteral("Georgia"),      QStringLiteral("Arial"),
                                          QStringLiteral("Verdana"),      QStringLiteral("Times New Roman"),
                                          QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans"),
                                          QStringLiteral("Courier New"),  QStringLiteral("Trebuchet MS")};
        // Background with a title and subtitle colour that read well on it.
        static const QList<std::array<qint64, 3>> schemes = {
            {0xFFFFFFFFLL, 0xFF00008BLL, 0xFF000000LL}, {0xFFFFFFE0LL, 0xFF800000LL, 0xFF2F4F4FLL},
            {0xFF000080LL, 0xFFFFD700LL, 0xFFFFFFFFLL}, {0xFF006400LL, 0xFFFFFFFFLL, 0xFFF0FFF0LL},
            {0xFF800000LL, 0xFFFFFFFFLL, 0xFFFFE4B5LL}, {0xFF1E90FFLL, 0xFFFFFFFFLL, 0xFF000080LL},
            {0xFFFAEBD7LL, 0xFF8B4513LL, 0xFF000000LL}, {0xFFE0F7FALL, 0xFF006064LL, 0xFF37474FLL},
            {0xFF000000LL, 0xFFFFA500LL, 0xFFFFFFFFLL}, {0xFFFFC0CBLL, 0xFF8B008BLL, 0xFF000000LL},
        };
        const auto &s = any(schemes);
        return {anyOf(fonts), s[0], s[1], s[2]};
    }

    // Draws titles until one is new. The first three attempts use prefix and name, the next three
    // add the town, and after six failures a number is added instead. Each attempt takes several
    // draws, so a longer list of names also changes what follows.
    QString uniqueTitle(const Subcategory &s, const Town &town)
    {
        const QStringList prefixes = split(s.prefixes);
        for (int attempt = 0; attempt < 6; ++attempt) {
            // In main category 21 about half of the names are the town's own name. The left-hand
            // test comes first, so other categories spend no draw on the chance.
            const QString name = s.mainId == 21 && chance(50) ? u8(town.name) : anyOf(businessNames());
            QString title = anyOf(prefixes) + QLatin1Char(' ') + name;
            if (attempt >= 3)
                title += QStringLiteral(" ") + u8(town.name);
            if (!m_titles.contains(title)) {
                m_titles.insert(title);
                return title;
            }
        }
        // The number is the count of titles taken so far. It grows with each new title, which
        // keeps two of these last-resort titles apart even with the same prefix and town.
        const QString title =
            anyOf(prefixes) + QLatin1Char(' ') + u8(town.name) + QLatin1Char(' ') + QString::number(m_titles.size());
        m_titles.insert(title);
        return title;
    }

    bool ads()
    {
        for (int i = 0; i < kAdCount; ++i) {
            const qint64 id = kFirstAdId + i;
            // The first ad takes the fourth subcategory by its place in the catalogue list, so
            // reordering that list would give the bakery another category.
            const Subcategory &s = i == 0 ? subcategories().at(3) : weightedSubcategory(); // 5001: a bakery
            const Town &town = i == 0 ? towns().first() : weightedTown();
            if (!ad(id, i, s, town))
                return false;
        }
        return true;
    }

    // Stores one ad with its Dutch row, its English translation and its keyword links, and adds it
    // to m_ads. The index steers the special cases: 0 is the bakery, and fixed remainders choose
    // the unpublished ads and the ones that end soon.
    bool ad(qint64 id, int index, const Subcategory &s, const Town &town)
    {
        const auto [lat, lng] = near(town, 1.5);
        // The chances are nested, so each applies to what the one before left over: about 35% of
        // kind 0, 29% of kind 1 (45% of 65), 23% of kind 2 and 13% of kind 3. A chance is drawn
        // only when it is reached, so the number of draws varies from one to three, and the bakery
        // uses none.
        const int kind = index == 0 ? 3 : (chance(35) ? 0 : (chance(45) ? 1 : (chance(65) ? 2 : 3)));
        // For kinds above 0 this gives 0 in 40% of the cases, 1 in 45% (75% of the other 60) and 2
        // in 15%. Kind 0 stays at 0 without a draw.
        const int titleIsPicture = kind == 0 ? 0 : (chance(40) ? 0 : (chance(75) ? 1 : 2));
        const Look l = look();
        const QString title = index == 0 ? QStringLiteral("Bakkerij De Bruijn") : uniqueTitle(s, town);
        // One variant number serves both languages, so the subtitles stay translations of each
        // other. value() returns an empty text where the English list has no such entry, instead
        // of reading past its end.
        const int variant = pick(split(s.subtitlesNl).size());
        const QString subtitleNl = split(s.subtitlesNl).value(variant);
        const QString subtitleEn = split(s.subtitlesEn).value(variant);
        const TextPair &opening = any(openingLines());
        const TextPair &extra = any(extraLines());
        const QString freeNl =
            QStringLiteral("%1 in %2: %3.\n%4\n%5").arg(title, u8(town.name), subtitleNl, u8(opening.nl), u8(extra.nl));
        const QString freeEn =
            QStringLiteral("%1 in %2: %3.\n%4\n%5").arg(title, u8(town.name), subtitleEn, u8(opening.en), u8(extra.en));
        const bool withAlert = chance(35);
        // Drawn even when the ad will show no alert, so both outcomes of withAlert use the same
        // number of draws. The badge number below is handled in the same way.
        const TextPair &alert = any(alertTexts());
        const bool withStreet = index == 0 || chance(88);
        const QString site = slug(title);
        const bool withBadge = kind >= 1 && chance(20);
        // Badge numbers start at 1, because 0 is stored for an ad without a badge. The text is
        // therefore looked up at badge - 1.
        const int badge = 1 + pick(badgeTexts().size());
        // Kinds 2 and 3 get one to three photos, about half of kind 1 get a single one, and kind 0
        // gets none.
        const int photos = kind >= 2 ? 1 + pick(3) : (kind == 1 && chance(50) ? 1 : 0);
        QStringList keywords = split(s.keywords);
        keywords.append(title.section(QLatin1Char(' '), 0, 0).toUpper());
        keywords.append(u8(town.name).toUpper());
        keywords.removeDuplicates();
        // The items table is filled through ten keyword columns. Words are dropped from the end,
        // where the town stands: with nine catalogue words the first word of the title is the
        // tenth and stays, and the town is the eleventh and goes.
        while (keywords.size() > 10)
            keywords.removeLast();

        Row row;
        // Many of these columns draw their value inside the chain, in the order of the set calls.
        // Moving a column that draws changes the values of the ones after it. Some draws are made
        // only after a chance succeeds, such as the phone number.
        row.set("id", id)
            .set("user_id", ownerFor(index))
            .set("subcat_id", subcatId(s.lanId))
            .set("itemkind", kind)
            .set("city_id", town.id)
            .set("city_name", u8(town.name))
            .set("gpslat", lat)
            .set("gpslong", lng)
            .set("language", QStringLiteral("NL"))
            .set("title", title)
            .set("subtitle", subtitleNl)
            .set("freetext", freeNl)
            .set("alerttext", withAlert ? u8(alert.nl) : QString())
            .set("phone", chance(90) ? phone(town) : QString())
            .set("website", chance(75) ? QStringLiteral("https://www.%1.example.nl").arg(site) : QString())
            .set("email", chance(80) ? QStringLiteral("info@%1.example.nl").arg(site) : QString())
            .set("street", withStreet ? street(town) : QString())
            .set("sm_url", chance(25) ? QStringLiteral("https://social.example.org/%1").arg(site) : QString())
            .set("fn_logo", kind >= 1 || chance(30) ? QStringLiteral("logo_%1.png").arg(id) : QString())
            .set("title_is_picture", titleIsPicture)
            .set("title_picture_fn",
                 titleIsPicture == 2 || (kind >= 1 && chance(30)) ? QStringLiteral("banner_%1.png").arg(id) : QString())
            .set("title_font_name", kind >= 1 ? l.font : QString())
            .set("title_font_size", 18 + pick(4) * 2)
            .set("title_font_color", l.titleColour)
            .set("title_bg_color", l.background)
            .set("title_style", pick(8))
            .set("subtitle_font_name", kind >= 1 ? l.font : QString())
            .set("subtitle_font_size", 11 + pick(3))
            .set("subtitle_font_style", chance(30) ? 4 : 0)
            .set("subtitle_font_color", l.subtitleColour)
            .set("freetext_font_name", QString())
            .set("freetext_font_size", 14)
            .set("freetext_font_style", 0)
            .set("freetext_font_color", 0xFF000000LL)
            .set("freetext_bg_color", 0xFFFFFFFFLL)
            .set("credits", kind * 2)
            .set("publiceren", index % 53 == 11 ? 0 : 1)
            .set("blokkeren", 0)
            .set("agenda", 1)
            .set("tips", 1)
            .set("badgenumber", withBadge ? badge : 0)
            .set("badgetekst", withBadge ? u8(badgeTexts().at(badge - 1).nl) : QString())
            .set("accessability", chance(30) ? 1 : 0)
            .set("allowcomments", chance(80) ? 1 : 0)
            .set("allowchat", 0)
            .set("acc_man_id", 103)
            .set("inserted", stamp(QDateTime(m_today.addDays(-pick(200)), QTime(9, 0))))
            .set("removetime", dayStamp(m_today.addDays(index % 41 == 5 ? 2 : 20 + pick(340))))
            .set("views", 5 + pick(800));
        // The last branch catches every position from the tenth on, so the cap of ten above is
        // needed to keep keyword10 from being set twice in one statement.
        for (int k = 0; k < keywords.size(); ++k)
            row.set(k == 0   ? "keyword1"
                    : k == 1 ? "keyword2"
                    : k == 2 ? "keyword3"
                    : k == 3 ? "keyword4"
                    : k == 4 ? "keyword5"
                    : k == 5 ? "keyword6"
                    : k == 6 ? "keyword7"
                    : k == 7 ? "keyword8"
                    : k == 8 ? "keyword9"
                             : "keyword10",
                    keywords[k]);
        // Remembers which caption each photo received, so that the English row below gets the
        // translation of the same caption and makes no new draw.
        QList<int> captionIndex;
        for (int p = 1; p <= photos; ++p) {
            captionIndex.append(pick(photoCaptions().size()));
            row.set(p == 1 ? "photo1" : p == 2 ? "photo2" : "photo3", QStringLiteral("photo_%1_%2.png").arg(id).arg(p));
            row.set(p == 1   ? "caption1"
                    : p == 2 ? "caption2"
                             : "caption3",
                    u8(photoCaptions().at(captionIndex.last()).nl));
        }
        if (!stored(row.insertInto(m_sql, "items"), "ad"))
            return false;

        // Carries only the texts that differ by language, plus the title, which is the same in
        // both. Photos, colours and contact details stay in the items row.
        Row en;
        en.set("item_id", id)
            .set("language", QStringLiteral("EN"))
            .set("title", title)
            .set("subtitle", subtitleEn)
            .set("freetext", freeEn)
            .set("alerttext", withAlert ? u8(alert.en) : QString());
        for (int p = 1; p <= photos; ++p)
            en.set(p == 1   ? "caption1"
                   : p == 2 ? "caption2"
                            : "caption3",
                   u8(photoCaptions().at(captionIndex[p - 1]).en));
        if (!stored(en.insertInto(m_sql, "item_trans"), "ad translation"))
            return false;
        // galleries() deletes these rows at the end and writes its own. The four caption draws
        // made here are still part of the random sequence, so leaving out the loop would change
        // the ads that follow.
        if (kind == 3) {
            for (int n = 1; n <= 4; ++n)
                Row()
                    .set("item_id", id)
                    .set("volgnr", n)
                    .set("photo_fn", QStringLiteral("e_%1_%2.png").arg(id).arg(n))
                    .set("descr", u8(any(photoCaptions()).nl))
                    .insertInto(m_sql, "etalage");
        }
        // Kept for the steps that hang events, tips, comments, likes and mailings on an ad. The
        // kind is the one drawn here; demoAccountsAds() later changes it in the database but not
        // in this list.
        m_ads.append({id, kind, lat, lng, u8(town.name)});
        return linkKeywords(id, keywords);
    }

    // Ads of the agenda category: events with a date range of their own.
    bool agendaCategoryAds()
    {
        // Continues after the last ordinary ad. These ads are not added to m_ads, so the later
        // steps that draw from that list do not pick them.
        qint64 id = kFirstAdId + kAdCount;
        for (const AgendaAd &a : agendaAds()) {
            const Town &town = townNamed(a.town);
            const auto [lat, lng] = near(town, 0.8);
            // The last day counts as part of the event, hence the minus 1 below. An event that
            // starts in 14 days and lasts 3 opens on day 14 at 10:00, closes on day 16 at 22:00
            // and is removed at the start of day 18.
            const QDate first = m_today.addDays(a.startsInDays);
            const Look l = look();
            const QString title = u8(a.title);
            const QString site = slug(title);
            Row row;
            row.set("id", id)
                .set("user_id", m_owners.at(pick(m_owners.size())))
                .set("subcat_id", kAgendaSubcat)
                .set("itemkind", 1)
                .set("city_id", town.id)
                .set("city_name", u8(town.name))
                .set("gpslat", lat)
                .set("gpslong", lng)
                .set("title", title)
                .set("subtitle", u8(a.subtitleNl))
                .set("freetext", QStringLiteral("%1 in %2.\n%3").arg(title, u8(town.name), u8(a.subtitleNl)))
                .set("website", QStringLiteral("https://www.%1.example.nl").arg(site))
                .set("street", street(town))
                .set("fn_logo", QStringLiteral("logo_%1.png").arg(id))
                .set("title_is_picture", 1)
                .set("title_font_name", l.font)
                .set("title_font_color", l.titleColour)
                .set("title_bg_color", l.background)
                .set("subtitle_font_color", l.subtitleColour)
                .set("title_style", 1)
                .set("startdate", dayStamp(first, 10))
                .set("enddate", dayStamp(first.addDays(a.lastsDays - 1), 22))
                .set("removetime", dayStamp(first.addDays(a.lastsDays + 1)))
                .set("inserted", dayStamp(m_today.addDays(-10)))
                .set("views", 20 + pick(300))
                .set("keyword1", QStringLiteral("AGENDA"))
                .set("keyword2", u8(town.name).toUpper());
            if (!stored(row.insertInto(m_sql, "items"), "agenda ad"))
                return false;
            Row()
                .set("item_id", id)
                .set("language", QStringLiteral("EN"))
                .set("title", title)
                .set("subtitle", u8(a.subtitleEn))
                .set("freetext", QStringLiteral("%1 in %2.\n%3").arg(title, u8(town.name), u8(a.subtitleEn)))
                .insertInto(m_sql, "item_trans");
            // Must be called after the items row is stored. The first word of the title is put in
            // upper case by keywordId(), so it can be passed as it is.
            if (!linkKeywords(
                    id, {QStringLiteral("AGENDA"), QStringLiteral("EVENT"), title.section(QLatin1Char(' '), 0, 0)}))
                return false;
            ++id;
        }
        return true;
    }

    // Events that ads announce in their agenda: a few today, the rest over the coming months.
    bool agendaEvents()
    {
        for (int n = 0; n < 90; ++n) {
            const auto &a = m_ads.at(pick(m_ads.size()));
            // After the first three rounds, ads of kind 0 are passed over. Such a round stores
            // nothing and is not repeated, so 90 is the upper limit and not the number of events.
            if (a.kind == 0 && n >= 3)
                continue;
            const EventIdea &idea = any(eventIdeas());
            // The first four rounds fall on today and use no draw for the day. The others lie 1 to
            // 120 days ahead.
            const QDate day = n < 4 ? m_today : m_today.addDays(1 + pick(120));
            if (!stored(Row()
                            .set("item_id", a.id)
                            .set("datum", dayStamp(day, idea.hour))
                            .set("tekst", u8(idea.tekst))
                            .set("publiceren", 1)
                            .set("url", QString())
                            .set("headline", u8(idea.headline))
                            .set("plaats", a.town)
                            .set("gpslat", a.lat)
                            .set("gpslong", a.lng)
                            .insertInto(m_sql, "agenda_events"),
                        "agenda event"))
                return false;
        }
        return true;
    }

    bool storiesAndTranslations()
    {
        int n = 0;
        for (const Story &s : stories()) {
            const Town &town = townNamed(s.town);
            const auto [lat, lng] = near(town, 0.5);
            // The authors rotate: story 0 belongs to the team member (103), story 1 to account
            // 101, story 2 to a drawn owner, and then it starts again.
            const qint64 author = n % 3 == 0 ? 103 : (n % 3 == 1 ? 101 : m_owners.at(pick(m_owners.size())));
            const qint64 id = Row()
                                  .set("user_id", author)
                                  .set("city_id", town.id)
                                  .set("plaats", u8(town.name))
                                  .set("gpslat", lat)
                                  .set("gpslong", lng)
                                  .set("title", u8(s.titleNl))
                                  .set("subtitle", u8(s.subtitleNl))
                                  .set("freetext1", u8(s.textNl))
                                  .set("street", u8(s.street))
                                  .set("language", QStringLiteral("NL"))
                                  .set("website", QString())
                                  .insertInto(m_sql, "stories");
            if (!stored(id, "story"))
                return false;
            // The file names contain the story's id, which the database hands out on insert, so
            // they can be filled in only afterwards. Story 4 gets cl_4_1.png. Stories at an odd
            // position also get a second photo, and the others store an empty text there.
            m_sql.insert(
                QStringLiteral("UPDATE stories SET photo1 = ?, photo2 = ? WHERE id = ?"),
                {QStringLiteral("cl_%1_1.png").arg(id), n % 2 ? QStringLiteral("cl_%1_2.png").arg(id) : QString(), id});
            Row()
                .set("cl_id", id)
                .set("language", QStringLiteral("EN"))
                .set("title", u8(s.titleEn))
                .set("subtitle", u8(s.subtitleEn))
                .set("freetext1", u8(s.textEn))
                .insertInto(m_sql, "story_trans");
            ++n;
        }
        return true;
    }

    bool smallAdsTable()
    {
        // Counts on through both rounds, so that one in five small ads belongs to account 101 over
        // the whole set.
        int n = 0;
        // The same texts are stored twice, each time with a new town, position, user and moment.
        for (int round = 0; round < 2; ++round) {
            for (const SmallAd &s : smallAds()) {
                const Town &town = weightedTown();
                const auto [lat, lng] = near(town, 1.0);
                const qint64 user = n % 5 == 0 ? 101 : m_owners.at(pick(m_owners.size()));
                const QStringList words = split(s.keywords);
                Row row;
                // The e-mail address is read back from the accounts table, so the row of the user
                // has to exist before this step. Missing keywords come out of value() as empty
                // texts.
                row.set("subcat_id", subcatId(s.lanId))
                    .set("user_id", user)
                    .set("itemkind", 0)
                    .set("gpslat", lat)
                    .set("gpslong", lng)
                    .set("title", u8(s.title))
                    .set("inserted", stamp(someTimeBefore(60, 8, 12)))
                    .set("freetext", u8(s.text))
                    .set("email", sql::scalar(m_db, QStringLiteral("SELECT email FROM accounts WHERE id = ?"), {user}))
                    .set("plaats", u8(town.name))
                    .set("city_id", town.id)
                    .set("keyword1", words.value(0))
                    .set("keyword2", words.value(1))
                    .set("keyword3", words.value(2));
                const qint64 id = row.insertInto(m_sql, "smallitems");
                if (!stored(id, "small ad"))
                    return false;
                // As with the stories, the logo's name needs the new id and is therefore set by a
                // second statement. Small ads without a logo keep what the insert left in that
                // column.
                if (chance(60))
                    m_sql.insert(QStringLiteral("UPDATE smallitems SET fn_logo = ? WHERE id = ?"),
                                 {QStringLiteral("s_%1.png").arg(id), id});
                // Only adds the words to the keywords table. No link to the small ad is made,
                // since the words already stand in its own three columns.
                for (const QString &w : words)
                    keywordId(w);
                ++n;
            }
        }
        return true;
    }

    bool interestsAndTips()
    {
        // Holds the ids in the order of interestTexts(). The five fixed links of account 101 use
        // the places 0, 3, 6, 9 and 12, so the catalogue needs at least 13 interests.
        QList<qint64> interestIds;
        for (const QString &t : interestTexts())
            interestIds.append(m_sql.insert(QStringLiteral("INSERT INTO interests (tekst) VALUES (?)"), {t}));
        // Positions in interest_links are whole numbers: radians times 10000, rounded. The default
        // position becomes 8978 and 624. They are not in the unit of the gpslat and gpslong
        // columns.
        const int homeLat = qRound(radians(kHomeLat) * 10000);
        const int homeLong = qRound(radians(kHomeLong) * 10000);
        // Anna wants to hear about five things; other users about a few; ads offer some.
        for (int k = 0; k < 5; ++k)
            m_sql.insert(QStringLiteral("INSERT OR IGNORE INTO interest_links (interesse_id, mode, owner_id, lat, lng)"
                                        " VALUES (?, 'RX', 101, ?, ?)"),
                         {interestIds.at(k * 3), homeLat, homeLong});
        for (int k = 0; k < 60; ++k) {
            // Even rounds link a user with mode RX, odd rounds an ad with mode TX. owner_id
            // therefore holds an account id or an ad id, and only the mode tells which.
            const bool rx = k % 2 == 0;
            const qint64 owner = rx ? m_owners.at(pick(m_owners.size())) : m_ads.at(pick(m_ads.size())).id;
            m_sql.insert(QStringLiteral("INSERT OR IGNORE INTO interest_links (interesse_id, mode, owner_id, lat, lng)"
                                        " VALUES (?, ?, ?, ?, ?)"),
                         {interestIds.at(pick(interestIds.size())), rx ? QStringLiteral("RX") : QStringLiteral("TX"),
                          owner, homeLat, homeLong});
        }
        for (int k = 0; k < 25; ++k) {
            const auto &a = m_ads.at(pick(m_ads.size()));
            const TextPair &alert = any(alertTexts());
            const qint64 tip = Row()
                                   .set("item_id", a.id)
                                   .set("subject", u8(alert.nl))
                                   .set("themessage", QStringLiteral("%1 - kom langs in %2!").arg(u8(alert.nl), a.town))
                                   .set("interesse_texts", anyOf(interestTexts()))
                                   .set("sent", stamp(QDateTime(m_today.addDays(-pick(30)), QTime(12, 0))))
                                   .insertInto(m_sql, "tips");
            if (!stored(tip, "tip"))
                return false;
            // Needs the id of the tip stored just above. Two out of three tips go to account 101,
            // and every third one to a drawn owner.
            m_sql.insert(QStringLiteral("INSERT INTO tip_receivers (tip_id, user_id) VALUES (?, ?)"),
                         {tip, k % 3 == 2 ? m_owners.at(pick(m_owners.size())) : 101});
        }
        return true;
    }

    bool commentsAndLikes()
    {
        for (int k = 0; k < 140; ++k) {
            const auto &a = m_ads.at(pick(m_ads.size()));
            const qint64 user = k % 4 == 0 ? 101 : m_owners.at(pick(m_owners.size()));
            // Owner ids start at 110 in the order of ownerNames(), so user 113 has the name at
            // index 3. Account 101 lies outside that range and would give a negative index, hence
            // the test.
            const QString name = user == 101 ? QStringLiteral("Anna") : ownerNames().at(int(user - kFirstOwnerId));
            const TextPair &t = any(commentTexts());
            const QDateTime when = someTimeBefore(90, 8, 14);
            m_sql.insert(
                QStringLiteral("INSERT INTO comments (item_id, user_id, displayname, tijdstip, thecomment)"
                               " VALUES (?, ?, ?, ?, ?)"),
                {a.id, user, name, when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), u8(chance(50) ? t.nl : t.en)});
        }
        // One prepared query serves all likes. It is used directly because the step needs the
        // success of exec, not a row id.
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("INSERT INTO likes (item_id, device_id, user_id, mylike, mydislike, following)"
                                 " VALUES (?, ?, 0, ?, ?, 0)"));
        for (const auto &a : m_ads) {
            // Between 0 and 11 votes per ad. The device name is made from v, SEEDDEVICE0000 and
            // on, so within one ad each vote has a device of its own, while the same devices
            // return at other ads.
            const int voters = pick(12);
            for (int v = 0; v < voters; ++v) {
                const bool like = chance(85);
                q.addBindValue(a.id);
                q.addBindValue(QStringLiteral("SEEDDEVICE%1").arg(v, 4, 10, QLatin1Char('0')));
                q.addBindValue(like ? 1 : 0);
                // The opposite of the value above, so a vote is a like or a dislike and not both.
                q.addBindValue(like ? 0 : 1);
                if (!q.exec())
                    return fail(QStringLiteral("likes"));
            }
        }
        return true;
    }

    bool logins()
    {
        QList<qint64> who = {101, 102, 103};
        // mid() takes the first ten owners, or fewer if there are not that many.
        who.append(m_owners.mid(0, 10));
        for (int k = 0; k < 30; ++k) {
            const QDateTime when = someTimeBefore(20, 7, 15);
            // The device id is the round number padded with zeros to 32 digits, from 1 to 30, so
            // each login comes from another device.
            m_sql.insert(QStringLiteral("INSERT INTO logins (account_id, device_id, language, platform, at)"
                                        " VALUES (?, ?, ?, ?, ?)"),
                         {who.at(pick(who.size())), QStringLiteral("%1").arg(k + 1, 32, 10, QLatin1Char('0')),
                          chance(60) ? QStringLiteral("NL") : QStringLiteral("EN"),
                          chance(50) ? QStringLiteral("ANDROID") : QStringLiteral("IOS"),
                          when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
        }
        return true;
    }

    // The advertiser's and the team member's own ads show every kind and every state of expiry
    // on their My Content list: one ended, one ending within three days, one within hours. The
    // bakery (the first ad) keeps what the search screens show of it. Set after everything else,
    // so the rest of the guide is drawn as before.
    bool demoAccountsAds()
    {
        struct Own {
            int kind;
            int daysLeft;  // from today; negative: ended
            int hoursLeft; // added to the days
        };
        // The values are kind, days and hours from the moment of seeding. {2, 2, 14} is an ad of
        // kind 2 that ends in two days and 14 hours, and {1, -4, 0} is one of kind 1 that ended
        // four days ago. The rows are given out in the order of the ad ids.
        static const Own advertiser[] = {{0, 40, 0}, {1, -4, 0}, {2, 2, 14},  {0, 0, 5}, {3, 120, 0},
                                         {1, 1, 2},  {2, 60, 0}, {1, 200, 0}, {3, 90, 0}};
        static const Own team[] = {{2, -10, 0}, {0, 2, 0}, {3, 300, 0}, {1, 150, 0}, {0, 45, 0}};
        const auto apply = [this](qint64 user, const Own *own, int count) {
            // The bakery is left out by its id, and the fixed order makes each ad receive the same
            // row on every seed. The ids are collected first, so that reading is done before the
            // updates begin.
            QSqlQuery q =
                sql::run(m_db, QStringLiteral("SELECT id FROM items WHERE user_id = ? AND id <> ? ORDER BY id"),
                         {user, kFirstAdId});
            QList<qint64> ids;
            while (q.next())
                ids.append(q.value(0).toLongLong());
            // Every ad of the account gets a row (the last one again if the guide grows).
            for (int k = 0; k < ids.size(); ++k) {
                // Ads beyond the end of the table take its last row, which also keeps the index
                // within the array. With nine rows, the tenth ad would use row 8 again.
                const Own &o = own[std::min(k, count - 1)];
                // Counts from the present time instead of from m_today, because a remainder of a
                // few hours means nothing when measured from midnight.
                const QDateTime ends = QDateTime::currentDateTime().addDays(o.daysLeft).addSecs(o.hoursLeft * 3600);
                // Each update has to touch exactly one row; any other count ends the step as a
                // failure. The credits follow the rule of ad(), twice the kind.
                if (sql::change(
                        m_db, QStringLiteral("UPDATE items SET itemkind = ?, credits = ?, removetime = ? WHERE id = ?"),
                        {o.kind, o.kind * 2, stamp(ends), ids[k]})
                    != 1)
                    return false;
            }
            return true;
        };
        return (apply(kAdvertiserId, advertiser, int(std::size(advertiser)))
                && apply(kTeamId, team, int(std::size(team))))
               || fail(QStringLiteral("own ads of the demo accounts"));
    }

    // The bakery shows every sort of piece on the owner's piece editor: an alert text, two photos
    // with captions (the third left free, to be added), the extra website with its text and a
    // social-media page. Set after everything else, so the rest of the guide is drawn as before.
    bool bakeryPieces()
    {
        // Overwrites whatever ad() drew for these columns. The third photo is cleared explicitly,
        // because a bakery of kind 3 may have been given up to three photos.
        const int stored = sql::change(
            m_db,
            QStringLiteral("UPDATE items SET alerttext = ?, photo1 = ?, caption1 = ?, photo2 = ?, caption2 = ?,"
                           " photo3 = '', caption3 = '', extrawebsite = ?, extrawebsitecaption = ?,"
                           " sm_url = ? WHERE id = ?"),
            {QStringLiteral("Zondag open van 10 tot 14 uur"), QStringLiteral("photo_%1_1.png").arg(kFirstAdId),
             QStringLiteral("Onze winkel aan het Bellamypark"), QStringLiteral("photo_%1_2.png").arg(kFirstAdId),
             QStringLiteral("Elke ochtend vers gebakken"),
             QStringLiteral("https://www.bakkerijdebruijn.example.nl/taarten"), QStringLiteral("Taarten bestellen"),
             QStringLiteral("https://social.example.org/bakkerijdebruijn"), kFirstAdId});
        // The English captions have to match the Dutch ones set above, as this row only holds
        // their translations. It relies on ad() having stored the EN row.
        const int translated =
            sql::change(m_db,
                        QStringLiteral("UPDATE item_trans SET alerttext = ?, caption1 = ?, caption2 = ?, caption3 = ''"
                                       " WHERE item_id = ? AND language = 'EN'"),
                        {QStringLiteral("Open on Sundays from 10 to 2"), QStringLiteral("Our shop on the Bellamypark"),
                         QStringLiteral("Freshly baked every morning"), kFirstAdId});
        return (stored == 1 && translated == 1) || fail(QStringLiteral("the bakery's pieces"));
    }

    // Every ad of the highest kind has a gallery, drawn from its place among those ads rather than
    // from the random source, so that the rest of the guide stays as it was: between three and
    // eight photos, most with a gap (a slot left free), one caption left empty. The bakery shows
    // places 1, 2, 3, 5, 6 and 8. Each slot's caption is the one its drawn picture shows.
    bool galleries()
    {
        // Clears the rows that ad() wrote. Only a negative result counts as a failure, so deleting
        // nothing is accepted.
        if (sql::change(m_db, QStringLiteral("DELETE FROM etalage"), {}) < 0)
            return fail(QStringLiteral("galleries"));
        // Reads the kinds from the database and not from m_ads, because demoAccountsAds() may have
        // changed them. The order by id gives each ad a fixed place k, from which its slots
        // follow.
        QSqlQuery q = sql::run(m_db, QStringLiteral("SELECT id FROM items WHERE itemkind = 3 ORDER BY id"));
        QList<qint64> ads;
        while (q.next())
            ads.append(q.value(0).toLongLong());
        const QList<TextPair> &captions = galleryCaptions();
        for (int k = 0; k < ads.size(); ++k) {
            const qint64 id = ads.at(k);
            const QList<int> places = id == kFirstAdId ? QList<int>{1, 2, 3, 5, 6, 8} : gallerySlots(k);
            for (int n = 0; n < places.size(); ++n) {
                // The fourth photo is the one without a caption. Galleries of three photos
                // therefore have a caption on each.
                const bool blank = n == 3;
                const qint64 row =
                    Row()
                        .set("item_id", id)
                        .set("volgnr", places.at(n))
                        .set("photo_fn", QStringLiteral("e_%1_%2.png").arg(id).arg(places.at(n)))
                        .set("descr", blank ? QString() : u8(captions.at(galleryCaptionIndex(id, places.at(n))).nl))
                        .insertInto(m_sql, "etalage");
                if (!stored(row, "gallery photo"))
                    return false;
            }
        }
        return true;
    }

    // Works out the slots from k alone. An even k gives three photos and an odd k six. From the
    // gap on, numbers move up by one: k = 1 gives 1, 2, 4, 5, 6, 7 and k = 3 gives 1, 2, 3, 4, 6,
    // 7. For k = 0 and k = 2 the result is 1, 2, 3. The highest slot is 7, within the 1 to 10 that
    // galleryCaptionIndex() takes.
    static QList<int> gallerySlots(int k)
    {
        const int count = 3 + (k * 3) % 6;
        const int gapAt = k % 4 == 0 ? 0 : 2 + k % 4;
        QList<int> places;
        for (int n = 1; n <= count; ++n)
            places.append(gapAt > 0 && n >= gapAt ? n + 1 : n);
        return places;
    }

    bool mailings()
    {
        for (int k = 0; k < 8; ++k) {
            const auto &a = m_ads.at(pick(m_ads.size()));
            // About one ad in five was stored without an e-mail address. The empty text then leads
            // to the general address below, so that the mailing still has a receiver.
            const QString to =
                sql::scalar(m_db, QStringLiteral("SELECT email FROM items WHERE id = ?"), {a.id}).toString();
            Row()
                .set("user_id", 103)
                .set("vanemail", QStringLiteral("team@example.org"))
                .set("naaremail", to.isEmpty() ? QStringLiteral("info@example.org") : to)
                .set("soort", QStringLiteral("vanuit vermelding"))
                .set("onderwerp", QStringLiteral("Uw vermelding"))
                .set("body", QStringLiteral("Goedendag,\n\nUw vermelding staat weer een jaar online.\n\nTeam Ormsvale"))
                .set("title", sql::scalar(m_db, QStringLiteral("SELECT title FROM items WHERE id = ?"), {a.id}))
                .set("datumtijd", stamp(QDateTime(m_today.addDays(-pick(100)), QTime(10, 12))) + QStringLiteral(":00"))
                .insertInto(m_sql, "mailings");
            // A contact note for the same ad as the mailing above, with a day drawn separately, so
            // either of the two can be the older one.
            Row()
                .set("item_id", a.id)
                .set("teamlid", QStringLiteral("Team Ormsvale"))
                .set("datumtijd", stamp(QDateTime(m_today.addDays(-pick(100)), QTime(11, 0))) + QStringLiteral(":00"))
                .set("tekst", QStringLiteral("Gebeld over verlenging; belt terug."))
                .insertInto(m_sql, "klantvolg");
        }
        return true;
    }

    // The agenda's own days: events on most days of this month and the next, several on some
    // days, near the default position and farther away, so that every range of the agenda
    // (boxes of 16, 32 and 64 km around it) lists other events. A generator of its own keeps
    // everything seeded before it as it was.
    bool agendaMonthEvents()
    {
        struct Venue {
            const char *place;
            double lat; // degrees
            double lng;
        };
        // Farther than the smallest box and within the middle one.
        static const Venue middle[] = {{"Goes", 51.5045, 3.8889},
                                       {"Terneuzen", 51.3358, 3.8278},
                                       {"Knokke-Heist", 51.3500, 3.2900},
                                       {"Zierikzee", 51.6500, 3.9170},
                                       {"Brugge", 51.2090, 3.2250}};
        // Farther than the middle box and within the largest one.
        static const Venue far[] = {{"Gent", 51.0540, 3.7170},
                                    {"Bergen op Zoom", 51.4950, 4.2880},
                                    {"Antwerpen", 51.2190, 4.4020},
                                    {"Oostende", 51.2250, 2.9200}};
        // Ads that stay listed while their events run, near the default position.
        const QString until = dayStamp(m_today.addDays(90));
        // Picks published ads of kind 1 and up that are still listed in 90 days and lie near the
        // default position. Agenda ads are excluded by their subcategory. The order by id matters:
        // the hosts are drawn by their index, so another order would give other events.
        QSqlQuery q(m_db);
        q.prepare(
            QStringLiteral("SELECT id, gpslat, gpslong, city_name FROM items WHERE publiceren = 1 AND blokkeren = 0"
                           " AND (removetime = '' OR removetime >= ?) AND itemkind >= 1 AND subcat_id <> ?"
                           " AND gpslat BETWEEN ? AND ? AND gpslong BETWEEN ? AND ? ORDER BY id"));
        const double lat0 = radians(kHomeLat), lng0 = radians(kHomeLong);
        // The box reaches 10 km to each side, in radians: 10 / 6371 is about 0.00157. Dividing by
        // the cosine of the latitude widens the longitude to about 0.00252, because the meridians
        // lie closer together here than at the equator.
        const double dLat = 10.0 / 6371.0, dLng = dLat / std::cos(lat0);
        // The order of this list has to match the question marks of the query: the date, the
        // excluded subcategory, then the lower and upper bounds of latitude and longitude.
        for (const QVariant &v : QVariantList{until, kAgendaSubcat, lat0 - dLat, lat0 + dLat, lng0 - dLng, lng0 + dLng})
            q.addBindValue(v);
        if (!q.exec())
            return fail(QStringLiteral("agenda hosts: ") + q.lastError().text());
        QList<SeededAd> hosts;
        // The query does not return the kind, so a 1 fills that field; the loops below do not read
        // it. The positions come out of the table in radians already.
        while (q.next())
            hosts.append(
                {q.value(0).toLongLong(), 1, q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toString()});
        // Stops here because the loops below draw from this list, and at() needs at least one
        // entry.
        if (hosts.isEmpty())
            return fail(QStringLiteral("no ads to host the agenda"));

        QRandomGenerator rng(kSeed + 6);
        // Follows the same rule as pick(), but draws from the generator of this step.
        auto pickIn = [&rng](int n) { return n <= 1 ? 0 : int(rng.bounded(n)); };
        // Starts at the first of the month, so days that have already passed get events too.
        // Adding two months and taking off one day gives the end of the next month whatever its
        // length: from 1 January that is 1 March minus one day, the last day of February.
        const QDate first(m_today.year(), m_today.month(), 1);
        const QDate last = first.addMonths(2).addDays(-1);
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            // About one day in four stays empty; every fifth day or so is busy.
            const int roll = pickIn(100);
            // Rolls 0 to 24 leave the day empty, 25 to 79 give one or two events, and 80 to 99
            // give three or four.
            const int count = roll < 25 ? 0 : (roll < 80 ? 1 + pickIn(2) : 3 + pickIn(2));
            for (int n = 0; n < count; ++n) {
                const SeededAd &host = hosts.at(pickIn(int(hosts.size())));
                const EventIdea &idea = eventIdeas().at(pickIn(int(eventIdeas().size())));
                // Most events near by; the rest in the wider rings.
                const int ring = pickIn(10);
                double lat = host.lat, lng = host.lng;
                QString place = host.town;
                // Out of ten values, 0 to 5 keep the position of the host, 6 and 7 move the event
                // to the middle ring, and 8 and 9 to the far one. Only position and place name
                // change; the event still belongs to the host ad.
                if (ring >= 6) {
                    const Venue &venue =
                        ring >= 8 ? far[pickIn(int(std::size(far)))] : middle[pickIn(int(std::size(middle)))];
                    // The venues are listed in degrees while the host's position is in radians, so
                    // the conversion is needed in this branch only.
                    lat = radians(venue.lat);
                    lng = radians(venue.lng);
                    place = u8(venue.place);
                }
                // Odd events of a day start at half past the hour, which separates some that drew
                // the same idea and hour. Only the second event of a day gets a web address.
                if (!stored(
                        Row()
                            .set("item_id", host.id)
                            .set("datum", dayStamp(day, idea.hour, n % 2 ? 30 : 0))
                            .set("tekst", u8(idea.tekst))
                            .set("publiceren", 1)
                            .set("url", n == 1 ? QStringLiteral("https://agenda.example.org/") + slug(u8(idea.headline))
                                               : QString())
                            .set("headline", u8(idea.headline))
                            .set("plaats", place)
                            .set("gpslat", lat)
                            .set("gpslong", lng)
                            .insertInto(m_sql, "agenda_events"),
                        "agenda event"))
                    return false;
            }
        }
        return true;
    }

    // What later steps need to know of an ad without reading it back. Latitude and longitude are
    // in radians, as in the items table, and can be copied into an event row unchanged.
    struct SeededAd {
        qint64 id;
        int kind;
        double lat;
        double lng;
        QString town;
    };

    QSqlDatabase m_db;
    Statements m_sql;
    QRandomGenerator m_rng;
    // Read once when the Seeder is made, so a seed that runs past midnight still counts its days
    // from one date.
    QDate m_today;
    QString m_failure;
    QList<qint64> m_owners;
    QList<SeededAd> m_ads;
    // Maps the normalised word to its row id, shared by ads, agenda ads and small ads, so that a
    // word is added once however often it is used.
    QHash<QString, qint64> m_keywords;
    QSet<QString> m_titles;
};

} // namespace

// Returns true when every step succeeded. The error text is written only on failure and names the
// step that stopped the seed. Rows stored before that point are not taken back here.
bool seedDemoContent(const QSqlDatabase &db, QString &error)
{
    Seeder seeder(db);
    return seeder.run(error);
}

} // namespace ormsvale::server
