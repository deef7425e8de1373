/*
 * Checks what records and shared globals hold after a reset, and that Now and Today count in the
 * same days. init puts the globals back before each test, so a test may change profile without
 * touching the next one. The record tests first fill fields with values that differ from the
 * defaults, then reset and compare. Defaults are written out as literals, so changing one in the
 * program means changing it here.
 */
#include "common/statereset.h"
#include "common/uCommon.h"

#include <QtTest>

class TstRecords : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetAllState(); }

    void resetItemOverwritesEveryField()
    {
        tItem item;
        // These values all differ from the expected defaults, so a field that ResetItem skips
        // shows up below.
        item.id = 7;
        item.SubCat_ID = 3;
        item.publiceren = 1;
        item.title = QStringLiteral("old");
        item.keyword10 = QStringLiteral("kw");
        item.title_bg_color = 0x12345678;
        item.freetext_font_color = 5;
        item.inserted = 2.5f;
        ResetItem(item);

        QCOMPARE(item.id, 0);
        QCOMPARE(item.SubCat_ID, -1);
        QCOMPARE(item.publiceren, -1);
        QCOMPARE(item.blokkeren, 0);
        QCOMPARE(item.title, QString());
        QCOMPARE(item.keyword10, QString());
        QCOMPARE(item.title_picture_fn, QStringLiteral("banner.png"));
        QCOMPARE(item.fn_logo, QStringLiteral("Logo.png"));
        QCOMPARE(item.title_font_size, 30);
        QCOMPARE(item.subtitle_font_size, 8);
        // The literal is an unsigned 32-bit number and widens to 4278190219. A colour read as a
        // signed 32-bit number would come out negative and fail.
        QCOMPARE(item.title_font_color, qint64(0xFF00008B));
        QCOMPARE(item.subtitle_font_color, qint64(0xFF00008B));
        // opaque white in the low 32 bits, nothing above
        QCOMPARE(item.title_bg_color, qint64(0x00000000FFFFFFFFLL));
        QCOMPARE(item.freetext_font_color, qint64(0));
        QCOMPARE(item.inserted, 0.0f);
        QCOMPARE(item.startdate, Today());
        QCOMPARE(item.enddate, Today());
    }

    void resetStoryTakesProfileLanguage()
    {
        // Set before the reset, because ResetCouleurLocale takes the language from the profile at
        // that moment.
        profile.language = QStringLiteral("NL");
        tCouleurLocale cl;
        cl.id = 4;
        cl.publiceren = 0;
        cl.blokkeren = 1;
        cl.freetext3 = QStringLiteral("x");
        ResetCouleurLocale(cl);
        QCOMPARE(cl.id, 0);
        // A story resets to 1 here, whereas an item resets to -1.
        QCOMPARE(cl.publiceren, 1);
        QCOMPARE(cl.blokkeren, 0);
        QCOMPARE(cl.freetext3, QString());
        QCOMPARE(cl.language, QStringLiteral("NL"));
    }

    void freshInstallationDefaults()
    {
        QCOMPARE(searchfor.radius, 16000);
        // searchfor keeps the position in radians and mapdata keeps the same position in degrees.
        QCOMPARE(qRadiansToDegrees(searchfor.lat), 51.44156);
        QCOMPARE(qRadiansToDegrees(searchfor.long_), 3.57386);
        QCOMPARE(mapdata.searchlat, 51.44156);
        QCOMPARE(mapdata.searchlong, 3.57386);
        QCOMPARE(mapdata.editzoom, 12.0);
        QCOMPARE(searchfor.keyword_id, -1);
        QVERIFY(searchfor.mustrefresh_items);
        QCOMPARE(searchfor.startdate, Today());
        QCOMPARE(comm.only_https, 1);
        QCOMPARE(comm.porttcp, quint16(55104));
        // A failed QCOMPARE leaves the test at once, so servers[0] below is read only when there
        // is an entry.
        QCOMPARE(servers.size(), 1);
        QCOMPARE(servers[0].portudp2, quint16(40703));
        QCOMPARE(workitem.SubCat_ID, -1);
        QVERIFY(permissions.Camera && !permissions.PushNotifications);
        QVERIFY(simplify.KleineAds && simplify.KleineAdsPlaatsen);
        QVERIFY(loggingon);
    }

    void nowFallsWithinToday()
    {
        const double now = Now();
        QVERIFY(now >= Today() && now < Today() + 1);
        // Day 0 is 30 December 1899, so 1 January 1900 is day 2. The time of day is the fraction
        // that Now adds.
        QCOMPARE(Today(), double(QDate(1899, 12, 30).daysTo(QDate::currentDate())));
    }
};

QTEST_MAIN(TstRecords)
#include "tst_records.moc"
