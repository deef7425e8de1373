// The picture viewer "W2" in the real main window, offscreen: fitting that keeps a picture's
// proportions, a second show that forgets zoom and pan, one-finger pans and two-finger pinches
// sent as touches, the mouse, the wheel and the keys, a picture that is missing or unreadable,
// and the road from the gallery's shop window over the local server to the viewer and back.

#include "listing/detailstate.h"
#include "screens/account/uframeW2.h"
#include "screens/advertiser/uframeP12.h"
#include "servedfixture.h"
#include "ui/timage.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointingDevice>

using shelltest::Shell;
using shelltest::tap;

namespace {

constexpr int kBakery = 5001; // the demo advertiser's ad with a gallery

QPointingDevice *touchScreen()
{
    static QPointingDevice *device = QTest::createTouchDevice();
    return device;
}

// A picture of `size` with a different colour in each quarter, so a distorted or shifted
// drawing shows.
bool writePicture(const QString &name, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter p(&picture);
    const int w = size.width() / 2, h = size.height() / 2;
    p.fillRect(0, 0, w, h, QColor(200, 30, 30));
    p.fillRect(w, 0, size.width() - w, h, QColor(30, 160, 40));
    p.fillRect(0, h, w, size.height() - h, QColor(30, 60, 200));
    p.fillRect(w, h, size.width() - w, size.height() - h, QColor(230, 200, 40));
    p.end();
    return picture.save(datadir + name);
}

// Shows the viewer for `file` as a page that opens it does, from the home page.
TFrameW2 *openViewer(Shell &shell, const QString &file)
{
    if (currentpage == QLatin1String("W2"))
        shell.back();
    viewpicture = file;
    shell.go("W2", "A");
    return shell.find<TFrameW2>("TFrameW2");
}

QRect pictureOn(TFrameW2 *page) { return page->Image1->geometry(); }

// Where a fitted picture of `picture` lies on a page of `page`.
QRect fittedRect(QSize picture, QSize page)
{
    const QSizeF size = QSizeF(picture).scaled(QSizeF(page), Qt::KeepAspectRatio);
    return QRectF(QPointF((page.width() - size.width()) / 2, (page.height() - size.height()) / 2), size).toRect();
}

void drag(QWidget *page, QPoint from, QPoint to)
{
    QTest::touchEvent(page, touchScreen()).press(0, from, page);
    QTest::touchEvent(page, touchScreen()).move(0, (from + to) / 2, page);
    QTest::touchEvent(page, touchScreen()).move(0, to, page);
    QTest::touchEvent(page, touchScreen()).release(0, to, page);
}

// Two fingers on a horizontal line through `middle`, `from` apart, moved in one step to `to`
// apart, then lifted.
void pinch(QWidget *page, QPoint middle, int from, int to)
{
    const QPoint a(middle.x() - from / 2, middle.y()), b(a.x() + from, middle.y());
    const QPoint a2(middle.x() - to / 2, middle.y()), b2(a2.x() + to, middle.y());
    QTest::touchEvent(page, touchScreen()).press(0, a, page).press(1, b, page);
    QTest::touchEvent(page, touchScreen()).move(0, a2, page).move(1, b2, page);
    QTest::touchEvent(page, touchScreen()).release(0, a2, page).release(1, b2, page);
}

void tapAt(QWidget *page, QPoint at)
{
    QTest::touchEvent(page, touchScreen()).press(0, at, page);
    QTest::touchEvent(page, touchScreen()).release(0, at, page);
}

// The mean colour of the middle fifth of `image`.
QColor middleColour(const QImage &image)
{
    const QRect middle(image.width() * 2 / 5, image.height() * 2 / 5, qMax(1, image.width() / 5),
                       qMax(1, image.height() / 5));
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    return QColor(int(r / n), int(g / n), int(b / n));
}

bool closeColours(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 16 && qAbs(a.green() - b.green()) <= 16 && qAbs(a.blue() - b.blue()) <= 16;
}

// Opens the gallery of `item` in view mode as the detail page does and waits for its first photo.
TFrameP12 *openShopWindow(Shell &shell, int item)
{
    gallery_item_id = item;
    gallery_editmode = false;
    gallery_reload = true;
    unsavedchanges = 0;
    shell.go("P12", "B1B1");
    auto *gallery = shell.find<TFrameP12>("TFrameP12");
    if (!gallery || !shell.waitUntil([gallery] { return !gallery_reload && !gallery->ViewImage->isEmpty(); }))
        return nullptr;
    shell.settle();
    return gallery;
}

} // namespace

class TstFrameW2 : public QObject {
    Q_OBJECT
private slots:
    void init() { shelltest::freshSession(); }

    void fitKeepsTheProportions_data();
    void fitKeepsTheProportions();
    void secondShowForgetsZoomAndPan();
    void panIsHeldAtThePageEdges_data();
    void panIsHeldAtThePageEdges();
    void pinchZoomsAroundTheCentre_data();
    void pinchZoomsAroundTheCentre();
    void pinchGoesOnAsPanWhenOneFingerLifts();
    void mouseWheelAndKeys();
    void missingOrUnreadablePicture_data();
    void missingOrUnreadablePicture();
    void largePictureIsDecodedSmaller_data();
    void largePictureIsDecodedSmaller();
    void galleryPhotoOpensTheViewerAndBackReturns();
    void screenshots();
};

void TstFrameW2::fitKeepsTheProportions_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("picture");
    QTest::newRow("wide photo on a phone") << QSize(360, 640) << QSize(800, 400);
    QTest::newRow("tall photo on a phone") << QSize(360, 640) << QSize(300, 900);
    QTest::newRow("small logo, enlarged") << QSize(360, 640) << QSize(30, 20);
    QTest::newRow("gallery photo on a desktop") << QSize(1280, 800) << QSize(936, 720);
    QTest::newRow("tall photo on a desktop") << QSize(1280, 800) << QSize(600, 1200);
}

void TstFrameW2::fitKeepsTheProportions()
{
    QFETCH(QSize, window);
    QFETCH(QSize, picture);
    Shell shell(QStringLiteral("ok"), window);
    QVERIFY(writePicture("fit.png", picture));
    TFrameW2 *page = openViewer(shell, "fit.png");
    QVERIFY(page);
    QVERIFY(page->ShowsPicture());
    QVERIFY(!page->Label1->isVisible());
    const QSize area = shell.form->mainArea()->size();
    QCOMPARE(page->size(), area);
    const QRect shown = pictureOn(page);
    QCOMPARE(shown, fittedRect(picture, area));
    // Whole, touching the page on two sides, its proportions within a rounding.
    QVERIFY(shown.width() == area.width() || shown.height() == area.height());
    QVERIFY(qAbs(double(shown.width()) / shown.height() - double(picture.width()) / picture.height()) < 0.02);
    // Drawn as it is: the quarter colours land in the quarters of the control, black around it.
    const QImage grabbed = page->grab().toImage();
    const QPoint quarter(shown.width() / 4, shown.height() / 4);
    QVERIFY(closeColours(grabbed.pixelColor(shown.topLeft() + quarter), QColor(200, 30, 30)));
    QVERIFY(closeColours(grabbed.pixelColor(shown.bottomRight() - quarter), QColor(230, 200, 40)));
    QCOMPARE(grabbed.pixelColor(0, 0).rgb() == QColor(Qt::black).rgb(), shown.topLeft() != QPoint(0, 0));
}

void TstFrameW2::secondShowForgetsZoomAndPan()
{
    Shell shell;
    QVERIFY(writePicture("again.png", QSize(800, 400)));
    TFrameW2 *page = openViewer(shell, "again.png");
    QVERIFY(page);
    const QRect fitted = pictureOn(page);
    QTest::keyClick(page, Qt::Key_Plus);
    pinch(page, page->rect().center(), 100, 190);
    drag(page, QPoint(200, 300), QPoint(100, 250));
    QVERIFY(pictureOn(page) != fitted);
    QVERIFY(page->FLastPosition != QPoint() && page->FLastDistance != 0);

    shell.back();
    QCOMPARE(currentpage, QStringLiteral("A"));
    page = openViewer(shell, "again.png");
    QCOMPARE(pictureOn(page), fitted);
    QCOMPARE(page->FLastPosition, QPoint());
    QCOMPARE(page->FLastDistance, 0);
    QCOMPARE(page->Zoom(), 1.0);
}

// A picture zoomed in to twice its fitted size (wider and higher than the page), then dragged by
// one finger. Its left and top edge never come inside the page, and neither do its right and
// bottom edge: a picture dragged off the page would leave nothing to drag it back by.
void TstFrameW2::panIsHeldAtThePageEdges_data()
{
    QTest::addColumn<QPoint>("first");  // the drag that brings an edge to the page's edge
    QTest::addColumn<QPoint>("second"); // a drag further in the same direction
    QTest::addColumn<QString>("held");  // which edge then stays at the page's edge
    QTest::newRow("right at the left edge stays") << QPoint(2000, 0) << QPoint(60, 0) << "left";
    QTest::newRow("down at the top edge stays") << QPoint(0, 2000) << QPoint(0, 60) << "top";
    QTest::newRow("left stops at the right edge") << QPoint(-2000, 0) << QPoint(-60, 0) << "right";
    QTest::newRow("up stops at the bottom edge") << QPoint(0, -2000) << QPoint(0, -60) << "bottom";
}

void TstFrameW2::panIsHeldAtThePageEdges()
{
    QFETCH(QPoint, first);
    QFETCH(QPoint, second);
    QFETCH(QString, held);
    Shell shell;
    QVERIFY(writePicture("pan.png", QSize(600, 900)));
    TFrameW2 *page = openViewer(shell, "pan.png");
    QVERIFY(page);
    const QSize area = page->size();
    page->ZoomAround(2.0, page->rect().center());
    QVERIFY(pictureOn(page).width() > area.width() && pictureOn(page).height() > area.height());
    const QSize zoomed = pictureOn(page).size();

    // A small drag moves the picture with the finger.
    const QRect before = pictureOn(page);
    drag(page, QPoint(180, 300), QPoint(180, 300) + QPoint(-20, 15));
    QCOMPARE(pictureOn(page).topLeft(), before.topLeft() + QPoint(-20, 15));

    const QPoint start(area.width() / 2, area.height() / 2);
    for (const QPoint &move : {first, second}) {
        // Long moves come in several touch events, as a finger sends them.
        drag(page, start, start + move);
        const QRect shown = pictureOn(page);
        QCOMPARE(shown.size(), zoomed);
        if (held == "left")
            QCOMPARE(shown.left(), 0);
        else if (held == "top")
            QCOMPARE(shown.top(), 0);
        else if (held == "right")
            QCOMPARE(shown.left() + shown.width(), area.width());
        else
            QCOMPARE(shown.top() + shown.height(), area.height());
    }
    // A fitted picture that is narrower than the page stays in the middle across.
    QTest::keyClick(page, Qt::Key_0);
    drag(page, start, start + QPoint(90, 0));
    QCOMPARE(pictureOn(page), fittedRect(QSize(600, 900), area));
}

void TstFrameW2::pinchZoomsAroundTheCentre_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<double>("spread"); // change of finger distance, in page widths
    QTest::addColumn<double>("zoom");   // the picture's new size over its fitted size
    QTest::newRow("a quarter of the page wider: 25 % larger") << QSize(360, 640) << 0.25 << 1.25;
    QTest::newRow("the same on a desktop") << QSize(1280, 800) << 0.25 << 1.25;
    QTest::newRow("fingers closer: never below fitted") << QSize(360, 640) << -0.5 << 1.0;
}

void TstFrameW2::pinchZoomsAroundTheCentre()
{
    QFETCH(QSize, window);
    QFETCH(double, spread);
    QFETCH(double, zoom);
    Shell shell(QStringLiteral("ok"), window);
    QVERIFY(writePicture("pinch.png", QSize(800, 600)));
    TFrameW2 *page = openViewer(shell, "pinch.png");
    QVERIFY(page);
    const QRect fitted = pictureOn(page);
    const int from = page->width() / 2;
    const int to = from + qRound(spread * page->width());
    // Off the middle of the picture: the picture's own centre is what stays.
    pinch(page, page->rect().center() + QPoint(40, 60), from, to);
    const QRect shown = pictureOn(page);
    QVERIFY2(qAbs(shown.width() - qRound(zoom * fitted.width())) <= 1, qPrintable(QString::number(shown.width())));
    QVERIFY(qAbs(shown.height() - qRound(zoom * fitted.height())) <= 1);
    QVERIFY(qAbs(shown.center().x() - fitted.center().x()) <= 1);
    QVERIFY(qAbs(shown.center().y() - fitted.center().y()) <= 1);
    QCOMPARE(page->FLastDistance, to);
}

// One finger lifted from a pinch goes on panning from where it is, without a jump.
void TstFrameW2::pinchGoesOnAsPanWhenOneFingerLifts()
{
    Shell shell;
    QVERIFY(writePicture("lift.png", QSize(600, 900)));
    TFrameW2 *page = openViewer(shell, "lift.png");
    QVERIFY(page);
    QTest::touchEvent(page, touchScreen()).press(0, QPoint(100, 300), page).press(1, QPoint(200, 300), page);
    QTest::touchEvent(page, touchScreen()).move(0, QPoint(40, 300), page).move(1, QPoint(260, 300), page);
    const QRect zoomed = pictureOn(page);
    QVERIFY(page->Zoom() > 1.3);
    QTest::touchEvent(page, touchScreen()).move(0, QPoint(40, 300), page).release(1, QPoint(260, 300), page);
    QCOMPARE(pictureOn(page), zoomed);
    QTest::touchEvent(page, touchScreen()).move(0, QPoint(30, 290), page);
    QCOMPARE(pictureOn(page).topLeft(), zoomed.topLeft() + QPoint(-10, -10));
    QTest::touchEvent(page, touchScreen()).release(0, QPoint(30, 290), page);
    // Two quick taps fit the picture again.
    tapAt(page, QPoint(150, 300));
    tapAt(page, QPoint(152, 302));
    QCOMPARE(page->Zoom(), 1.0);
}

void TstFrameW2::mouseWheelAndKeys()
{
    Shell shell(QStringLiteral("ok"), QSize(1280, 800));
    QVERIFY(writePicture("desk.png", QSize(936, 720)));
    TFrameW2 *page = openViewer(shell, "desk.png");
    QVERIFY(page);
    const QRect fitted = pictureOn(page);
    QVERIFY(page->hasFocus());

    // Each notch of the wheel zooms by a quarter and keeps the spot under the pointer in place.
    const QPoint pointer = fitted.topLeft() + QPoint(fitted.width() * 2 / 5, fitted.height() * 9 / 20);
    const QPointF spot(double(pointer.x() - fitted.left()) / fitted.width(),
                       double(pointer.y() - fitted.top()) / fitted.height());
    QWheelEvent notch(pointer, page->mapToGlobal(pointer), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(page, &notch);
    QRect shown = pictureOn(page);
    QVERIFY(qAbs(shown.width() - qRound(1.5625 * fitted.width())) <= 1);
    QVERIFY(qAbs(shown.left() + spot.x() * shown.width() - pointer.x()) <= 1.5);
    QVERIFY(qAbs(shown.top() + spot.y() * shown.height() - pointer.y()) <= 1.5);

    // Dragging with the mouse moves it; an arrow key shows more of that side.
    const QPoint before = shown.topLeft();
    QTest::mousePress(page, Qt::LeftButton, {}, QPoint(600, 400));
    QTest::mouseMove(page, QPoint(570, 380));
    QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(570, 380));
    QCOMPARE(pictureOn(page).topLeft(), before + QPoint(-30, -20));
    const int left = pictureOn(page).left();
    QTest::keyClick(page, Qt::Key_Right);
    QVERIFY(pictureOn(page).left() < left);

    // + and - zoom about the middle of the page; 0, Home and a double click fit again.
    for (const Qt::Key fit : {Qt::Key_0, Qt::Key_Home}) {
        QTest::keyClick(page, Qt::Key_Plus);
        QVERIFY(page->Zoom() > 1.2);
        QTest::keyClick(page, fit);
        QCOMPARE(pictureOn(page), fitted);
    }
    QTest::keyClick(page, Qt::Key_Plus);
    QTest::keyClick(page, Qt::Key_Plus);
    QTest::keyClick(page, Qt::Key_Minus);
    QVERIFY(qAbs(page->Zoom() - 1.25) < 0.01);
    QTest::mouseDClick(page, Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(pictureOn(page), fitted);
    // Never zoomed away to nothing, and never without end.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(page, Qt::Key_Minus);
    QCOMPARE(pictureOn(page), fitted);
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(page, Qt::Key_Plus);
    QVERIFY(qAbs(page->Zoom() - 8.0) < 0.01);

    // Back (Escape on the desktop) returns to the page the viewer was opened from.
    QTest::keyClick(page, Qt::Key_Escape);
    shell.settle();
    QCOMPARE(currentpage, QStringLiteral("A"));
}

void TstFrameW2::missingOrUnreadablePicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // what lies under `name` in the data folder
    QTest::newRow("missing") << "weg.png" << QByteArray();
    QTest::newRow("not a picture") << "kapot.png" << QByteArray("<html>not found</html>");
    QTest::newRow("cut off") << "half.png" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // A picture that is there, but named with a path: outside names never reach a path.
    QTest::newRow("a path, not a name") << "sub/elders.png" << QByteArray("picture");
    QTest::newRow("up out of the folder") << "../elders.png" << QByteArray();
    QTest::newRow("no name") << "" << QByteArray();
}

void TstFrameW2::missingOrUnreadablePicture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    Shell shell;
    QVERIFY(QDir().mkpath(datadir + "sub"));
    if (bytes == "picture") {
        QVERIFY(writePicture(name, QSize(100, 100)));
    } else if (!bytes.isEmpty()) {
        QFile file(datadir + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QVERIFY(writePicture("good.png", QSize(100, 100)));
    TFrameW2 *page = openViewer(shell, "good.png");
    QVERIFY(page->ShowsPicture());

    page = openViewer(shell, name);
    QVERIFY(!page->ShowsPicture());
    QVERIFY(page->Image1->isEmpty());
    QVERIFY(page->Label1->isVisible());
    QCOMPARE(page->Label1->text(), lan(1408));
    // The page is black but for the quiet line, and gestures on it change nothing.
    const QImage grabbed = page->grab().toImage();
    QCOMPARE(grabbed.pixelColor(5, 5).rgb(), QColor(Qt::black).rgb());
    QCOMPARE(grabbed.pixelColor(page->width() - 5, page->height() - 5).rgb(), QColor(Qt::black).rgb());
    pinch(page, page->rect().center(), 50, 150);
    drag(page, QPoint(100, 100), QPoint(300, 400));
    QTest::keyClick(page, Qt::Key_Plus);
    QCOMPARE(pictureOn(page), page->rect());

    // The next picture that is there shows, without the line.
    page = openViewer(shell, "good.png");
    QVERIFY(page->ShowsPicture());
    QVERIFY(!page->Label1->isVisible());
}

// A picture larger than the decoder's limit is read at a smaller size with its proportions; a
// long thin strip keeps at least one row of pixels instead of becoming a picture of none, and
// at least one row of the page.
void TstFrameW2::largePictureIsDecodedSmaller_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("decoded");
    QTest::newRow("large photo") << QSize(6000, 4500) << QSize(4096, 3072);
    QTest::newRow("wide strip") << QSize(9000, 2) << QSize(4096, 1);
    QTest::newRow("tall strip") << QSize(3, 8200) << QSize(1, 4096);
}

void TstFrameW2::largePictureIsDecodedSmaller()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, decoded);
    Shell shell;
    QVERIFY(writePicture("large.png", picture));
    TFrameW2 *page = openViewer(shell, "large.png");
    QVERIFY(page);
    QVERIFY(page->ShowsPicture());
    QCOMPARE(page->Image1->bitmap().size(), decoded);
    QVERIFY(!page->Label1->isVisible());
    // Fitted, a strip is thinner than a pixel of the page; it still takes one.
    QVERIFY(!pictureOn(page).isEmpty());
}

// The road of a user: the shop window of a demo ad over the local server, a tap on its photo,
// the viewer with that photo's pixels, and Back to the shop window.
void TstFrameW2::galleryPhotoOpensTheViewerAndBackReturns()
{
    shelltest::ServedShell served;
    QVERIFY2(served.start(), qPrintable(served.error));
    Shell &shell = *served.shell;
    TFrameP12 *gallery = openShopWindow(shell, kBakery);
    QVERIFY(gallery);
    const QString photo = gallery->ViewImage->fileName();
    QVERIFY(!photo.isEmpty());

    QVERIFY(tap(gallery->ViewImage));
    shell.settle();
    QCOMPARE(currentpage, QStringLiteral("W2"));
    auto *page = shell.find<TFrameW2>("TFrameW2");
    QVERIFY(page->ShowsPicture());
    QCOMPARE(viewpicture, photo);
    const QImage stored(datadir + photo);
    QVERIFY(!stored.isNull());
    QCOMPARE(page->Image1->bitmap().convertToFormat(QImage::Format_RGB32),
             stored.convertToFormat(QImage::Format_RGB32));
    const QRect shown = pictureOn(page);
    QCOMPARE(shown, fittedRect(stored.size(), page->size()));
    const QImage grabbed = page->grab(shown).toImage();
    const QImage expected = stored.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVERIFY(closeColours(middleColour(grabbed), middleColour(expected)));

    shell.back();
    QCOMPARE(currentpage, QStringLiteral("P12"));
    QVERIFY(gallery->ShopWindow->isVisible());
}

// The viewer fitted and zoomed at both sizes, for a look by eye, when ORMSVALE_SHOT_DIR names a
// folder.
void TstFrameW2::screenshots()
{
    const QString dir = qEnvironmentVariable("ORMSVALE_SHOT_DIR");
    if (dir.isEmpty())
        QSKIP("ORMSVALE_SHOT_DIR names no folder");
    for (const QSize size : {QSize(360, 640), QSize(1280, 800)}) {
        shelltest::ServedShell served;
        QVERIFY2(served.start(size), qPrintable(served.error));
        Shell &shell = *served.shell;
        const auto shot = [&](const QString &name) {
            shell.runEventLoop(300);
            shell.form->grab().save(
                QStringLiteral("%1/%2-%3x%4.png").arg(dir, name).arg(size.width()).arg(size.height()));
        };
        TFrameP12 *gallery = openShopWindow(shell, kBakery);
        QVERIFY(gallery);
        QVERIFY(tap(gallery->ViewImage));
        shell.settle();
        auto *page = shell.find<TFrameW2>("TFrameW2");
        QVERIFY(page && page->ShowsPicture());
        shot(QStringLiteral("W2-fitted"));
        pinch(page, page->rect().center(), page->width() / 4, page->width() * 3 / 4);
        drag(page, page->rect().center(), page->rect().center() + QPoint(page->width() / 5, page->height() / 6));
        shot(QStringLiteral("W2-zoomed"));
        page = openViewer(shell, QStringLiteral("weg.png"));
        shot(QStringLiteral("W2-missing"));
    }
}

QTEST_MAIN(TstFrameW2)
#include "tst_frameW2.moc"
