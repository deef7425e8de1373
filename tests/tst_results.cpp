// The results list "B1B" in both modes, and the location module that moves its search centre.

#include "common/texthelpers.h"
#include "common/uLanguage.h"
#include "device/udmgps.h"
#include "discoveryfixture.h"
#include "listing/blocklist.h"
#include "screens/discovery/uframeB1B.h"
#include "screens/discovery/uframeC.h"
#include "testsupport.h"
#include "ui/busyindicator.h"
#include "ui/roundrect.h"
#include "ui/tapbutton.h"
#include "ui/trectangle.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGeoPositionInfoSource>
#include <QLabel>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <cmath>

using discoverytest::Search;

namespace {

// Kept in degrees here, while searchfor and the replies hold radians. Pass them through rad()
// before comparing; only the readings given to the location module are in degrees.
constexpr double kLat = 51.44156; // the default search centre, degrees
constexpr double kLong = 3.57386;

double rad(double deg) { return deg * M_PI / 180.0; }

// An ad `north` metres north of the search centre; no street when `street` is empty. Positions
// travel in radians.
QString ad(int id, double north, const QString &street = QStringLiteral("Markt 1"))
{
    // One degree of latitude is about 111195 m, so 2000 m north adds about 0.017987 degrees.
    // Longitude stays equal to the centre's, which makes `north` the whole distance and lets the
    // tests predict dx.
    const double lat = rad(kLat + north / 111195.0);
    // The first arg() fills both places marked %1, the id and the title. Nine decimals of a radian
    // are less than a centimetre on the ground, so an ad placed at 100 m still comes out as 100.
    return QStringLiteral(R"({"id":"%1","itemkind":"1","title":"Ad %1","street":"%2","gpslat":"%3","gpslong":"%4",)"
                          R"("agendameldingen":"2","tipsversturen":"1","subcat_lanid":"921","cat_lanid":"901"})")
        .arg(id)
        .arg(street)
        .arg(lat, 0, 'f', 9)
        .arg(rad(kLong), 0, 'f', 9);
}

QString reply(const QStringList &ads) { return '[' + ads.join(',') + ']'; }

// Gives null when the form has no such frame or it is of another type. The frame belongs to the
// form inside `s`, so the pointer must not outlive it.
TFrameB1B *results(Search &s) { return qobject_cast<TFrameB1B *>(s.shell.form->FrameOf("B1B")); }

// Reads the global itemlist, so it shows the order after sorting and not the order of the reply.
QList<int> ids()
{
    QList<int> out;
    for (const tItem &it : itemlist)
        out << it.id;
    return out;
}

// The frame has a Rectangle1 of its own, the bar with the distance buttons. Searching from the
// scrolled widget, and only its direct children, counts the ad blocks and nothing else.
int blocks(TFrameB1B *f)
{
    return f->VertScrollBox1->widget()->findChildren<TRectangle *>("Rectangle1", Qt::FindDirectChildrenOnly).size();
}

// Everything the page reads must be set before go(), because showing the page is what sends the
// query. Mode 1 asks query 13 for a subcategory, mode 2 asks query 12 for what is near.
// uselocation is off here, so a test that wants the sensor has to switch it on afterwards.
void openSearch(Search &s, int mode)
{
    searchfor.lat = rad(kLat);
    searchfor.long_ = rad(kLong);
    searchfor.uselocation = false;
    searchfor.mustrefresh_items = true;
    searchfor.search_by_keyword = false;
    searchfor.subcategorie_id = 31;
    searchfor.subcategorie_description = QStringLiteral("Restaurants");
    resultlistmode = mode;
    s.shell.go("B1B", "B1");
}

// The demo walk with its fixes 100 ms apart instead of a second, so the replay is quick.
QString fastReplay(const QString &folder)
{
    QFile in(QStringLiteral(ORMSVALE_SOURCE_DIR "/data/demo-position.nmea"));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const QByteArray &raw : in.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (!line.startsWith('$'))
            continue;
        // Takes the text between the dollar sign and the star, which leaves the old checksum out.
        // The code relies on the second field being the time, as it is in the usual position
        // sentences.
        QStringList fields = line.mid(1, line.indexOf('*') - 1).split(',');
        // Seconds become tenths: a sentence at second 37 gets the time 120003.70. Hours and
        // minutes are dropped, so the walk has to stay within one minute for the times to keep
        // rising.
        const int second = fields[1].mid(4, 2).toInt();
        fields[1] = QStringLiteral("1200%1.%2").arg(second / 10, 2, 10, QChar('0')).arg(second % 10).append('0');
        const QString body = fields.join(',');
        // An NMEA checksum is the exclusive or of all characters between the dollar sign and the
        // star. The time has changed, so the old sum no longer fits and a new one is needed.
        int sum = 0;
        for (QChar ch : body)
            sum ^= ch.toLatin1();
        out << QStringLiteral("$%1*%2").arg(body).arg(sum, 2, 16, QChar('0')).toUpper();
    }
    const QString path = folder + "/fast.nmea";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The file closes when the function returns, so the text is complete on disk before a source
    // opens the path. An empty path is returned when either file cannot be opened.
    file.write(out.join("\r\n").toLatin1() + "\r\n");
    return path;
}

// A position source that refuses access, as a device does when the user said no.
class RefusingSource : public QGeoPositionInfoSource {
public:
    explicit RefusingSource(QObject *parent) : QGeoPositionInfoSource(parent) {}
    void setUpdateInterval(int) override {}
    QGeoPositionInfo lastKnownPosition(bool) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 1000; }
    Error error() const override { return m_error; }
    // The refusal appears only after a start and only through error(); no signal is sent. Whoever
    // starts this source must therefore ask for the error afterwards.
    void startUpdates() override { m_error = AccessError; }
    void stopUpdates() override {}
    void requestUpdate(int) override {}

private:
    Error m_error = NoError;
};

} // namespace

// The tests share one pattern: a Search holds the shell and records the queries sent, answer()
// supplies a reply for one kind, and deliver() lets the page take it in. Nothing appears in the
// list between those two calls. The state lives in globals such as searchfor, itemlist and
// walkingdistance, so each test sets what it depends on.
class TestResults : public QObject {
    Q_OBJECT
private slots:
    void ordinarySearchOrdersByDistance();
    void readsTheReplyFields();
    void keywordHeaderAndEmptyReply();
    void lookAroundDistanceButtons();
    void replyOnAnotherPageShowsOnReturn();
    void longListBuildsInSteps();
    void loadingAndUnreadableReply_data();
    void loadingAndUnreadableReply();
    void refusedPermission();
    void noSourceKeepsStoredPosition();
    void nmeaSourceMovesSearchCentre();
    void followsMovesBeyondAThirdOfTheRadius_data();
    void followsMovesBeyondAThirdOfTheRadius();
    void screenshots();
};

void TestResults::ordinarySearchOrdersByDistance()
{
    Search s;
    openSearch(s, 1);
    TFrameB1B *f = results(s);
    QVERIFY(f);
    QCOMPARE(s.count(13), 1);
    // Stays true from the query until its reply has been handled, also when that reply is empty or
    // unreadable.
    QVERIFY(f->updatebusy);
    QCOMPARE(f->Label7->text(), QStringLiteral("Restaurants"));
    QVERIFY(f->VertScrollBox1->isVisible());
    QVERIFY(!f->ListBox1->isVisible());
    QVERIFY(!f->Rectangle1->isVisible());

    // 5 has no street (it is the nearest, but sorts last); 3 and 4 are equally far.
    s.answer(dbitemsll, reply({ad(1, 2000), ad(5, 10, QString()), ad(3, 500), ad(4, 500), ad(2, 100)}));
    s.deliver();
    QCOMPARE(ids(), (QList<int>{2, 3, 4, 1, 5}));
    QCOMPARE(itemlist[0].dx, 100);
    QCOMPARE(itemlist[3].dx, 2000);
    // An ad without a street gets this large distance instead of its real 10 m, and so ends up
    // behind the ad at 2000 m.
    QCOMPARE(itemlist[4].dx, 9999999);
    // The index is the place after sorting. Ad 4 came fourth in the reply but stands third here,
    // behind ad 3, which is equally far and came before it.
    QCOMPARE(itemlist[2].index, 2);
    QCOMPARE(itemlist[2].returnpage, QStringLiteral("B1B"));
    QCOMPARE(blocks(f), 5);
    QCOMPARE(f->VertScrollBox1->state(), TBlockList::State::Blocks);
    QVERIFY(!f->VertScrollBox1->stateLabel()->isVisible());
    QVERIFY(!f->updatebusy);
    // Cleared because a filled list arrived. That is what lets Back show the list below without a
    // second query.
    QVERIFY(!searchfor.mustrefresh_items);

    // A block is laid out in list order and opens the detail page of its ad.
    auto list = f->VertScrollBox1->widget()->findChildren<TRectangle *>("Rectangle1", Qt::FindDirectChildrenOnly);
    // findChildren gives no promise about the order on screen, so the blocks are sorted by their
    // height on the page before the first and last are compared.
    std::sort(list.begin(), list.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
    QCOMPARE(list.first()->tag(), 2);
    QCOMPARE(list.last()->tag(), 5);
    QTest::mouseClick(list[1], Qt::LeftButton, {}, QPoint(10, 10));
    s.shell.settle();
    QCOMPARE(currentpage, QStringLiteral("B1B1"));
    QCOMPARE(searchfor.item_id, 3);

    // Back keeps the list as it was: nothing is asked again.
    s.shell.back();
    QCOMPARE(currentpage, QStringLiteral("B1B"));
    QCOMPARE(s.count(13), 1);
    QCOMPARE(blocks(f), 5);
}

void TestResults::readsTheReplyFields()
{
    // Most values are odd on purpose: text where a number belongs, empty file names, a decimal
    // comma, and old keys beside the ones that count. "agenda" and "tips" both say 9, but the
    // expected 2 and 1 come from "agendameldingen" and "tipsversturen".
    const QJsonObject o = QJsonDocument::fromJson(R"({"id":"7","itemkind":"x","fn_logo":"","title_picture_fn":"",
        "freetext_font_size":"big","agenda":"9","agendameldingen":"2","tips":"9","tipsversturen":"1",
        "gpslat":"51,5","gpslong":3.5,"subcat_lanid":"921","cat_lanid":"901","subcat_lan_id":"5",
        "title_bg_color":"4294901760","startdate":"2026-12-24 18:00:00"})")
                              .object();
    const tItem plain = TFrameB1B::ReadResultItem(o, false);
    QCOMPARE(plain.id, 7);
    // Text that is no number falls back to a default that depends on the field: 0 for the kind, 14
    // for the font size below.
    QCOMPARE(plain.kind, 0);
    QCOMPARE(plain.fn_logo, QStringLiteral("Logo.png"));
    QCOMPARE(plain.title_picture_fn, QStringLiteral("banner.png"));
    QCOMPARE(plain.freetext_font_size, 14);
    QCOMPARE(plain.agenda, 2);
    QCOMPARE(plain.tips, 1);
    QCOMPARE(plain.gpslat, 0.0); // a decimal comma is not a number here
    QCOMPARE(plain.gpslong, 3.5);
    // The category text ids are taken only when the second argument is true, as the second call
    // shows with the same object. The similar key "subcat_lan_id" with its 5 is not used in either
    // case.
    QCOMPARE(plain.subcat_lanid, 0);
    // This colour is larger than a signed 32-bit number can hold (2147483647), so the field needs
    // 64 bits to keep it positive.
    QCOMPARE(plain.title_bg_color, Q_INT64_C(4294901760));
    QCOMPARE(FromTDateTime(plain.startdate).date(), QDate(2026, 12, 24));
    const tItem around = TFrameB1B::ReadResultItem(o, true);
    QCOMPARE(around.subcat_lanid, 921);
    QCOMPARE(around.cat_lanid, 901);
}

void TestResults::keywordHeaderAndEmptyReply()
{
    Search s;
    searchfor.keyword = QStringLiteral("pizza & pasta");
    searchfor.keyword_id = 12;
    searchfor.search_by_keyword = true;
    searchfor.uselocation = false;
    searchfor.mustrefresh_items = true;
    resultlistmode = 1;
    s.shell.go("B1B", "A");
    TFrameB1B *f = results(s);
    QCOMPARE(f->Label7->text(), CaptionEscape(QStringLiteral("141: pizza & pasta")));
    QCOMPARE(s.sent.last().query.value("keyword_id").toString(), QStringLiteral("12"));

    // An empty text, a bare 0 and an empty array all mean "nothing found". They lead to the Empty
    // state with its message, not to the Failed state with a retry button.
    for (const char *empty : {"", "0", "[]"}) {
        s.answer(dbitemsll, QString::fromLatin1(empty));
        s.deliver();
        QCOMPARE(f->VertScrollBox1->state(), TBlockList::State::Empty);
        QVERIFY(f->VertScrollBox1->stateLabel()->isVisible());
        QCOMPARE(f->VertScrollBox1->stateLabel()->text(), QStringLiteral("153"));
        // Unlike a filled list, an empty one leaves the refresh flag set, so returning to the page
        // asks again.
        QVERIFY(searchfor.mustrefresh_items);
        QVERIFY(!f->updatebusy);
    }
    // The next visit asks again.
    s.shell.go("A");
    // Counted after leaving the list, so the difference below belongs to the return visit alone.
    const int before = s.count(13);
    searchfor.search_by_keyword = true;
    s.shell.go("B1B", "A");
    QCOMPARE(s.count(13), before + 1);
}

void TestResults::lookAroundDistanceButtons()
{
    Search s;
    profile.is_team = true;
    openSearch(s, 2);
    TFrameB1B *f = results(s);
    QVERIFY(f->Rectangle1->isVisible());
    QVERIFY(f->ListBox1->isVisible());
    QVERIFY(!f->VertScrollBox1->isVisible());
    QCOMPARE(f->Label7->text(), QStringLiteral("867"));
    QCOMPARE(s.count(12), 1);
    QCOMPARE(s.sent.last().kind, dbAroundHere);
    QVERIFY(f->SpeedButton2->isChecked());
    QCOMPARE(aroundradius, 500);

    auto span = [&s] {
        const QJsonObject q = s.sent.last().query;
        return q.value("maxlat").toString().trimmed().toDouble() - q.value("minlat").toString().trimmed().toDouble();
    };
    QVERIFY(std::fabs(span() - 2 * 0.000000157 * 500) < 1e-6);

    s.answer(dbAroundHere, reply({ad(1, 300), ad(2, 50)}));
    s.deliver();
    QCOMPARE(f->ListBox1->count(), 2);
    QCOMPARE(ids(), (QList<int>{2, 1}));
    QCOMPARE(itemlist[0].subcat_lanid, 921);
    QCOMPARE(f->Label7->text(), QStringLiteral("867 (2)"));

    // Pressing the chosen distance again does nothing; another one empties and asks again.
    QTest::mouseClick(f->SpeedButton2, Qt::LeftButton);
    QCOMPARE(s.count(12), 1);
    QCOMPARE(f->ListBox1->count(), 2);
    QTest::mouseClick(f->SpeedButton1, Qt::LeftButton);
    QCOMPARE(s.count(12), 2);
    QCOMPARE(walkingdistance, 100);
    QCOMPARE(f->ListBox1->count(), 0);
    QVERIFY(f->SpeedButton1->isChecked());
    QVERIFY(!f->SpeedButton2->isChecked());
    QVERIFY(std::fabs(span() - 2 * 0.000000157 * 100) < 1e-6);

    // A change while a reply is still on its way asks again once that reply is in.
    QTest::mouseClick(f->SpeedButton3, Qt::LeftButton);
    QCOMPARE(s.count(12), 2);
    s.answer(dbAroundHere, reply({ad(2, 50)}));
    s.deliver();
    QCOMPARE(s.count(12), 3);
    QVERIFY(std::fabs(span() - 2 * 0.000000157 * 250) < 1e-6);

    // A change while the reply on its way never comes: the list says so, trying again asks for the
    // distance chosen last, and a broken reply to that says so again, not "No items found".
    QTest::mouseClick(f->SpeedButton2, Qt::LeftButton);
    dbrecs[dbAroundHere].failed.store(true);
    s.deliver();
    QCOMPARE(f->ListBox1->state(), TBlockList::State::Failed);
    QCOMPARE(s.count(12), 3);
    QTest::mouseClick(f->ListBox1->retryButton(), Qt::LeftButton);
    QCOMPARE(s.count(12), 4);
    QVERIFY(std::fabs(span() - 2 * 0.000000157 * 500) < 1e-6);
    s.answer(dbAroundHere, QStringLiteral("<html>"));
    s.deliver();
    QCOMPARE(f->ListBox1->state(), TBlockList::State::Failed);
    QCOMPARE(s.count(12), 4);
    profile.is_team = false;
}

void TestResults::replyOnAnotherPageShowsOnReturn()
{
    Search s;
    openSearch(s, 1);
    TFrameB1B *f = results(s);
    s.shell.go("B1B1", "B1B");
    s.answer(dbitemsll, reply({ad(1, 300), ad(2, 50)}));
    s.deliver();                               // an idle pass while another page is shown
    QVERIFY(dbrecs[dbitemsll].changed.load()); // the reply waits for its page
    QCOMPARE(blocks(f), 0);

    // Going back shows the page, but the blocks are checked after another deliver(), which takes
    // in the reply that was kept.
    s.shell.back();
    QCOMPARE(currentpage, QStringLiteral("B1B"));
    s.deliver();
    QCOMPARE(blocks(f), 2);
    QCOMPARE(ids(), (QList<int>{2, 1}));
    QVERIFY(f->isVisible());
}

void TestResults::longListBuildsInSteps()
{
    Search s;
    openSearch(s, 1);
    TFrameB1B *f = results(s);
    QStringList many;
    // The ads lie 7 m apart, in rising distance, so sorting leaves them in the order of their ids.
    for (int i = 1; i <= 500; ++i)
        many << ad(i, i * 7.0);
    s.answer(dbitemsll, reply(many));
    QElapsedTimer clock;
    clock.start();
    s.deliver();
    const qint64 firstMs = clock.elapsed();
    // One pass must build some blocks but not all 500, so the screen fills quickly without the
    // window standing still. The wait below runs the event loop, in which the rest is built.
    const int first = f->BuiltCount();
    QVERIFY(first > 0);
    QVERIFY(first < 500);
    QVERIFY(blocks(f) == first);
    QTRY_VERIFY_WITH_TIMEOUT(f->BuildingDone(), 20000);
    // The times are printed for information. The only limit that can fail the test is the 20
    // seconds above.
    qInfo("500 blocks: first screenful of %d in %lld ms, all in %lld ms", first, firstMs, clock.elapsed());
    QCOMPARE(blocks(f), 500);
    // The scroll area holds them all, in order.
    QVERIFY(f->VertScrollBox1->widget()->height() > 100 * f->VertScrollBox1->viewport()->height() / 10);

    // An ad and Back: the list is where it was.
    QScrollBar *bar = f->VertScrollBox1->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    // The position is held as an index into the list and compared as a whole after Back, so both
    // the block and the place within it have to return.
    const TBlockList::Position where = f->VertScrollBox1->position();
    QVERIFY(where.index > 100);
    auto *tapped = qobject_cast<TRectangle *>(f->VertScrollBox1->block(where.index + 1));
    QVERIFY(tapped);
    // indexOf also accepts a widget inside a block, here its title label, and finds the block
    // around it.
    QCOMPARE(f->VertScrollBox1->indexOf(tapped->findChild<QLabel *>("TitleLabel")), where.index + 1);
    const int id = tapped->tag();
    QTest::mouseClick(tapped, Qt::LeftButton, {}, QPoint(10, 10));
    s.shell.settle();
    QCOMPARE(currentpage, QStringLiteral("B1B1"));
    QCOMPARE(searchfor.item_id, id);
    s.shell.back();
    QCOMPARE(f->VertScrollBox1->position(), where);
    QCOMPARE(blocks(f), 500);
}

void TestResults::loadingAndUnreadableReply_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("search") << 1;
    QTest::newRow("look around") << 2;
}

// While the list is asked for, it says so; a reply it cannot read says the list could not be
// loaded and offers to ask again.
void TestResults::loadingAndUnreadableReply()
{
    QFETCH(int, mode);
    // Each mode has its own reply kind and query number. An answer given under the other kind
    // would not reach the list being tested.
    const Tdbkind kind = mode == 1 ? dbitemsll : dbAroundHere;
    const int query = mode == 1 ? 13 : 12;
    Search s;
    openSearch(s, mode);
    TFrameB1B *f = results(s);
    TBlockList *list = f->ShownList();
    QCOMPARE(list, mode == 1 ? f->VertScrollBox1 : f->ListBox1);
    QCOMPARE(list->state(), TBlockList::State::Loading);
    QCOMPARE(list->stateLabel()->text(), QStringLiteral("154"));
    QVERIFY(list->busyIndicator()->isVisible());
    QVERIFY(list->busyIndicator()->animating());

    // A web page instead of JSON, as a gateway may send. It must count as a failure and not as an
    // empty result, since the user can do something about it by asking again.
    s.answer(kind, QStringLiteral("<html><body>502 Bad Gateway</body></html>"));
    s.deliver();
    QCOMPARE(list->state(), TBlockList::State::Failed);
    QCOMPARE(list->stateLabel()->text(), QStringLiteral("1122"));
    QVERIFY(list->retryButton()->isVisible());
    QVERIFY(!list->busyIndicator()->isVisible());
    QVERIFY(searchfor.mustrefresh_items);
    QVERIFY(!f->updatebusy);
    // A failure does not start a new query by itself; the count rises only when the button is
    // pressed.
    QCOMPARE(s.count(query), 1);

    // Trying again asks the server again and shows the answer.
    QTest::mouseClick(list->retryButton(), Qt::LeftButton);
    QCOMPARE(s.count(query), 2);
    QCOMPARE(list->state(), TBlockList::State::Loading);
    QVERIFY(f->updatebusy);
    s.answer(kind, reply({ad(1, 300), ad(2, 50)}));
    s.deliver();
    QCOMPARE(list->state(), TBlockList::State::Blocks);
    QCOMPARE(list->count(), 2);
    // Ad 2 lies at 50 m and ad 1 at 300 m, so ad 2 becomes the first block. Its title serves as
    // the name for screen readers.
    QCOMPARE(list->block(0)->accessibleName(), QStringLiteral("Ad 2"));
    QVERIFY(!list->stateLabel()->isVisible());
}

void TestResults::refusedPermission()
{
    Search s;
    TdmGPS *gps = EnsureGPS();
    gps->DataModuleCreate();
    gps->SetSourceForTest(new RefusingSource(gps));
    // Both flags start in the opposite state, so the checks below prove that the refusal changed
    // them.
    permissions.Access_fine_location = true;
    gpsnotgranted = false;
    QVERIFY(!gps->turn_on_gps(true));
    QVERIFY(!gps->sensoron);
    QVERIFY(!permissions.Access_fine_location);
    QVERIFY(gpsnotgranted);
    QVERIFY(s.shell.form->ErrorLabel->text().contains("NO permission to use GPS"));
    QVERIFY(s.shell.form->ErrorRect->isVisible());
    // The results list no longer switches it on.
    openSearch(s, 1);
    // Set after openSearch, which switches it off. ShowData then runs the page's own attempt to
    // start the sensor, and this must leave it off because the permission is gone.
    searchfor.uselocation = true;
    results(s)->ShowData();
    QVERIFY(!gps->sensoron);
    s.shell.form->ShowError(ekGPSNoPermission, false);
    gps->SetSourceForTest(nullptr);
}

void TestResults::noSourceKeepsStoredPosition()
{
    Search s;
    TdmGPS *gps = EnsureGPS();
    gps->DataModuleCreate();
    // With no source at all the start fails too, but the permission has to survive: a device
    // without a receiver is not a user who said no.
    gps->SetSourceForTest(nullptr);
    permissions.Access_fine_location = true;
    gpsnotgranted = false;
    QVERIFY(!gps->turn_on_gps(true));
    QVERIFY(permissions.Access_fine_location); // not a refusal
    QVERIFY(!gpsnotgranted);
    openSearch(s, 1);
    searchfor.uselocation = true;
    results(s)->ShowData();
    // The search goes on from the stored position, and showing the page again while the first
    // query is open does not send another.
    QCOMPARE(searchfor.lat, rad(kLat));
    QCOMPARE(s.count(13), 1);
}

void TestResults::nmeaSourceMovesSearchCentre()
{
    Search s;
    // The replay is chosen in the settings file, as a demo would do it.
    cfgfile = s.shell.dir.path() + "/settings.ini";
    {
        // The inner block matters: QSettings writes its file when it is destroyed, so the values
        // are on disk before CreateConfiguredSource reads them.
        QSettings settings(cfgfile, QSettings::IniFormat);
        settings.setValue("location/source", "nmea");
        settings.setValue("location/nmeafile", fastReplay(s.shell.dir.path()));
    }
    TdmGPS *gps = EnsureGPS();
    gps->DataModuleCreate();
    gps->SetSourceForTest(TdmGPS::CreateConfiguredSource(cfgfile, gps));
    permissions.Access_fine_location = true;

    // The stored search position is 30 km away from the replayed walk.
    searchfor.lat = rad(kLat + 0.27);
    searchfor.long_ = rad(kLong);
    searchfor.radius = 16000;
    searchfor.uselocation = true;
    searchfor.mustrefresh_items = true;
    resultlistmode = 1;
    s.shell.go("B1B", "B1");
    TFrameB1B *f = results(s);
    QVERIFY(gps->sensoron);
    QVERIFY(f->SwitchLocation->isChecked());
    QCOMPARE(s.count(13), 1);
    // The first query gets its answer here, so no reply is outstanding when the walk moves the
    // centre.
    s.answer(dbitemsll, reply({ad(1, 100)}));
    s.deliver();

    // Waits with the event loop running, as the fixes arrive through it. 0.001 degrees is about
    // 111 m, wide enough for any point of the walk that is taken as the centre and far less than
    // the 30 km jump.
    QTRY_VERIFY_WITH_TIMEOUT(std::fabs(searchfor.lat - rad(kLat)) < rad(0.001), 8000);
    QVERIFY(std::fabs(searchfor.long_ - rad(kLong)) < rad(0.001));
    QVERIFY(gps->HasFix());
    QCOMPARE(s.count(13), 2); // the list is asked for the new centre
    // listlat holds the centre the list was asked for, so it has to follow the new search
    // position.
    QCOMPARE(f->listlat, searchfor.lat);

    // Switching "use my position" off stops the sensor; leaving the page does too.
    QTest::mouseClick(f->SwitchLocation, Qt::LeftButton);
    QVERIFY(!searchfor.uselocation);
    QVERIFY(!gps->sensoron);
    QTest::mouseClick(f->SwitchLocation, Qt::LeftButton);
    QVERIFY(gps->sensoron);
    s.shell.go("A");
    QVERIFY(!gps->sensoron);
    gps->SetSourceForTest(nullptr);
    // The path lies in the folder of this test's shell, so the global must not keep pointing
    // there.
    cfgfile.clear();
}

void TestResults::followsMovesBeyondAThirdOfTheRadius_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("metresNorth");
    QTest::addColumn<bool>("moves");
    // The search radius is 16 km: a third of it is 5333 m; the walking distance is 500 m.
    QTest::newRow("search, 3 km") << 1 << 3000.0 << false;
    QTest::newRow("search, 6 km") << 1 << 6000.0 << true;
    // A third of the walking distance is only 167 m, so 300 m would count as a move if that were
    // the measure. The row expects none: in this mode too the 16 km radius decides.
    QTest::newRow("look around, beyond a third of the walking distance") << 2 << 300.0 << false;
    QTest::newRow("look around, 5 km") << 2 << 5000.0 << false;
    QTest::newRow("look around, 6 km") << 2 << 6000.0 << true;
}

void TestResults::followsMovesBeyondAThirdOfTheRadius()
{
    QFETCH(int, mode);
    QFETCH(double, metresNorth);
    QFETCH(bool, moves);
    Search s;
    TdmGPS *gps = EnsureGPS();
    gps->DataModuleCreate();
    // Without a source the only readings are the two given by hand below, so their number is
    // certain.
    gps->SetSourceForTest(nullptr);
    openSearch(s, mode);
    searchfor.radius = 16000;
    searchfor.uselocation = true;
    TFrameB1B *f = results(s);
    QCOMPARE(walkingdistance, 500);
    // The opening query is answered first; otherwise a new one could be held back, and the count
    // below would say nothing about the move.
    s.answer(mode == 1 ? dbitemsll : dbAroundHere, reply({ad(1, 100)}));
    s.deliver();
    const int asked = s.sent.size();
    const double lat = kLat + metresNorth / 111195.0;
    // One reading away is not enough; the second in a row moves the centre.
    gps->LocationSensor1LocationChanged(lat, kLong);
    QCOMPARE(searchfor.lat, rad(kLat));
    gps->LocationSensor1LocationChanged(lat, kLong);
    QCOMPARE(std::fabs(searchfor.lat - rad(lat)) < 1e-12, moves);
    // Holds in every row: after a move both have the new latitude, without one both keep the old.
    QCOMPARE(f->listlat, searchfor.lat);
    QCOMPARE(s.sent.size() > asked, moves);
}

// Pictures of the search screens for a look by eye; runs only when ORMSVALE_SHOT_DIR names a
// folder.
void TestResults::screenshots()
{
    const QString dir = qEnvironmentVariable("ORMSVALE_SHOT_DIR");
    if (dir.isEmpty())
        QSKIP("ORMSVALE_SHOT_DIR not set");
    // The pictures show the English texts; the other tests compare text numbers.
    const auto restoreTexts = qScopeGuard([numbers = uitexts] { uitexts = numbers; });
    QFile english(testsupport::sourcePath("data/lan_EN.txt"));
    QVERIFY(english.open(QIODevice::ReadOnly));
    // Only the first line is read, as the texts are expected there in one piece.
    const QString englishTexts = QString::fromUtf8(english.readLine());
    // One narrow and one wide window, each with a shell of its own, so both layouts are pictured
    // from a fresh start.
    for (const QSize size : {QSize(360, 640), QSize(1280, 800)}) {
        Search s(size);
        QVERIFY(ParseLanguage(englishTexts, false));
        s.shell.form->SetLan();
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        auto shot = [&](const QString &name) {
            // The pause lets layout and painting finish; a picture taken at once could show a page
            // half built. The window size is part of the name, so the two rounds do not overwrite
            // each other.
            s.shell.runEventLoop(150);
            s.shell.form->grab().save(dir + '/' + tag + '-' + name + ".png");
        };
        maincats.clear();
        const QStringList names = {
            "Eat & drink",         "Shopping", "Accommodation", "Health & care", "Sport & leisure",
            "Culture & going out", "Services", "Home & garden", "Transport",     "Tourism"};
        for (int i = 0; i < names.size(); ++i)
            maincats.append({i + 1, names[i], 901 + i});
        maincats.append({16, "Agenda", 911});
        searchfor.mustrefresh_categories = true;
        s.shell.go("B", "A");
        shot("B");
        searchfor.categorie_id = 1;
        searchfor.categorie_description = names[0];
        searchfor.mustrefresh_subcategories = true;
        s.shell.go("B1", "B");
        s.answer(
            dbSubCat,
            R"([{"id":"31","lan_id":"0","title":"Restaurants"},{"id":"32","lan_id":"0","title":"Cafes & bars"},{"id":"33","lan_id":"0","title":"Snack bars"},{"id":"34","lan_id":"0","title":"Bakeries"}])");
        s.deliver();
        shot("B1");
        daterangemode = 2;
        searchfor.startdate = ToTDateTime(QDate::currentDate());
        searchfor.enddate = searchfor.startdate;
        s.shell.go("C", "B");
        shot("C");
        auto *c = s.shell.find<QWidget>("TFrameC");
        QTest::mouseClick(c->findChild<QWidget *>("Label1"), Qt::LeftButton);
        shot("C-picking");
        QStringList ads;
        // The ads are varied to show the differences in one picture: three kinds, two colour
        // pairs, a badge on ad 2 and no street for ad 4, which therefore sorts last. Each lies
        // 0.0011 degrees, about 122 m, beyond the one before.
        for (int i = 1; i <= 14; ++i) {
            ads << QStringLiteral(
                       R"({"id":"%1","itemkind":"%2","title":"Cafe de Markt %1","subtitle":"Coffee, cake and lunch",)"
                       R"("street":"%3","gpslat":"%4","gpslong":"0.0623756","title_bg_color":"%5","title_font_color":"%6",)"
                       R"("title_font_size":"22","subtitle_font_size":"10","badgenumber":"%7","badgetekst":"New",)"
                       R"("subcat_lanid":"921","cat_lanid":"901"})")
                       .arg(i)
                       .arg(i % 3)
                       .arg(i == 4 ? QString() : QStringLiteral("Markt %1").arg(i))
                       .arg(rad(kLat + i * 0.0011), 0, 'f', 9)
                       .arg(i % 2 ? "4294967295" : "4293980400")
                       .arg(i % 2 ? "4278190219" : "4286578688")
                       .arg(i == 2 ? 1 : 0);
        }
        searchfor.uselocation = false;
        searchfor.subcategorie_description = "Restaurants";
        searchfor.mustrefresh_items = true;
        resultlistmode = 1;
        s.shell.go("B1B", "B1");
        s.answer(dbitemsll, reply(ads));
        s.deliver();
        shot("B1B-search");
        s.shell.go("A");
        resultlistmode = 2;
        // Must be set again, because the filled list just shown cleared it and the page would
        // otherwise not ask.
        searchfor.mustrefresh_items = true;
        s.shell.go("B1B", "A");
        s.answer(dbAroundHere, reply(ads.mid(0, 9)));
        s.deliver();
        shot("B1B-around");
        // A press on another distance empties the list and asks again. No answer is given before
        // the picture, which is how the loading state is caught.
        QTest::mouseClick(s.shell.find<QWidget>("SpeedButton1"), Qt::LeftButton);
        shot("B1B-loading");
        s.answer(dbAroundHere, "[]");
        s.deliver();
        shot("B1B-empty");
        // Another distance again, so that a new query is open for the unreadable answer to fail.
        QTest::mouseClick(s.shell.find<QWidget>("SpeedButton3"), Qt::LeftButton);
        s.answer(dbAroundHere, "<html>502 Bad Gateway</html>");
        s.deliver();
        shot("B1B-failed");
    }
}

QTEST_MAIN(TestResults)
#include "tst_results.moc"
