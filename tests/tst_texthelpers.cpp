/*
 * Checks the text, number, date and distance helpers against tables of inputs and exact expected
 * results. For most helpers a _data function fills the rows and the function of the same name runs
 * once per row, fetching the columns by name, so names and types must agree between the two. The
 * rows sit mainly on the borders where a helper changes its unit, rounding or fallback.
 * initTestCase runs before all of them and pins the default locale that the month names depend on.
 */
#include "common/texthelpers.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

class TstTextHelpers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void roundHalfEven_data();
    void roundHalfEven();
    void distanceText_data();
    void distanceText();
    void timeLeftText_data();
    void timeLeftText();
    void tidyText_data();
    void tidyText();
    void parseDateText_data();
    void parseDateText();
    void serverTimeText_data();
    void serverTimeText();
    void distanceAndBearing_data();
    void distanceAndBearing();
    void lineBreakEscapes_data();
    void lineBreakEscapes();
    void linkPrefixes_data();
    void linkPrefixes();
    void captionTexts_data();
    void captionTexts();
    void floatOrDefault_data();
    void floatOrDefault();
    void passwordMD5_data();
    void passwordMD5();
    void newDeviceIdShape();
    void deviceLanguage_data();
    void deviceLanguage();
    void programFormats();
    void dayCountRoundTrip_data();
    void dayCountRoundTrip();
    void oldFilesSkipsNewFilesAndFolders();
};

void TstTextHelpers::initTestCase()
{
    // Sends standard paths to test locations, so a run does not touch the user's own settings and
    // data.
    QStandardPaths::setTestModeEnabled(true);
    // Month names follow the default locale; pin it so the expected texts hold on any machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TstTextHelpers::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qlonglong>("expected");
    QTest::newRow("0.5") << 0.5 << 0LL;
    QTest::newRow("1.5") << 1.5 << 2LL;
    QTest::newRow("2.5") << 2.5 << 2LL;
    QTest::newRow("3.5") << 3.5 << 4LL;
    QTest::newRow("2.4") << 2.4 << 2LL;
    QTest::newRow("2.6") << 2.6 << 3LL;
    QTest::newRow("-0.4") << -0.4 << 0LL;
    QTest::newRow("-2.5") << -2.5 << -2LL;
    QTest::newRow("-3.5") << -3.5 << -4LL;
    QTest::newRow("-2.6") << -2.6 << -3LL;
}

void TstTextHelpers::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(qlonglong, expected);
    QCOMPARE(RoundHalfEven(value), expected);
}

// The rows mark four ranges. Up to 20 m, negatives included, the text is fixed. Up to 1000 m the
// metres are rounded, with results that fit steps of 5 m for 21 and 23 and of 25 m for 101 and
// 130. Up to 10000 m there is one decimal of a kilometre, and above that whole kilometres.
void TstTextHelpers::distanceText_data()
{
    QTest::addColumn<int>("metres");
    QTest::addColumn<QString>("expected");
    QTest::newRow("negative") << -5 << "< 20 m";
    QTest::newRow("0") << 0 << "< 20 m";
    QTest::newRow("20") << 20 << "< 20 m";
    QTest::newRow("21") << 21 << "20 m";
    QTest::newRow("23") << 23 << "25 m";
    QTest::newRow("100") << 100 << "100 m";
    QTest::newRow("101") << 101 << "100 m";
    QTest::newRow("130") << 130 << "125 m";
    QTest::newRow("1000") << 1000 << "1000 m";
    QTest::newRow("1001") << 1001 << "1.0 km";
    QTest::newRow("1049") << 1049 << "1.0 km";
    // Ties in the one-decimal range go up. The 1250 row tells this apart from half to even, which
    // would give 1.2 instead of 1.3.
    QTest::newRow("1050 half up") << 1050 << "1.1 km";
    QTest::newRow("1150 half up") << 1150 << "1.2 km";
    QTest::newRow("1250 half up") << 1250 << "1.3 km";
    QTest::newRow("9949") << 9949 << "9.9 km";
    QTest::newRow("9950 half up") << 9950 << "10.0 km";
    QTest::newRow("2500") << 2500 << "2.5 km";
    QTest::newRow("9960") << 9960 << "10.0 km";
    // The border belongs to the lower range: 10000 still shows a decimal, and one metre more drops
    // it.
    QTest::newRow("10000") << 10000 << "10.0 km";
    QTest::newRow("10001") << 10001 << "10 km";
    // Whole kilometres round ties to even, unlike the range below: 10.5 becomes 10 and 11.5
    // becomes 12.
    QTest::newRow("10500 half to even") << 10500 << "10 km";
    QTest::newRow("11500 half to even") << 11500 << "12 km";
    QTest::newRow("123456") << 123456 << "123 km";
}

void TstTextHelpers::distanceText()
{
    QFETCH(int, metres);
    QFETCH(QString, expected);
    QCOMPARE(DistanceText(metres), expected);
}

// The unit follows from the size of the value, and the count is rounded half to even, so 1.5 and
// 2.5 days both read 2.
void TstTextHelpers::timeLeftText_data()
{
    QTest::addColumn<float>("days");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1.5 days") << 1.5f << "Still 2 days";
    QTest::newRow("2.5 days") << 2.5f << "Still 2 days";
    QTest::newRow("3.5 days") << 3.5f << "Still 4 days";
    // Exactly one day is still told in hours; days start above 1.
    QTest::newRow("one day is hours") << 1.0f << "Still 24 hours";
    QTest::newRow("half a day") << 0.5f << "Still 12 hours";
    // 0.02 days is 0.48 hours, too little for hours, and 0.02 * 1440 = 28.8 minutes rounds to 29.
    QTest::newRow("minutes") << 0.02f << "Still 29 minutes";
    // 0.0005 days is 0.72 minutes. Rounding would make that 1, yet the text is "just now", so the
    // choice is made on the value before rounding. The prefix is left off as well.
    QTest::newRow("just now") << 0.0005f << "just now";
    QTest::newRow("zero") << 0.0f << "expired";
    QTest::newRow("negative") << -3.0f << "expired";
}

void TstTextHelpers::timeLeftText()
{
    QFETCH(float, days);
    QFETCH(QString, expected);
    // The words are passed in by the caller: prefix, expired text, three units, then the value and
    // the text for less than a minute.
    QCOMPARE(TimeLeftText("Still", "expired", "days", "hours", "minutes", days, "just now"), expected);
}

// Lines are trimmed before they are judged empty, so a line of blanks counts as empty. A run of
// empty lines inside the text becomes one, and those at either end disappear.
void TstTextHelpers::tidyText_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty runs collapse") << QStringList{"a", "", "", "b"} << "a\n\nb";
    QTest::newRow("lines trimmed") << QStringList{"  a ", "\tb"} << "a\nb";
    QTest::newRow("only blanks") << QStringList{"  ", "", " "} << "";
    QTest::newRow("no lines") << QStringList{} << "";
    QTest::newRow("outer empties dropped") << QStringList{"", "", "a", "", "", "", "b", ""} << "a\n\nb";
    QTest::newRow("carriage returns removed") << QStringList{"a\r", "b"} << "a\nb";
    QTest::newRow("two lines kept") << QStringList{"", "a"} << "a";
}

void TstTextHelpers::tidyText()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, expected);
    QCOMPARE(TidyText(lines), expected);
    // The same rows also go through the call that takes one text, joined with CRLF. Rows with a
    // carriage return of their own are left out, because "a\r" and "b" would join to "a\r\r\nb",
    // which is a different input. Joining without a separator lets one search cover all lines.
    if (!lines.join(QString()).contains('\r'))
        QCOMPARE(TidyText(lines.join("\r\n")), expected);
}

// Results count days from 30 December 1899, with the time as a fraction of a day. A text that is
// refused gives 0.0, which is also the value of midnight on day zero, so a caller cannot tell
// those two apart.
void TstTextHelpers::parseDateText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // 3 May 2024 is day 45415. The time 14:30 adds 870 / 1440, about 0.604.
    const double may3 = 45415;
    QTest::newRow("date and time") << "2024-05-03 14:30" << may3 + (14 * 60 + 30) / 1440.0;
    QTest::newRow("seconds ignored") << "2024-05-03 14:30:59" << may3 + (14 * 60 + 30) / 1440.0;
    QTest::newRow("date only") << "2024-05-03" << may3;
    // Letters in the time count as 0 and keep the date, whereas a number out of range, such as
    // hour 25 below, voids the whole text.
    QTest::newRow("bad time fields are 0") << "2024-05-03 xx:yy" << may3;
    QTest::newRow("day zero at noon") << "1899-12-30 12:00" << 0.5;
    QTest::newRow("month 00") << "2024-00-03 14:30" << 0.0;
    QTest::newRow("month 13") << "2024-13-03 14:30" << 0.0;
    QTest::newRow("30 February") << "2024-02-30" << 0.0;
    QTest::newRow("hour 25") << "2024-05-03 25:00" << 0.0;
    QTest::newRow("not a date") << "tomorrow" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
}

void TstTextHelpers::parseDateText()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // QCOMPARE on doubles allows a tiny relative difference, which absorbs rounding in the
    // fraction. Where 0.0 is expected, only zero itself passes.
    QCOMPARE(ParseDateText(text), expected);
}

// The input is read as UTC and shown in the given zone, so the date can move too: 22:30 on 1 July
// is 00:30 on 2 July in Amsterdam, two hours ahead in summer. Input that is no valid time gives an
// empty text.
void TstTextHelpers::serverTimeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("expected");
    QTest::newRow("utc") << "2026-03-10 12:00:00" << QByteArray("UTC") << "Mar 10, 12:00";
    QTest::newRow("half-hour zone") << "2026-03-10 12:00:00" << QByteArray("Asia/Kolkata") << "Mar 10, 17:30";
    QTest::newRow("summer time, next day") << "2026-07-01 22:30:00" << QByteArray("Europe/Amsterdam") << "Jul 2, 00:30";
    QTest::newRow("winter time") << "2026-01-05 08:05:00" << QByteArray("Europe/Amsterdam") << "Jan 5, 09:05";
    QTest::newRow("without seconds") << "2026-01-05 08:05" << QByteArray("UTC") << "Jan 5, 08:05";
    // Measured from the fixed moment of 14 December 2026, 12:00 UTC, this time is over a year old
    // and loses its day and clock time. The next row is 364 days and 2 hours old and keeps them.
    QTest::newRow("older than a year") << "2025-12-01 10:00:00" << QByteArray("UTC") << "Dec 2025";
    QTest::newRow("just under a year") << "2025-12-15 10:00:00" << QByteArray("UTC") << "Dec 15, 10:00";
    QTest::newRow("not a time") << "soon" << QByteArray("UTC") << "";
    QTest::newRow("month 13") << "2026-13-01 10:00:00" << QByteArray("UTC") << "";
    QTest::newRow("empty") << "" << QByteArray("UTC") << "";
}

void TstTextHelpers::serverTimeText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, zone);
    QFETCH(QString, expected);
    const QTimeZone timeZone(zone);
    // Zone names are looked up in the time zone data of the machine; a missing zone then fails
    // here by name and not as a puzzling wrong time.
    QVERIFY2(timeZone.isValid(), zone.constData());
    // A fixed present keeps the one-year border at the same place on whatever day the test runs.
    const QDateTime now(QDate(2026, 12, 14), QTime(12, 0), QTimeZone::utc());
    QCOMPARE(ServerTimeText(text, timeZone, now), expected);
}

void TstTextHelpers::distanceAndBearing_data()
{
    QTest::addColumn<double>("lat1");
    QTest::addColumn<double>("long1");
    QTest::addColumn<double>("lat2");
    QTest::addColumn<double>("long2");
    QTest::addColumn<double>("metres");
    QTest::addColumn<double>("bearing");
    // One degree along a great circle on a sphere of radius 6371000 m: 6371000 * pi / 180.
    const double oneDegree = 111194.927;
    QTest::newRow("same place") << 51.44156 << 3.57386 << 51.44156 << 3.57386 << 0.0 << 0.0;
    QTest::newRow("east") << 0.0 << 0.0 << 0.0 << 1.0 << oneDegree << 90.0;
    QTest::newRow("north") << 0.0 << 0.0 << 1.0 << 0.0 << oneDegree << 0.0;
    QTest::newRow("south") << 0.0 << 0.0 << -1.0 << 0.0 << oneDegree << 180.0;
    QTest::newRow("west") << 0.0 << 0.0 << 0.0 << -1.0 << oneDegree << 270.0;
    // The exact initial bearing here is about 44.996 degrees; the expected 45 shows that bearings
    // come back as whole degrees.
    QTest::newRow("north-east") << 0.0 << 0.0 << 1.0 << 1.0 << 157249.381 << 45.0;
    QTest::newRow("nearby town") << 51.44156 << 3.57386 << 51.4988 << 3.6136 << 6934.520 << 23.0;
    // Half the circumference would be about 20015087 m. The expected value is some 12.7 km shorter
    // because the calculation is capped near the opposite point of the globe.
    QTest::newRow("antipode capped") << 0.0 << 0.0 << 0.0 << 180.0 << 20002344.794 << 90.0;
}

void TstTextHelpers::distanceAndBearing()
{
    QFETCH(double, lat1);
    QFETCH(double, long1);
    QFETCH(double, lat2);
    QFETCH(double, long2);
    QFETCH(double, metres);
    QFETCH(double, bearing);
    // Distance takes radians, while the table is in degrees to stay readable.
    const double toRadians = M_PI / 180;
    // No valid bearing is negative, so a call that left this output untouched would fail the
    // comparison.
    double gotBearing = -1;
    const double got = Distance(lat1 * toRadians, long1 * toRadians, lat2 * toRadians, long2 * toRadians, gotBearing);
    // The expected metres are written to the millimetre, so a centimetre of play is allowed.
    // QCOMPARE would be far too strict for them.
    QVERIFY2(std::fabs(got - metres) < 0.01, qPrintable(QString::number(got, 'f', 3)));
    QCOMPARE(gotBearing, bearing);
}

// Each carriage return and line feed gets its own code, so CRLF becomes two codes in a row and the
// kind of line break survives the way back. Both directions are checked on each row.
void TstTextHelpers::lineBreakEscapes_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("crlf") << "a\r\nb"
                          << "a*#13**#10*b";
    QTest::newRow("lf") << "a\nb\n"
                        << "a*#10*b*#10*";
    QTest::newRow("cr") << "a\rb"
                        << "a*#13*b";
    QTest::newRow("none") << "plain"
                          << "plain";
}

void TstTextHelpers::lineBreakEscapes()
{
    QFETCH(QString, plain);
    QFETCH(QString, escaped);
    QCOMPARE(EscapeLineBreaks(plain), escaped);
    QCOMPARE(UnescapeLineBreaks(escaped), plain);
}

void TstTextHelpers::linkPrefixes_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("http");
    QTest::addColumn<QString>("mailto");
    QTest::newRow("bare host") << "www.example.org"
                               << "http://www.example.org"
                               << "mailto:www.example.org";
    QTest::newRow("http") << "http://a.example"
                          << "http://a.example"
                          << "mailto:http://a.example";
    QTest::newRow("https") << "https://a.example"
                           << "https://a.example"
                           << "mailto:https://a.example";
    // The comparison is case-sensitive: a prefix in capitals is not recognised and a second one is
    // put in front.
    QTest::newRow("capitals") << "HTTP://A.EXAMPLE"
                              << "http://HTTP://A.EXAMPLE"
                              << "mailto:HTTP://A.EXAMPLE";
    QTest::newRow("mailto") << "mailto:x@a.example"
                            << "http://mailto:x@a.example"
                            << "mailto:x@a.example";
    QTest::newRow("address") << "x@a.example"
                             << "http://x@a.example"
                             << "mailto:x@a.example";
}

void TstTextHelpers::linkPrefixes()
{
    QFETCH(QString, input);
    QFETCH(QString, http);
    QFETCH(QString, mailto);
    QCOMPARE(EnsureHttp(input), http);
    QCOMPARE(EnsureMailto(input), mailto);
}

// Three helpers share the inputs. One swaps every ampersand for a look-alike, one turns a double
// ampersand into a single one, and one returns what follows the first dash.
void TstTextHelpers::captionTexts_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("escaped");
    QTest::addColumn<QString>("undoubled");
    QTest::addColumn<QString>("afterDash");
    // The full-width ampersand, U+FF06, which looks like an ampersand but is another character.
    const QString wide(QChar(0xFF06));
    QTest::newRow("ampersand") << "A & B"
                               << "A " + wide + " B"
                               << "A & B"
                               << "A & B";
    QTest::newRow("double ampersand") << "A && B"
                                      << "A " + wide + wide + " B"
                                      << "A & B"
                                      << "A && B";
    QTest::newRow("dash") << "3-Yes"
                          << "3-Yes"
                          << "3-Yes"
                          << "Yes";
    // Only the first dash splits, so later dashes stay in the result. Without any dash the whole
    // text comes back.
    QTest::newRow("two dashes") << "3-Yes-No"
                                << "3-Yes-No"
                                << "3-Yes-No"
                                << "Yes-No";
    QTest::newRow("no dash") << "Yes"
                             << "Yes"
                             << "Yes"
                             << "Yes";
    // The text after the dash is cut to 100 characters: 150 go in and 100 come out. The other two
    // helpers keep the full length.
    QTest::newRow("long after dash") << "1-" + QString(150, 'x') << "1-" + QString(150, 'x') << "1-" + QString(150, 'x')
                                     << QString(100, 'x');
}

void TstTextHelpers::captionTexts()
{
    QFETCH(QString, input);
    QFETCH(QString, escaped);
    QFETCH(QString, undoubled);
    QFETCH(QString, afterDash);
    QCOMPARE(CaptionEscape(input), escaped);
    QCOMPARE(UndoubleAmpersands(input), undoubled);
    QCOMPARE(TextAfterDash(input), afterDash);
}

// The default of -1.0 is not the value of a good row, so a fallback cannot pass for a parsed
// number. Commas are refused both as decimal and as thousands sign, and so are nan and inf, which
// many parsers accept.
void TstTextHelpers::floatOrDefault_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("decimal") << "1.5" << 1.5;
    QTest::newRow("blanks") << " 2.25 " << 2.25;
    QTest::newRow("negative exponent form") << "-3e2" << -300.0;
    QTest::newRow("integer") << "42" << 42.0;
    QTest::newRow("comma decimal") << "1,5" << -1.0;
    QTest::newRow("thousands") << "1,000" << -1.0;
    QTest::newRow("word") << "abc" << -1.0;
    QTest::newRow("empty") << "" << -1.0;
    QTest::newRow("nan") << "nan" << -1.0;
    QTest::newRow("inf") << "inf" << -1.0;
}

void TstTextHelpers::floatOrDefault()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(FloatOrDefault(text, -1.0), expected);
}

void TstTextHelpers::passwordMD5_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("digest");
    QTest::newRow("empty") << ""
                           << "D41D8CD98F00B204E9800998ECF8427E";
    QTest::newRow("ascii") << "password"
                           << "5F4DCC3B5AA765D61D8327DEB882CF99";
    // U+00E9 is two bytes in UTF-8 and one in Latin-1, so this row pins the encoding that goes
    // into the digest. The ASCII row could not show the difference.
    QTest::newRow("utf-8") << QString(QChar(0xE9)) << "66DDCD97CFDEABB2F6FB8A999B4BC76F";
}

void TstTextHelpers::passwordMD5()
{
    QFETCH(QString, password);
    QFETCH(QString, digest);
    QCOMPARE(PasswordMD5(password), digest);
}

void TstTextHelpers::newDeviceIdShape()
{
    // 32 upper-case hexadecimal digits stand for 128 bits. The anchors refuse dashes, braces and
    // extra characters.
    static const QRegularExpression shape("^[0-9A-F]{32}$");
    const QString first = NewDeviceId();
    const QString second = NewDeviceId();
    QVERIFY2(shape.match(first).hasMatch(), qPrintable(first));
    QVERIFY2(shape.match(second).hasMatch(), qPrintable(second));
    QVERIFY(first != second);
}

// The first entry of the list decides, cut to its language part and put in capitals. An empty list
// or the "C" locale, which names no language, falls back to EN.
void TstTextHelpers::deviceLanguage_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("expected");
    QTest::newRow("region") << QStringList{"nl-NL", "en-US"} << "NL";
    QTest::newRow("plain") << QStringList{"de"} << "DE";
    QTest::newRow("none") << QStringList{} << "EN";
    QTest::newRow("C locale") << QStringList{"C"} << "EN";
}

void TstTextHelpers::deviceLanguage()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, expected);
    QCOMPARE(DeviceLanguageFrom(uiLanguages), expected);
    // The real device language depends on the machine, so only its length can be checked.
    QCOMPARE(DeviceLanguage().size(), 2);
}

// These formats are fixed by the program. Seconds are dropped and not rounded, so 07:05:59 stays
// 07:05.
void TstTextHelpers::programFormats()
{
    QCOMPARE(FormatNumber(1234567.891, 2), QString("1,234,567.89"));
    QCOMPARE(FormatNumber(-0.5, 1), QString("-0.5"));
    QCOMPARE(FormatShortDate(QDate(2026, 3, 7)), QString("2026-03-07"));
    QCOMPARE(FormatShortTime(QTime(7, 5, 59)), QString("07:05"));
    QCOMPARE(ShortMonthName(3), QString("Mar"));
}

void TstTextHelpers::dayCountRoundTrip_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<double>("days");
    QTest::newRow("day zero") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
    QTest::newRow("afternoon") << QDateTime(QDate(2024, 5, 3), QTime(18, 0)) << 45415.75;
    // Before day zero the whole days are negative but the time still counts away from zero: 29
    // December is -1, and 06:00 adds a quarter to give -1.25, not -0.75. Plain subtraction of
    // moments would get this wrong.
    QTest::newRow("before day zero") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
}

void TstTextHelpers::dayCountRoundTrip()
{
    QFETCH(QDateTime, moment);
    QFETCH(double, days);
    QCOMPARE(ToTDateTime(moment), days);
    QCOMPARE(FromTDateTime(days), moment);
}

void TstTextHelpers::oldFilesSkipsNewFilesAndFolders()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDateTime now = QDateTime::currentDateTime();
    // Returns false when a step fails, so a file with the wrong age cannot slip into the test. The
    // flush must come before the time is set; otherwise the buffered byte would be written at
    // closing and renew the modification time.
    auto makeFile = [&](const QString &name, int ageDays) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1 && file.flush()
               && file.setFileTime(now.addDays(-ageDays), QFileDevice::FileModificationTime);
    };
    QVERIFY(makeFile("old.png", 40));
    QVERIFY(makeFile("new.png", 5));
    QVERIFY(makeFile("old.txt", 40));
    QVERIFY(QDir(dir.path()).mkdir("folder.png"));

    // The entry already in the list shows that OldFiles appends and does not start afresh.
    QStringList list{"kept"};
    // With a limit of 30 days, the 40-day-old png qualifies and the 5-day-old one does not. The
    // old txt file falls outside the pattern. Results are bare file names, without the folder.
    OldFiles(list, dir.filePath("*.png"), 30, now);
    QCOMPARE(list, (QStringList{"kept", "old.png"}));
}

QTEST_MAIN(TstTextHelpers)
#include "tst_texthelpers.moc"
