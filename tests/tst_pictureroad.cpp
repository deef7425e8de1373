// The pictures of an ad from the advertiser's files to every reader, offscreen against the local
// server over loopback, as the advertiser walks it: My Content, the hub, the piece editor; a logo
// and a banner cut in the crop editor from the title editor, a photo from the photo editor; one
// upload (pictures first, then the content); the detail page shows what was cut. Then a gallery
// photo with its caption from the hub, shown by the detail page's gallery; and last the photo and
// the gallery photo removed again, gone from the detail page, the server's store and its folder.
// With ORMSVALE_SHOT_DIR set, every step is saved as a picture at a phone's and a desktop's size.

#include "common/sessiontoken.h"
#include "common/shellstate.h"
#include "listing/detailstate.h"
#include "net/udprequests.h"
#include "picturefixture.h"
#include "screens/advertiser/croparea.h"
#include "screens/advertiser/gallerykit.h"
#include "screens/advertiser/picturecalls.h"
#include "screens/advertiser/uframeM2A1.h"
#include "screens/advertiser/uframeM2A2.h"
#include "screens/advertiser/uframeP.h"
#include "screens/advertiser/uframeP1.h"
#include "screens/advertiser/uframeP12.h"
#include "screens/discovery/uframeB1B1.h"
#include "servedfixture.h"
#include "ui/tapbutton.h"
#include "ui/taskdialog.h"
#include "ui/timage.h"
#include "ui/trectangle.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

using namespace picturefixture;
using shelltest::dismissToast;
using shelltest::Shell;
using shelltest::tap;
using shelltest::toastShown;
using testsupport::storeValue;

namespace {

constexpr int kBakery = 5001; // the demo advertiser's ad of the highest kind
constexpr int kFreeSlot = 3;  // gallery slot 4 holds nothing in the demo data
constexpr int kNewPhoto = 3;  // and the ad has no third photo
const QString kSubtitle = QStringLiteral("Ambachtelijk gebak sinds 1921");

// Four sources whose cuts cannot be mistaken for one another: the same quarters, turned about.
QImage LogoSource() { return Quarters(QSize(900, 700)); }
QImage BannerSource() { return Quarters(QSize(1200, 200)).mirrored(true, false); }
QImage PhotoSource() { return Quarters(QSize(1600, 1200)).mirrored(false, true); }
QImage GallerySource() { return Quarters(QSize(1300, 1000)).mirrored(true, true); }

// Whether a picture shows the cut: the same colour at each corner, whatever its size.
bool ShowsCut(const QImage &shown, const QImage &cut)
{
    if (shown.isNull() || cut.isNull())
        return false;
    const QList<QRgb> a = Corners(shown.convertToFormat(QImage::Format_ARGB32));
    const QList<QRgb> b = Corners(cut.convertToFormat(QImage::Format_ARGB32));
    for (int i = 0; i < a.size(); ++i)
        if (!Near(a[i], b[i]))
            return false;
    return true;
}

QString shotDir() { return qEnvironmentVariable("ORMSVALE_SHOT_DIR"); }

// Saves the window as it is now at a phone's and a desktop's size, for a look by eye.
void shot(Shell &shell, const QString &name)
{
    const QString dir = shotDir();
    if (dir.isEmpty())
        return;
    dismissToast(shell);
    const QSize before = shell.form->size();
    for (const QSize size : {QSize(360, 640), QSize(1280, 800)}) {
        shell.form->resize(size);
        shell.runEventLoop(400);
        shell.form->grab().save(
            QStringLiteral("%1/road-%2-%3x%4.png").arg(dir, name).arg(size.width()).arg(size.height()));
    }
    shell.form->resize(before);
    shell.runEventLoop(200);
}

// The calls of an upload in their order, each passed on to the window or the relay.
struct UploadLog {
    QStringList calls;
    void watch(TForm1 *form)
    {
        picturecalls::SetForTest(
            [this, form](int item, int welke, const QString &file) {
                calls << QStringLiteral("upload %1 %2").arg(welke).arg(file);
                return form->Save_Picture(item, welke, file);
            },
            [this, form](int item, int welke, const QString &file) {
                calls << QStringLiteral("delete %1 %2").arg(welke).arg(file);
                return form->Delete_Picture(item, welke, file);
            });
        TFrameP::SetContentPostForTest([this](const QStringList &lines) {
            calls << QStringLiteral("content");
            return dmhttp->doHttp(lines);
        });
    }
    ~UploadLog()
    {
        picturecalls::SetForTest({}, {});
        TFrameP::SetContentPostForTest({});
    }
};

// Scrolls a widget of a page's scroll area into view and taps it (a toast over it first).
[[nodiscard]] bool tapIn(Shell &shell, QScrollArea *area, QWidget *w)
{
    if (!w)
        return false;
    dismissToast(shell);
    area->ensureWidgetVisible(w);
    shell.runEventLoop(30);
    return tap(w);
}

// Whether the control `name` inside `within` comes to show the cut (a picture shown before it
// may stay until the cut has arrived and is decoded).
bool comesToShow(Shell &shell, QWidget *within, const QString &name, const QImage &cut)
{
    return shell.waitUntil([&] {
        const TImage *image = within->findChild<TImage *>(name);
        return image && ShowsCut(image->bitmap(), cut);
    });
}

QString photoName() { return QStringLiteral("Photo%1").arg(kNewPhoto); }

// The ad as a reader reaches it from a list: the detail page fetches it from the server.
[[nodiscard]] TFrameB1B1 *openDetail(Shell &shell)
{
    detailsource = 1;
    searchfor.item_id = kBakery;
    searchfor.mustrefresh_item = true;
    shell.go(QStringLiteral("B1B1"), QStringLiteral("D1"));
    auto *page = shell.find<TFrameB1B1>(QStringLiteral("TFrameB1B1"));
    if (!page || !shell.waitUntil([page] { return page->state() == TFrameB1B1::State::Ad; }))
        return nullptr;
    return page;
}

// What the server keeps of the bakery and in its picture folders.
struct ServerSide {
    QString dataDir;
    QString item(const char *column) const
    {
        return storeValue(dataDir, QStringLiteral("SELECT %1 FROM items WHERE id = ?").arg(QLatin1String(column)),
                          {kBakery})
            .toString();
    }
    QString slot(int volgnr) const
    {
        return storeValue(dataDir, QStringLiteral("SELECT photo_fn FROM etalage WHERE item_id = ? AND volgnr = ?"),
                          {kBakery, volgnr})
            .toString();
    }
    QString caption(int volgnr) const
    {
        return storeValue(dataDir, QStringLiteral("SELECT descr FROM etalage WHERE item_id = ? AND volgnr = ?"),
                          {kBakery, volgnr})
            .toString();
    }
    // The files this server stored for picture `welke` of the bakery.
    QStringList uploaded(const char *folder, int welke) const
    {
        return QDir(dataDir + '/' + QLatin1String(folder))
            .entryList({QStringLiteral("u%1_%2_*").arg(kBakery).arg(welke)}, QDir::Files);
    }
    QByteArray file(const char *folder, const QString &name) const
    {
        QFile f(dataDir + '/' + QLatin1String(folder) + '/' + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QByteArray localFile(const QString &name)
{
    QFile f(datadir + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstPictureRoad : public QObject {
    Q_OBJECT
private slots:
    void init() { shelltest::freshSession(); }

    void logoBannerPhotoAndGalleryReachTheReader();
};

void TstPictureRoad::logoBannerPhotoAndGalleryReachTheReader()
{
    shelltest::ServedShell served;
    QVERIFY2(served.start(), qPrintable(served.error));
    Shell &shell = *served.shell;
    const ServerSide server{served.server->dataDir()};
    UploadLog log;
    log.watch(shell.form.get());
    QVERIFY(shelltest::logIn(shell, QStringLiteral("bakker@example.org"), QStringLiteral("bakker-demo2")));

    // ---- My Content, the hub, the piece editor ------------------------------------------
    shelltest::chooseFromMenu(shell, "btnMenu8");
    QVERIFY(shelltest::listShown(shell));
    int entry = -1;
    for (int i = 0; i < itemlist.size(); ++i)
        if (itemlist[i].id == kBakery)
            entry = i;
    QVERIFY2(entry >= 0, "the bakery is not in My Content");
    QCOMPARE(itemlist[entry].kind, 3);
    shot(shell, "01-D");
    QVERIFY(shelltest::openHubOfEntry(shell, entry));
    auto *hub = shell.find<TFrameD1>(QStringLiteral("TFrameD1"));
    QCOMPARE(selecteditem.id, kBakery);
    shot(shell, "02-D1");
    QVERIFY(shelltest::tapTile(shell, hub, hub->EditTile));
    QCOMPARE(currentpage, QStringLiteral("P"));
    auto *pieces = shell.find<TFrameP>(QStringLiteral("TFrameP"));
    QVERIFY(!pieces->Rectangle3->isEnabled());
    shot(shell, "03-P");
    const auto titleBlock = [pieces] {
        return pieces->ScrollContent->findChild<TRectangle *>(QStringLiteral("Rectangle1"), Qt::FindDirectChildrenOnly);
    };

    // ---- the logo and the banner, from the title editor through the crop editor ---------
    QImage cutLogo;
    QImage cutBanner;
    for (const bool banner : {false, true}) {
        QVERIFY(tapIn(shell, pieces->VertScrollBox1, titleBlock()));
        shell.settle();
        QCOMPARE(currentpage, QStringLiteral("P1"));
        auto *title = shell.find<TFrameP1>(QStringLiteral("TFrameP1"));
        auto *titleScroll = title->findChild<QScrollArea *>(QStringLiteral("VertScrollBox1"));
        if (!banner) // typed before the picture is chosen: it outlives the trip to the crop editor
            shelltest::type(title->SubtitleEdit, kSubtitle);
        QVERIFY(tapIn(shell, titleScroll, banner ? title->BannerOption : title->LogoOption));
        QVERIFY(tapIn(shell, titleScroll, title->PictureButton));
        shell.settle();
        QCOMPARE(currentpage, QStringLiteral("M2A1"));
        QCOMPARE(picturetarget, banner ? 2 : 1);
        auto *crop = shell.find<TFrameM2A1>(QStringLiteral("TFrameM2A1"));
        const QString source = shell.dir.filePath(banner ? "banner-source.png" : "logo-source.png");
        QVERIFY((banner ? BannerSource() : LogoSource()).save(source));
        QVERIFY(crop->OpenFile(source));
        shot(shell, banner ? "06-M2A1-banner" : "04-M2A1-logo");
        shell.back();
        QCOMPARE(currentpage, QStringLiteral("P1"));
        QCOMPARE(titleitem.subtitle, kSubtitle);
        const QString file = banner ? QStringLiteral("abanner.png") : QStringLiteral("alogo.png");
        QCOMPARE(banner ? titleitem.title_picture_fn : titleitem.fn_logo, file);
        const QImage cut(datadir + file);
        QCOMPARE(cut.size(), banner ? QSize(720, 120) : QSize(300, 300));
        (banner ? cutBanner : cutLogo) = cut;
        QVERIFY2(comesToShow(shell, title->PreviewBox, banner ? QStringLiteral("Banner") : QStringLiteral("Logo"), cut),
                 "the title editor's preview does not show the cut");
        shot(shell, banner ? "07-P1-banner" : "05-P1-logo");
        shell.back();
        QCOMPARE(currentpage, QStringLiteral("P"));
        QCOMPARE(banner ? pieceitem.title_picture_fn : pieceitem.fn_logo, file);
        QCOMPARE(pieceitem.title_is_picture, banner ? 2 : 1);
        QVERIFY(pieces->kanuploaden);
        QVERIFY(pieces->Rectangle3->isEnabled());
        QCOMPARE(unsavedchanges, 1);
    }
    QCOMPARE(pieceitem.fn_logo, QStringLiteral("alogo.png")); // the banner's turn kept the logo
    QCOMPARE(pieceitem.subtitle, kSubtitle);

    // ---- a photo in the free third place, through the photo editor ----------------------
    auto *photoBlock = pieces->ScrollContent->findChild<TRectangle *>(QStringLiteral("PhotoBlock%1").arg(kNewPhoto));
    QVERIFY(tapIn(shell, pieces->VertScrollBox1, photoBlock));
    shell.settle();
    QCOMPARE(currentpage, QStringLiteral("M2A2"));
    QCOMPARE(phototarget, kNewPhoto);
    auto *photoEditor = shell.find<TFrameM2A2>(QStringLiteral("TFrameM2A2"));
    const QString photoSource = shell.dir.filePath(QStringLiteral("photo-source.png"));
    QVERIFY(PhotoSource().save(photoSource));
    QVERIFY(photoEditor->OpenFile(photoSource));
    shot(shell, "08-M2A2");
    shell.back();
    QCOMPARE(currentpage, QStringLiteral("P"));
    QCOMPARE(pieceitem.photo3, QStringLiteral("aphoto3.png"));
    const QImage cutPhoto(datadir + "aphoto3.png");
    QCOMPARE(cutPhoto.size(), QSize(800, 600));
    QVERIFY(pieces->Rectangle3->isEnabled());
    shot(shell, "09-P-armed");

    // ---- the upload: pictures first, then the content ------------------------------------
    const QByteArray logoBytes = localFile("alogo.png");
    const QByteArray bannerBytes = localFile("abanner.png");
    const QByteArray photoBytes = localFile("aphoto3.png");
    QVERIFY(tap(pieces->Rectangle3));
    QCOMPARE(log.calls, (QStringList{"upload 1 alogo.png", "upload 2 abanner.png",
                                     QStringLiteral("upload 13 aphoto3.png"), "content"}));
    QCOMPARE(toastShown(shell), lan(191));
    QVERIFY(!pieces->kanuploaden);
    QVERIFY(!pieces->Rectangle3->isEnabled());
    QCOMPARE(unsavedchanges, 0);
    const QString logo = server.item("fn_logo");
    const QString bannerName = server.item("title_picture_fn");
    const QString photo = server.item("photo3");
    QVERIFY2(logo.startsWith(QStringLiteral("u%1_1_").arg(kBakery)), qPrintable(logo));
    QVERIFY2(bannerName.startsWith(QStringLiteral("u%1_2_").arg(kBakery)), qPrintable(bannerName));
    QVERIFY2(photo.startsWith(QStringLiteral("u%1_13_").arg(kBakery)), qPrintable(photo));
    QCOMPARE(server.item("title_is_picture"), QStringLiteral("2"));
    QCOMPARE(server.item("subtitle"), kSubtitle);
    // The server holds the very bytes that were cut; the stored ad and the working copy name them.
    QCOMPARE(server.file("logos", logo), logoBytes);
    QCOMPARE(server.file("banners", bannerName), bannerBytes);
    QCOMPARE(server.file("photos", photo), photoBytes);
    for (const tItem *ad : {&selecteditem, &pieceitem}) {
        QCOMPARE(ad->fn_logo, logo);
        QCOMPARE(ad->title_picture_fn, bannerName);
        QCOMPARE(ad->photo3, photo);
    }
    shot(shell, "10-P-uploaded");

    // ---- the reader's detail page shows the banner and the photo ------------------------
    shell.back();
    QCOMPARE(currentpage, QStringLiteral("D1"));
    QCOMPARE(shell.form->qdlg->isVisible(), false);
    QVERIFY2(comesToShow(shell, hub->Rectangle1, QStringLiteral("Banner"), cutBanner),
             "the hub does not show the uploaded banner");
    // A reader on another device has none of them yet: the detail page fetches them from the server.
    for (const QString &name : {logo, bannerName, photo})
        QVERIFY(QFile::remove(datadir + name));
    TFrameB1B1 *detail = openDetail(shell);
    QVERIFY(detail);
    QCOMPARE(detail->anitem.title_picture_fn, bannerName);
    QCOMPARE(detail->anitem.photo3, photo);
    QVERIFY2(comesToShow(shell, detail->ScrollContent, QStringLiteral("Banner"), cutBanner),
             "the detail page does not show the banner that was cut");
    QVERIFY2(comesToShow(shell, detail->ScrollContent, photoName(), cutPhoto),
             "the detail page does not show the photo that was prepared");
    shot(shell, "11-B1B1-banner");

    // ---- the logo instead of the banner: the title editor finds the uploaded logo --------
    shell.back();
    QCOMPARE(currentpage, QStringLiteral("D1"));
    QVERIFY(shelltest::tapTile(shell, hub, hub->EditTile));
    QVERIFY(tapIn(shell, pieces->VertScrollBox1, titleBlock()));
    shell.settle();
    auto *title = shell.find<TFrameP1>(QStringLiteral("TFrameP1"));
    QVERIFY(tapIn(shell, title->findChild<QScrollArea *>(QStringLiteral("VertScrollBox1")), title->LogoOption));
    QVERIFY2(comesToShow(shell, title->PreviewBox, QStringLiteral("Logo"), cutLogo),
             "the title editor does not show the uploaded logo");
    shell.back();
    log.calls.clear();
    QVERIFY(tap(pieces->Rectangle3));
    QCOMPARE(log.calls, QStringList{"content"}); // the pictures are up already
    QCOMPARE(server.item("title_is_picture"), QStringLiteral("1"));
    shell.back();
    detail = openDetail(shell);
    QVERIFY(detail);
    QCOMPARE(detail->anitem.fn_logo, logo);
    QVERIFY2(comesToShow(shell, detail->ScrollContent, QStringLiteral("Logo"), cutLogo),
             "the detail page does not show the logo that was cut");
    shot(shell, "12-B1B1-logo");
    shell.back();

    // ---- a gallery photo with its caption, from the hub ----------------------------------
    QCOMPARE(currentpage, QStringLiteral("D1"));
    QVERIFY(shelltest::tapTile(shell, hub, hub->EtalageTile));
    QCOMPARE(currentpage, QStringLiteral("P12"));
    auto *gallery = shell.find<TFrameP12>(QStringLiteral("TFrameP12"));
    QVERIFY(shell.waitUntil([] { return !gallery_reload; }));
    QVERIFY(!gallery::ShowsPhoto(kFreeSlot));
    const auto slotWidget = [&shell, gallery](const QString &name) -> QWidget * {
        shell.runEventLoop(30);
        for (int row = 0; row < gallery->VertScrollBox1->count(); ++row)
            gallery->VertScrollBox1->ensureBuilt(row);
        QWidget *w = gallery->findChild<QWidget *>(name + QString::number(kFreeSlot + 1));
        if (w)
            gallery->VertScrollBox1->ensureWidgetVisible(w);
        shell.runEventLoop(30);
        return w;
    };
    shot(shell, "13-P12");
    auto *crop = shell.find<TFrameM2A1>(QStringLiteral("TFrameM2A1"));
    const QString gallerySource = shell.dir.filePath(QStringLiteral("gallery-source.png"));
    QVERIFY(GallerySource().save(gallerySource));
    // A picture chosen and removed again in the crop editor leaves nothing to upload.
    QVERIFY(tap(slotWidget(QStringLiteral("Image"))));
    shell.settle();
    QVERIFY(crop->OpenFile(gallerySource));
    QVERIFY(tap(crop->buttons.remove));
    shell.back();
    QCOMPARE(currentpage, QStringLiteral("P12"));
    QCOMPARE(etalage[kFreeSlot].gewijzigd, 0);
    QVERIFY(!gallery->kanuploaden());
    QCOMPARE(unsavedchanges, 0);

    QVERIFY(tap(slotWidget(QStringLiteral("Image"))));
    shell.settle();
    QCOMPARE(currentpage, QStringLiteral("M2A1"));
    QCOMPARE(picturetarget, 100 + kFreeSlot);
    QVERIFY(crop->OpenFile(gallerySource));
    shot(shell, "14-M2A1-gallery");
    shell.back();
    QCOMPARE(currentpage, QStringLiteral("P12"));
    const QString galleryFile = gallery::LocalFile(kFreeSlot);
    QCOMPARE(etalage[kFreeSlot].photo_fn, galleryFile);
    const QImage cutGallery(datadir + galleryFile);
    QCOMPARE(cutGallery.size(), QSize(936, 720));
    QVERIFY(gallery->kanuploaden());
    QVERIFY(gallery->Rectangle3->isEnabled());
    const QString caption = QStringLiteral("Taart op bestelling");
    QVERIFY(tap(slotWidget(QStringLiteral("CaptionBox"))));
    QVERIFY(gallery->Memo1Panel->isVisible());
    QTest::keyClicks(gallery->Memo1, caption);
    QVERIFY(tap(gallery->Memo1Done));
    shot(shell, "15-P12-changed");
    const QByteArray galleryBytes = localFile(galleryFile);
    QVERIFY(slotWidget(QStringLiteral("Image"))); // the slot in view as the bar is tapped
    log.calls.clear();
    QVERIFY(tap(gallery->Rectangle3));
    QVERIFY(shell.waitUntil([gallery] { return !gallery->kanuploaden(); }));
    QCOMPARE(log.calls, QStringList{QStringLiteral("upload %1 %2").arg(101 + kFreeSlot).arg(galleryFile)});
    const QString slotName = server.slot(kFreeSlot + 1);
    QVERIFY2(slotName.startsWith(QStringLiteral("u%1_%2_").arg(kBakery).arg(101 + kFreeSlot)), qPrintable(slotName));
    QCOMPARE(server.file("photos", slotName), galleryBytes);
    QCOMPARE(server.caption(kFreeSlot + 1), caption);
    QCOMPARE(unsavedchanges, 0);
    // The gallery read again still shows the slot that was uploaded.
    shell.runEventLoop(30);
    QWidget *uploadedImage = gallery->findChild<QWidget *>(QStringLiteral("Image%1").arg(kFreeSlot + 1));
    QVERIFY(uploadedImage && !uploadedImage->visibleRegion().isEmpty());
    shot(shell, "16-P12-uploaded");

    // ---- the detail page's gallery shows it ----------------------------------------------
    shell.back();
    QCOMPARE(currentpage, QStringLiteral("D1"));
    detail = openDetail(shell);
    QVERIFY(detail);
    QVERIFY(tapIn(shell, detail->VertScrollBox1, detail->CornerButton1));
    shell.settle();
    QCOMPARE(currentpage, QStringLiteral("P12"));
    QVERIFY(shell.waitUntil([gallery] { return !gallery->shownSlots().isEmpty(); }));
    const int shownAt = gallery->shownSlots().indexOf(kFreeSlot);
    QVERIFY2(shownAt >= 0, "the detail page's gallery does not list the new photo");
    gallery->ShowPhoto(shownAt);
    QCOMPARE(gallery->ViewCaption->text(), caption);
    QVERIFY2(comesToShow(shell, gallery, QStringLiteral("ViewImage"), cutGallery),
             "the detail page's gallery does not show the photo that was cut");
    shot(shell, "17-P12-view");
    shell.back();
    QCOMPARE(currentpage, QStringLiteral("B1B1"));
    shell.back();
    QCOMPARE(currentpage, QStringLiteral("D1"));

    // ---- removed again: the photo in the piece editor, the gallery photo in the gallery ---
    QVERIFY(shelltest::tapTile(shell, hub, hub->EditTile));
    photoBlock = pieces->ScrollContent->findChild<TRectangle *>(QStringLiteral("PhotoBlock%1").arg(kNewPhoto));
    QVERIFY(tapIn(shell, pieces->VertScrollBox1, photoBlock));
    shell.settle();
    QCOMPARE(currentpage, QStringLiteral("M2A2"));
    // The editor starts from the uploaded photo, found under the server's name; another one
    // replaces it, and the server keeps no file of the first.
    QVERIFY(shell.waitUntil([photoEditor] { return photoEditor->Rectangle1->hasPicture(); }));
    QVERIFY(ShowsCut(photoEditor->Rectangle1->picture(), cutPhoto));
    QVERIFY(PhotoSource().mirrored(true, false).save(photoSource));
    QVERIFY(photoEditor->OpenFile(photoSource));
    shell.back();
    const QImage recut(datadir + "aphoto3.png");
    log.calls.clear();
    QVERIFY(tap(pieces->Rectangle3));
    QCOMPARE(log.calls, QStringList{"upload 13 aphoto3.png"});
    const QString replaced = server.item("photo3");
    QVERIFY(replaced != photo);
    QCOMPARE(server.uploaded("photos", 13), QStringList{replaced});
    QVERIFY2(comesToShow(shell, pieces->ScrollContent, photoName(), recut),
             "the piece editor does not show the replaced photo");
    QVERIFY(!pieces->kanuploaden);
    photoBlock = pieces->ScrollContent->findChild<TRectangle *>(QStringLiteral("PhotoBlock%1").arg(kNewPhoto));
    QVERIFY(tapIn(shell, pieces->VertScrollBox1, photoBlock));
    shell.settle();
    QCOMPARE(currentpage, QStringLiteral("M2A2"));
    QVERIFY(tap(photoEditor->buttons.remove));
    shell.back();
    QCOMPARE(currentpage, QStringLiteral("P"));
    QVERIFY(pieceitem.photo3.isEmpty());
    QVERIFY(pieces->Rectangle3->isEnabled());
    log.calls.clear();
    QVERIFY(tap(pieces->Rectangle3));
    QCOMPARE(log.calls, (QStringList{QStringLiteral("delete 13 ") + replaced, "content"}));
    QVERIFY(!pieces->kanuploaden);
    shot(shell, "18-P-removed");
    shell.back();
    QCOMPARE(currentpage, QStringLiteral("D1"));

    QVERIFY(shelltest::tapTile(shell, hub, hub->EtalageTile));
    QVERIFY(shell.waitUntil([] { return !gallery_reload; }));
    QCOMPARE(etalage[kFreeSlot].photo_fn, slotName);
    QVERIFY(tap(slotWidget(QStringLiteral("RemoveButton"))));
    log.calls.clear();
    QVERIFY(tap(gallery->Rectangle3));
    QVERIFY(shell.waitUntil([gallery] { return !gallery->kanuploaden(); }));
    QCOMPARE(log.calls, QStringList{QStringLiteral("delete %1 %2").arg(101 + kFreeSlot).arg(slotName)});
    shot(shell, "19-P12-removed");
    shell.back();

    detail = openDetail(shell);
    QVERIFY(detail);
    QCOMPARE(detail->VertScrollBox1->verticalScrollBar()->value(), 0); // opened anew: from its top
    QVERIFY(detail->anitem.photo3.isEmpty());
    QVERIFY(!detail->ScrollContent->findChild<TImage *>(photoName()));
    shot(shell, "20-B1B1-after");
    QVERIFY(tapIn(shell, detail->VertScrollBox1, detail->CornerButton1));
    shell.settle();
    QVERIFY(shell.waitUntil([gallery] { return !gallery->shownSlots().isEmpty(); }));
    QVERIFY(!gallery->shownSlots().contains(kFreeSlot));

    // The store and the folders agree: what the store names is there, what it dropped is gone.
    QVERIFY(server.item("photo3").isEmpty());
    QVERIFY(server.slot(kFreeSlot + 1).isEmpty());
    QCOMPARE(server.uploaded("photos", 13), QStringList());
    QCOMPARE(server.uploaded("photos", 101 + kFreeSlot), QStringList());
    QCOMPARE(server.uploaded("logos", 1), QStringList{logo});
    QCOMPARE(server.uploaded("banners", 2), QStringList{bannerName});

    // My Content lists the ad anew, with the logo that was cut.
    shell.back();
    shell.back();
    QCOMPARE(currentpage, QStringLiteral("D1"));
    shell.back();
    QVERIFY(shelltest::listShown(shell));
    QWidget *listed = shelltest::myContentPage(shell)->VertScrollBox1->block(entry);
    QVERIFY(listed);
    QVERIFY2(comesToShow(shell, listed, QStringLiteral("Logo"), cutLogo),
             "My Content does not show the logo that was cut");
    shot(shell, "21-D-after");
}

QTEST_MAIN(TstPictureRoad)
#include "tst_pictureroad.moc"
