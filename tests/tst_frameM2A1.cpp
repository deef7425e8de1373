#include "common/sessiontoken.h"
#include "common/uLanguage.h"
#include "listing/listingstate.h"
#include "picturefixture.h"
#include "screens/account/uframeY1.h"
#include "screens/advertiser/croparea.h"
#include "screens/advertiser/cropgeometry.h"
#include "screens/advertiser/gallerykit.h"
#include "screens/advertiser/uframeM2A1.h"
#include "screens/screenstate.h"
#include "servedfixture.h"
#include "testsupport.h"
#include "ui/tapbutton.h"

#include <QLabel>
#include <QPainter>
#include <QWheelEvent>

using shelltest::Shell;
using namespace cropgeometry;
using namespace picturefixture;

class TstFrameM2A1 : public QObject {
    Q_OBJECT
private slots:
    void cutSizes_data();
    void cutSizes();
    void turnsAQuarter();
    void frameFitsTheArea_data();
    void frameFitsTheArea();
    void savesWhatTheFrameShows();
    void placingByWheelAndKeys();
    void galleryDeleteIsNotUndoneByTheUpload();
    void devicePicturesAskPermission();
    void editedLogoReachesTheAd();
    void screenshots();
};

// Each target's saved size, cut from a picture that fills the frame: the corners keep their
// colours, so nothing is shifted, mirrored or turned.
void TstFrameM2A1::cutSizes_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("file");
    QTest::newRow("logo") << 1 << QSize(300, 300) << "alogo.png";
    QTest::newRow("banner") << 2 << QSize(720, 120) << "abanner.png";
    QTest::newRow("small ad") << 3 << QSize(720, 720) << "asmallpic.png";
    QTest::newRow("gallery 1") << 100 << QSize(936, 720) << "etalage1.png";
    QTest::newRow("gallery 10") << 109 << QSize(936, 720) << "etalage10.png";
}

void TstFrameM2A1::cutSizes()
{
    QFETCH(int, target);
    QFETCH(QSize, size);
    QFETCH(QString, file);
    QCOMPARE(OutputSize(target), size);
    QCOMPARE(OutputFileName(target), file);
    const QRectF inner = InnerRect(FrameRect(target, QSizeF(360, 420)));
    const QImage picture = Quarters(QSize(500, 400));
    const QImage cut = Render(picture, CoverRect(picture.size(), inner), inner, size);
    QCOMPARE(cut.size(), size);
    // Covered: no white of the frame shows anywhere along the edges.
    const QList<QRgb> corners = Corners(cut);
    QVERIFY(Near(corners[0], kTopLeft));
    QVERIFY(Near(corners[1], kTopRight));
    QVERIFY(Near(corners[2], kBottomLeft));
    QVERIFY(Near(corners[3], kBottomRight));
}

// A quarter turn clockwise: what was top left is top right, the size swaps.
void TstFrameM2A1::turnsAQuarter()
{
    const QImage turned = QuarterTurned(Quarters(QSize(40, 20)));
    QCOMPARE(turned.size(), QSize(20, 40));
    QCOMPARE(Corners(turned), (QList<QRgb>{kBottomLeft, kTopLeft, kBottomRight, kTopRight}));
    QCOMPARE(QuarterTurned(QRectF(10, 20, 40, 20)), QRectF(20, 10, 20, 40));
}

// The frame's shape per target, centred, never higher than the area.
void TstFrameM2A1::frameFitsTheArea_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QSizeF>("area");
    QTest::addColumn<QSizeF>("frame");
    QTest::newRow("logo, phone") << 1 << QSizeF(360, 480) << QSizeF(242, 242);
    QTest::newRow("logo, wide") << 1 << QSizeF(1200, 600) << QSizeF(402, 402);
    QTest::newRow("banner") << 2 << QSizeF(350, 480) << QSizeF(302, 52);
    QTest::newRow("small ad") << 3 << QSizeF(320, 480) << QSizeF(202, 202);
    QTest::newRow("small ad, low area") << 3 << QSizeF(1280, 500) << QSizeF(500, 500);
    QTest::newRow("gallery") << 100 << QSizeF(416, 480) << QSizeF(262, 262 / 1.3);
    QTest::newRow("gallery, low area") << 105 << QSizeF(1280, 400) << QSizeF(520, 400);
}

void TstFrameM2A1::frameFitsTheArea()
{
    QFETCH(int, target);
    QFETCH(QSizeF, area);
    QFETCH(QSizeF, frame);
    const QRectF r = FrameRect(target, area);
    QVERIFY2(qAbs(r.width() - frame.width()) < 0.01 && qAbs(r.height() - frame.height()) < 0.01,
             qPrintable(QStringLiteral("%1x%2").arg(r.width()).arg(r.height())));
    QCOMPARE(r.center(), QRectF(QPointF(), area).center());
}

// Open a file, drag the picture off centre, go Back: the saved logo is exactly what the frame
// showed on screen (the same colour at the same places), at the logo's size, and the target's
// field names the file.
void TstFrameM2A1::savesWhatTheFrameShows()
{
    Shell shell;
    const QString source = shell.dir.filePath(QStringLiteral("source.png"));
    QVERIFY(Quarters(QSize(600, 450)).save(source));
    picturetarget = 1;
    shell.go(QStringLiteral("D"));
    shell.go(QStringLiteral("M2A1"), QStringLiteral("D"));
    auto *editor = shell.find<TFrameM2A1>(QStringLiteral("TFrameM2A1"));
    auto *area = shell.find<TCropArea>(QStringLiteral("Rectangle1"));
    QVERIFY(editor && area);
    QVERIFY(shell.find<QLabel>(QStringLiteral("LabelHint"))->isVisible());
    QVERIFY(editor->OpenFile(source));
    QVERIFY(!shell.find<QLabel>(QStringLiteral("LabelHint"))->isVisible());
    const QPoint from = area->frameRect().center().toPoint();
    QTest::mousePress(area, Qt::LeftButton, {}, from);
    QTest::mouseMove(area, from + QPoint(-40, 25));
    QTest::mouseRelease(area, Qt::LeftButton, {}, from + QPoint(-40, 25));
    QVERIFY(editor->Changed());
    const QImage screen = area->grab().toImage();
    const QRectF inner = InnerRect(area->frameRect());
    shell.back();
    QCOMPARE(currentpage, QStringLiteral("D"));
    QCOMPARE(titleitem.fn_logo, QStringLiteral("alogo.png"));
    const QImage saved(datadir + QStringLiteral("alogo.png"));
    QCOMPARE(saved.size(), QSize(300, 300));
    const double dpr = screen.devicePixelRatio();
    for (const double fx : {0.05, 0.3, 0.5, 0.7, 0.95})
        for (const double fy : {0.05, 0.3, 0.7, 0.95}) {
            const QPointF onScreen = inner.topLeft() + QPointF(fx * inner.width(), fy * inner.height());
            const QRgb shown = screen.pixel((onScreen * dpr).toPoint());
            const QRgb written = saved.pixel(int(fx * 299), int(fy * 299));
            QVERIFY2(Near(shown, written), qPrintable(QStringLiteral("at %1,%2").arg(fx).arg(fy)));
        }
    // Nothing changed: nothing is written again.
    QVERIFY(QFile::remove(datadir + QStringLiteral("alogo.png")));
    shell.go(QStringLiteral("M2A1"), QStringLiteral("D"));
    shell.back();
    QVERIFY(!QFile::exists(datadir + QStringLiteral("alogo.png")));
}

// The wheel and the up and down keys change the width by 2 units a step (20 when the picture is
// far wider than the frame), keeping the shape; left and right move it; rotate swaps the sides.
void TstFrameM2A1::placingByWheelAndKeys()
{
    Shell shell;
    const QString source = shell.dir.filePath(QStringLiteral("source.png"));
    QVERIFY(Quarters(QSize(260, 200)).save(source));
    picturetarget = 100;
    shell.go(QStringLiteral("M2A1"), QStringLiteral("D"));
    auto *editor = shell.find<TFrameM2A1>(QStringLiteral("TFrameM2A1"));
    auto *area = editor->Rectangle1;
    QVERIFY(editor->OpenFile(source));
    const QRectF start = area->pictureRect();
    QWheelEvent notch(area->rect().center(), area->mapToGlobal(area->rect().center()), {}, QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &notch);
    QCOMPARE(area->pictureRect().width(), start.width() + 2);
    QCOMPARE(area->pictureRect().center(), start.center());
    QCOMPARE(area->pictureRect().width() / area->pictureRect().height(), 1.3);
    QTest::keyClick(area, Qt::Key_Down);
    QCOMPARE(area->pictureRect().width(), start.width());
    QTest::keyClick(area, Qt::Key_Left);
    QCOMPARE(area->pictureRect().topLeft(), start.topLeft() - QPointF(2, 0));
    editor->ChangSizeByKeyboard(Qt::Key_Up);
    QCOMPARE(area->pictureRect().width(), start.width() + 2);
    // Far wider than the frame: steps of 20.
    while (area->pictureRect().width() <= 1.5 * area->frameRect().width())
        editor->ChangSizeByKeyboard(Qt::Key_Up);
    const double wide = area->pictureRect().width();
    editor->ChangSizeByKeyboard(Qt::Key_Up);
    QCOMPARE(area->pictureRect().width(), wide + 20);
    const QRectF before = area->pictureRect();
    QTest::mouseClick(editor->buttons.rotate, Qt::LeftButton);
    QCOMPARE(area->pictureRect().size(), before.size().transposed());
    QCOMPARE(area->picture().size(), QSize(200, 260));
}

// Deleting a gallery picture marks it for deletion and forgets any new picture of the slot, so
// the upload does not send it again; a new picture after that replaces the deletion.
void TstFrameM2A1::galleryDeleteIsNotUndoneByTheUpload()
{
    Shell shell;
    const QString source = shell.dir.filePath(QStringLiteral("source.png"));
    QVERIFY(Quarters(QSize(100, 80)).save(source));
    picturetarget = 104;
    // The slot holds a picture on the server, as the gallery read it.
    QVERIFY(gallery::ReadGallery(QStringLiteral(R"([{"id":"9","volgnr":"5","photo_fn":"e_5012_5.png"}])")));
    shell.go(QStringLiteral("M2A1"), QStringLiteral("P12"));
    auto *editor = shell.find<TFrameM2A1>(QStringLiteral("TFrameM2A1"));
    QVERIFY(editor->buttons.remove->isVisible());
    QCOMPARE(editor->Label7->text(), QStringLiteral("Etalage image #5"));
    QVERIFY(editor->OpenFile(source));
    QCOMPARE(etalage[4].gewijzigd, 1);
    editor->ReduceSizeAndSave(104);
    QVERIFY(QFile::exists(datadir + QStringLiteral("etalage5.png")));
    QCOMPARE(etalage[4].photo_fn, QStringLiteral("etalage5.png"));
    QTest::mouseClick(editor->buttons.remove, Qt::LeftButton);
    QCOMPARE(etalage[4].gewijzigd, 4);
    QVERIFY(!QFile::exists(datadir + QStringLiteral("etalage5.png")));
    QVERIFY(!editor->Rectangle1->hasPicture());
    QVERIFY(editor->OpenFile(source));
    QCOMPARE(etalage[4].gewijzigd, 1);
    // Logo and banner have nothing to delete.
    picturetarget = 1;
    shell.go(QStringLiteral("M2A2"));
    shell.go(QStringLiteral("M2A1"), QStringLiteral("D"));
    QVERIFY(!editor->buttons.remove->isVisible());
}

// This desktop build has no photo library or camera: their buttons are hidden. Where they exist,
// a missing permission leads to its notice, and Back from there returns to the editor.
void TstFrameM2A1::devicePicturesAskPermission()
{
    Shell shell;
    picturetarget = 2;
    shell.go(QStringLiteral("M2A1"), QStringLiteral("D"));
    auto *editor = shell.find<TFrameM2A1>(QStringLiteral("TFrameM2A1"));
    QVERIFY(editor->buttons.file->isVisible() && editor->buttons.paste->isVisible());
    QVERIFY(!editor->buttons.library->isVisible() && !editor->buttons.camera->isVisible());
    for (TTapButton *b : {editor->buttons.file, editor->buttons.paste, editor->buttons.rotate, editor->buttons.remove})
        QVERIFY(!b->accessibleName().isEmpty());
    permissions.Write_external_storage = false;
    editor->LibraryTap();
    shell.settle();
    QCOMPARE(currentpage, QStringLiteral("Y1"));
    QCOMPARE(shell.find<TFrameY1>(QStringLiteral("TFrameY1"))->Label7->text(), QStringLiteral("341"));
    shell.back();
    QCOMPARE(currentpage, QStringLiteral("M2A1"));
    permissions.Write_external_storage = true;
    permissions.Camera = false;
    editor->CameraTap();
    shell.settle();
    QCOMPARE(currentpage, QStringLiteral("Y2"));
    shell.back();
    QCOMPARE(currentpage, QStringLiteral("M2A1"));
}

// The road of a logo: cut in the editor, uploaded by the window (the server names it in the ad
// and the local copy takes that name), then deleted again; page changes wait for neither.
void TstFrameM2A1::editedLogoReachesTheAd()
{
    shelltest::ServedShell served;
    QVERIFY2(served.start(), qPrintable(served.error));
    Shell &shell = *served.shell;
    const QString data = served.server->dataDir();
    const qint64 ad =
        testsupport::storeValue(data, QStringLiteral("SELECT MIN(id) FROM items WHERE user_id = 102")).toLongLong();
    const auto logoOfAd = [&] {
        return testsupport::storeValue(data, QStringLiteral("SELECT fn_logo FROM items WHERE id = ?"), {ad}).toString();
    };
    SetSessionToken(testsupport::numberedRequest(
                        testsupport::kV4, served.server->ports().udp2,
                        testsupport::loginRequest(QStringLiteral("bakker@example.org"), QStringLiteral("bakker-demo2")))
                        .value(QStringLiteral("s"))
                        .toString());
    profile.db_id = 102;
    const QString source = shell.dir.filePath(QStringLiteral("source.png"));
    QVERIFY(Quarters(QSize(320, 240)).save(source));
    picturetarget = 1;
    shell.go(QStringLiteral("D"));
    shell.go(QStringLiteral("M2A1"), QStringLiteral("D"));
    QVERIFY(shell.find<TFrameM2A1>(QStringLiteral("TFrameM2A1"))->OpenFile(source));
    shell.back();
    QCOMPARE(titleitem.fn_logo, QStringLiteral("alogo.png"));

    QCOMPARE(shell.form->Save_Picture(int(ad), 1, titleitem.fn_logo), 0);
    const QString name = logoOfAd();
    QVERIFY(name.startsWith(QStringLiteral("u%1_1_").arg(ad)));
    QCOMPARE(pieceitem.fn_logo, name);
    QCOMPARE(selecteditem.fn_logo, name);
    QCOMPARE(QImage(datadir + name).size(), QSize(300, 300));
    QVERIFY(!QFile::exists(datadir + QStringLiteral("alogo.png")));
    QVERIFY(!shell.form->pageBusy());

    QCOMPARE(shell.form->Delete_Picture(int(ad), 1, name), 0);
    QCOMPARE(logoOfAd(), QString());
    // Without a session the server takes nothing, and the window says the upload failed.
    SetSessionToken(QString());
    QVERIFY(QImage(320, 240, QImage::Format_ARGB32).save(datadir + QStringLiteral("alogo.png")));
    QCOMPARE(shell.form->Save_Picture(int(ad), 1, QString()), 2);
    QCOMPARE(pieceitem.fn_logo, name);
    QVERIFY(QFile::exists(datadir + QStringLiteral("alogo.png")));
}

void TstFrameM2A1::screenshots()
{
    const QString dir = qEnvironmentVariable("ORMSVALE_SHOT_DIR");
    if (dir.isEmpty())
        QSKIP("ORMSVALE_SHOT_DIR names no folder");
    for (const QSize size : {QSize(360, 640), QSize(1280, 800)}) {
        // Against the local server: the editor asks it for the stored picture of each target.
        shelltest::ServedShell served;
        QVERIFY2(served.start(size), qPrintable(served.error));
        Shell &shell = *served.shell;
        QVERIFY(testsupport::loadUiTexts());
        shell.form->SetLan();
        const QString source = shell.dir.filePath(QStringLiteral("source.png"));
        QVERIFY(testsupport::savePicture(source, QSize(900, 600)));
        const auto shot = [&](const QString &name) {
            shell.runEventLoop(300);
            shell.form->grab().save(
                QStringLiteral("%1/%2-%3x%4.png").arg(dir, name).arg(size.width()).arg(size.height()));
        };
        for (const int target : {1, 2, 100}) {
            picturetarget = target;
            shell.go(QStringLiteral("M2A1"), QStringLiteral("D"));
            if (target == 1)
                shot(QStringLiteral("M2A1-empty"));
            QVERIFY(shell.find<TFrameM2A1>(QStringLiteral("TFrameM2A1"))->OpenFile(source));
            shot(QStringLiteral("M2A1-target%1").arg(target));
            shell.go(QStringLiteral("D"));
        }
        shell.go(QStringLiteral("Y1"), QStringLiteral("M2A1"));
        shot(QStringLiteral("Y1"));
    }
}

QTEST_MAIN(TstFrameM2A1)
#include "tst_frameM2A1.moc"
