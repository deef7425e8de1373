#include "common/uLanguage.h"
#include "listing/detailstate.h"
#include "listing/listingstate.h"
#include "net/udmpictures.h"
#include "screens/advertiser/croparea.h"
#include "screens/advertiser/cropgeometry.h"
#include "screens/advertiser/pictureeditorkit.h"
#include "screens/advertiser/uframeM2A2.h"
#include "servedfixture.h"
#include "testsupport.h"
#include "ui/tapbutton.h"

#include <QLabel>

using shelltest::Shell;

class TstFrameM2A2 : public QObject {
    Q_OBJECT
private slots:
    void photoSize_data();
    void photoSize();
    void savesAtMost800OnBack();
    void storedPhotoIsFetchedAsAPhoto();
    void deleteEmptiesTheField();
    void lateStoredPhotoStaysOutOfTheNextTarget();
    void screenshots();
};

// The longer side becomes 800 (the other rounded, halves to even); a photo already 800 on its
// longer side stays as it is.
void TstFrameM2A2::photoSize_data()
{
    QTest::addColumn<QSize>("in");
    QTest::addColumn<QSize>("out");
    QTest::newRow("landscape") << QSize(1600, 1200) << QSize(800, 600);
    QTest::newRow("portrait") << QSize(600, 1200) << QSize(400, 800);
    QTest::newRow("800 wide") << QSize(800, 500) << QSize(800, 500);
    QTest::newRow("800 high") << QSize(500, 800) << QSize(500, 800);
    QTest::newRow("small, enlarged") << QSize(400, 300) << QSize(800, 600);
    QTest::newRow("square") << QSize(1000, 1000) << QSize(800, 800);
    QTest::newRow("rounded") << QSize(3000, 2000) << QSize(800, 533);
    QTest::newRow("half to even") << QSize(1600, 1001) << QSize(800, 500);
}

void TstFrameM2A2::photoSize()
{
    QFETCH(QSize, in);
    QFETCH(QSize, out);
    QCOMPARE(cropgeometry::PhotoSize(in), out);
}

// A photo from a file, turned, saved on Back as "aphoto2.png" at 600 x 800, named in photo 2.
void TstFrameM2A2::savesAtMost800OnBack()
{
    Shell shell;
    const QString source = shell.dir.filePath(QStringLiteral("big.png"));
    QImage big(1600, 1200, QImage::Format_ARGB32);
    big.fill(Qt::darkCyan);
    QVERIFY(big.save(source));
    phototarget = 2;
    shell.go(QStringLiteral("D"));
    shell.go(QStringLiteral("M2A2"), QStringLiteral("D"));
    auto *editor = shell.find<TFrameM2A2>(QStringLiteral("TFrameM2A2"));
    QCOMPARE(editor->Label7->text(), QStringLiteral("193 #2"));
    QVERIFY(!editor->OpenFile(shell.dir.filePath(QStringLiteral("missing.png"))));
    QVERIFY(editor->OpenFile(source));
    QTest::mouseClick(editor->buttons.rotate, Qt::LeftButton);
    shell.back();
    QCOMPARE(currentpage, QStringLiteral("D"));
    QCOMPARE(pieceitem.photo2, QStringLiteral("aphoto2.png"));
    QCOMPARE(QImage(datadir + QStringLiteral("aphoto2.png")).size(), QSize(600, 800));
}

// Photos 1 and 2 of an ad are photos, not a logo and a banner: the editor asks the picture fetch
// for them from the photo folder, and the ad's photo arrives from the local server.
void TstFrameM2A2::storedPhotoIsFetchedAsAPhoto()
{
    for (const int target : {1, 2, 3, 31, 32})
        QCOMPARE(PictureFolder(TFrameM2A2::FetchKind(target)), QStringLiteral("photos"));
    shelltest::ServedShell served;
    QVERIFY2(served.start(), qPrintable(served.error));
    Shell &shell = *served.shell;
    const QString photo = QStringLiteral("photo_5012_1.png");
    pieceitem.photo1 = photo;
    phototarget = 1;
    shell.go(QStringLiteral("M2A2"), QStringLiteral("D"));
    auto *editor = shell.find<TFrameM2A2>(QStringLiteral("TFrameM2A2"));
    QVERIFY(shell.waitUntil([editor] { return editor->Rectangle1->hasPicture(); }));
    QVERIFY(!editor->Changed());
    // The photo that came replaces the hint, and may be turned or deleted.
    QVERIFY(editor->LabelHint->isHidden());
    QVERIFY(editor->buttons.rotate->isEnabled() && editor->buttons.remove->isEnabled());
}

// Delete empties the target's field (the uploading screen then asks the server to delete it)
// and saves nothing on Back.
void TstFrameM2A2::deleteEmptiesTheField()
{
    Shell shell;
    const QString source = shell.dir.filePath(QStringLiteral("p.png"));
    QImage p(300, 200, QImage::Format_ARGB32);
    p.fill(Qt::red);
    QVERIFY(p.save(source));
    currentcl.photo2 = QStringLiteral("cl_31_2.png");
    phototarget = 32;
    shell.go(QStringLiteral("M2A2"), QStringLiteral("D"));
    auto *editor = shell.find<TFrameM2A2>(QStringLiteral("TFrameM2A2"));
    QVERIFY(editor->OpenFile(source));
    QTest::mouseClick(editor->buttons.remove, Qt::LeftButton);
    QCOMPARE(currentcl.photo2, QString());
    QVERIFY(shell.find<QLabel>(QStringLiteral("LabelHint"))->isVisible());
    shell.back();
    QVERIFY(!QFile::exists(datadir + QStringLiteral("aphoto32.png")));
}

// The editor opened for photo 1 and, before its stored photo arrived, for a target without one
// (PreShowData clears the area): the late photo stays out, so Rotate and Back cannot save it as
// the other target's picture. A second area asks for the same photo and sees it arrive.
void TstFrameM2A2::lateStoredPhotoStaysOutOfTheNextTarget()
{
    shelltest::ServedShell served;
    QVERIFY2(served.start(), qPrintable(served.error));
    Shell &shell = *served.shell;
    const QString photo = QStringLiteral("photo_5012_1.png");
    QVERIFY(!QFile::exists(datadir + photo));
    TCropArea area;
    TCropArea witness;
    int shown = 0;
    pictureeditor::ShowStoredPicture(&area, TFrameM2A2::FetchKind(1), photo, [&shown] { ++shown; });
    area.clearPicture();
    pictureeditor::ShowStoredPicture(&witness, TFrameM2A2::FetchKind(1), photo, [] {});
    QVERIFY(shell.waitUntil([&witness] { return witness.hasPicture(); }));
    shell.settle();
    QVERIFY(!area.hasPicture());
    QCOMPARE(shown, 0);
}

void TstFrameM2A2::screenshots()
{
    const QString dir = qEnvironmentVariable("ORMSVALE_SHOT_DIR");
    if (dir.isEmpty())
        QSKIP("ORMSVALE_SHOT_DIR names no folder");
    for (const QSize size : {QSize(360, 640), QSize(1280, 800)})
        for (const QString &language : {QStringLiteral("EN"), QStringLiteral("NL")}) {
            // Against the local server, as the editor is used: it asks for the stored photo.
            shelltest::ServedShell served;
            QVERIFY2(served.start(size), qPrintable(served.error));
            Shell &shell = *served.shell;
            QVERIFY(shelltest::loadLanguageFile(language));
            shell.form->SetLan();
            const QString source = shell.dir.filePath(QStringLiteral("photo.png"));
            QVERIFY(testsupport::savePicture(source, QSize(1200, 800)));
            phototarget = 1;
            shell.go(QStringLiteral("M2A2"), QStringLiteral("D"));
            QVERIFY(shell.find<TFrameM2A2>(QStringLiteral("TFrameM2A2"))->OpenFile(source));
            shell.runEventLoop(300);
            shell.form->grab().save(shelltest::shotPath(dir, QStringLiteral("M2A2"), size, language));
        }
}

QTEST_MAIN(TstFrameM2A2)
#include "tst_frameM2A2.moc"
