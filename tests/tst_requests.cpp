// Request and query texts byte for byte, the number layouts and the query boxes.

#include "common/statereset.h"
#include "common/uCommon.h"
#include "net/dataqueries.h"
#include "net/numberformat.h"
#include "net/receivers.h"
#include "net/requestglobals.h"
#include "net/udprequests.h"

#include <QtTest>
#include <cmath>

namespace {

// Gives the globals that the builders read one known set of values, so that an expected text can
// be checked field by field. The ids differ on purpose: 5012 is workitem, 5020 selecteditem, 5030
// owneritem and 5040 the clone, so a builder that reads the wrong record shows up as a wrong
// number. A test that needs another value must set it after this call, because everything is
// overwritten here.
void fillFixture()
{
    // The reset comes first, so whatever an earlier test or data row changed is gone before the
    // values below are set. Searches that set no position of their own then run from the position
    // the reset leaves, which the expected query boxes rely on.
    ResetAllState();
    receivers::Clear();
    currentpage = "A";

    profile.email = "jan@example.org";
    profile.password = "geheim";
    profile.newpassword = "nieuw";
    profile.language = "NL";
    profile.db_id = 77;
    profile.device_id = "0123456789abcdef0123456789abcdef";
    profile.displayname = "Jan de Vries";
    profile.phone = "0612345678";
    profile.notifications = 2;
    profile.pushtime = 10614;
    profile.is_advertiser = true;
    profile.city_id = 412;
    profile.zipcode = "4381";
    profile.country = "NL";
    mobile.devicetoken = "tok123";

    workitem.id = 5012;
    workitem.user_id = 77;
    workitem.totalcredits = 30;
    workitem.extradays = 14;
    workitem.publiceren = 1;
    workitem.kind = 1;
    selecteditem.id = 5020;
    selecteditem.kind = 2;
    selecteditem.credits = 3;
    selecteditem.badgenumber = 4;
    selecteditem.badgetekst = "Nieuw";
    viewsandlikes.mylike = 1;
    viewsandlikes.following = 1;
    viewsandlikes.tips = 2;
    itemcomment = {5012, 77, QString::fromUtf8("Mooi! \xc3\xa9")};
    klantvolgcomment = {5012, "Piet", "Bellen"};

    agendaitem.id = -1;
    agendaitem.item_id = 5012;
    agendaitem.datum = 45457; // 2024-06-14
    agendaitem.tekst = "Jazz";
    agendaitem.publiceren = 1;
    agendaitem.headline = "Jazz op de Boulevard";
    agendaitem.city = "Vlissingen";
    // Request 19 sends these two in different forms: the latitude as text of ten characters, "
    // 0.897825", and the longitude as the bare number 0.0623756.
    agendaitem.gpslat = 0.8978246;
    agendaitem.gpslong = 0.0623756;

    TLanItem first, second;
    first.id = 900;
    second.id = 901;
    lanitems = {first, second};
    TLanItemCL cl1, cl2;
    cl1.id = 31;
    cl2.id = 32;
    lanitemscl = {cl1, cl2};
    // Index 1 picks the second entry of both lists, so request 20 sends 901 and request 50 sends
    // 32. Index 0 could hide a builder that ignores the index.
    lanindex = 1;

    interestmode = "TX";
    rxinterest_id = 55;
    promoinput = "AB123CD";
    newpromo = "XY987ZW";
    newemail = "nieuw@example.org";
    mailcheckaddress = "a@b.nl";
    owneritem.id = 5030;
    owneritem.user_id = 88;
    currentcl.id = 31;
    currentcl.user_id = 88;
    currentcl.publiceren = 1;
    selectedcl_id = 31;
    translatedcl.id = 31;
    smallad.id = 700;
    clone_source_id = 5012;
    clone_new_id = 5040;

    // Some requests take a value straight from a screen field. Registering a function per field
    // supplies that text without building a screen: request 23 gets its 66 and request 24 its 67
    // this way. receivers::Clear() above drops earlier registrations first.
    receivers::RegisterField(ScreenField::B1B1_anitem_id, [] { return QStringLiteral("5012"); });
    receivers::RegisterField(ScreenField::D1B1_newlan, [] { return QStringLiteral("DE"); });
    receivers::RegisterField(ScreenField::J1A_ainterest, [] { return QStringLiteral("verse vis"); });
    receivers::RegisterField(ScreenField::X3_Edit2, [] { return QStringLiteral("AB12CD3"); });
    receivers::RegisterField(ScreenField::Items_deleteInteresseID, [] { return QStringLiteral("66"); });
    receivers::RegisterField(ScreenField::Items_subscribeInteresseID, [] { return QStringLiteral("67"); });
}

} // namespace

// Checks the text builders without a network. BuildQuery and BuildRequest read the globals and
// return a string, which is compared as a whole, so a change in key order, padding or quoting
// fails just as a wrong value does.
class TstRequests : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Request 1 sends the offset from UTC; a fixed zone makes it known.
        qputenv("TZ", "UTC");
        // Makes the C library take up the TZ value set above. Requests 1 and 2 expect "g":"0",
        // which holds only when local time equals UTC.
        tzset();
        QStandardPaths::setTestModeEnabled(true);
    }

    // Both layouts pad on the left to a width of 10, and the sign counts towards it: "-0.0583455"
    // fills the width exactly, while "  0.895313" needs two spaces. The width is a minimum, so a
    // longer number is kept whole.
    void numberLayouts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QString>("expected");
        QTest::newRow("box 6") << 0.8953126 << 6 << true << "  0.895313";
        QTest::newRow("box 7") << 0.0583455 << 7 << true << " 0.0583455";
        QTest::newRow("negative") << -0.0583455 << 7 << true << "-0.0583455";
        QTest::newRow("thousands") << 1234.5 << 2 << true << "  1,234.50";
        QTest::newRow("wider than 10 is not cut") << 1234567.891 << 6 << true << "1,234,567.891000";
        // Plain rounding of this value to six decimals would leave a minus in front of zeros. The
        // expected text has none, and the freed place is filled with a space.
        QTest::newRow("rounds to zero, no minus") << -0.00000001 << 6 << true << "  0.000000";
        QTest::newRow("fixed") << 0.8978246 << 6 << false << "  0.897825";
        QTest::newRow("fixed negative") << -3.57386 << 6 << false << " -3.573860";
        QTest::newRow("fixed has no grouping") << 51441.56 << 2 << false << "  51441.56";
    }
    void numberLayouts()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(bool, grouped);
        QFETCH(QString, expected);
        const QString text =
            grouped ? numberformat::FormatNumberN(value, 10, decimals) : numberformat::FormatFixed(value, 10, decimals);
        QCOMPARE(text, expected);
    }

    void jsonNumbers()
    {
        QCOMPARE(numberformat::JsonNumberText(0.0623756), QStringLiteral("0.0623756"));
        QCOMPARE(numberformat::JsonNumberText(-3), QStringLiteral("-3"));
        // JSON has no way to write "not a number", so such a value becomes 0 and the request text
        // stays valid JSON.
        QCOMPARE(numberformat::JsonNumberText(std::nan("")), QStringLiteral("0"));
    }

    // Meridians draw together away from the equator, so a box of equal width in metres needs more
    // longitude. The factor is 1 / cos(lat): cos(60 degrees) is 0.5, which gives 2, and the south
    // gives the same because the cosine is even.
    void boxes_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("widening");
        QTest::newRow("equator") << 0.0 << 1.0;
        QTest::newRow("60 north") << M_PI / 3 << 2.0;
        QTest::newRow("60 south") << -M_PI / 3 << 2.0;
    }
    void boxes()
    {
        QFETCH(double, lat);
        QFETCH(double, widening);
        // The half size is an angle in radians, 0.000000157 for each metre: 16000 * 0.000000157 =
        // 0.002512.
        const double d = dataqueries::HalfSizeForRadius(16000);
        QCOMPARE(d, 0.002512);
        const dataqueries::TQueryBox box = dataqueries::BoxAround(lat, 0.5, d);
        QCOMPARE(box.minlat, lat - d);
        QCOMPARE(box.maxlat, lat + d);
        // The longitude edges come from a division by a cosine, which leaves rounding in the last
        // digits, so they are held to a small tolerance.
        QVERIFY(std::fabs((box.maxlong - 0.5) - widening * d) < 1e-12);
        QVERIFY(std::fabs((0.5 - box.minlong) - widening * d) < 1e-12);
    }

    void queries_data()
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<bool>("keywordSearch");
        QTest::addColumn<QString>("expected");
        // The same box as box7 but rounded to six decimals instead of seven: 0.8953126 becomes
        // 0.895313, and one more leading space keeps the width at 10. The centre is 0.8978246,
        // 0.0623756 and the half height is 0.002512.
        const QString box6 =
            R"x("minlat":"  0.895313","maxlat":"  0.900337","minlong":"  0.058346","maxlong":"  0.066406")x";
        const QString box7 =
            R"x("minlat":" 0.8953126","maxlat":" 0.9003366","minlong":" 0.0583455","maxlong":" 0.0664057")x";
        // Twice the size of box6 around the same centre: the half height here is 0.005024 against
        // 0.002512. It goes with agendarange = 2, set in queries().
        const QString agendaBox =
            R"x("minlat":"  0.892801","maxlat":"  0.902849","minlong":"  0.054315","maxlong":"  0.070436")x";
        QTest::newRow("6 last logins") << 6 << false << R"({"z":"6"})";
        QTest::newRow("7 agenda") << 7 << false
                                  << R"({"z":"7",)" + agendaBox + R"(,"lan":"NL","adate":"14.06.2024","user_id":"77"})";
        QTest::newRow("8 main categories") << 8 << false << R"({"z":"8"})";
        QTest::newRow("9 agenda month") << 9 << false
                                        << R"({"z":"9",)" + agendaBox
                                               + R"(,"amonth":"6","ayear":"2024","user_id":"77"})";
        QTest::newRow("10 subcategories") << 10 << false << R"({"z":"10","cat_id":"16"})";
        QTest::newRow("11 today") << 11 << false << R"({"z":"11",)" + box6 + R"(,"user_id":"77"})";
        // The only query here with a box around aroundlat and aroundlong. A radius of 250 m gives
        // a half height of 250 * 0.000000157 = 0.00003925, so the latitude runs from about
        // 0.8978508 to 0.8979294. Seven decimals are needed, since the whole box is only 0.0000786
        // high.
        QTest::newRow("12 around here")
            << 12 << false
            << R"({"z":"12","minlat":" 0.8978508","maxlat":" 0.8979294","minlong":" 0.0623780","maxlong":" 0.0625040","lan":"NL","my_id":"77"})";
        QTest::newRow("13 keyword id only for a keyword search")
            << 13 << false
            << R"({"z":"13","asubcat_id":"1000",)" + box7
                   + R"(,"lan":"NL","keyword_id":"0","my_id":"77","startdate":"14.06.2024","enddate":"21.06.2024"})";
        QTest::newRow("13 keyword search")
            << 13 << true
            << R"({"z":"13","asubcat_id":"1000",)" + box7
                   + R"(,"lan":"NL","keyword_id":"12","my_id":"77","startdate":"14.06.2024","enddate":"21.06.2024"})";
        QTest::newRow("14 my stories") << 14 << false << R"({"z":"14","my_id":"77"})";
        QTest::newRow("15 my small ads") << 15 << false << R"({"z":"15","user_id":"77"})";
        QTest::newRow("16 stories") << 16 << false << R"({"z":"16",)" + box7 + R"(,"lan":"NL"})";
        // A number without parameters of its own still gives a valid text that holds just the
        // number.
        QTest::newRow("unknown") << 99 << false << R"({"z":"99"})";
    }
    void queries()
    {
        QFETCH(int, nr);
        QFETCH(bool, keywordSearch);
        QFETCH(QString, expected);
        fillFixture();
        agendarange = 2;
        agendadate = 45457;
        agendamonth = 6;
        agendayear = 2024;
        aroundlat = 0.8978901;
        aroundlong = 0.0624410;
        aroundradius = 250;
        subcatparent = 16;
        searchfor.subcategorie_id = 1000;
        // The fraction is a time of day, here 18:00. The query sends the date alone, 14.06.2024,
        // so the fraction must neither appear nor push the day on.
        searchfor.startdate = 45457.75;
        searchfor.enddate = 45464;
        // The keyword id is set in every row, also when no keyword search is on. The first row for
        // 13 therefore proves that search_by_keyword decides, and that "0" is sent in place of a
        // leftover 12.
        searchfor.keyword_id = 12;
        searchfor.search_by_keyword = keywordSearch;
        QCOMPARE(dataqueries::BuildQuery(nr), expected);
    }

    void query13SendsNoPeriodOutsideTheAgenda()
    {
        fillFixture();
        // With subcategory 1000 the rows above expect a start and an end date; with 31 the text
        // has to stop after my_id, although startdate is filled.
        searchfor.subcategorie_id = 31;
        searchfor.startdate = 45457;
        const QString q = dataqueries::BuildQuery(13);
        QVERIFY(q.endsWith(QStringLiteral(R"("my_id":"77"})")));
        QVERIFY(!q.contains(QStringLiteral("startdate")));
    }

    void getSQLHandsKindAndText()
    {
        fillFixture();
        QList<QPair<int, QString>> sent;
        // The transport receives what would go to the server. The kind travels beside the text
        // because it tells which record the reply belongs to; it is stored as an int so that the
        // pairs below compare by type.
        dataqueries::SetQueryTransport([&](Tdbkind kind, const QString &query) { sent.append({kind, query}); });
        dataqueries::LoadMainCats();
        dataqueries::LoadSubCats(19);
        // The lambda holds a reference to the local list, so it must be taken out before this test
        // returns, or a later query would write to a list that is gone.
        dataqueries::SetQueryTransport(nullptr);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0], qMakePair(int(dbMainCat), QStringLiteral(R"({"z":"8"})")));
        QCOMPARE(sent[1], qMakePair(int(dbSubCat), QStringLiteral(R"({"z":"10","cat_id":"19"})")));
        // LoadSubCats passes its argument through this global, which is where query 10 reads
        // cat_id. The value stays set after the call.
        QCOMPARE(subcatparent, 19);
    }

    void requests_data()
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("team");
        QTest::addColumn<QString>("expected");
        // Asked for at run time, so the expected log in text follows the build label and does not
        // need editing with each build.
        const QString build = BuildLabel();
        // (moc misreads a raw string that opens with a quote, so these use plain literals)
        const QString login = "\"a\":\"1\",\"d\":\"0123456789abcdef0123456789abcdef\",\"u\":\"jan@example.org\","
                              "\"p\":\"geheim\",\"l\":\"NL\",\"b\":\""
                              + build + "\",\"n\":\"Jan de Vries\",\"f\":\"tok123\",\"g\":\"0\",\"h\":\"0612345678\"";
        // Page and team have defaults because few requests depend on them. The "G1" rows and the
        // team row at the end are the exceptions.
        auto row = [](const char *name, int nr, const QString &expected, const char *page = "A", bool team = false) {
            QTest::newRow(name) << nr << QString::fromLatin1(page) << team << expected;
        };
        row("1 login", 1, "{" + login + R"(,"q":"1"})");
        row("2 sign up", 2, "{" + login + R"(,"q":"2"})");
        row("3 new password", 3, R"({"u":"jan@example.org","l":"NL","q":"3"})");
        row("4 change password", 4, R"({"u":"jan@example.org","p":"geheim","b":"nieuw","q":"4"})");
        row("5 claim promo", 5, R"({"u":"77","p":"AB123CD","q":"5"})");
        row("7 new promo", 7, R"({"p":"XY987ZW","q":"7"})");
        row("8 get promo", 8, R"({"i":"77","q":"8"})");
        row("9 credits", 9, R"({"i":"77","q":"9"})");
        row("10 extend", 10, R"({"i":"5012","u":"77","c":"30","e":"14","q":"10"})");
        row("11 publish", 11, R"({"i":"5012","u":"77","p":"1","q":"11"})");
        row("12 views and likes", 12, R"({"i":"5012","u":"0123456789abcdef0123456789abcdef","m":"77","q":"12"})");
        row("13 set likes", 13,
            R"({"i":"5012","u":"0123456789abcdef0123456789abcdef","a":"1","b":"0","f":"1","m":"77","q":"13"})");
        row("15 add language", 15, R"({"i":"5012","u":"77","n":"DE","q":"15"})");
        row("16 free ads", 16, R"({"u":"77","q":"16"})");
        row("17 delete ad", 17, R"({"u":"77","i":"5012","q":"17"})");
        row("18 comment, non-ASCII escaped", 18, R"({"u":"77","i":"5012","c":"Mooi! \u00e9","q":"18"})");
        row("19 agenda event, j a number", 19,
            R"({"a":"-1","b":"5012","c":"2024.06.14","d":"Jazz","e":"1","f":"","g":"Jazz op de Boulevard","h":"Vlissingen","i":"  0.897825","j":0.0623756,"q":"19"})");
        row("20 delete translation", 20, R"({"a":"901","q":"20"})");
        row("21 count events", 21, R"({"a":"5020","q":"21"})");
        row("22 insert interest", 22,
            R"({"a":"77","b":"verse vis","c":"TX","d":"5012","e":"8978","f":"624","q":"22"})");
        row("23 remove interest", 23, R"({"a":"5012","c":"TX","b":"66","q":"23"})");
        // On G1 the same request names the user instead of the ad: a is 77 rather than 5012, c is
        // RX rather than TX, and b comes from rxinterest_id (55) rather than from the screen field
        // (66).
        row("23 remove interest on G1", 23, R"({"a":"77","c":"RX","b":"55","q":"23"})", "G1");
        row("24 subscribe", 24, R"({"a":"77","b":"67","c":"TX","d":"5012","e":"8978","f":"624","q":"24"})");
        row("24 subscribe on G1", 24, R"({"a":"77","b":"55","c":"RX","d":"5012","e":"8978","f":"624","q":"24"})", "G1");
        row("25 interest position", 25, R"({"a":"77","e":"8978","f":"624","q":"25"})");
        row("26 notifications", 26,
            R"({"a":"77","b":"2","d":"tok123","e":"10614","f":"0123456789abcdef0123456789abcdef","q":"26"})");
        row("28 hide data", 28, R"({"i":"5012","u":"77","a":"0","t":"2","q":"28"})");
        row("30 profile, name URL-encoded", 30,
            R"({"u":"77","a":"NL","b":"Jan%20de%20Vries","c":"1","d":"412","e":"4381","f":"NL","q":"30"})");
        row("31 kind", 31, R"({"u":"77","a":"5020","b":"2","c":"3","q":"31"})");
        row("32 badge", 32, R"({"u":"77","a":"5020","b":"4","c":"Nieuw","q":"32"})");
        row("34 owner of ad", 34, R"({"u":"77","a":"5030","q":"34"})");
        row("36 new e-mail", 36, R"({"i":"77","a":"nieuw@example.org","q":"36"})");
        row("37 count my ads", 37, R"({"u":"77","q":"37"})");
        row("38 remove small ad", 38, R"({"u":"77","a":"700","q":"38"})");
        row("39 owner of story", 39, R"({"u":"77","a":"31","q":"39"})");
        row("40 publish story", 40, R"({"i":"31","u":"77","p":"1","q":"40"})");
        row("41 remove story", 41, R"({"i":"31","u":"77","q":"41"})");
        row("42 verification code", 42, R"({"u":"77","q":"42"})");
        row("43 clone pictures", 43, R"({"o":"5012","c":"5040","q":"43"})");
        row("44 confirm sign-up", 44, R"({"a":"jan@example.org","b":"geheim","c":"AB12CD3","q":"44"})");
        row("45 team comment", 45, R"({"u":"Piet","i":"5012","c":"Bellen","q":"45"})");
        row("46 delete account", 46,
            R"({"a":"jan@example.org","b":"E8636EA013E682FAF61F56CE1CB1AB5C","i":"77","q":"46"})");
        row("47 all ads", 47, R"({"u":"-99","q":"47"})");
        row("48 last mailing", 48, R"({"e":"a@b.nl","q":"48"})");
        row("49 add story language", 49, R"({"i":"31","n":"DE","q":"49"})");
        row("50 delete story translation", 50, R"({"a":"32","q":"50"})");
        // The last pair is the request number itself, so a request without any pairs is still sent
        // as valid text. Numbers outside the catalogue are built in the same way and count as ok.
        row("0 has no pairs", 0, R"({"q":"0"})");
        row("6 is not in the catalogue", 6, R"({"q":"6"})");
        row("51 is not in the catalogue", 51, R"({"q":"51"})");
        row("10 team member, free ad", 10, R"({"i":"5012","u":"77","c":"30","e":"1000","q":"10"})", "A", true);
    }
    void requests()
    {
        QFETCH(int, nr);
        QFETCH(QString, page);
        QFETCH(bool, team);
        QFETCH(QString, expected);
        fillFixture();
        currentpage = page;
        // This has to follow fillFixture, which sets workitem.kind to 1. With a team member and
        // kind 0 the extension sent is 1000, although extradays still holds 14.
        if (team) {
            profile.is_team = true;
            workitem.kind = 0;
        }
        const udprequests::Built built = udprequests::BuildRequest(nr);
        QVERIFY(built.ok);
        QCOMPARE(built.json, expected);
        QVERIFY(!built.logText.isEmpty());
    }

    // Building some requests also writes globals, so calling BuildRequest just to look at its text
    // is not free of effects. Requests 34 and 39 note whose owner is being asked for; soort tells
    // an ad (1) from a story (2).
    void requestSideEffects()
    {
        fillFixture();
        udprequests::BuildRequest(34);
        QCOMPARE(ownerdata.user_id, 88);
        QCOMPARE(ownerdata.item_id, 5030);
        QCOMPARE(ownerdata.soort, 1);
        udprequests::BuildRequest(39);
        QCOMPARE(ownerdata.item_id, 31);
        QCOMPARE(ownerdata.soort, 2);
        // Taken before the call, so lastlogin can only reach it if request 1 wrote the time
        // itself.
        const double before = Now();
        udprequests::BuildRequest(1);
        QVERIFY(lastlogin >= before);
    }

    void secretsStayOutOfTheLogLine()
    {
        fillFixture();
        // Request 4 carries both passwords, 5 and 7 a promo code each. The JSON must contain them,
        // as the rows above show, so only the separate log text is checked here.
        for (int nr : {4, 5, 7}) {
            const QString log = udprequests::BuildRequest(nr).logText;
            QVERIFY2(!log.contains("geheim") && !log.contains("nieuw") && !log.contains("AB123CD")
                         && !log.contains("XY987ZW"),
                     qPrintable(log));
        }
    }

    void missingLanguageEntryIsNotSent()
    {
        fillFixture();
        // Both lists have two entries, so index 5 points past their end. The builder has to report
        // ok as false instead of reading there.
        lanindex = 5;
        QVERIFY(!udprequests::BuildRequest(20).ok);
        QVERIFY(!udprequests::BuildRequest(50).ok);
    }

    void halvesRoundToEven()
    {
        // 0.00025 * 10000 is 2.5, exactly halfway, and goes to the even 2 where ordinary rounding
        // would give 3. The second value, -623.7, is no tie and goes to the nearest whole number,
        // so it is not simply cut off to -623.
        QCOMPARE(udprequests::Times10000(0.00025), QStringLiteral("2"));
        QCOMPARE(udprequests::Times10000(-0.06237), QStringLiteral("-624"));
    }
};

// Runs the private slots in the order of their declaration, a test with a _data slot once for each
// row. The .moc line below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TstRequests)
#include "tst_requests.moc"
