// The local server's demo data and the reads the screens need, over real loopback sockets:
// the seed, keyword suggestions, data queries within their box, one whole ad and the random
// strip of the home screen.
#include "testsupport.h"

#include "citygazetteer.h"
#include "democatalogue.h"
#include "serverdatabase.h"

#include "protocol/wire.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtMath>
#include <QtTest>

using namespace ormsvale::server;
using testsupport::LocalServer;

namespace {

using testsupport::kV4;
// Latitudes and longitudes are kept in radians here, as the stored gpslat and gpslong are; these
// two come to about 0.8978246 and 0.0623756. Passing degrees to boxAround would give boxes that
// hold none of the demo ads.
const double kHomeLat = qDegreesToRadians(51.44156);
const double kHomeLong = qDegreesToRadians(3.57386);

// A latitude and longitude range in radians, built by boxAround. The edges count as inside,
// matching the SQL BETWEEN used on the seed.
struct Box {
    double minLat, maxLat, minLong, maxLong;
    bool holds(double lat, double lng) const
    {
        return lat >= minLat && lat <= maxLat && lng >= minLong && lng <= maxLong;
    }
};

// The client's box around a point: d = 0.000157 rad per km of radius, e = |d / cos(lat)|.
Box boxAround(double lat, double lng, double radiusMetres)
{
    // One kilometre on the ground is about 1/6371 rad of latitude, hence 0.000157. A radius of
    // 16000 m gives d = 0.002512; at the home latitude the cosine is about 0.6233, so e is about
    // 0.00403. The box is wider in longitude because the meridians lie closer together there. The
    // result is a rectangle, so its corners lie farther away than the radius.
    const double d = 0.000157 * radiusMetres / 1000;
    const double e = std::abs(d / std::cos(lat));
    return {lat - d, lat + d, lng - e, lng + e};
}

// Seven decimals of a radian are steps of roughly 0.6 m. The text is padded on the left to ten
// characters: the southern edge of the 16 km home box becomes " 0.8953126", with one leading
// blank. The receiver therefore has to accept a number that starts with a blank.
QString n7(double v) { return QString::number(v, 'f', 7).rightJustified(10); }

// Builds the JSON text of a numbered data query. The number goes in first under "z", and the pairs
// follow in the order given. Numbers travel as strings too, so query(8, {}) carries just z with
// the text "8".
QString query(int z, const QList<QPair<QString, QString>> &pairs)
{
    wire::OrderedJson o;
    o.add(QStringLiteral("z"), QString::number(z));
    for (const auto &p : pairs)
        o.add(p.first, p.second);
    return o.toString();
}

// The order matters to callers that address an entry by position: randomStrip relies on minlat
// being the first pair.
QList<QPair<QString, QString>> boxPairs(const Box &b)
{
    return {{"minlat", n7(b.minLat)}, {"maxlat", n7(b.maxLat)}, {"minlong", n7(b.minLong)}, {"maxlong", n7(b.maxLong)}};
}

// Reads a reply that must be a JSON array. False when it is not one (the log shows its start):
// check it where it is called, QVERIFY(readArray(reply, list)), so that a broken reply stops the
// test instead of passing as an empty list.
[[nodiscard]] bool readArray(const QString &text, QJsonArray &array)
{
    // The array is filled even on failure; doc.array() of something that is no array is simply
    // empty. That is why the result must be checked: an empty reply, which is what a silent server
    // gives, would otherwise look like a list without rows.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    array = doc.array();
    if (error.error == QJsonParseError::NoError && doc.isArray())
        return true;
    qWarning("not a JSON array: %s", qPrintable(text.left(200)));
    return false;
}

// The suggestion lookup of the home screen, as the client builds it.
QByteArray wordLookup(const QString &typed, const Box &b)
{
    // This lookup sends the box as whole numbers, radians times 10000, unlike the seven decimals
    // of boxPairs. The 16 km home box becomes c=8953, d=9003, e=583 and f=664, so its edges are
    // rounded to steps of about 640 m of latitude. The typed text is put in capitals before it is
    // encoded.
    return "&q=1&a=" + wire::percentEncode(typed.toUpper()) + "&b=EN&c=" + QByteArray::number(qRound(b.minLat * 10000))
           + "&d=" + QByteArray::number(qRound(b.maxLat * 10000)) + "&e="
           + QByteArray::number(qRound(b.minLong * 10000)) + "&f=" + QByteArray::number(qRound(b.maxLong * 10000));
}

// Folds a whole result set into one hash, so two stores can be compared with a single string. Row
// order counts, so the select needs an ORDER BY. A NULL and an empty text give the same digest,
// since both become an empty string.
QString tableDigest(const QSqlDatabase &db, const QString &select)
{
    QSqlQuery q(db);
    q.exec(select);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (q.next()) {
        // The 0x1f byte after each value and the newline after each row keep the borders in the
        // hash. Without them the values "ab", "c" and "a", "bc" would give the same digest.
        for (int i = 0; i < q.record().count(); ++i)
            hash.addData(q.value(i).toString().toUtf8() + '\x1f');
        hash.addData("\n");
    }
    return QString::fromLatin1(hash.result().toHex());
}

int count(const QSqlDatabase &db, const QString &select)
{
    // Returns the first column of the first row, or -1 when there is none. As -1 lies below every
    // minimum and differs from every exact count asked for below, a statement that fails to run
    // fails the check instead of passing as zero rows.
    QSqlQuery q(db);
    q.exec(select);
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and feeds each test the rows of
// the slot with the same name plus _data. One server is shared by the tests that go over the
// network, so whatever one of them leaves behind is there for the next. The tests that look into
// tables directly open a store of their own in a temporary directory.
class TstServerData : public QObject {
    Q_OBJECT
    LocalServer m_server;
    const testsupport::ServerPorts &ports() const { return m_server.ports(); }
    // Sends one JSON query over TCP and gives the reply as text. Pictures are bytes, so
    // demoPictures frames its request itself and uses tcpExchange instead.
    QString tcp(const QString &json) { return testsupport::tcpRequest(kV4, ports().tcp, json); }
    // Logs in over the second UDP port and takes the session from the "s" field of the reply. A
    // reply without that field gives an empty string and no failure here; it shows up later, in
    // the query that sends the session.
    QString sessionOf(const QString &email, const QString &password)
    {
        return testsupport::numberedRequest(kV4, ports().udp2, testsupport::loginRequest(email, password))
            .value(QStringLiteral("s"))
            .toString();
    }

private slots:
    void initTestCase()
    {
        // Test mode must be on before the server starts, so that any standard path it asks for
        // points to the test locations and not to the user's own data. When the start fails, Qt
        // Test skips all the tests.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    }

    // Two fresh stores hold the same guide, and it is rich around the default position.
    void seedIsDeterministicAndRich()
    {
        // The directories are declared before the stores, so the stores are destroyed first and no
        // directory is removed while a store object still uses its file. Two directories also make
        // sure that the second store is filled from scratch and does not reopen the first one's
        // file.
        QTemporaryDir a, b;
        ServerDatabase first, second;
        QString error;
        QElapsedTimer timer;
        timer.start();
        QVERIFY2(first.open(a.filePath(QStringLiteral("s.sqlite")), error), qPrintable(error));
        qInfo("fresh store with demo data in %lld ms", timer.elapsed());
        QVERIFY2(second.open(b.filePath(QStringLiteral("s.sqlite")), error), qPrintable(error));
        // Each select is ordered by id to make the digests comparable. For agenda events,
        // substr(datum, 12) skips the first eleven characters, the date and the separator, so
        // "19:30" is compared and not the day. Two stores filled just before and just after
        // midnight can therefore still match.
        for (const char *select :
             {"SELECT id, user_id, subcat_id, itemkind, title, subtitle, street, gpslat, gpslong, fn_logo, photo1,"
              " title_font_name, title_bg_color, keyword1 FROM items ORDER BY id",
              "SELECT item_id, language, subtitle, freetext FROM item_trans ORDER BY id",
              "SELECT item_id, headline, substr(datum, 12) FROM agenda_events ORDER BY id",
              "SELECT id, title, photo1 FROM stories ORDER BY id",
              "SELECT id, title, plaats FROM smallitems ORDER BY id", "SELECT id, word FROM keywords ORDER BY id",
              "SELECT item_id, thecomment FROM comments ORDER BY id"}) {
            QCOMPARE(tableDigest(first.database(), QLatin1String(select)),
                     tableDigest(second.database(), QLatin1String(select)));
        }

        const QSqlDatabase db = first.database();
        const Box home = boxAround(kHomeLat, kHomeLong, 16000);
        // The text starts with a blank so that it can follow WHERE directly. In the category count
        // it follows "i.", which SQL reads as i.gpslat; gpslong stays without a prefix, so that
        // join must have only one column of that name.
        const QString inBox = QStringLiteral(" gpslat BETWEEN %1 AND %2 AND gpslong BETWEEN %3 AND %4")
                                  .arg(home.minLat, 0, 'f', 7)
                                  .arg(home.maxLat, 0, 'f', 7)
                                  .arg(home.minLong, 0, 'f', 7)
                                  .arg(home.maxLong, 0, 'f', 7);
        // Most of these checks are minimums, so ads can be added to the catalogue without touching
        // them. The two category tables are checked for exact counts, and the network test of
        // query 8 expects the same 12 main categories, so a new category means changing both
        // tests.
        QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM items")) >= 300);
        QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM items WHERE") + inBox) >= 150);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM maincats")), 12);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM subcats")), 48); // with the agenda's 1000
        // Every category but small ads has ads near the default position.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(DISTINCT COALESCE(s.maincat_id, 16)) FROM items i"
                                          " LEFT JOIN subcats s ON s.id = i.subcat_id WHERE i.")
                               + inBox),
                 11);
        QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM items WHERE street = ''")) >= 10);
        // Dates are compared as text, which works because ISO dates sort in time order. An event
        // of today also counts: a day followed by a time is longer than the bare day and so sorts
        // after it.
        QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM agenda_events WHERE datum >= date('now', 'localtime')"))
                >= 50);
        QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM items WHERE subcat_id = 1000")) >= 20);
        QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM stories")) >= 10);
        QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM smallitems")) >= 40);
        QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM comments")) >= 100);
        // User 101 is the one the later queries ask lists for, so this user needs enough tip
        // receivers of their own.
        QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM tip_receivers WHERE user_id = 101")) >= 10);
        QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM items WHERE user_id = 102")) >= 5);
        QVERIFY(count(db, QStringLiteral("SELECT COUNT(DISTINCT title_font_name) FROM items")) >= 5);
    }

    void suggestionLookup_data()
    {
        QTest::addColumn<QByteArray>("lookup");
        QTest::addColumn<QString>("expected"); // a word that must be among the suggestions; empty: none
        // Most rows use the 16 km home box, so a word is found through the demo ads near the
        // default position.
        const Box home = boxAround(kHomeLat, kHomeLong, 16000);
        QTest::newRow("prefix of a word") << wordLookup(QStringLiteral("bak"), home) << "BAKKERIJ";
        QTest::newRow("whole word first") << wordLookup(QStringLiteral("vis"), home) << "VIS";
        QTest::newRow("place name") << wordLookup(QStringLiteral("middel"), home) << "MIDDELBURG";
        QTest::newRow("nothing starts so") << wordLookup(QStringLiteral("qqq"), home) << "";
        // The sign is percent-encoded on the way and arrives as a plain "%". Used as a LIKE
        // pattern it would match every keyword, so an empty list shows that it is matched as a
        // character.
        QTest::newRow("wildcard taken literally") << wordLookup(QStringLiteral("%"), home) << "";
        // The same word as in the first row, so only the box can make the difference. Its southern
        // edge is 0.91 - 0.000785 = 0.909215 rad, north of the home box, which ends at about
        // 0.900337.
        QTest::newRow("far away box") << wordLookup(QStringLiteral("bak"), boxAround(0.91, 0.086, 5000)) << "";
        QTest::newRow("box missing") << QByteArray("&q=1&a=BAK&b=EN") << "";
    }
    void suggestionLookup()
    {
        QFETCH(QByteArray, lookup);
        QFETCH(QString, expected);
        const QByteArray reply = testsupport::udpExchange(kV4, ports().udp1, lookup, 2000);
        QJsonArray list;
        QVERIFY(readArray(QString::fromUtf8(reply), list));
        // readArray has already refused a missing reply, so this branch tells "no suggestions"
        // apart from "no answer". The bytes must be exactly "[]".
        if (expected.isEmpty()) {
            QCOMPARE(reply, QByteArray("[]"));
            return;
        }
        // A lookup gives at most 20 suggestions, however many words start with the typed text.
        QVERIFY(!list.isEmpty() && list.size() <= 20);
        QStringList words;
        for (const QJsonValue &v : list) {
            // Ids travel as JSON strings. A missing id, a bare JSON number or text that is no
            // number all turn into 0 here and fail.
            QVERIFY(v.toObject().value("id").toString().toLongLong() > 0);
            // Suggested words come percent-encoded and have to be decoded before comparing; the
            // place names of the city lookup do not.
            words.append(wire::percentDecode(v.toObject().value("zs").toString().toLatin1()));
        }
        QVERIFY2(words.contains(expected), qPrintable(words.join(',')));
        // Only the "vis" row has this text. The exact word must come before longer words that
        // start with it, which also lets resultsWithinBox take the first suggestion for BAKKERIJ
        // as that word itself.
        if (lookup.contains("a=VIS&"))
            QCOMPARE(words.first(), QStringLiteral("VIS"));
        // The relay answers the same lookup the same way.
        const auto relayed = testsupport::relayPost(
            kV4, ports().http, {"z=doudp", "json=" + QString::fromLatin1(lookup), "client=app", "nc=1"});
        // The whole body is compared, so the ids and the order of the words must agree as well.
        QCOMPARE(relayed.body, reply);
    }

    // Places by name, in plain text (some screens show the reply without decoding it).
    void cityLookup()
    {
        QJsonArray places;
        QVERIFY(readArray(QString::fromUtf8(testsupport::udpExchange(kV4, ports().udp1, "&q=2&a=VLIS", 2000)), places));
        // Exactly one place may start with VLIS; another one in the gazetteer would break this
        // check.
        QCOMPARE(places.size(), 1);
        const QJsonObject v = places.first().toObject();
        // "zs" is the line shown in the list, in capitals with the country behind it, while "pl"
        // holds the name as it is normally written.
        QCOMPARE(v.value("zs").toString(), QStringLiteral("VLISSINGEN (NL)"));
        QCOMPARE(v.value("id").toString(), QStringLiteral("412"));
        QCOMPARE(v.value("pl").toString(), QStringLiteral("Vlissingen"));
        QCOMPARE(v.value("co").toString(), QStringLiteral("NL"));
        // Places give their latitude in degrees, unlike the radians of the ads and boxes. The
        // tolerance of 0.001 degree is about 110 m.
        QVERIFY(std::abs(v.value("lt").toString().toDouble() - 51.4425) < 0.001);
        QVERIFY(readArray(QString::fromUtf8(testsupport::udpExchange(kV4, ports().udp1, "&q=2&a=O", 2000)), places));
        QVERIFY(places.size() >= 2);
        // An empty text must not list the whole gazetteer. The next check sends "%25", which
        // decodes to a percent sign and must match as that character, not as a wildcard.
        QCOMPARE(testsupport::udpExchange(kV4, ports().udp1, "&q=2&a=", 2000), QByteArray("[]"));
        QCOMPARE(testsupport::udpExchange(kV4, ports().udp1, "&q=2&a=%25", 2000), QByteArray("[]"));
    }

    // The typed text arrives percent-encoded; a postcode finds its place and shows first.
    void cityLookupByEncodedNameOrPostcode_data()
    {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QString>("firstId");
        QTest::addColumn<QString>("firstShown");
        // When a postcode was typed, the shown line starts with it: "4381 VLISSINGEN (NL)". A
        // search by name finds the same place, 412, but shows it without the postcode.
        QTest::newRow("postcode") << QByteArray("4381") << "412"
                                  << "4381 VLISSINGEN (NL)";
        QTest::newRow("apostrophe and dash") << QByteArray("%27S-HEER") << "453"
                                             << "'S-HEERENHOEK (NL)";
        QTest::newRow("blanks") << QByteArray("SAS%20VAN") << "441"
                                << "SAS VAN GENT (NL)";
        // A shown line ends in its country, so a user who goes on editing a chosen place sends
        // "VLISSINGEN (NL". The part from the bracket on must not stop the place from being found.
        QTest::newRow("chosen text typed on") << QByteArray("VLISSINGEN%20(NL") << "412"
                                              << "VLISSINGEN (NL)";
        QTest::newRow("over the border") << QByteArray("KNOKKE") << "467"
                                         << "KNOKKE-HEIST (BE)";
    }
    void cityLookupByEncodedNameOrPostcode()
    {
        QFETCH(QByteArray, typed);
        QFETCH(QString, firstId);
        QFETCH(QString, firstShown);
        QJsonArray places;
        QVERIFY(
            readArray(QString::fromUtf8(testsupport::udpExchange(kV4, ports().udp1, "&q=2&a=" + typed, 2000)), places));
        QVERIFY(!places.isEmpty());
        const QJsonObject first = places.first().toObject();
        QCOMPARE(first.value("id").toString(), firstId);
        QCOMPARE(first.value("zs").toString(), firstShown);
        // The postcode field is filled for each of these places, also when the shown line leaves
        // the postcode out.
        QVERIFY(!first.value("pc").toString().isEmpty());
    }

    // The places the demo ads lie in are places of the gazetteer, under the same name.
    void demoTownsAreInTheGazetteer()
    {
        for (const ormsvale::server::demo::Town &town : ormsvale::server::demo::towns()) {
            // The match is by id and the name is compared afterwards, so a renamed town is
            // reported as a difference and not as missing. The begin and end iterators come from
            // separate calls, so cityGazetteer() has to return a reference to one and the same
            // container.
            const auto it =
                std::find_if(ormsvale::server::cityGazetteer().cbegin(), ormsvale::server::cityGazetteer().cend(),
                             [&town](const auto &p) { return p.id == town.id; });
            QVERIFY2(it != ormsvale::server::cityGazetteer().cend(), town.name);
            QCOMPARE(it->name, QString::fromUtf8(town.name));
        }
    }

    // The results list: every ad lies in the asked box and subcategory, with the keys the
    // list reads; a keyword search finds only ads of that word.
    void resultsWithinBox_data()
    {
        QTest::addColumn<QString>("subcat");
        QTest::addColumn<bool>("byKeyword");
        QTest::newRow("bakeries") << "124" << false;
        QTest::newRow("hotels") << "131" << false;
        // Subcategory "0" together with a keyword id searches by the word alone, so the ads found
        // may come from several subcategories.
        QTest::newRow("keyword BAKKERIJ") << "0" << true;
    }
    void resultsWithinBox()
    {
        QFETCH(QString, subcat);
        QFETCH(bool, byKeyword);
        const Box box = boxAround(kHomeLat, kHomeLong, 16000);
        QString keywordId = QStringLiteral("0");
        // The keyword id is not fixed in the test but looked up as the client does: first the
        // suggestion over UDP, then its id in the query over TCP.
        if (byKeyword) {
            QJsonArray words;
            QVERIFY(readArray(QString::fromUtf8(testsupport::udpExchange(
                                  kV4, ports().udp1, wordLookup(QStringLiteral("BAKKERIJ"), box), 2000)),
                              words));
            QVERIFY(!words.isEmpty());
            keywordId = words.first().toObject().value("id").toString();
        }
        QList<QPair<QString, QString>> pairs = {{"asubcat_id", subcat}};
        pairs += boxPairs(box);
        pairs += {{"lan", "EN"}, {"keyword_id", keywordId}, {"my_id", "101"}};
        QJsonArray ads;
        QVERIFY(readArray(tcp(query(13, pairs)), ads));
        // Without this check an empty list would pass, since the loop below would have nothing to
        // look at.
        QVERIFY(!ads.isEmpty());
        for (const QJsonValue &v : ads) {
            const QJsonObject ad = v.toObject();
            // Coordinates arrive as strings. A missing or unreadable one becomes 0, which lies
            // outside the home box and so fails as well.
            QVERIFY(box.holds(ad.value("gpslat").toString().toDouble(), ad.value("gpslong").toString().toDouble()));
            // The comparison is case-sensitive, so leaving out the first letter lets "akker" match
            // both "Bakkerij" and "bakker".
            if (!byKeyword)
                QCOMPARE(ad.value("subcat_id").toString(), subcat);
            else
                QVERIFY2(ad.value("title").toString().contains(QStringLiteral("akker")),
                         qPrintable(ad.value("title").toString()));
            for (const char *key :
                 {"id", "title", "street", "fn_logo", "title_bg_color", "agendameldingen", "tipsversturen"})
                QVERIFY2(ad.value(key).isString(), key);
        }
        // Around a point with a small radius: fewer ads, all close by.
        const Box near = boxAround(kHomeLat, kHomeLong, 1000); // query 12: 0.000000157 rad per metre
        QList<QPair<QString, QString>> around = boxPairs(near);
        around += {{"lan", "NL"}, {"my_id", "0"}};
        QJsonArray close;
        QVERIFY(readArray(tcp(query(12, around)), close));
        for (const QJsonValue &v : close) {
            const QJsonObject ad = v.toObject();
            QVERIFY(near.holds(ad.value("gpslat").toString().toDouble(), ad.value("gpslong").toString().toDouble()));
            // A missing or unreadable number becomes 0 and fails this check too.
            QVERIFY(ad.value("cat_lanid").toString().toInt() >= 901);
        }
    }

    // The agenda category: the period the client sends (or from today on) bounds the events.
    void agendaSearchKeepsToPeriod()
    {
        const Box box = boxAround(kHomeLat, kHomeLong, 25000);
        // The period runs from 20 to 50 days from today, so the test does not depend on the day it
        // is run.
        const QDate from = QDate::currentDate().addDays(20);
        const QDate to = from.addDays(30);
        QList<QPair<QString, QString>> pairs = {{"asubcat_id", "1000"}};
        pairs += boxPairs(box);
        pairs += {{"lan", "EN"},
                  {"keyword_id", "0"},
                  {"my_id", "0"},
                  {"startdate", from.toString("dd.MM.yyyy")},
                  {"enddate", to.toString("dd.MM.yyyy")}};
        QJsonArray events;
        QVERIFY(readArray(tcp(query(13, pairs)), events));
        QVERIFY(!events.isEmpty());
        for (const QJsonValue &v : events) {
            const QJsonObject e = v.toObject();
            // An event belongs to the period when the two overlap: it starts no later than the
            // last day and ends no earlier than the first. With days 20 to 50, an event from day
            // 15 to 25 passes and one from day 10 to 19 does not. The query sends days as
            // dd.MM.yyyy but the reply has ISO dates, whose first ten characters compare correctly
            // as text.
            QVERIFY2(e.value("startdate").toString().left(10) <= to.toString(Qt::ISODate),
                     qPrintable(e.value("startdate").toString()));
            QVERIFY2(e.value("enddate").toString().left(10) >= from.toString(Qt::ISODate),
                     qPrintable(e.value("enddate").toString()));
        }
        // Takes off enddate and then startdate, so these two must stay the last pairs of the list.
        // Without them the search runs from today with no end and must find more than the 30-day
        // period did.
        pairs.removeLast();
        pairs.removeLast();
        QJsonArray upcoming;
        QVERIFY(readArray(tcp(query(13, pairs)), upcoming));
        QVERIFY(upcoming.size() > events.size());
        for (const QJsonValue &v : upcoming)
            QVERIFY(v.toObject().value("enddate").toString().left(10) >= QDate::currentDate().toString(Qt::ISODate));
    }

    void categoriesAndOtherLists()
    {
        QJsonArray mains;
        QVERIFY(readArray(tcp(query(8, {})), mains));
        QCOMPARE(mains.size(), 12);
        // A set drops repeats, so 12 entries mean that no two main categories share a text id.
        QSet<int> lanIds;
        for (const QJsonValue &v : mains)
            lanIds.insert(v.toObject().value("lan_id").toString().toInt());
        QCOMPARE(lanIds.size(), 12);
        QVERIFY(lanIds.contains(911) && lanIds.contains(912));
        QJsonArray subs;
        QVERIFY(readArray(tcp(query(10, {{"cat_id", "10"}})), subs));
        QCOMPARE(subs.size(), 5);
        QCOMPARE(subs.first().toObject().value("lan_id").toString(), QStringLiteral("921"));

        const Box box = boxAround(kHomeLat, kHomeLong, 16000);
        QList<QPair<QString, QString>> agendaDay = boxPairs(box);
        agendaDay += {{"lan", "NL"}, {"adate", QDate::currentDate().toString("dd.MM.yyyy")}, {"user_id", "101"}};
        QJsonArray list;
        QVERIFY(readArray(tcp(query(7, agendaDay)), list));
        QVERIFY(!list.isEmpty());
        QList<QPair<QString, QString>> month = boxPairs(box);
        // Adding a month to the 31st gives the last day of a shorter month, so this is the next
        // calendar month on any day. The month is sent without a leading zero, while the reply is
        // checked against the padded yyyy-MM form.
        const QDate next = QDate::currentDate().addMonths(1);
        month += {{"amonth", QString::number(next.month())}, {"ayear", QString::number(next.year())}, {"user_id", "0"}};
        QJsonArray days;
        QVERIFY(readArray(tcp(query(9, month)), days));
        QVERIFY(!days.isEmpty());
        QVERIFY(days.first().toObject().value("datum").toString().startsWith(next.toString("yyyy-MM")));
        QList<QPair<QString, QString>> stories = boxPairs(box);
        stories += {{"lan", "EN"}};
        // The user's own lists need the user's session, the latest logins a team member's.
        const QString anna = sessionOf("anna@example.org", "anna-demo-1");
        const QString team = sessionOf("team@example.org", "team-demo-3");
        for (const QString &json : {query(16, stories), query(15, {{"user_id", "101"}, {"s", anna}}),
                                    query(14, {{"my_id", "101"}, {"s", anna}})}) {
            QVERIFY(readArray(tcp(json), list));
            QVERIFY2(!list.isEmpty(), qPrintable(json));
        }
        // The length is checked exactly: the list must be filled to 20 rows and stop there.
        QVERIFY(readArray(tcp(query(6, {{"s", team}})), list));
        QCOMPARE(list.size(), 20);
        QList<QPair<QString, QString>> today = boxPairs(box);
        today += {{"user_id", "101"}};
        QVERIFY(readArray(tcp(query(11, today)), list));
        QVERIFY(!list.isEmpty());
    }

    // Values that cannot be read get no answer; the server keeps serving.
    void unreadableQueriesGetNothing_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("box not numbers") << query(13, {{"asubcat_id", "124"},
                                                       {"minlat", "x"},
                                                       {"maxlat", "1"},
                                                       {"minlong", "0"},
                                                       {"maxlong", "1"},
                                                       {"lan", "EN"},
                                                       {"keyword_id", "0"},
                                                       {"my_id", "0"}});
        QTest::newRow("box missing") << query(12, {{"lan", "EN"}});
        // This day has the right form, but February has no 31st, so checking the pattern alone
        // would not be enough to refuse it.
        QTest::newRow("day not a date") << query(
            7, {{"minlat", "0"}, {"maxlat", "1"}, {"minlong", "0"}, {"maxlong", "1"}, {"adate", "31.02.2026"}});
        QTest::newRow("month out of range") << query(9, {{"minlat", "0"},
                                                         {"maxlat", "1"},
                                                         {"minlong", "0"},
                                                         {"maxlong", "1"},
                                                         {"amonth", "13"},
                                                         {"ayear", "2026"}});
        // The text starts with a digit, so it is refused only if the whole of it must be a number.
        QTest::newRow("category not a number") << query(10, {{"cat_id", "1 OR 1=1"}});
        // The one row here that does get an answer. The box from 0 to 1 rad in both directions
        // contains the home position, so there are stories to return whatever the language says.
        QTest::newRow("injection in language") << query(
            16,
            {{"minlat", "0"}, {"maxlat", "1"}, {"minlong", "0"}, {"maxlong", "1"}, {"lan", "'; DROP TABLE items; --"}});
    }
    void unreadableQueriesGetNothing()
    {
        QFETCH(QString, json);
        const QString reply = tcp(json);
        // Two outcomes are accepted: no reply at all, or a list with rows in it. An empty list
        // fails further down, because an unreadable query must not look like a search that found
        // nothing.
        QVERIFY2(reply.isEmpty() || reply.startsWith('['), qPrintable(reply.left(80)));
        QJsonArray list;
        if (!reply.isEmpty()) {
            QVERIFY(readArray(reply, list));
            QVERIFY(!list.isEmpty()); // the language is ignored, the stories still come
        }
        // A plain query after each bad one shows that the server still answers and that the main
        // categories are all there.
        QVERIFY(readArray(tcp(query(8, {})), list));
        QCOMPARE(list.size(), 12);
    }

    void wholeAd_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("lan");
        QTest::addColumn<QString>("subtitle"); // empty: the reply is "0"
        QTest::newRow("Dutch") << "5001"
                               << "NL"
                               << "Ambachtelijk gebak";
        QTest::newRow("English") << "5001"
                                 << "EN"
                                 << "Craft pastries";
        // This ad has no German texts, so the reply falls back to the same subtitle as the Dutch
        // row instead of leaving it empty.
        QTest::newRow("language without texts") << "5001"
                                                << "DE"
                                                << "Ambachtelijk gebak";
        QTest::newRow("unknown id") << "99999"
                                    << "EN"
                                    << "";
        // The text starts with an existing id; reading just the leading digits would wrongly
        // return ad 5001.
        QTest::newRow("not a number") << "5001 OR 1=1"
                                      << "EN"
                                      << "";
    }
    void wholeAd()
    {
        QFETCH(QString, id);
        QFETCH(QString, lan);
        QFETCH(QString, subtitle);
        const auto reply = testsupport::relayPost(
            kV4, ports().http, {"z=getitem", "item_id=" + id, "lan=" + lan, "client=app", "nc=1214170000"});
        if (subtitle.isEmpty()) {
            QCOMPARE(reply.body, QByteArray("0"));
            return;
        }
        // A body that is not JSON gives an empty object, so the first comparison fails. The keys
        // of a whole ad are in capitals, unlike those of the lists.
        const QJsonObject ad = QJsonDocument::fromJson(reply.body).object();
        QCOMPARE(ad.value("ID").toString(), id);
        QCOMPARE(ad.value("TITLE").toString(), QStringLiteral("Bakkerij De Bruijn"));
        QCOMPARE(ad.value("SUBTITLE").toString(), subtitle);
        QCOMPARE(ad.value("ITEMKIND").toString(), QStringLiteral("3"));
        // Each key must be present and hold a string; an empty one is accepted. The street is
        // checked apart because this ad must have one.
        for (const char *key :
             {"USER_ID", "SUBCAT_ID", "GPSLAT", "FREETEXT", "PHOTO1", "CAPTION1", "FN_LOGO", "ALLOWCOMMENTS",
              "ACC_MAN_ID", "FREETEXT_FONT_SIZE", "TITLE_BG_COLOR", "STARTDATE", "ENDDATE"})
            QVERIFY2(ad.value(key).isString(), key);
        QVERIFY(!ad.value("STREET").toString().isEmpty());
    }

    // Pictures the data names are drawn on first demand, kept, and the same each time.
    void demoPictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("map");
        QTest::addColumn<QSize>("size"); // empty: no picture
        QTest::newRow("logo") << "logo_5001.png"
                              << "logos" << QSize(160, 160);
        // The folder in the request is not the one the picture belongs to. It must still be found,
        // and demoPictures then looks for its file under "banners".
        QTest::newRow("banner asked from the logo folder") << "banner_5001.png"
                                                           << "logos" << QSize(640, 128);
        QTest::newRow("photo") << "photo_5001_1.png"
                               << "photos" << QSize(480, 320);
        QTest::newRow("shop window") << "e_5001_2.png"
                                     << "photos" << QSize(624, 480);
        QTest::newRow("story") << "cl_1_1.png"
                               << "photos" << QSize(480, 320);
        // The name has the right form and the ad exists, but its data names no such photo, so
        // nothing may be drawn for it.
        QTest::newRow("photo the ad does not name") << "photo_5001_9.png"
                                                    << "photos" << QSize();
        QTest::newRow("unknown ad") << "logo_99999.png"
                                    << "logos" << QSize();
        // The name points outside the picture folder. The logo itself exists, so an empty reply
        // shows that the path was refused.
        QTest::newRow("not a plain name") << "../logo_5001.png"
                                          << "logos" << QSize();
    }
    void demoPictures()
    {
        QFETCH(QString, name);
        QFETCH(QString, map);
        QFETCH(QSize, size);
        wire::OrderedJson request;
        request.add(QStringLiteral("z"), "1001").add(QStringLiteral("fn"), name).add(QStringLiteral("map"), map);
        const QByteArray first =
            testsupport::tcpExchange(kV4, ports().tcp, wire::frame(wire::scrambleBytes(request.toString())));
        // A default QSize is -1 by -1 and counts as empty, which marks the rows that expect no
        // bytes at all.
        if (size.isEmpty()) {
            QVERIFY(first.isEmpty());
            return;
        }
        // Bytes that are no PNG give a null image of size 0 by 0, so this checks the format as
        // well as the size.
        QCOMPARE(QImage::fromData(first, "PNG").size(), size);
        const QByteArray again =
            testsupport::tcpExchange(kV4, ports().tcp, wire::frame(wire::scrambleBytes(request.toString())));
        QCOMPARE(again, first);
        // The folder on disk follows from the name and not from the requested map: logo_ goes to
        // logos, banner_ to banners, and photo_, e_ and cl_ names go to photos.
        const QString folder = name.startsWith("logo") ? "logos" : name.startsWith("banner") ? "banners" : "photos";
        QVERIFY(QFile::exists(m_server.dataDir() + '/' + folder + '/' + name));
    }

    // A gallery photo of the demo data is the drawn scene of its slot's caption, so the seed gives
    // each slot the caption of the scene its picture shows.
    void galleryCaptionsFitTheirPictures()
    {
        QTemporaryDir dir;
        ServerDatabase store;
        QString error;
        QVERIFY2(store.open(dir.filePath(QStringLiteral("s.sqlite")), error), qPrintable(error));
        QSqlQuery q(store.database());
        QVERIFY(q.exec(QStringLiteral("SELECT item_id, volgnr, descr, photo_fn FROM etalage")));
        int captioned = 0;
        while (q.next()) {
            const qint64 ad = q.value(0).toLongLong();
            const int slot = q.value(1).toInt();
            // The file name is built from the ad's id and the slot number: slot 2 of ad 5001 is
            // "e_5001_2.png", the same name demoPictures asks for.
            QCOMPARE(q.value(3).toString(), QStringLiteral("e_%1_%2.png").arg(ad).arg(slot));
            if (q.value(2).toString().isEmpty())
                continue;
            ++captioned;
            // The index is worked out from the ad and the slot alone, so the seed and the drawing
            // agree as long as both use galleryCaptionIndex. Changing that function or the order
            // of the captions changes both together.
            QCOMPARE(q.value(2).toString(),
                     QString::fromUtf8(demo::galleryCaptions().at(demo::galleryCaptionIndex(ad, slot)).nl));
        }
        // Slots without a caption are skipped above, so this minimum keeps the test from passing
        // when the seed has hardly any captions.
        QVERIFY(captioned >= 30);
    }

    // Relay lists: {"1": "<JSON text of one row>", ...}, or "0" for nothing.
    void relayLists_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("key"); // a key every row has; empty: the reply is "0"
        const Box home = boxAround(kHomeLat, kHomeLong, 16000);
        // The box values keep the leading blank from n7 here, while randomStrip trims them, so the
        // relay has to read both forms.
        QStringList smallAds = {"z=getsmallitemsll", "subcat_id=0"};
        for (const auto &p : boxPairs(home))
            smallAds.append(p.first + '=' + p.second);
        smallAds += {"lan=NL", "keyword_id=0", "user_id=0"};
        QTest::newRow("small-ad categories") << QStringList{"z=subcat", "maincat=19"} << "lan_id";
        QTest::newRow("categories of nothing") << QStringList{"z=subcat", "maincat=x"} << "";
        QTest::newRow("small ads") << smallAds << "displayname";
        QTest::newRow("agenda of an unknown ad") << QStringList{"z=getagendafromitem", "lan=EN", "item_id=99999"} << "";
    }
    void relayLists()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, key);
        const QByteArray body = testsupport::relayPost(kV4, ports().http, lines).body;
        if (key.isEmpty()) {
            QCOMPARE(body, QByteArray("0"));
            return;
        }
        const QJsonObject list = QJsonDocument::fromJson(body).object();
        QVERIFY2(!list.isEmpty(), body.constData());
        // Rows are numbered from 1 without gaps. Each value is itself JSON text and needs a second
        // parse; a missing number gives an empty row, which lacks the key and fails.
        for (int n = 1; n <= list.size(); ++n) {
            const QJsonObject row =
                QJsonDocument::fromJson(list.value(QString::number(n)).toString().toUtf8()).object();
            QVERIFY2(row.contains(key), qPrintable(QString::number(n)));
        }
    }

    // Comments and agenda of the ads that have them.
    void commentsAndAgendaOfAnAd()
    {
        QList<QPair<QString, QString>> agendaSearch = {{"asubcat_id", "1000"}};
        agendaSearch += boxPairs(boxAround(kHomeLat, kHomeLong, 25000));
        agendaSearch += {{"lan", "NL"}, {"keyword_id", "0"}, {"my_id", "0"}};
        QJsonArray events;
        QVERIFY(readArray(tcp(query(13, agendaSearch)), events));
        QString withEvent;
        // There is no break, so the last ad in the list whose photo1 is the text AGENDA is the one
        // used below.
        for (const QJsonValue &v : events) {
            if (v.toObject().value("photo1").toString() == QLatin1String("AGENDA"))
                withEvent = v.toObject().value("id").toString();
        }
        QVERIFY(!withEvent.isEmpty());
        const QJsonObject agenda =
            QJsonDocument::fromJson(
                testsupport::relayPost(kV4, ports().http, {"z=getagendafromitem", "lan=NL", "item_id=" + withEvent})
                    .body)
                .object();
        QVERIFY(!agenda.isEmpty());
        const QJsonObject first = QJsonDocument::fromJson(agenda.value("1").toString().toUtf8()).object();
        QCOMPARE(first.value("id").toString(), withEvent);
        QVERIFY(!first.value("datum").toString().isEmpty());
        int withComments = 0;
        // Asks for the comments of the thirty ads 5001 to 5030. "0" means that an ad has none,
        // which is fine for some of them but not for all, as the final check makes sure.
        for (int id = 5001; id < 5031; ++id) {
            const QByteArray body =
                testsupport::relayPost(kV4, ports().http, {"z=item_comments", "item_id=" + QString::number(id)}).body;
            if (body == "0")
                continue;
            ++withComments;
            const QJsonObject row =
                QJsonDocument::fromJson(QJsonDocument::fromJson(body).object().value("1").toString().toUtf8()).object();
            QVERIFY(!row.value("thecomment").toString().isEmpty());
        }
        QVERIFY(withComments > 0);
    }

    void randomStrip()
    {
        // A fifteenth of 16 km, about 1067 m, so d is about 0.0001675 rad. Writing 15.0 keeps the
        // division from being cut to a whole number.
        const Box strip = boxAround(kHomeLat, kHomeLong, 16000 / 15.0);
        QStringList lines = {"z=getitemsllrandom"};
        for (const auto &p : boxPairs(strip))
            lines.append(p.first + '=' + p.second.trimmed());
        lines += {"lan=EN", "user_id=0", "client=app", "nc=1214170000"};
        const QJsonObject list =
            QJsonDocument::fromJson(testsupport::relayPost(kV4, ports().http, lines).body).object();
        // The strip holds one to five ads. Which ones is left to chance, so the loop checks only
        // what must be true of any ad.
        QVERIFY(list.size() >= 1 && list.size() <= 5);
        for (int n = 1; n <= list.size(); ++n) {
            const QJsonObject ad = QJsonDocument::fromJson(list.value(QString::number(n)).toString().toUtf8()).object();
            QVERIFY(ad.value("id").toString().toInt() > 0);
            QVERIFY(ad.value("itemkind").toString().toInt() >= 1);
            QVERIFY(ad.value("subcat_lan_id").toString().toInt() >= 921);
        }
        // Index 1 is minlat, because boxPairs puts it first and it follows the "z" line. One
        // unreadable edge is enough to turn the reply into "0".
        lines[1] = QStringLiteral("minlat=north");
        QCOMPARE(testsupport::relayPost(kV4, ports().http, lines).body, QByteArray("0"));
    }
};

// Runs the tests on a QCoreApplication, so no display is needed; QImage works without one. The moc
// file is included below because the class with Q_OBJECT is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TstServerData)
#include "tst_serverdata.moc"
