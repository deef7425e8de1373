// The map: tiles and their cache, the view, the geocoder and the static picture against the local
// server, and the map page's uses (pick, address search, static-map download).

#include "app/umappanel.h"
#include "common/uLanguage.h"
#include "net/geocoder.h"
#include "net/maptiles.h"
#include "net/outsideservices.h"
#include "net/requestglobals.h"
#include "net/udmhttp.h"
#include "screens/discovery/uframeA.h"
#include "shellfixture.h"
#include "testsupport.h"
#include "ui/mapview.h"
#include "ui/pageframe.h"
#include "ui/timage.h"

#include "common/texthelpers.h"
#include "listing/listingstate.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>

namespace {

// Adds up file lengths through all subfolders, so the sum can be held against the byte count the
// tile source keeps itself.
qint64 folderBytes(const QString &folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

// A loopback port nobody listens on.
quint16 closedPort()
{
    QTcpServer probe;
    // Port 0 lets the system choose a free one. Once the probe is closed, its number has no
    // listener.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Empty when the variable is not set, in which case the screenshots test is skipped.
QString shotDir() { return qEnvironmentVariable("ORMSVALE_SHOT_DIR"); }

// Draws the view until every tile it shows has arrived (or a few seconds passed).
void waitForTiles(TMapView *view)
{
    const auto *tiles = dynamic_cast<TTileSource *>(view->tiles());
    // A failed check here ends only this helper. The calling test goes on, though it is marked as
    // failed.
    QVERIFY(tiles);
    // At most 100 rounds of 50 ms, so about 5 seconds of waiting. Running out of time is not a
    // failure.
    for (int i = 0; i < 100; ++i) {
        const int asked = tiles->requestsStarted();
        view->grab(); // a frame: asks for the tiles still missing
        // The count is taken before the frame is drawn. If drawing asked for more tiles the two
        // numbers differ, and another round is needed even when nothing is running at that moment.
        if (tiles->running() == 0 && tiles->requestsStarted() == asked)
            return;
        QTest::qWait(50);
    }
}

} // namespace

// One local server serves all tests, while a test that needs the main window opens its own and
// loses it when its owner goes out of scope. Page state such as mapdata, searchfor and currentpage
// is global, so a test sets what it depends on before it opens a page.
class TestMaps : public QObject {
    Q_OBJECT
private:
    testsupport::LocalServer server;
    // The main window starts without the server (its start-up downloads would wait for it);
    // the map then uses the local server's services.
    std::unique_ptr<shelltest::Shell> openShell(QSize size = QSize(360, 640))
    {
        // Takes back, for the time the window starts, the port that init has set. The client is
        // pointed at the server again just below.
        SetHttpPortOverride(0);
        auto shell = std::make_unique<shelltest::Shell>(QStringLiteral("ok"), size);
        testsupport::pointClientAt(server.ports());
        return shell;
    }
    QString tileTemplate() const
    {
        // Only %1 is filled in here. The names in braces stay in the text for the tile source to
        // replace for each tile.
        return QStringLiteral("http://127.0.0.1:%1/maps/tile.png?z={z}&x={x}&y={y}").arg(server.ports().http);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY2(server.start(), qPrintable(server.errorString()));
    }

    // Runs before each test and each data row, so one that changed the addresses does not affect
    // the next.
    void init() { testsupport::pointClientAt(server.ports()); }

    void centreRadius_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<float>("radius");
        QTest::newRow("0") << 0.0 << 1000000.0f;
        // From zoom 1 the radius halves at each step: 512000 / 64 = 8000 at zoom 7.
        QTest::newRow("1") << 1.0 << 512000.0f;
        QTest::newRow("7") << 7.0 << 8000.0f;
        // From here the values are powers of two, 4096 and not 4000. Three steps on that gives 512
        // at zoom 11, and eleven steps on 2 at zoom 19.
        QTest::newRow("8 is a power of two") << 8.0 << 4096.0f;
        QTest::newRow("11") << 11.0 << 512.0f;
        QTest::newRow("19") << 19.0 << 2.0f;
        // A zoom above the table gives 1, and so does a negative one.
        QTest::newRow("20 is off the table") << 20.0 << 1.0f;
        QTest::newRow("negative") << -1.0 << 1.0f;
        QTest::newRow("7.5 rounds to 8") << 7.5 << 4096.0f;
        // Halves go to the even neighbour: 7.5 goes up to 8 and 8.5 goes down to 8. Ordinary
        // rounding would give 9 here.
        QTest::newRow("8.5 rounds to 8") << 8.5 << 4096.0f;
        QTest::newRow("6.6 rounds to 7") << 6.6 << 8000.0f;
    }
    void centreRadius()
    {
        QFETCH(double, zoom);
        QFETCH(float, radius);
        QCOMPARE(TMapPanel::calcCenterRadius(zoom), radius);
    }

    // The development run points every map service at the local server.
    void servicesFollowDevelopmentServer()
    {
        const outsideservices::Addresses a = outsideservices::Current();
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.ports().http);
        // Compared with the whole template, so a change of the path or of the order of its parts
        // shows up here.
        QCOMPARE(a.tiles, tileTemplate());
        QCOMPARE(a.staticmap, base);
        QCOMPARE(a.geocoder, base + "/geocode/search");
        QVERIFY(outsideservices::StaticMapAvailable(a));
        QVERIFY(outsideservices::UserAgent().startsWith("Ormsvale/"));
    }

    void staticMapRequest()
    {
        const QString url = TMapPanel::StaticMapUrl(52.0, 4.5);
        // Only the end is compared, which leaves the server address open. The position has six
        // decimals and stands in it twice, as centre and as marker, and %7C is an encoded vertical
        // bar.
        QVERIFY2(url.endsWith(QStringLiteral("/maps/api/staticmap?center=52.000000,4.500000&zoom=9&size=256x256"
                                             "&maptype=roadmap&scale=2&markers=color:red%7Clabel:.%7C52.000000,4.500000"
                                             "&format=png&sensor=false&key=")),
                 qPrintable(url));
        // Without scheme and host the URL becomes the path and query that an HTTP request line
        // needs.
        const testsupport::HttpReply reply = testsupport::httpRaw(
            QHostAddress::LocalHost, server.ports().http,
            "GET " + QUrl(url).toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + " HTTP/1.1\r\nHost: x\r\n\r\n");
        QCOMPARE(reply.status, 200);
        const QImage picture = QImage::fromData(reply.body, "PNG");
        // The request asks for 256x256 at scale 2, which makes 512 pixels each way.
        QCOMPARE(picture.size(), QSize(512, 512));
        // The marker is drawn at the centre: red just above the tip.
        const QColor pin = picture.pixelColor(256, 256 - 12);
        // Limits and not an exact colour, so that small differences in drawing do not matter.
        QVERIFY2(pin.red() > 150 && pin.green() < 100, qPrintable(pin.name()));
    }

    void geocoding_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("postcode");
        QTest::newRow("town") << "Middelburg"
                              << "Middelburg"
                              << "4331 LK";
        // The query names town and street, and the result must still carry the town by itself as
        // its city.
        QTest::newRow("city and street") << "Vlissingen, Boulevard de Ruyter"
                                         << "Vlissingen"
                                         << "4381 CB";
        // Lower case and an accent that the real name lacks must not prevent a match.
        QTest::newRow("case and accents") << "v\u00e9ere"
                                          << "Veere"
                                          << "4351 AK";
        // An empty city marks a place that must not be found.
        QTest::newRow("unknown") << "Xyzzyville"
                                 << ""
                                 << "";
    }
    void geocoding()
    {
        QFETCH(QString, query);
        QFETCH(QString, city);
        QFETCH(QString, postcode);
        TGeocoder geocoder;
        // Made before the request, so that the answer cannot come while nobody is counting.
        QSignalSpy spy(&geocoder, &TGeocoder::GeocodingResult);
        geocoder.Geocode(query);
        QVERIFY(spy.wait(5000));
        const auto items = spy.at(0).at(0).value<QList<TGeoItem>>();
        // An unknown place is still answered: the signal comes, with an empty list. Code that
        // waits for it is not left hanging.
        if (city.isEmpty()) {
            QVERIFY(items.isEmpty());
            return;
        }
        QVERIFY(!items.isEmpty());
        QCOMPARE(items.first().city, city);
        QCOMPARE(items.first().postalCode, postcode);
        QVERIFY(items.first().address.startsWith(city));
    }

    void reverseGeocoding()
    {
        TGeocoder geocoder;
        QSignalSpy spy(&geocoder, &TGeocoder::ReverseGeocodingResult);
        geocoder.ReverseGeocode(51.45, 3.58);
        QVERIFY(spy.wait(5000));
        auto items = spy.at(0).at(0).value<QList<TGeoItem>>();
        // A position gives a single place, unlike a search, which may give several.
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().city, QStringLiteral("Vlissingen"));
        // In the middle of the sea nothing is near.
        geocoder.ReverseGeocode(40.0, -30.0);
        QVERIFY(spy.wait(5000));
        // The spy keeps earlier signals, so the second answer is at index 1.
        QVERIFY(spy.at(1).at(0).value<QList<TGeoItem>>().isEmpty());
    }

    void replyFormats()
    {
        QCOMPARE(TGeocoder::ParseSearchReply("[]").size(), 0);
        QCOMPARE(TGeocoder::ParseSearchReply("not json").size(), 0);
        // A latitude beyond 90 degrees does not exist, so this entry is dropped although the JSON
        // is well formed.
        QCOMPARE(TGeocoder::ParseSearchReply("[{\"lat\":\"95\",\"lon\":\"3\"}]").size(), 0);
        // The coordinates come as strings, and the name of the place is under "town" in the
        // address, from where it must reach the city field.
        const auto items = TGeocoder::ParseSearchReply("[{\"lat\":\"51.5\",\"lon\":\"3.6\",\"display_name\":\"X\","
                                                       "\"address\":{\"town\":\"T\",\"postcode\":\"1\"}}]");
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().city, QStringLiteral("T"));
        // The service reports a failed lookup as an object with an error text, which has to give
        // an empty list and not an empty place.
        QCOMPARE(TGeocoder::ParseReverseReply("{\"error\":\"Unable to geocode\"}").size(), 0);
    }

    // Tiles arrive from the server, and the disk cache never grows beyond its bound.
    void tileCacheStaysWithinBound()
    {
        QTemporaryDir cache;
        TTileSource source;
        source.setUrlTemplate(tileTemplate());
        // 61440 bytes, for the 24 tiles of 6 rows by 4 columns asked for below.
        const qint64 bound = 60 * 1024;
        source.setCacheFolder(cache.path(), bound);
        QSignalSpy arrived(&source, &TTileSource::tileArrived);
        int wanted = 0;
        for (int row = 0; row < 6; ++row) {
            source.beginFrame();
            for (int col = 0; col < 4; ++col) {
                // The first call for a tile returns a null picture and only notes that it is
                // wanted. The picture arrives later, with a signal.
                QVERIFY(source.tile(11, 1044 + col, 680 + row).isNull());
                ++wanted;
            }
            source.endFrame();
            // Each row must be complete before the next frame begins, because a new frame drops
            // tiles it does not ask for. Without the wait fewer than 24 would arrive.
            QTRY_COMPARE_WITH_TIMEOUT(source.running(), 0, 10000);
        }
        QCOMPARE(arrived.count(), wanted);
        QVERIFY(folderBytes(cache.path()) > 0);
        QVERIFY2(folderBytes(cache.path()) <= bound, qPrintable(QString::number(folderBytes(cache.path()))));
        // The running total inside the source has to agree with the disk, or the bound would be
        // kept against a wrong number.
        QCOMPARE(source.diskBytes(), folderBytes(cache.path()));
        // A tile in memory comes back without a request.
        const int started = source.requestsStarted();
        source.beginFrame();
        // The last tile of the loop: column 3 and row 680 + 5 = 685.
        QVERIFY(!source.tile(11, 1044 + 3, 685).isNull());
        source.endFrame();
        QCOMPARE(source.requestsStarted(), started);
    }

    // Tiles that left the view before their turn are not fetched.
    void noFetchOutsideTheView()
    {
        TTileSource source;
        source.setUrlTemplate(tileTemplate());
        source.beginFrame();
        for (int col = 0; col < 10; ++col)
            source.tile(12, 2080 + col, 1360);
        source.endFrame();
        // Ten tiles are wanted but only kMaxRunning may load at once, and the rest wait for their
        // turn.
        QCOMPARE(source.running(), TTileSource::kMaxRunning);
        source.beginFrame(); // the view moved: nothing wanted any more
        source.endFrame();
        // No event loop runs between the two frames, so the running requests are ended within the
        // call and have not simply finished.
        QCOMPARE(source.running(), 0);
        // The waiting tiles are dropped as well: none of them was started when places became free.
        QCOMPARE(source.requestsStarted(), TTileSource::kMaxRunning);
    }

    // A tile server that is down leaves a map that draws, pans and zooms.
    void tileServerDown()
    {
        // Declared before the view, which keeps a pointer to it, so that it is destroyed after the
        // view.
        TTileSource tiles;
        tiles.setUrlTemplate(QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(closedPort()));
        TMapView view;
        view.setTiles(&tiles);
        connect(&tiles, &TTileSource::tileArrived, &view, &TMapView::tilesArrived);
        view.resize(360, 400);
        view.setZoom(11);
        view.setCenter(51.44156, 3.57386);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The failures come from the frames drawn once the window is shown. After enough of them
        // the source stops asking for a while.
        QTRY_VERIFY_WITH_TIMEOUT(tiles.pausedAfterFailures(), 10000);
        const int asked = tiles.requestsStarted();
        view.panBy(QPointF(200, 0), false);
        view.grab();
        QCOMPARE(tiles.requestsStarted(), asked); // no hammering while paused
        const QImage shot = view.grab().toImage();
        // The neutral ground of a missing tile, not black or empty.
        const QColor ground = shot.pixelColor(20, 20);
        // A light ground is enough to rule out a black picture, without tying the test to one
        // colour.
        QVERIFY2(ground.lightness() > 180, qPrintable(ground.name()));
        QSignalSpy zoomed(&view, &TMapView::zoomChanged);
        QTest::mouseClick(view.findChild<TTapButton *>("ZoomInButton"), Qt::LeftButton);
        QVERIFY(zoomed.wait(2000));
        // One step up from 11, so the zoom buttons work although no tile has come.
        QCOMPARE(view.zoom(), 12.0);
    }

    void dragPansAndReportsTheEnd()
    {
        TMapView view;
        view.resize(400, 400);
        view.setZoom(10);
        view.setCenter(51.5, 3.6);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy ended(&view, &TMapView::moveEnd);
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(200, 200));
        // Built by hand so that it states the left button as held during the move, which is what
        // makes it a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(100, 200), view.mapToGlobal(QPointF(100, 200)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
        QTest::qWait(120); // rests before release: no fling
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(100, 200));
        // The whole drag of 100 pixels gives one report, not one for each movement.
        QCOMPARE(ended.count(), 1);
        QVERIFY(view.centerLon() > 3.6); // dragged to the left: the map moved east
        // A level drag must not change the latitude: 51.5 * 1000 = 51500.
        QCOMPARE(qRound(view.centerLat() * 1000), 51500);
        // The keyboard pans as well.
        const double lon = view.centerLon();
        QTest::keyClick(&view, Qt::Key_Right);
        // The wait counts only signals sent after it starts, so a pan by key has to report its end
        // later and not within keyClick.
        QVERIFY(ended.wait(2000));
        QVERIFY(view.centerLon() > lon);
    }

    // ---- the map page --------------------------------------------------------------------

    void pickSearchCentre()
    {
        auto shellOwner = openShell();
        shelltest::Shell &shell = *shellOwner;
        // Removed first, so that a readable picture at the end can only come from this download.
        QFile::remove(TMapPanel::SearchMapFile());
        // Set before the page opens, since it decides what the page shows and what a pick does.
        mapdata.map_usage = 1;
        shell.go("WX2");
        QCOMPARE(currentpage, QStringLiteral("WX2"));
        TMapPanel *panel = TMapPanel::Current();
        QVERIFY(panel && panel->mapview2);
        QVERIFY(panel->CornerButton1->isVisible());
        QCOMPARE(panel->mapview2->circles().size(), 2);
        QCOMPARE(panel->mapview2->circles().at(panel->c15km).radius, 15000.0);
        // The page opens at zoom 11, for which calcCenterRadius gives 512.
        QCOMPARE(panel->mapview2->circles().at(panel->cSearch).radius, 512.0);

        panel->mapview2->setCenter(52.0, 4.5);
        // The panel keeps its own copy of the centre, and it must follow the map at once.
        QCOMPARE(panel->centerlat, 52.0);
        QSignalSpy saved(panel, &TMapPanel::staticMapFinished);
        QTest::mouseClick(panel->CornerButton1, Qt::LeftButton);
        // The search position is stored in radians: 52 degrees * pi / 180 = 0.907571, and 4.5
        // degrees give 0.078540.
        QCOMPARE(qRound(searchfor.lat * 1e6), 907571);
        QCOMPARE(qRound(searchfor.long_ * 1e6), 78540);
        QCOMPARE(currentpage, QStringLiteral("A"));
        QVERIFY(!shell.form->MapPanel->isVisible());
        QVERIFY(saved.wait(10000));
        QCOMPARE(saved.at(0).at(0).toBool(), true);
        QVERIFY(!QImage(TMapPanel::SearchMapFile()).isNull());
        // The flag must be clear again after the download, or Get_Map would go on refusing new
        // calls.
        QVERIFY(!shell.form->getmapbusy);
        // The place name comes from a separate reverse lookup, so it may arrive after the page has
        // closed.
        QTRY_COMPARE_WITH_TIMEOUT(gpszipcode, QStringLiteral("Zoetermeer 2711 AA"), 5000);
        QVERIFY(panel->mapmemo->toPlainText().contains("Postcode=Zoetermeer 2711 AA"));
    }

    void zoomFollowsTheCircle()
    {
        auto shellOwner = openShell();
        shelltest::Shell &shell = *shellOwner;
        mapdata.map_usage = 1;
        shell.go("WX2");
        TMapPanel *panel = TMapPanel::Current();
        panel->mapview2->setZoom(8);
        QCOMPARE(panel->ZoomLevel, 8.0);
        // The circle is set again at each change of zoom, with the radius from the table: 4096 at
        // zoom 8 and 8000 at zoom 7.
        QCOMPARE(panel->mapview2->circles().at(panel->cSearch).radius, 4096.0);
        panel->mapview2->setZoom(7);
        QCOMPARE(panel->mapview2->circles().at(panel->cSearch).radius, 8000.0);
    }

    void unknownAddressLeavesTheMap()
    {
        auto shellOwner = openShell();
        shelltest::Shell &shell = *shellOwner;
        mapdata.map_usage = 1;
        shell.go("WX2");
        TMapPanel *panel = TMapPanel::Current();
        // Kept for comparison, since a search without a result must leave centre, zoom and markers
        // as they are.
        const double lat = panel->centerlat, lon = panel->centerlong, zoom = panel->ZoomLevel;
        const auto markers = panel->mapview2->markers().size();
        QSignalSpy answered(panel->TMSFNCGeocoding1, &TGeocoder::GeocodingResult);
        panel->sEdit->setText(QStringLiteral("  Xyzzyville, Nowhere 12 "));
        QTest::keyClick(panel->sEdit, Qt::Key_Return);
        // The answer has to be awaited before the checks, which would otherwise pass merely
        // because nothing had happened yet.
        QVERIFY(answered.wait(5000));
        QCOMPARE(panel->centerlat, lat);
        QCOMPARE(panel->centerlong, lon);
        QCOMPARE(panel->ZoomLevel, zoom);
        QCOMPARE(panel->mapview2->markers().size(), markers);
        // A known place moves the map there, marks it and zooms in.
        panel->sEdit->setText(QStringLiteral("Domburg"));
        // The button starts the same search as the Return key did above, and the spy counts on
        // from the first answer.
        QTest::mouseClick(panel->Button4, Qt::LeftButton);
        QVERIFY(answered.wait(5000));
        QCOMPARE(qRound(panel->centerlat * 100), 5156);
        QCOMPARE(panel->ZoomLevel, 16.0);
        QCOMPARE(panel->mapview2->markers().last().title, QStringLiteral("Domburg, Zeeland, Nederland"));
        // Shown again, the map goes back to the search centre at the use's zoom.
        shell.back();
        shell.go("WX2");
        // The zoom of 16 from the search must not stay behind when the page is opened again.
        QCOMPARE(panel->ZoomLevel, 11.0);
        QCOMPARE(qRound(panel->mapview2->centerLat() * 1e5), 5144156);
        QCOMPARE(qRound(panel->centerlong * 1e5), 357386);
    }

    void oneStaticMapAtATime()
    {
        auto shellOwner = openShell();
        shelltest::Shell &shell = *shellOwner;
        mapdata.map_usage = 1;
        shell.go("WX2");
        TMapPanel *panel = TMapPanel::Current();
        QSignalSpy finished(panel, &TMapPanel::staticMapFinished);
        panel->Get_Map(1);
        panel->Get_Map(1); // returns at once
        // Counts downloads that were started, so the second call did not even send a request.
        QCOMPARE(panel->staticMapDownloads, 1);
        QVERIFY(finished.wait(10000));
        // Gives a second finish signal time to appear, in case one was on its way.
        QTest::qWait(100);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!shell.form->getmapbusy);
        // Without any position the picture is not asked for, and the next call may run.
        searchfor.lat = 0;
        // Both stored positions are cleared, as either one could supply a centre for the picture.
        mapdata.searchlat = 0;
        panel->Get_Map(1);
        // Giving up early must not leave the flag set, as no download will end to clear it.
        QVERIFY(!shell.form->getmapbusy);
        QCOMPARE(panel->staticMapDownloads, 1);
        QCOMPARE(shell.form->ToastLabel->text(), QStringLiteral("No Position"));
    }

    // The whole flow with the window wired as the program wires it: the home screen fetches its
    // missing picture once, opens the map, and after a pick shows the new place and picture.
    void homeScreenFollowsThePick()
    {
        auto shellOwner = openShell();
        shelltest::Shell &shell = *shellOwner;
        shell.form->ConnectHomeScreenToMap();
        // Runs also when a check fails and the function returns early. It is declared after the
        // window and so acts before the window is destroyed, while the global download hook is
        // still valid.
        const auto restore = qScopeGuard([] {
            homescreen::SetSearchMapDownload({});
            uitexts.clear();
        });
        // 480 entries make 479 the last index. The star in that text is the spot where the place
        // name goes, as in "Around Zoetermeer 2711 AA".
        uitexts = QStringList(480);
        uitexts[479] = QStringLiteral("Around *");
        // A missing file is what makes the home screen ask for the picture.
        QFile::remove(TMapPanel::SearchMapFile());
        TMapPanel *panel = TMapPanel::Of(shell.form.get());
        QSignalSpy finished(panel, &TMapPanel::staticMapFinished);
        shell.go("A");
        TPageFrame *home = shell.form->FrameOf(QStringLiteral("A"));
        QVERIFY(home);
        auto *picture = home->findChild<TImage *>("Image8");
        home->ShowData(); // shown again while the picture is on its way: no second download
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QCOMPARE(panel->staticMapDownloads, 1);
        QCOMPARE(QImage(TMapPanel::SearchMapFile()).size(), QSize(512, 512));
        // The file is ready before the screen has taken it up, so the name is tried repeatedly.
        QTRY_COMPARE(picture->fileName(), QStringLiteral("searchmap.png"));
        // The new picture gets the same file name, so only the pixels can show that it was loaded
        // again.
        const QImage before = picture->bitmap();

        QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
        QCOMPARE(currentpage, QStringLiteral("WX2"));
        const double openedAt = panel->centerlat;
        panel->mapview2->panBy(QPointF(0, -300), false);
        QVERIFY(panel->centerlat != openedAt); // the stored centre follows a move
        panel->mapview2->setCenter(52.0, 4.5);
        QTest::mouseClick(panel->CornerButton1, Qt::LeftButton);
        shell.settle();
        QCOMPARE(currentpage, QStringLiteral("A"));
        QVERIFY(finished.wait(10000));
        // One for the missing picture and one for the pick. Moving the map in between starts none.
        QCOMPARE(panel->staticMapDownloads, 2);
        QTRY_VERIFY(picture->bitmap() != before);
        auto *place = home->findChild<QLabel *>("Label10");
        // The place reaches the home screen through the idle loop, which a blocking wait runs.
        for (int i = 0; i < 50 && place->text() != QStringLiteral("Around Zoetermeer 2711 AA"); ++i)
            shell.runEventLoop(100);
        QCOMPARE(place->text(), QStringLiteral("Around Zoetermeer 2711 AA"));
    }

    void placeAdFromGuidedStep()
    {
        auto shellOwner = openShell();
        shelltest::Shell &shell = *shellOwner;
        shelltest::registerRecording("Q3");
        shell.go("Q3");
        // Leaves the ad without position, city or street, which the checks below count on.
        ResetItem(edititem);
        mapdata.map_usage = 2;
        shell.go("WX2");
        TMapPanel *panel = TMapPanel::Current();
        // No position yet: the ad starts at the search centre, and a pick keeps it there.
        QCOMPARE(qRound(panel->centerlat * 1e5), 5144156);
        QCOMPARE(panel->mapview2->markers().size(), 1);
        QCOMPARE(panel->CornerButton1->text(), shellservices::Caption(128));
        QCOMPARE(panel->sEdit->text(), QString()); // no city, no street: no lone comma
        QTest::mouseClick(panel->CornerButton1, Qt::LeftButton);
        QCOMPARE(currentpage, QStringLiteral("Q3"));
        // An ad keeps its position in degrees, unlike the search position, which is in radians.
        // The pick must reach both edititem and pieceitem.
        QCOMPARE(qRound(edititem.gpslat * 1e5), 5144156);
        QCOMPARE(qRound(pieceitem.gpslong * 1e5), 357386);
    }

    void showAdHidesThePicker()
    {
        auto shellOwner = openShell();
        shelltest::Shell &shell = *shellOwner;
        mapdata.map_usage = 3;
        mapdata.showlat = 51.5;
        mapdata.showlong = 3.61;
        shell.go("WX2");
        TMapPanel *panel = TMapPanel::Current();
        // With this use the map only shows where an ad is, so the controls to pick or search a
        // place have to be hidden.
        QVERIFY(!panel->CornerButton1->isVisible());
        QVERIFY(!panel->sEdit->isVisible());
        QVERIFY(panel->lblLat->isVisible());
        QCOMPARE(panel->lblLat->text(), QStringLiteral("Lat: ") + FormatNumber(51.5, 5));
        QVERIFY(!shell.form->form2visible);
        // mapdata is global, so the position is cleared for the tests that follow.
        mapdata.showlat = mapdata.showlong = 0;
    }

    // Screenshots for a look by eye: ORMSVALE_SHOT_DIR=folder. Every map use, the search
    // area zoomed out, and the home screen with its downloaded picture.
    void screenshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("phone") << QSize(360, 640);
        QTest::newRow("desktop") << QSize(1280, 800);
    }
    void screenshots()
    {
        QFETCH(QSize, size);
        // An ordinary run has no folder set and skips both sizes before a window is opened.
        if (shotDir().isEmpty())
            QSKIP("no ORMSVALE_SHOT_DIR");
        auto shellOwner = openShell(size);
        shelltest::Shell &shell = *shellOwner;
        // The size goes into the name, as in map-use1-360x640.png, so the two rows do not
        // overwrite each other.
        const auto save = [&](const QString &name) {
            shell.form->grab().save(shotDir()
                                    + QStringLiteral("/%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height()));
        };
        selecteditem.title = QStringLiteral("Strandpaviljoen De Kaape");
        ResetItem(edititem);
        shell.go("Q3");
        // Positions for the map uses below, set before any of those pages opens.
        currentcl.gpslat = 51.5486;
        currentcl.gpslong = 3.6667;
        mapdata.showlat = 51.4480;
        mapdata.showlong = 3.5600;
        for (int use : {1, 2, 3, 10, 30}) {
            mapdata.map_usage = use;
            shell.go("WX2");
            TMapPanel *panel = TMapPanel::Current();
            // Without the wait the picture would show empty ground where tiles are still loading.
            waitForTiles(panel->mapview2);
            save(QStringLiteral("map-use%1").arg(use));
            if (use == 1) {
                panel->mapview2->setZoom(9);
                waitForTiles(panel->mapview2);
                save(QStringLiteral("map9-use1"));
                panel->sEdit->setText(QStringLiteral("Veere"));
                // Made before the key is pressed, so the answer to this search is not missed.
                QSignalSpy found(panel->TMSFNCGeocoding1, &TGeocoder::GeocodingResult);
                QTest::keyClick(panel->sEdit, Qt::Key_Return);
                QVERIFY(found.wait(5000));
                waitForTiles(panel->mapview2);
                save(QStringLiteral("map-found"));
            }
            // Leaves the map, so that the next round opens it anew with its own map_usage.
            shell.back();
        }
        mapdata.showlat = mapdata.showlong = 0;

        shell.form->ConnectHomeScreenToMap();
        // Takes away the global download hook before the window it belongs to is destroyed, also
        // after a failed check.
        const auto restore = qScopeGuard([] { homescreen::SetSearchMapDownload({}); });
        QFile::remove(TMapPanel::SearchMapFile());
        QSignalSpy finished(TMapPanel::Of(shell.form.get()), &TMapPanel::staticMapFinished);
        shell.go("A");
        // The home screen is saved only after its picture has arrived and been taken up.
        QVERIFY(finished.wait(10000));
        auto *picture = shell.form->FrameOf(QStringLiteral("A"))->findChild<TImage *>("Image8");
        QTRY_COMPARE(picture->fileName(), QStringLiteral("searchmap.png"));
        save(QStringLiteral("home"));
    }
};

QTEST_MAIN(TestMaps)
#include "tst_maps.moc"
