// The protocol library's pieces besides the wire codec: the map maths both map views use, the
// check of file names that come from outside, and the reading of JSON members.

#include "protocol/jsonmembers.h"
#include "protocol/mapmath.h"
#include "protocol/pictures.h"

#include <QJsonDocument>
#include <QtTest>

#include <cmath>

class TstProtocol : public QObject {
    Q_OBJECT
private slots:
    void projectionRoundTrip()
    {
        // WorldPixel takes latitude before longitude, while Coordinate returns a point with
        // longitude in x and latitude in y. Swapping them is easily done and shows up in the two
        // checks below.
        const QPointF px = mapmath::WorldPixel(51.44156, 3.57386, 11);
        const QPointF back = mapmath::Coordinate(px, 11);
        // Compares to five decimals, 5144156 against 5144156, which is about a metre on the
        // ground.
        QCOMPARE(qRound(back.y() * 1e5), qRound(51.44156 * 1e5));
        QCOMPARE(qRound(back.x() * 1e5), qRound(3.57386 * 1e5));
        // At zoom 0 the world is one square of 256 pixels, so latitude 0 and longitude 0 fall in
        // its middle.
        QCOMPARE(mapmath::WorldPixel(0, 0, 0), QPointF(128, 128));
        // Beyond the projection's edge a latitude stays on the map.
        QCOMPARE(mapmath::WorldPixel(89.9, 0, 0).y(), mapmath::WorldPixel(85.06, 0, 0).y());
        // The top edge of the map is y = 0. The small margin allows for rounding in the logarithm.
        QVERIFY(mapmath::WorldPixel(85.06, 0, 0).y() > -0.01);
        // The length of the equator in metres spread over 256 pixels, about 156543 metres each.
        QCOMPARE(mapmath::MetresPerPixel(0, 0), 40075016.686 / 256);
        // Zoom 1 doubles the width to 512 pixels and the cosine of 60 degrees halves the ground
        // length: 40075016.686 * 0.5 / 512 is about 39136.
        QCOMPARE(mapmath::MetresPerPixel(60, 1), 40075016.686 * std::cos(M_PI / 3) / 512);
    }

    void groundDistance_data()
    {
        QTest::addColumn<double>("lat1");
        QTest::addColumn<double>("lon1");
        QTest::addColumn<double>("lat2");
        QTest::addColumn<double>("lon2");
        QTest::addColumn<double>("metres");
        // The length of one degree along a great circle. It is built from the library's own
        // radius, so these rows follow a change of that constant; only the Vlissingen row has a
        // fixed length.
        const double degree = mapmath::kEarthRadiusMetres * M_PI / 180;
        QTest::newRow("same place") << 51.44156 << 3.57386 << 51.44156 << 3.57386 << 0.0;
        QTest::newRow("one degree north") << 0.0 << 0.0 << 1.0 << 0.0 << degree;
        QTest::newRow("one degree east on the equator") << 0.0 << 10.0 << 0.0 << 11.0 << degree;
        // Plain subtraction gives 359 degrees here, while the two points are one degree apart.
        QTest::newRow("across the date line") << 0.0 << 179.5 << 0.0 << -179.5 << degree;
        // Half a turn is the largest distance there is. Rounding must not push the formula outside
        // its range, as a result that is not a number fails the check.
        QTest::newRow("antipodes") << 0.0 << 0.0 << 0.0 << 180.0 << 180 * degree;
        // 0.0561 degrees north is about 6238 metres. 0.04 degrees east, shortened by the cosine of
        // the latitude, is about 2771. Together that makes 6826.
        QTest::newRow("Vlissingen to Middelburg") << 51.4427 << 3.5736 << 51.4988 << 3.6136 << 6825.6;
    }
    void groundDistance()
    {
        QFETCH(double, lat1);
        QFETCH(double, lon1);
        QFETCH(double, lat2);
        QFETCH(double, lon2);
        QFETCH(double, metres);
        QVERIFY2(std::abs(mapmath::GroundDistance(lat1, lon1, lat2, lon2) - metres) < 1.0,
                 qPrintable(QString::number(mapmath::GroundDistance(lat1, lon1, lat2, lon2), 'f', 2)));
        // The distance has to be the same in both directions.
        QCOMPARE(mapmath::GroundDistance(lat2, lon2, lat1, lon1), mapmath::GroundDistance(lat1, lon1, lat2, lon2));
    }

    // Names from ad records, upload replies and fetch requests are used only as plain base names.
    void plainFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("logo") << "Logo.png" << true;
        QTest::newRow("server name") << "ad_1234-5.photo1.jpg" << true;
        QTest::newRow("one character") << "x" << true;
        // This row and the next fix the limit: 99 characters pass and 100 do not.
        QTest::newRow("99 characters") << QString(99, QLatin1Char('a')) << true;
        QTest::newRow("100 characters") << QString(100, QLatin1Char('a')) << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("parent") << "../Logo.png" << false;
        // Two dots in a row are refused anywhere in the name, even without a separator next to
        // them.
        QTest::newRow("dots inside") << "a..png" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("sub folder") << "logos/a.png" << false;
        QTest::newRow("backslash") << "logos\\a.png" << false;
        QTest::newRow("hidden") << ".bashrc" << false;
        // A name that starts with a dash could be read as an option on a command line.
        QTest::newRow("leading dash") << "-rf.png" << false;
        QTest::newRow("blank") << "my logo.png" << false;
        QTest::newRow("non-ASCII") << QString::fromUtf8("caf\u00e9.png") << false;
        // A regular expression that ends in a plain $ also matches before a final line break, so
        // this row asks for a check of the whole name.
        QTest::newRow("line break") << "a.png\n" << false;
    }

    void plainFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(IsPlainFileName(name), plain);
    }

    // One member, as client and server read it: the text, the whole number and the decimal.
    // A member is given as the JSON that follows "v": in a record.
    void jsonMembers_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("whole"); // -1: no whole number
        QTest::addColumn<double>("decimal");
        QTest::newRow("whole as text") << R"("12")"
                                       << "12" << qint64(12) << 12.0;
        QTest::newRow("whole as number") << "12"
                                         << "12" << qint64(12) << 12.0;
        // A JSON number keeps no trace of how it was written, so 12.0 reads back as "12". The text
        // in the next row keeps its ".0".
        QTest::newRow("whole with fraction zero") << "12.0"
                                                  << "12" << qint64(12) << 12.0;
        QTest::newRow("text with fraction zero") << R"("12.0")"
                                                 << "12.0" << qint64(12) << 12.0;
        // Text returns the blanks as they came, while the number readers skip them.
        QTest::newRow("text with blanks") << R"(" 7 ")"
                                          << " 7 " << qint64(7) << 7.0;
        QTest::newRow("decimal number") << "51.4"
                                        << "51.4" << qint64(51) << 51.4;
        QTest::newRow("decimal text") << R"("3.57386")"
                                      << "3.57386" << qint64(3) << 3.57386;
        // Cutting towards zero gives -2; rounding down or to the nearest would give -3.
        QTest::newRow("negative decimal cut towards zero") << "-2.7"
                                                           << "-2.7" << qint64(-2) << -2.7;
        // 2^53 - 1, the end of the range in which a double holds each whole number exactly.
        QTest::newRow("large id") << "9007199254740991"
                                  << "9007199254740991" << qint64(9007199254740991LL) << 9007199254740991.0;
        // The number is refused as a whole. Reading up to the comma would give 1.
        QTest::newRow("comma is no separator") << R"("1,5")"
                                               << "1,5" << qint64(-1) << 0.0;
        QTest::newRow("word") << R"("abc")"
                              << "abc" << qint64(-1) << 0.0;
        QTest::newRow("empty text") << R"("")"
                                    << "" << qint64(-1) << 0.0;
        // A boolean has a text form, 1 or 0, but does not count as a number.
        QTest::newRow("true") << "true"
                              << "1" << qint64(-1) << 0.0;
        QTest::newRow("false") << "false"
                               << "0" << qint64(-1) << 0.0;
        QTest::newRow("null") << "null"
                              << "" << qint64(-1) << 0.0;
        QTest::newRow("list") << "[1]"
                              << "" << qint64(-1) << 0.0;
        // Far above the 64-bit limit of about 9.2e18, so the whole number falls back while the
        // decimal keeps its value.
        QTest::newRow("beyond a 64-bit number") << "1e300"
                                                << "1e+300" << qint64(-1) << 1e300;
    }
    void jsonMembers()
    {
        QFETCH(QString, member);
        QFETCH(QString, text);
        QFETCH(qint64, whole);
        QFETCH(double, decimal);
        const QJsonObject o = QJsonDocument::fromJson(QStringLiteral(R"({"v":%1})").arg(member).toUtf8()).object();
        // fromJson gives an empty object for a record it cannot parse. This stops a badly written
        // row from being taken for a missing member.
        QVERIFY(o.contains(QStringLiteral("v")));
        QCOMPARE(jsonmember::Text(o, "v"), text);
        QCOMPARE(jsonmember::Int64(o, "v", -1), whole);
        // Int is held to the low 32 bits of the whole number. For 2^53 - 1 those are all ones, so
        // the expected value is -1 there too.
        QCOMPARE(jsonmember::Int(o, "v", -1), whole == -1 ? -1 : int(whole));
        QCOMPARE(jsonmember::Float(o, "v"), decimal);
        // A missing member reads as empty, the fallback and 0.
        QCOMPARE(jsonmember::Text(o, "missing"), QString());
        // A fallback of 5 differs from both 0 and -1, so it can only come from the argument.
        QCOMPARE(jsonmember::Int(o, "missing", 5), 5);
        QCOMPARE(jsonmember::Float(o, "missing"), 0.0);
    }
};

// Starts without a GUI application object, so no display is needed.
QTEST_GUILESS_MAIN(TstProtocol)
#include "tst_protocol.moc"
