// The gallery "P12", offscreen against the local server over loopback: the reply read into the
// ten slots, the requests as recorded, the shop window of a demo ad, two changed captions that
// both reach the server, a removed photo that is not sent again, and a plain user whose caption
// the server refuses (reported, and kept for another try).

#include "common/sessiontoken.h"
#include "common/shellstate.h"
#include "listing/detailstate.h"
#include "net/udprequests.h"
#include "screens/account/uframeX.h"
#include "screens/advertiser/gallerykit.h"
#include "screens/advertiser/picturecalls.h"
#include "screens/advertiser/uframeP12.h"
#include "servedfixture.h"
#include "ui/roundrect.h"
#include "ui/tapbutton.h"
#include "ui/timage.h"
#include "ui/trectangle.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using shelltest::dismissToast;
using shelltest::logIn;
using shelltest::Shell;
using shelltest::tap;
using shelltest::toastShown;
using shelltest::type;
using testsupport::storeValue;

namespace {

// Item id of the ad most tests open. In zero-based terms the filled slots are 0, 1, 2, 4, 5 and 7,
// so index 3 (slot 4) is free for tests that need a slot without an entry.
constexpr int kBakery = 5001; // the demo advertiser's ad with a gallery in slots 1, 2, 3, 5, 6, 8

// Reads the caption straight from the server's database, so a check on it does not lean on the
// client's own copy in `etalage`. `volgnr` counts from 1, while `etalage` is indexed from 0: the
// caption of `etalage[3]` is asked for here with 4.
QString storedCaption(const QString &dataDir, int item, int volgnr)
{
    return storeValue(
               dataDir,
               QStringLiteral("SELECT descr FROM etalage WHERE item_id = %1 AND volgnr = %2").arg(item).arg(volgnr))
        .toString();
}

// Opens the gallery of `item` as the detail page (view) or the hub (edit) does, and waits for it.
[[nodiscard]] TFrameP12 *openGallery(Shell &shell, int item, bool edit)
{
    // Some tests open the gallery twice. Leaving it first makes the second opening a real
    // navigation to the page, with the globals below as its input.
    if (currentpage == QLatin1String("P12"))
        shell.back();
    // The page takes its input from these globals, so they have to be set before `go`.
    // `gallery_reload` doubles as the signal for the end of loading: it is raised here, and the
    // wait below ends once it has been lowered again.
    gallery_item_id = item;
    gallery_editmode = edit;
    gallery_reload = true;
    unsavedchanges = 0;
    shell.go("P12", edit ? QStringLiteral("D1") : QStringLiteral("B1B1"));
    auto *page = shell.find<TFrameP12>("TFrameP12");
    // A page that is not found or a reload that does not finish in time gives null, which the
    // callers check with QVERIFY before they touch the page.
    if (!page || !shell.waitUntil([] { return !gallery_reload; }))
        return nullptr;
    shell.settle();
    return page;
}

// The slot's widget in the edit list, built and scrolled into view.
template <typename T> T *slotWidget(Shell &shell, TFrameP12 *page, const char *name, int slot)
{
    shell.runEventLoop(30); // a redraw the last tap asked for
    // The number of columns is read off the list itself: as many rows as slots means one slot to a
    // row, otherwise two share one. Slot index 7 is then row 7 in one column, but row 7 / 2 = 3 in
    // two.
    const int columns = page->VertScrollBox1->count() == gallery::kSlots ? 1 : 2;
    const int row = slot / columns;
    // The row must be built before the search by name, as `findChild` can only find widgets that
    // exist.
    page->VertScrollBox1->ensureBuilt(row);
    page->VertScrollBox1->setPosition({row, 0});
    // Object names count from 1, so "CaptionBox" with slot index 3 looks for "CaptionBox4". The
    // result is null if there is no such widget of type T.
    T *widget = page->findChild<T *>(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(slot + 1));
    if (widget)
        page->VertScrollBox1->ensureWidgetVisible(widget);
    shell.runEventLoop(30);
    return widget;
}

// Writes a caption the way a user does: tap the slot's caption box, type in the panel that opens,
// tap Done. This only changes the slot on the client; sending is a separate tap on `Rectangle3`.
// It gives false if the panel does not open.
[[nodiscard]] bool editCaption(Shell &shell, TFrameP12 *page, int slot, const QString &text)
{
    if (!tap(slotWidget<TRectangle>(shell, page, "CaptionBox", slot)) || !page->Memo1Panel->isVisible())
        return false;
    // Selecting everything first makes the typed text replace the old caption instead of being
    // added to it.
    page->Memo1->selectAll();
    QTest::keyClicks(page->Memo1, text);
    return tap(page->Memo1Done);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in `_data` supplies the rows for its
// namesake. The tests share global state (`etalage`, the `gallery_` variables, `unsavedchanges`,
// `datadir`), which is why `init` runs before each test and each row.
class TstFrameP12 : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        shelltest::freshSession();
        // The hooks set by the upload tests capture local variables and the form of the test that
        // set them. They have to be replaced before the next test runs, or a later upload could
        // call into objects that are gone.
        picturecalls::SetForTest({}, {});
    }

    void readsTheGalleryReply_data();
    void readsTheGalleryReply();
    void requestsAsRecorded_data();
    void requestsAsRecorded();
    void viewShowsTheDemoGallery();
    void latePictureOfAPhotoPassedIsDropped();
    void twoChangedCaptionsBothReachTheServer();
    void removedPhotoIsNotSentAgain_data();
    void removedPhotoIsNotSentAgain();
    void plainUserIsRefusedByTheServer();
    void partlyFailedUploadKeepsWhatIsLeft();
    void slotStaysInViewWhenColumnsChange_data();
    void slotStaysInViewWhenColumnsChange();
    void screenshots();
};

void TstFrameP12::readsTheGalleryReply_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("photos"); // photo_fn of slots 1..10, "." for none
    QTest::addColumn<QString>("first");  // caption of slot 1

    // A slot without a caption holds this placeholder, not an empty string; the test relies on
    // that when it asks for a non-empty `descr` in all slots.
    const QString none = gallery::EmptyCaption();
    QTest::newRow("nothing") << "" << true << ".........." << none;
    QTest::newRow("zero") << "0" << true << ".........." << none;
    QTest::newRow("empty list") << "[]" << true << ".........." << none;
    // An unreadable reply is reported by the return value, yet it must still leave ten empty slots
    // without marks, just like an empty gallery.
    QTest::newRow("not a gallery") << "<html>" << false << ".........." << none;
    // An entry lands in the slot of its `volgnr`, from 1 to 10. The entries numbered 11 and 0 lie
    // just past either end, so only photo "a" remains.
    QTest::newRow("first slot, outside dropped")
        << R"([{"id":"7","volgnr":"1","photo_fn":"a","descr":"Shop"},{"id":"8","volgnr":"11","photo_fn":"b","descr":"x"},)"
           R"({"id":"9","volgnr":"0","photo_fn":"c","descr":"y"}])"
        << true << "a........."
        << "Shop";
    // The entries come in reverse order, so their place in the list must not decide the slot. The
    // descriptions are an empty one and a single space, and neither may leave a slot with an empty
    // caption.
    QTest::newRow("slots 2 and 5, empty caption")
        << R"([{"id":"1","volgnr":"5","photo_fn":"e","descr":""},{"id":"2","volgnr":"2","photo_fn":"b","descr":" "}])"
        << true << ".b..e....." << none;
}

void TstFrameP12::readsTheGalleryReply()
{
    QFETCH(QString, reply);
    QFETCH(bool, readable);
    QFETCH(QString, photos);
    QFETCH(QString, first);
    etalage[3].gewijzigd = gallery::kCaptionChanged; // a reload replaces local edits
    QCOMPARE(gallery::ReadGallery(reply), readable);
    QString seen;
    // Photo names in the rows are one letter long, so each slot adds one character and the string
    // shows both what was read and where: ".b..e....." is "b" in slot 2 and "e" in slot 5.
    for (const TEtalage &e : etalage) {
        seen += e.photo_fn.isEmpty() ? QStringLiteral(".") : e.photo_fn;
        QCOMPARE(e.gewijzigd, 0);
        QVERIFY(!e.descr.isEmpty());
    }
    QCOMPARE(seen, photos);
    QCOMPARE(etalage[0].descr, first);
}

// The builders produce the lines of the recorded exchanges (tests/fixtures/wire/relay), whose
// bytes tst_wirefixtures checks on both sides.
void TstFrameP12::requestsAsRecorded_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("gallery") << "getetalage" << gallery::GalleryRequest(kBakery);
    // The caption contains an ampersand and a comma, so the comparison also covers how such
    // characters are put into the line.
    QTest::newRow("caption") << "update-etalage-descr"
                             << gallery::CaptionRequest(kBakery, 2, QStringLiteral("Krentenbollen & co, vers"));
}

void TstFrameP12::requestsAsRecorded()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, lines);
    QFile file(testsupport::sourcePath(QStringLiteral("tests/fixtures/wire/relay/%1.case.json").arg(fixture)));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The whole list is compared, so the order and number of the lines count as well as their
    // text. A fixture without a `command` array would read as an empty list.
    QStringList recorded;
    for (const QJsonValue &v :
         QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("command")).toArray())
        recorded << v.toString();
    QCOMPARE(lines, recorded);
    // The empty caption goes as an empty text.
    QCOMPARE(gallery::CaptionRequest(1, 0, gallery::EmptyCaption()).last(), QStringLiteral("text="));
}

void TstFrameP12::viewShowsTheDemoGallery()
{
    shelltest::ServedShell served;
    QVERIFY2(served.start(), qPrintable(served.error));
    Shell &shell = *served.shell;
    // No login comes before this: the shop window has to work for a visitor without an account.
    TFrameP12 *page = openGallery(shell, kBakery, false);
    QVERIFY(page);
    QVERIFY(page->ShopWindow->isVisible());
    // `Rectangle3` is the button that sends the changes in edit mode, so it has no place in the
    // view.
    QVERIFY(!page->Rectangle3->isVisible());
    // `shownSlots` holds zero-based slot indexes with the empty slots left out.
    QCOMPARE(page->shownSlots(), QList<int>({0, 1, 2, 4, 5, 7}));
    QCOMPARE(page->ViewCaption->text(), storedCaption(served.server->dataDir(), kBakery, 1));
    // The reply only names the photos; the picture itself may arrive later than the end of the
    // reload, so it needs its own wait.
    QVERIFY(shell.waitUntil([page] { return !page->ViewImage->isEmpty(); }));
    QCOMPARE(page->ViewImage->fileName(), QStringLiteral("e_5001_1.png"));

    QVERIFY(tap(page->NextButton));
    // `currentPhoto` is a position in `shownSlots`, not a slot number. The two part at the first
    // gap: position 3 is slot 5.
    QCOMPARE(page->currentPhoto(), 1);
    QCOMPARE(page->ViewCounter->text(), QStringLiteral("2 / 6"));
    // A swipe from right to left shows the next photo, the other way the previous one.
    const QPoint middle = page->ViewImage->rect().center();
    QTest::mousePress(page->ViewImage, Qt::LeftButton, {}, middle + QPoint(80, 0));
    QTest::mouseRelease(page->ViewImage, Qt::LeftButton, {}, middle - QPoint(80, 0));
    QCOMPARE(page->currentPhoto(), 2);
    QTest::keyClick(page, Qt::Key_Left);
    QCOMPARE(page->currentPhoto(), 1);
    // Thumbnails are named after their slot. "Thumb6" is slot index 5, which stands at position 4
    // in {0, 1, 2, 4, 5, 7}; one step further is position 5, slot 8, the last photo, where Next is
    // disabled.
    QVERIFY(tap(page->findChild<TImage *>(QStringLiteral("Thumb6"))));
    QCOMPARE(page->currentPhoto(), 4);
    QVERIFY(tap(page->NextButton));
    QCOMPARE(page->currentPhoto(), 5);
    QVERIFY(page->findChild<TImage *>(QStringLiteral("Thumb8"))->isVisible());
    QVERIFY(!page->NextButton->isEnabled());

    // An ad without a gallery says so.
    const int plain =
        storeValue(served.server->dataDir(),
                   QStringLiteral("SELECT id FROM items WHERE id NOT IN (SELECT item_id FROM etalage) LIMIT 1"))
            .toInt();
    page = openGallery(shell, plain, false);
    QVERIFY(page);
    QVERIFY(page->shownSlots().isEmpty());
    QVERIFY(page->ViewState->isVisible());
    QCOMPARE(page->ViewState->text(), lan(1306));
}

// Moving on before the photo's picture is ready: the picture of the photo passed (large, so it
// is decoded long after the small one of the next) does not land under the next one's caption.
void TstFrameP12::latePictureOfAPhotoPassedIsDropped()
{
    shelltest::ServedShell served;
    QVERIFY2(served.start(), qPrintable(served.error));
    Shell &shell = *served.shell;
    // The pattern differs from pixel to pixel so that the file compresses badly and takes long to
    // decode. One flat colour would be ready too soon for the test to prove anything.
    QImage large(3600, 2700, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(large.scanLine(y));
        for (int x = 0; x < large.width(); ++x)
            line[x] = qRgb((x * 7 + y) & 0xFF, (x ^ y) & 0xFF, (y * 3) & 0xFF);
    }
    // Both pictures are put in the data folder before the gallery opens, under the file names that
    // the demo ad has for slots 2 and 3.
    QVERIFY(large.save(datadir + QStringLiteral("e_5001_2.png")));
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::darkGreen);
    QVERIFY(small.save(datadir + QStringLiteral("e_5001_3.png")));

    TFrameP12 *page = openGallery(shell, kBakery, false);
    QVERIFY(page);
    // The first photo must be finished, with no work pending, so that the work waited for further
    // on belongs to the two steps that follow.
    QVERIFY(shell.waitUntil([&] { return served.pictures->pendingWork() == 0 && !page->ViewImage->isEmpty(); }));
    // The two steps follow each other without running the event loop, so slot 2's picture cannot
    // have been delivered by the time slot 3 is current.
    page->NextPhoto();
    page->NextPhoto();
    QCOMPARE(page->currentPhoto(), 2);
    // Waiting until no picture work is left gives the large picture its chance to arrive. Checking
    // earlier would pass even if it later replaced the small one.
    QVERIFY(shell.waitUntil([&] { return served.pictures->pendingWork() == 0; }, 20000));
    shell.settle();
    QCOMPARE(page->ViewImage->fileName(), QStringLiteral("e_5001_3.png"));
    // The size tells the pictures apart by their pixels: 40 by 30 is the small one, even if the
    // name alone had been set correctly.
    QCOMPARE(page->ViewImage->bitmapSize(), QSize(40, 30));
    QCOMPARE(page->ViewCaption->text(), storedCaption(served.server->dataDir(), kBakery, 3));
}

void TstFrameP12::twoChangedCaptionsBothReachTheServer()
{
    shelltest::ServedShell served;
    QVERIFY2(served.start(), qPrintable(served.error));
    Shell &shell = *served.shell;
    // The owner of the ad has to be logged in, since the server refuses captions from another
    // user.
    QVERIFY(logIn(shell, QStringLiteral("bakker@example.org"), QStringLiteral("bakker-demo2")));
    TFrameP12 *page = openGallery(shell, kBakery, true);
    QVERIFY(page);
    QVERIFY(!page->kanuploaden());
    QVERIFY(!page->Rectangle3->isEnabled());

    // Slot 1 has a caption; slot 4 has no entry on the server yet.
    QVERIFY(editCaption(shell, page, 0, QStringLiteral("Vers brood, elke ochtend")));
    // The spaces around the text are there on purpose: the server must end up with the trimmed
    // caption. Index 3 is stored under `volgnr` 4.
    QVERIFY(editCaption(shell, page, 3, QStringLiteral("  Taart op bestelling  ")));
    QCOMPARE(etalage[0].gewijzigd, gallery::kCaptionChanged);
    QCOMPARE(etalage[3].gewijzigd, gallery::kCaptionChanged);
    QVERIFY(page->kanuploaden());
    QVERIFY(page->Timer1->isActive());
    QCOMPARE(unsavedchanges, 1);

    QVERIFY(tap(page->Rectangle3));
    // `kanuploaden` stays true as long as a slot is marked, so this wait ends only when both
    // captions have been dealt with. If just one were sent it would time out.
    QVERIFY(shell.waitUntil([page] { return !page->kanuploaden(); }));
    QCOMPARE(storedCaption(served.server->dataDir(), kBakery, 1), QStringLiteral("Vers brood, elke ochtend"));
    QCOMPARE(storedCaption(served.server->dataDir(), kBakery, 4), QStringLiteral("Taart op bestelling"));
    QCOMPARE(unsavedchanges, 0);
    QVERIFY(!page->Timer1->isActive());
    QCOMPARE(toastShown(shell), lan(1310));
}

void TstFrameP12::removedPhotoIsNotSentAgain_data()
{
    QTest::addColumn<bool>("preparedFirst"); // a new picture was prepared for the slot before
    QTest::addColumn<bool>("preparedAfter"); // and after the removal
    QTest::addColumn<QStringList>("deleted");
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<QString>("stored"); // the start of the slot's name on the server afterwards

    // The first number is the `welke` argument, 100 plus the slot number, so slot 2 is 102. The
    // name is that of the photo on the server, not that of the local picture file.
    const QStringList deletion{"102 e_5001_2.png"};
    QTest::newRow("removed") << false << false << deletion << QStringList{} << "";
    // The prepared picture never reached the server, but the old photo is still there. Removal
    // must therefore cancel the upload and still delete the old photo under its own name.
    QTest::newRow("prepared, then removed") << true << false << deletion << QStringList{} << "";
    // A picture prepared after the removal takes the old one's place: one upload is expected and
    // no separate deletion. The server chooses the stored name, so only its start is compared.
    QTest::newRow("removed, then prepared")
        << false << true << QStringList{} << QStringList{"102 etalage2.png"} << "u5001_102_";
}

void TstFrameP12::removedPhotoIsNotSentAgain()
{
    QFETCH(bool, preparedFirst);
    QFETCH(bool, preparedAfter);
    QFETCH(QStringList, deleted);
    QFETCH(QStringList, saved);
    QFETCH(QString, stored);
    shelltest::ServedShell served;
    QVERIFY2(served.start(), qPrintable(served.error));
    Shell &shell = *served.shell;
    // The window's own upload and deletion, noted on the way.
    QStringList deletions;
    QStringList uploads;
    TForm1 *form = shell.form.get();
    // Both hooks note the call and then pass it on to the form, so the server really changes and
    // its database can be checked afterwards. The upload hook comes first, the deletion hook
    // second.
    picturecalls::SetForTest(
        [&uploads, form](int item, int welke, const QString &file) {
            uploads << QStringLiteral("%1 %2").arg(welke).arg(file);
            return form->Save_Picture(item, welke, file);
        },
        [&deletions, form](int item, int welke, const QString &file) {
            deletions << QStringLiteral("%1 %2").arg(welke).arg(file);
            return form->Delete_Picture(item, welke, file);
        });
    QVERIFY(logIn(shell, QStringLiteral("bakker@example.org"), QStringLiteral("bakker-demo2")));
    TFrameP12 *page = openGallery(shell, kBakery, true);
    QVERIFY(page);
    const QString prepared = datadir + gallery::LocalFile(1);
    // What the crop editor leaves for the slot: the picture file, named in the slot.
    const auto prepare = [&] {
        // Changing `etalage` directly goes past the page, so the list has to be redrawn with
        // `ShowList` at the end. The file is written first, so that it exists when the slot names
        // it.
        QImage picture(936, 720, QImage::Format_RGB32);
        picture.fill(QColor(200, 120, 40));
        QVERIFY(picture.save(prepared));
        etalage[1].photo_fn = gallery::LocalFile(1);
        gallery::MarkNewPicture(1);
        page->ShowList();
    };
    if (preparedFirst)
        prepare();
    QVERIFY(tap(slotWidget<TTapButton>(shell, page, "RemoveButton", 1)));
    QVERIFY(!gallery::ShowsPhoto(1));
    // Removing a photo also deletes the prepared file from the data folder; this has weight in the
    // row where `prepare` ran before.
    QVERIFY(!QFile::exists(prepared));
    QVERIFY(slotWidget<QLabel>(shell, page, "ImageHint", 1)->isVisible());
    if (preparedAfter)
        prepare();
    // A removal alone already counts as something to send, even with no new picture or caption.
    QVERIFY(page->kanuploaden());
    QVERIFY(tap(page->Rectangle3));
    QVERIFY(shell.waitUntil([page] { return !page->kanuploaden(); }));
    QCOMPARE(deletions, deleted);
    QCOMPARE(uploads, saved);
    const QString onServer =
        storeValue(served.server->dataDir(),
                   QStringLiteral("SELECT photo_fn FROM etalage WHERE item_id = %1 AND volgnr = 2").arg(kBakery))
            .toString();
    // An empty expectation needs its own branch: `startsWith` is true for an empty prefix, so a
    // photo left on the server would otherwise pass unnoticed.
    QVERIFY2(stored.isEmpty() ? onServer.isEmpty() : onServer.startsWith(stored), qPrintable(onServer));
    // Opened again, the slot shows what the server holds, and nothing is left to send.
    page = openGallery(shell, kBakery, true);
    QVERIFY(page);
    QCOMPARE(gallery::ShowsPhoto(1), !stored.isEmpty());
    QCOMPARE(etalage[1].gewijzigd, 0);
    QVERIFY(!page->kanuploaden());
}

void TstFrameP12::plainUserIsRefusedByTheServer()
{
    shelltest::ServedShell served;
    QVERIFY2(served.start(), qPrintable(served.error));
    Shell &shell = *served.shell;
    QVERIFY(logIn(shell, QStringLiteral("anna@example.org"), QStringLiteral("anna-demo-1")));
    // Read before the attempt, so that the later comparison shows the refused caption left the
    // stored one as it was.
    const QString before = storedCaption(served.server->dataDir(), kBakery, 2);
    TFrameP12 *page = openGallery(shell, kBakery, true);
    QVERIFY(page);
    QVERIFY(editCaption(shell, page, 1, QStringLiteral("Niet van mij")));
    QVERIFY(tap(page->Rectangle3));
    // While sending, the toast shows the text of `lan(188)` followed by dots. The wait skips that
    // one and ends at the toast with the outcome.
    QVERIFY(
        shell.waitUntil([&shell] { return !toastShown(shell).isEmpty() && toastShown(shell) != lan(188) + "..."; }));
    // The number filled into the message is the count of changes that were not sent, here the one
    // caption.
    QCOMPARE(toastShown(shell), lan(1309).arg(1));
    QCOMPARE(storedCaption(served.server->dataDir(), kBakery, 2), before);
    // The change is kept for another try, and Back still asks first.
    QCOMPARE(etalage[1].gewijzigd, gallery::kCaptionChanged);
    QVERIFY(page->kanuploaden());
    QCOMPARE(unsavedchanges, 1);
}

// The new picture of slot 4 reaches the server, then the server goes away before the caption of
// slot 5: the caption stays marked and typed through a trip to the crop editor, and slot 4 knows
// its picture is on the server, so removing it asks the server to delete it.
void TstFrameP12::partlyFailedUploadKeepsWhatIsLeft()
{
    shelltest::ServedShell served;
    QVERIFY2(served.start(), qPrintable(served.error));
    Shell &shell = *served.shell;
    TForm1 *form = shell.form.get();
    testsupport::LocalServer *server = served.server.get();
    // The server is stopped inside the upload hook, after the picture has been saved and before
    // the result is returned. This places the failure exactly between slot 4 and slot 5, without
    // depending on timing.
    picturecalls::SetForTest(
        [form, server](int item, int welke, const QString &file) {
            const int result = form->Save_Picture(item, welke, file);
            server->stop();
            return result;
        },
        {});
    QVERIFY(logIn(shell, QStringLiteral("bakker@example.org"), QStringLiteral("bakker-demo2")));
    TFrameP12 *page = openGallery(shell, kBakery, true);
    QVERIFY(page);
    QImage picture(936, 720, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    QVERIFY(picture.save(datadir + gallery::LocalFile(3)));
    etalage[3].photo_fn = gallery::LocalFile(3);
    gallery::MarkNewPicture(3);
    const QString caption = QStringLiteral("Vers brood, elke ochtend");
    QVERIFY(editCaption(shell, page, 4, caption));

    QVERIFY(tap(page->Rectangle3));
    QVERIFY(shell.waitUntil([&shell] { return toastShown(shell) == lan(1309).arg(1); }));
    // After a successful upload the slot no longer names the local file but the name given by the
    // server: `u5001_104_` at the start, with 104 for slot 4. Its mark is cleared, while slot 5
    // keeps its own.
    const QString uploaded = etalage[3].photo_fn;
    QVERIFY2(uploaded.startsWith(QLatin1String("u5001_104_")), qPrintable(uploaded));
    QCOMPARE(etalage[3].gewijzigd, 0);
    QCOMPARE(etalage[4].gewijzigd, gallery::kCaptionChanged);
    QVERIFY(page->kanuploaden());

    dismissToast(shell);
    QVERIFY(tap(slotWidget<TImage>(shell, page, "Image", 1)));
    shell.settle();
    QCOMPARE(currentpage, QStringLiteral("M2A1"));
    // Coming back from the crop editor must not read the gallery again: a reload replaces local
    // edits, so the unsent caption would be lost.
    shell.back();
    QCOMPARE(currentpage, QStringLiteral("P12"));
    QCOMPARE(etalage[4].descr, caption);
    QCOMPARE(etalage[4].gewijzigd, gallery::kCaptionChanged);
    QCOMPARE(slotWidget<QLabel>(shell, page, "caption", 4)->text(), caption);
    QVERIFY(page->kanuploaden());
    QCOMPARE(unsavedchanges, 1);

    QVERIFY(tap(slotWidget<TTapButton>(shell, page, "RemoveButton", 3)));
    // `gewijzigd` is a set of bits, so the deletion bit is masked out and compared by itself;
    // other marks on the slot do not matter here.
    QCOMPARE(etalage[3].gewijzigd & gallery::kDeletePicture, gallery::kDeletePicture);
}
void TstFrameP12::slotStaysInViewWhenColumnsChange_data()
{
    // Slots are zero-based here, so 9 is the tenth and last. Each pair of sizes has to lead to
    // different numbers of columns, as the test waits for that change. Index 8 moves from row 8 in
    // one column to row 4 in two, so keeping the old row would lose it.
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("writing"); // the slot's caption is open for writing
    QTest::newRow("wide to narrow") << QSize(1280, 800) << QSize(360, 640) << 6 << false;
    QTest::newRow("narrow to wide") << QSize(360, 640) << QSize(1280, 800) << 7 << false;
    QTest::newRow("phone turned") << QSize(360, 640) << QSize(640, 360) << 8 << false;
    QTest::newRow("writing the right one of two") << QSize(1280, 800) << QSize(360, 640) << 7 << true;
    QTest::newRow("writing the last one, turned") << QSize(640, 360) << QSize(360, 640) << 9 << true;
}

// The list is built again for the new number of columns; the slot the user was at is still on
// the screen afterwards.
void TstFrameP12::slotStaysInViewWhenColumnsChange()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    QFETCH(int, slot);
    QFETCH(bool, writing);
    shelltest::ServedShell served;
    QVERIFY2(served.start(), qPrintable(served.error));
    Shell &shell = *served.shell;
    // The starting size is set before the gallery opens, so the list is first built with the
    // columns of that size.
    shell.form->resize(from);
    QVERIFY(logIn(shell, QStringLiteral("bakker@example.org"), QStringLiteral("bakker-demo2")));
    TFrameP12 *page = openGallery(shell, kBakery, true);
    QVERIFY(page);
    const int columnsBefore = page->VertScrollBox1->count() == gallery::kSlots ? 1 : 2;
    // Scrolling to the slot is what makes it the one the user was at.
    QVERIFY(slotWidget<TRectangle>(shell, page, "CaptionBox", slot));
    if (writing) {
        page->caption1Tap(slot);
        QVERIFY(page->Memo1Panel->isVisible());
    }

    shell.form->resize(to);
    // Two conditions are needed: the new column count shows that the rebuild has begun, and
    // `buildingDone` that the rows are there. Before that, the card could be absent or belong to
    // the old layout.
    QVERIFY(shell.waitUntil([&] {
        const int columns = page->VertScrollBox1->count() == gallery::kSlots ? 1 : 2;
        return columns != columnsBefore && page->VertScrollBox1->buildingDone();
    }));
    shell.runEventLoop(100);
    auto *card = page->findChild<QWidget *>(QStringLiteral("Slot%1").arg(slot + 1));
    QVERIFY(card);
    QWidget *view = page->VertScrollBox1->viewport();
    // The card's position is relative to its parent, so it is mapped to the viewport before
    // comparing. Overlapping the visible area is enough; the card need not fit in it whole, which
    // a low window may not allow.
    const QRect shown(card->mapTo(view, QPoint(0, 0)), card->size());
    QVERIFY2(
        view->rect().intersects(shown),
        qPrintable(QStringLiteral("slot %1 at %2, view %3 high").arg(slot + 1).arg(shown.top()).arg(view->height())));
}

// The gallery in both modes at both sizes, in English and Dutch, for a look by eye, when
// ORMSVALE_SHOT_DIR names a folder.
void TstFrameP12::screenshots()
{
    const QString dir = qEnvironmentVariable("ORMSVALE_SHOT_DIR");
    if (dir.isEmpty())
        QSKIP("ORMSVALE_SHOT_DIR names no folder");
    for (const QSize size : {QSize(360, 640), QSize(1280, 800)})
        for (const QString &language : {QStringLiteral("EN"), QStringLiteral("NL")}) {
            // Each combination of size and language gets its own server and window, so nothing
            // carries over from one set of pictures to the next.
            shelltest::ServedShell served;
            QVERIFY2(served.start(size), qPrintable(served.error));
            Shell &shell = *served.shell;
            QVERIFY(shelltest::loadLanguageFile(language));
            const auto shot = [&](const QString &name) {
                // The pause gives pictures and redraws time to finish before the window is
                // grabbed.
                shell.runEventLoop(900);
                shell.form->grab().save(shelltest::shotPath(dir, name, size, language));
            };
            QVERIFY(logIn(shell, QStringLiteral("bakker@example.org"), QStringLiteral("bakker-demo2")));
            // The form's texts are set again after the language file has been loaded, before the
            // first picture is taken.
            shell.form->SetLan();
            TFrameP12 *page = openGallery(shell, kBakery, false);
            QVERIFY(page);
            shot(QStringLiteral("P12-view"));
            page->NextPhoto();
            page->NextPhoto();
            shot(QStringLiteral("P12-view-3"));
            page = openGallery(shell, kBakery, true);
            QVERIFY(page);
            shot(QStringLiteral("P12-edit"));
            // One picture shows three states together: slot 2 without its photo, slot 1 with a
            // changed caption, and slot 3 with the writing panel still open. None of these changes
            // is sent.
            QVERIFY(tap(slotWidget<TTapButton>(shell, page, "RemoveButton", 1)));
            QVERIFY(editCaption(shell, page, 0, QStringLiteral("Vers brood, elke ochtend")));
            QVERIFY(tap(slotWidget<TRectangle>(shell, page, "CaptionBox", 2)));
            shot(QStringLiteral("P12-edit-changed"));
        }
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the generated
// moc code has to be included after it.
QTEST_MAIN(TstFrameP12)
#include "tst_frameP12.moc"
