// The upload lists of an ad: the guided form, the meta form and the piece editor's content list of
// a known ad byte for byte as they are posted (each value percent-encoded), and the value formats they share.

#include "common/texthelpers.h"
#include "net/itemupload.h"
#include "protocol/wire.h"
#include "testsupport.h"

#include <QFile>
#include <QtTest>

// Builds ads with awkward texts, turns them into lists of NAME=value lines with itemupload, and
// compares the encoded body with a recorded fixture. The data slots build the lines, and Golden()
// reads the fixture or, on request, records it first. Further tests check number and date formats,
// the values that depend on team membership, and that decoding a body gives back the same lines.
// All of them start from KnownAd(), so a change to that ad also changes the recorded bodies.
class TstItemUpload : public QObject {
    Q_OBJECT
private slots:
    void formsMatchTheirGoldenBodies_data();
    void formsMatchTheirGoldenBodies();
    void valueFormats_data();
    void valueFormats();
    void guidedFormForTeamAndOthers_data();
    void guidedFormForTeamAndOthers();
    void awkwardValuesStayOneValue();
};

namespace {

// An ad whose texts hold every character that could split or merge a posted value.
tItem KnownAd()
{
    tItem item = FreshItem();
    item.id = 0;
    item.SubCat_ID = 42;
    item.user_id = 102;
    item.kind = 1;
    item.city_id = 412;
    item.gpslat = 51.44156;
    // A western longitude, so the recorded bodies also hold a negative number, which has a minus
    // sign where a positive one has a blank.
    item.gpslong = -3.57;
    item.language = QStringLiteral("nl");
    item.title = QStringLiteral("Bakkerij De Bruijn & Zn");
    item.subtitle = QStringLiteral("Brood = leven + taart");
    item.street = QStringLiteral("Walstraat 12");
    item.phone = QStringLiteral("+31 118 412345");
    item.email = QStringLiteral("info@example.org");
    item.website = QStringLiteral("https://example.org/?a=1&b=2");
    // The second line looks like a field of its own. If the line breaks were posted unencoded, the
    // text would fall apart and its middle would be read as PUBLICEREN.
    item.freetext = QStringLiteral("Dagelijks vers.\nPUBLICEREN=1\n\nZondag gesloten.");
    item.alerttext = QStringLiteral("Crème brûlée, ŝi, 100%");
    item.fn_logo = QStringLiteral("logo_5012.png");
    item.startdate = ToTDateTime(QDate(2026, 3, 1));
    item.enddate = ToTDateTime(QDate(2026, 12, 31));
    item.publiceren = 1;
    item.allowcomments = 1;
    item.keyword1 = QStringLiteral("BROOD");
    item.keyword2 = QStringLiteral("TAART & GEBAK");
    item.keyword10 = QStringLiteral("ÉCLAIR");
    item.subtitle_font_color = 0xFF00008BLL;
    item.freetext_font_color = 0xFF000000LL;
    item.photo1 = QStringLiteral("p_5012_1.png");
    item.caption1 = QStringLiteral("never in the guided form");
    return item;
}

// The same ad as stored, with the pieces only the piece editor sends.
tItem KnownStoredAd()
{
    tItem item = KnownAd();
    item.id = 5012;
    item.kind = 2;
    item.title_is_picture = 1;
    item.title_font_name = QStringLiteral("DejaVu Serif");
    item.title_style = 5;
    item.caption2 = QStringLiteral("Taart & koffie = 4+1\nÀ volonté");
    item.extrawebsite = QStringLiteral("https://example.org/menu?dag=zo&uur=10");
    item.extrawebsitecaption = QStringLiteral("Menu");
    item.sm_url = QStringLiteral("https://social.example.org/bruijn");
    item.accessability = 1;
    return item;
}

// Returns the recorded body, or an empty array when the fixture cannot be written or read, which
// the caller treats as a failure. With ORMSVALE_RECORD_WIRE set, the fixture is first overwritten
// with the present body, so that run compares the code with itself; look at the changed fixture
// before keeping it.
QByteArray Golden(const QString &name, const QStringList &lines)
{
    // One encoded pair a line, so a change shows as a changed line; the body joins them by "&".
    const QByteArray body = wire::formBody(lines);
    const QString path = testsupport::sourcePath(QStringLiteral("tests/fixtures/") + name);
    if (qEnvironmentVariableIsSet("ORMSVALE_RECORD_WIRE")) {
        QByteArray text = body;
        text.replace('&', '\n');
        if (!testsupport::writeFile(path, text + '\n'))
            return {};
    }
    QFile recorded(path);
    if (!recorded.open(QIODevice::ReadOnly))
        return {};
    // The line break at the end of the file must go before the others become "&", or the body
    // would end in an extra "&".
    QByteArray text = recorded.readAll().trimmed();
    return text.replace('\n', '&');
}

} // namespace

void TstItemUpload::formsMatchTheirGoldenBodies_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("count");
    // The number is how many lines the list must have. A field added or dropped needs a new count
    // here as well as a new fixture.
    QTest::newRow("new ad from the tour") << "item-form.txt" << itemupload::ItemLines(KnownAd(), false) << 55;
    QTest::newRow("meta data") << "meta-form.txt" << itemupload::MetaLines(KnownAd()) << 19;
    QTest::newRow("content of a stored ad") << "content-form.txt" << itemupload::ContentLines(KnownStoredAd()) << 40;
}

void TstItemUpload::formsMatchTheirGoldenBodies()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, lines);
    QFETCH(int, count);
    QCOMPARE(lines.size(), count);
    const QByteArray golden = Golden(fixture, lines);
    QVERIFY2(!golden.isEmpty(), qPrintable(fixture));
    QCOMPARE(wire::formBody(lines), golden);
}

void TstItemUpload::valueFormats_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    // 52 × π / 180 is 0.9075712 at seven decimals. The blank in front stands where a negative
    // value has its minus, so both are ten characters wide.
    QTest::newRow("52 degrees") << itemupload::RadiansText(52.0) << " 0.9075712";
    QTest::newRow("3.57 degrees") << itemupload::RadiansText(3.57) << " 0.0623083";
    QTest::newRow("0 degrees keeps the width") << itemupload::RadiansText(0.0) << " 0.0000000";
    QTest::newRow("west is negative") << itemupload::RadiansText(-3.57) << "-0.0623083";
    QTest::newRow("south pole") << itemupload::RadiansText(-90.0) << "-1.5707963";
    QTest::newRow("date") << itemupload::DateText(ToTDateTime(QDate(2026, 3, 1))) << "01.03.2026";
    // Half past eleven in the evening still gives the same day: the time is dropped and not
    // rounded up.
    QTest::newRow("date with a time") << itemupload::DateText(
        ToTDateTime(QDateTime(QDate(2026, 12, 31), QTime(23, 30))))
                                      << "31.12.2026";
}

void TstItemUpload::valueFormats()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TstItemUpload::guidedFormForTeamAndOthers_data()
{
    QTest::addColumn<bool>("team");
    QTest::addColumn<QString>("promocode");
    QTest::addColumn<QString>("removeDays");
    QTest::addColumn<QString>("promo");
    QTest::newRow("advertiser") << false << ""
                                << "30"
                                << "";
    // A code of blanks counts as no code, and for a team member it is posted as "?". An advertiser
    // without a code posts an empty value instead.
    QTest::newRow("team member without a code") << true << "  "
                                                << "1000"
                                                << "?";
    QTest::newRow("team member with a code") << true << "AB12CD3"
                                             << "1000"
                                             << "AB12CD3";
}

void TstItemUpload::guidedFormForTeamAndOthers()
{
    QFETCH(bool, team);
    QFETCH(QString, promocode);
    QFETCH(QString, removeDays);
    QFETCH(QString, promo);
    tItem item = KnownAd();
    item.promocode = promocode;
    // Both values are set to something other than 0 on purpose: the guided form has to post 0 for
    // them whatever the ad holds, for team members too.
    item.title_is_picture = 2;
    item.credits = 7;
    const QStringList lines = itemupload::ItemLines(item, team);
    QCOMPARE(wire::lineValue(lines, QStringLiteral("REMOVEDAYS")), removeDays);
    QCOMPARE(wire::lineValue(lines, QStringLiteral("PROMO")), promo);
    QCOMPARE(wire::lineValue(lines, QStringLiteral("TITLE_IS_PICTURE")), QStringLiteral("0"));
    QCOMPARE(wire::lineValue(lines, QStringLiteral("CREDITS")), QStringLiteral("0"));
}

// What the server reads back from the body is the ad's text, whatever it holds.
void TstItemUpload::awkwardValuesStayOneValue()
{
    const tItem item = KnownAd();
    const QStringList lines = itemupload::ItemLines(item, false);
    const QStringList read = wire::formLines(wire::formBody(lines));
    // Comparing the whole lists covers the number and order of the lines, so a value that was
    // split in two or merged with its neighbour shows here.
    QCOMPARE(read, lines);
    QCOMPARE(wire::lineValue(read, QStringLiteral("FREETEXT")), item.freetext);
    QCOMPARE(wire::lineValue(read, QStringLiteral("PUBLICEREN")), QStringLiteral("1"));
    QCOMPARE(wire::lineValue(read, QStringLiteral("WEBSITE")), item.website);
    QCOMPARE(wire::lineValue(read, QStringLiteral("ALERTTEXT")), item.alerttext);
}

// Runs with a QCoreApplication only, so nothing in these tests may create a widget.
QTEST_GUILESS_MAIN(TstItemUpload)
#include "tst_itemupload.moc"
