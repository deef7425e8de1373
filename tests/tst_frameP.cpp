// The piece editor "P" with its text editor "P2" and contact editor "P3", offscreen against the
// local server: the bakery opened from the hub, a phone changed and uploaded; the upload bar only
// for the fields the editor changes; a removed photo deleted by its stored name before the
// content; a photo from a file up to the detail page without a content list; a refusal that keeps
// the working copy; a failed picture tried again by the next upload; the small editors' limits,
// keyboards and Back; and the server's checks of the content list.

#include "app/shellservices.h"
#include "app/umappanel.h"
#include "common/sessiontoken.h"
#include "common/shellstate.h"
#include "common/texthelpers.h"
#include "common/uLanguage.h"
#include "listing/blockparts.h"
#include "listing/detailstate.h"
#include "net/itemupload.h"
#include "net/udmhttp.h"
#include "net/udprequests.h"
#include "screens/advertiser/picturecalls.h"
#include "screens/advertiser/uframeD.h"
#include "screens/advertiser/uframeD1.h"
#include "screens/advertiser/uframeM2A2.h"
#include "screens/advertiser/uframeP.h"
#include "screens/advertiser/uframeP2.h"
#include "screens/advertiser/uframeP3.h"
#include "screens/discovery/uframeB1B1.h"
#include "servedfixture.h"
#include "ui/tapbutton.h"
#include "ui/taskdialog.h"
#include "ui/timage.h"
#include "ui/uistyle.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

using shelltest::dismissToast;
using shelltest::logIn;
using shelltest::Shell;
using shelltest::tap;
using shelltest::toastShown;
using shelltest::type;
using testsupport::storeValue;

namespace {

constexpr int kAdvertiser = 102;
constexpr int kBakery = 5001; // the advertiser's ad of the highest kind: photos 1 and 2, not 3

QVariant stored(shelltest::ServedShell &served, const QString &column, int id = kBakery)
{
    return storeValue(served.server->dataDir(),
                      QStringLiteral("SELECT %1 FROM items WHERE id = %2").arg(column).arg(id));
}

// The calls of an upload in their order: pictures through the window, the content list through
// the relay, each noted on its way and passed on.
struct UploadLog {
    QStringList calls;
    int failUploads = 0; // uploads answered as failed before they reach the window

    void watch(TForm1 *form)
    {
        picturecalls::SetForTest(
            [this, form](int item, int welke, const QString &file) {
                calls << QStringLiteral("upload %1 %2").arg(welke).arg(file);
                if (failUploads > 0) {
                    --failUploads;
                    return 2;
                }
                return form->Save_Picture(item, welke, file);
            },
            [this, form](int item, int welke, const QString &file) {
                calls << QStringLiteral("delete %1 %2").arg(welke).arg(file);
                return form->Delete_Picture(item, welke, file);
            });
        TFrameP::SetContentPostForTest([this](const QStringList &lines) {
            calls << QStringLiteral("content %1 lines").arg(lines.size());
            return dmhttp->doHttp(lines);
        });
    }
    ~UploadLog()
    {
        picturecalls::SetForTest({}, {});
        TFrameP::SetContentPostForTest({});
    }
};

// The piece editor of the ad, from its hub's Edit tile, once the ad's photos are in.
[[nodiscard]] TFrameP *openPieceEditor(Shell &shell, int id = kBakery)
{
    TFrameD1 *hub = shelltest::openHub(shell, kAdvertiser, [id](const tItem &ad) { return ad.id == id; });
    if (!hub || !shelltest::tapTile(shell, hub, hub->EditTile) || currentpage != QLatin1String("P"))
        return nullptr;
    auto *page = shell.find<TFrameP>("TFrameP");
    // The photos arrive after the pieces were drawn and push the pieces under them down.
    const QList<TImage *> photos = page->ScrollContent->findChildren<TImage *>(QRegularExpression("^Photo\\d$"));
    const bool arrived = shell.waitUntil([&photos] {
        return std::all_of(photos.begin(), photos.end(), [](TImage *p) { return !p->bitmap().isNull(); });
    });
    return arrived ? page : nullptr;
}

// The bakery's piece editor for its owner, with the upload's calls noted.
struct BakeryEditor {
    shelltest::ServedShell served;
    UploadLog log;
    TFrameP *page = nullptr;

    [[nodiscard]] bool open()
    {
        if (!served.start() || !logIn(*served.shell, "bakker@example.org", "bakker-demo2"))
            return false;
        log.watch(served.shell->form.get());
        page = openPieceEditor(*served.shell);
        return page != nullptr;
    }
};

// A block of the overview, scrolled into view.
TRectangle *piece(Shell &shell, TFrameP *page, const QString &name)
{
    auto *block = page->ScrollContent->findChild<TRectangle *>(name);
    if (block) {
        page->VertScrollBox1->ensureWidgetVisible(block);
        shell.runEventLoop(30);
    }
    return block;
}

QString shownText(QWidget *block)
{
    const auto *label = block ? block->findChild<QLabel *>(QStringLiteral("TextLabel")) : nullptr;
    return label ? label->text() : QString();
}

bool inkIsBlack(TFrameP *page) { return blockparts::labelColor(page->Label4) == QColor(Qt::black); }

void loadEnglish()
{
    profile.language = searchfor.language = QStringLiteral("EN");
    shellservices::LoadUiLanguage();
}

bool takingShots() { return !qEnvironmentVariable("ORMSVALE_SHOT_DIR").isEmpty(); }

// Pictures of the window at a phone's and a desktop's size, for a look by eye.
void saveShots(Shell &shell, const QString &name, QScrollArea *scrollToTop = nullptr)
{
    const QString shots = qEnvironmentVariable("ORMSVALE_SHOT_DIR");
    if (shots.isEmpty())
        return;
    const QSize before = shell.form->size();
    for (const QSize size : {QSize(360, 640), QSize(1280, 800)}) {
        shell.form->resize(size);
        shell.runEventLoop(300);
        if (scrollToTop)
            scrollToTop->verticalScrollBar()->setValue(0);
        QVERIFY(shell.form->grab().save(
            QStringLiteral("%1/%2-%3x%4.png").arg(shots, name).arg(size.width()).arg(size.height())));
    }
    shell.form->resize(before);
    shell.runEventLoop(100);
}

// The window without a server, with a listing module of its own for the blocks (one the screens
// made would outlive the window).
struct PlainShell {
    Shell shell;
    TdmItems items;
    PlainShell() { ConnectListingToShell(items, *shell.form); }
};

// An ad with every piece filled, for the screens that need no server.
tItem fullAd()
{
    tItem ad = FreshItem();
    ad.id = 7001;
    ad.user_id = kAdvertiser;
    ad.kind = 3;
    ad.title = QStringLiteral("Visboer Vlissingen");
    ad.alerttext = QStringLiteral("Vrijdag verse haring");
    ad.freetext = QStringLiteral("Elke dag vers van de afslag.");
    ad.street = QStringLiteral("Boulevard 1");
    ad.phone = QStringLiteral("0118-123456");
    ad.caption1 = QStringLiteral("De kraam");
    return ad;
}

} // namespace

class TstFrameP : public QObject {
    Q_OBJECT
private slots:
    void init() { shelltest::freshSession(); }

    void phoneChangedAndUploaded();
    void onlyEditedFieldsArmTheBar_data();
    void onlyEditedFieldsArmTheBar();
    void removedPhotoIsDeletedBeforeTheContent();
    void photoFromAFileReachesTheDetailPage();
    void refusedUploadKeepsTheWorkingCopy();
    void failedPictureIsTriedAgain();
    void textEditorTakesOnlyUpdatedText();
    void editorsWithoutAPiece();
    void fieldLimits_data();
    void fieldLimits();
    void agendaAdShowsItsDates();
    void mapPickLandsInTheContactEditor();
    void serverChecksTheContent_data();
    void serverChecksTheContent();
};

// From the hub to the phone's editor and back: the bar blinks, the upload stores the phone, and
// Back on an edited ad asks before the edit is dropped.
void TstFrameP::phoneChangedAndUploaded()
{
    BakeryEditor bakery;
    QVERIFY2(bakery.open(), qPrintable(bakery.served.error));
    Shell &shell = *bakery.served.shell;
    shelltest::ServedShell &served = bakery.served;
    UploadLog &log = bakery.log;
    TFrameP *page = bakery.page;

    // The stored ad: nothing to upload, the bar's text a readable dark grey; every piece there,
    // empty ones inviting a tap.
    QVERIFY(!page->kanuploaden);
    QVERIFY(!page->Rectangle3->isEnabled());
    QVERIFY(!inkIsBlack(page));
    QCOMPARE(blockparts::labelColor(page->Label4), ui::kIdleBarInk);
    QCOMPARE(unsavedchanges, 0);
    QCOMPARE(shownText(piece(shell, page, "AlertBlock")), selecteditem.alerttext);
    QCOMPARE(shownText(piece(shell, page, "PhotoBlock3")), lan(226) + " #3 " + lan(458));
    QCOMPARE(shownText(piece(shell, page, "CaptionBlock3")), lan(589) + ": " + lan(458));
    QVERIFY(piece(shell, page, "SmUrlBlock"));
    QVERIFY(piece(shell, page, "ExtraWebsiteURLBlock"));
    saveShots(shell, "P", page->VertScrollBox1);

    QVERIFY(tap(piece(shell, page, "PhoneBlock")));
    shell.settle();
    QCOMPARE(currentpage, QString("P3"));
    auto *contact = shell.find<TFrameP3>("TFrameP3");
    QCOMPARE(contact->Editdata->text(), selecteditem.phone);
    QVERIFY(!contact->CornerButton3->isVisible()); // the map is for the street only
    type(contact->Editdata, "0118-555777");
    QCOMPARE(contactitem.phone, QString("0118-555777"));
    QCOMPARE(shownText(contact->Rectangle1->findChild<TRectangle *>("PhoneBlock")), QString("0118-555777"));
    QCOMPARE(pieceitem.phone, selecteditem.phone); // not before Back
    saveShots(shell, "P3");
    shell.back();
    QCOMPARE(currentpage, QString("P"));
    QCOMPARE(pieceitem.phone, QString("0118-555777"));
    QVERIFY(page->kanuploaden);
    QVERIFY(page->Rectangle3->isEnabled());
    QCOMPARE(unsavedchanges, 1);
    QCOMPARE(shownText(piece(shell, page, "PhoneBlock")), QString("0118-555777"));
    QVERIFY(shell.waitUntil([page] { return inkIsBlack(page); }, 3000));
    QVERIFY(shell.waitUntil([page] { return !inkIsBlack(page); }, 3000));
    saveShots(shell, "P-changed", page->VertScrollBox1);

    QVERIFY(tap(page->Rectangle3));
    QCOMPARE(log.calls, QStringList{"content 40 lines"});
    QCOMPARE(stored(served, "phone").toString(), QString("0118-555777"));
    QCOMPARE(toastShown(shell), lan(191));
    QVERIFY(!page->kanuploaden);
    QVERIFY(!page->Rectangle3->isEnabled());
    QCOMPARE(unsavedchanges, 0);
    QCOMPARE(selecteditem.phone, QString("0118-555777"));
    QVERIFY(mycontent_refresh);
    dismissToast(shell);
    if (takingShots()) {
        QVERIFY(tap(piece(shell, page, "StreetBlock")));
        shell.settle();
        saveShots(shell, "P3-street");
        shell.back();
    }

    // Another edit, then Back: the question first; its first button drops the edit.
    QVERIFY(tap(piece(shell, page, "EmailBlock")));
    shell.settle();
    type(shell.find<TFrameP3>("TFrameP3")->Editdata, "bestel@example.org");
    shell.back();
    QCOMPARE(unsavedchanges, 1);
    shell.back();
    QVERIFY(shell.form->qdlg->isVisible());
    QCOMPARE(currentpage, QString("P"));
    QVERIFY(tap(shell.find<QWidget>(QStringLiteral("qdlgButton%1").arg(TTaskDialog::kFirstButtonId))));
    shell.settle();
    QCOMPARE(currentpage, QString("D1"));
    QCOMPARE(unsavedchanges, 0);
    QCOMPARE(stored(served, "email").toString(), selecteditem.email);
}

void TstFrameP::onlyEditedFieldsArmTheBar_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("armed");
    const auto row = [](const char *field, bool armed) { QTest::newRow(field) << QString(field) << armed; };
    // The meta data editor's fields.
    row("keyword1", false);
    row("SubCat_ID", false);
    row("city_id", false);
    row("language", false);
    row("kind", false);
    row("allowcomments", false);
    // The piece editor's.
    row("phone", true);
    row("caption2", true);
    row("title_style", true);
    row("gpslat", true);
    row("enddate", true);
    row("photo3", true);
    row("accessability", true);
    row("freetext_bg_color", true);
}

void TstFrameP::onlyEditedFieldsArmTheBar()
{
    QFETCH(QString, field);
    QFETCH(bool, armed);
    PlainShell plain;
    Shell &shell = plain.shell;
    selecteditem = fullAd();
    pieceitem = selecteditem;
    const QHash<QString, std::function<void(tItem &)>> change = {
        {"keyword1", [](tItem &i) { i.keyword1 = "VIS"; }},
        {"SubCat_ID", [](tItem &i) { i.SubCat_ID = 42; }},
        {"city_id", [](tItem &i) { i.city_id = 413; }},
        {"language", [](tItem &i) { i.language = "EN"; }},
        {"kind", [](tItem &i) { i.kind = 1; }},
        {"allowcomments", [](tItem &i) { i.allowcomments = 1; }},
        {"phone", [](tItem &i) { i.phone = "0118-000000"; }},
        {"caption2", [](tItem &i) { i.caption2 = "Binnen"; }},
        {"title_style", [](tItem &i) { i.title_style = 4; }},
        {"gpslat", [](tItem &i) { i.gpslat += 0.001; }},
        {"enddate", [](tItem &i) { i.enddate += 1; }},
        {"photo3", [](tItem &i) { i.photo3 = "aphoto3.png"; }},
        {"accessability", [](tItem &i) { i.accessability = 1; }},
        {"freetext_bg_color", [](tItem &i) { i.freetext_bg_color = 0xFFFFFFE0; }},
    };
    change.value(field)(pieceitem);
    shell.go("P", "D1");
    auto *page = shell.find<TFrameP>("TFrameP");
    QCOMPARE(page->kanuploaden, armed);
    QCOMPARE(page->Rectangle3->isEnabled(), armed);
    QCOMPARE(page->Timer1->isActive(), armed);
    QCOMPARE(unsavedchanges, armed ? 1 : 0);
}

// Photo 2 removed in the photo editor: its stored name goes to the deletion of picture 12, and
// the content list follows.
void TstFrameP::removedPhotoIsDeletedBeforeTheContent()
{
    BakeryEditor bakery;
    QVERIFY2(bakery.open(), qPrintable(bakery.served.error));
    Shell &shell = *bakery.served.shell;
    shelltest::ServedShell &served = bakery.served;
    UploadLog &log = bakery.log;
    TFrameP *page = bakery.page;
    const QString name = selecteditem.photo2;
    QVERIFY(!name.isEmpty());
    QVERIFY(tap(piece(shell, page, "PhotoBlock2")));
    shell.settle();
    QCOMPARE(currentpage, QString("M2A2"));
    QCOMPARE(phototarget, 2);
    auto *editor = shell.find<TFrameM2A2>("TFrameM2A2");
    QVERIFY(tap(editor->buttons.remove));
    shell.back();
    QCOMPARE(currentpage, QString("P"));
    QVERIFY(pieceitem.photo2.isEmpty());
    QVERIFY(page->kanuploaden);

    QVERIFY(tap(page->Rectangle3));
    QCOMPARE(log.calls, (QStringList{"delete 12 " + name, "content 40 lines"}));
    QCOMPARE(stored(served, "photo2").toString(), QString());
    QVERIFY(selecteditem.photo2.isEmpty());
    QVERIFY(!page->kanuploaden);
}

// A photo for the free third place: from a file in the photo editor, back on the overview, up to
// the server. Nothing else differs afterwards, so no content list goes; the detail page shows it.
void TstFrameP::photoFromAFileReachesTheDetailPage()
{
    BakeryEditor bakery;
    QVERIFY2(bakery.open(), qPrintable(bakery.served.error));
    Shell &shell = *bakery.served.shell;
    shelltest::ServedShell &served = bakery.served;
    UploadLog &log = bakery.log;
    TFrameP *page = bakery.page;
    QVERIFY(tap(piece(shell, page, "PhotoBlock3")));
    shell.settle();
    auto *editor = shell.find<TFrameM2A2>("TFrameM2A2");
    QVERIFY(editor);
    const QString source = shell.dir.filePath("taart.png");
    QImage photo(1200, 900, QImage::Format_RGB32);
    photo.fill(QColor(210, 150, 90));
    QVERIFY(photo.save(source));
    QVERIFY(editor->OpenFile(source));
    shell.back();
    QCOMPARE(currentpage, QString("P"));
    QCOMPARE(pieceitem.photo3, QString("aphoto3.png"));
    auto *shown = piece(shell, page, "PhotoBlock3")->findChild<TImage *>("Photo3");
    QVERIFY(shown);
    QVERIFY(shell.waitUntil([shown] { return !shown->bitmap().isNull(); }));
    QVERIFY(page->kanuploaden);

    QVERIFY(tap(page->Rectangle3));
    QCOMPARE(log.calls, QStringList{"upload 13 aphoto3.png"});
    QCOMPARE(toastShown(shell), lan(191));
    const QString name = stored(served, "photo3").toString();
    QVERIFY2(name.startsWith(QLatin1String("u5001_13_")), qPrintable(name));
    QCOMPARE(selecteditem.photo3, name);
    QCOMPARE(pieceitem.photo3, name);
    QVERIFY(!page->kanuploaden);
    QCOMPARE(unsavedchanges, 0);

    dismissToast(shell);
    detailsource = 1;
    searchfor.item_id = kBakery;
    QVERIFY(searchfor.mustrefresh_item);
    shell.go("B1B1", "P");
    auto *detail = shell.find<TFrameB1B1>("TFrameB1B1");
    QCOMPARE(detail->anitem.photo3, name);
    auto *onDetail = detail->ScrollContent->findChild<TImage *>("Photo3");
    QVERIFY(onDetail);
    QVERIFY(shell.waitUntil([onDetail] { return !onDetail->bitmap().isNull(); }));
}

// The server does not take a field: the message names it, and nothing of the edit is lost.
void TstFrameP::refusedUploadKeepsTheWorkingCopy()
{
    BakeryEditor bakery;
    QVERIFY2(bakery.open(), qPrintable(bakery.served.error));
    Shell &shell = *bakery.served.shell;
    shelltest::ServedShell &served = bakery.served;
    TFrameP *page = bakery.page;
    loadEnglish();
    const QString phone = selecteditem.phone;
    shell.back(); // as the hub would hand over an ad whose phone the server does not take
    pieceitem = selecteditem;
    pieceitem.phone = QStringLiteral("+31 (0)118 123 4567");
    pieceitem.caption1 = QStringLiteral("Nieuw bijschrift");
    shell.go("P", "D1");
    QVERIFY(tap(page->Rectangle3));
    QCOMPARE(toastShown(shell), lan(192) + '\n' + lan(1240).arg(lan(594)));
    QVERIFY(page->kanuploaden);
    QVERIFY(page->Rectangle3->isEnabled());
    QCOMPARE(unsavedchanges, 1);
    QCOMPARE(pieceitem.caption1, QString("Nieuw bijschrift"));
    QCOMPARE(selecteditem.phone, phone);
    QCOMPARE(stored(served, "phone").toString(), phone);
    QVERIFY(stored(served, "caption1").toString() != pieceitem.caption1);
}

// A picture that fails keeps its stored name while the rest is stored; the bar stays, and the next
// upload sends the picture alone.
void TstFrameP::failedPictureIsTriedAgain()
{
    BakeryEditor bakery;
    QVERIFY2(bakery.open(), qPrintable(bakery.served.error));
    Shell &shell = *bakery.served.shell;
    shelltest::ServedShell &served = bakery.served;
    UploadLog &log = bakery.log;
    TFrameP *page = bakery.page;
    loadEnglish();
    QImage photo(800, 600, QImage::Format_RGB32);
    photo.fill(QColor(90, 140, 200));
    QVERIFY(photo.save(datadir + "aphoto3.png"));
    shell.back();
    pieceitem = selecteditem;
    pieceitem.photo3 = QStringLiteral("aphoto3.png");
    pieceitem.street = QStringLiteral("Bellamypark 114");
    shell.go("P", "D1");

    log.failUploads = 1;
    QVERIFY(tap(page->Rectangle3));
    QCOMPARE(log.calls, (QStringList{"upload 13 aphoto3.png", "content 40 lines"}));
    QCOMPARE(toastShown(shell), lan(191) + '\n' + lan(1308));
    QCOMPARE(stored(served, "street").toString(), QString("Bellamypark 114"));
    QCOMPARE(selecteditem.street, QString("Bellamypark 114"));
    QVERIFY(selecteditem.photo3.isEmpty()); // not the local name: the picture is not on the server
    QVERIFY(page->kanuploaden);
    QVERIFY(page->Rectangle3->isEnabled());
    QCOMPARE(unsavedchanges, 1);

    log.calls.clear();
    dismissToast(shell);
    QVERIFY(tap(page->Rectangle3));
    QCOMPARE(log.calls, QStringList{"upload 13 aphoto3.png"});
    QVERIFY(stored(served, "photo3").toString().startsWith(QLatin1String("u5001_13_")));
    QCOMPARE(selecteditem.photo3, stored(served, "photo3").toString());
    QVERIFY(!page->kanuploaden);
    QCOMPARE(unsavedchanges, 0);
}

// Typed text counts only once "update" took it; Back hands the editor's copy to the overview.
void TstFrameP::textEditorTakesOnlyUpdatedText()
{
    PlainShell plain;
    Shell &shell = plain.shell;
    loadEnglish();
    selecteditem = fullAd();
    pieceitem = selecteditem;
    shell.go("P", "D1");
    auto *page = shell.find<TFrameP>("TFrameP");
    QVERIFY(tap(piece(shell, page, "AlertBlock")));
    shell.settle();
    QCOMPARE(currentpage, QString("P2"));
    QCOMPARE(textpiece, 1);
    auto *text = shell.find<TFrameP2>("TFrameP2");
    QCOMPARE(text->Memo2->toPlainText(), selecteditem.alerttext);
    QTest::keyClicks(text->Memo2, " en zaterdag");
    shell.back();
    QCOMPARE(currentpage, QString("P"));
    QCOMPARE(pieceitem.alerttext, selecteditem.alerttext);
    QVERIFY(!page->kanuploaden);

    QVERIFY(tap(piece(shell, page, "CaptionBlock1")));
    shell.settle();
    QCOMPARE(textpiece, 11);
    QCOMPARE(text->Label1->text(), lan(590) + "1");
    text->Memo2->selectAll();
    text->Memo2->insertPlainText(QStringLiteral("  De kraam\n\n\nop de markt  ")); // as pasted
    QVERIFY(tap(text->Button1));
    QCOMPARE(textitem.caption1, QStringLiteral("De kraam\n\nop de markt"));
    QCOMPARE(shownText(text->Rectangle1->findChild<TRectangle *>("CaptionBlock1")), textitem.caption1);
    saveShots(shell, "P2");
    // The memo grows with its text.
    const int low = text->Memo2->height();
    text->Memo2->setPlainText(QString(20, QLatin1Char('\n')));
    QVERIFY(shell.waitUntil([text, low] { return text->Memo2->height() > low; }, 2000));
    shell.back();
    QCOMPARE(pieceitem.caption1, QStringLiteral("De kraam\n\nop de markt"));
    QVERIFY(page->kanuploaden);

    // "X - Clear" empties the piece.
    QVERIFY(tap(piece(shell, page, "FreetextBlock")));
    shell.settle();
    QVERIFY(tap(text->Label3));
    QVERIFY(text->Memo2->toPlainText().isEmpty());
    QVERIFY(textitem.freetext.isEmpty());
    shell.back();
    QVERIFY(pieceitem.freetext.isEmpty());
}

// The text and contact editors opened by themselves, with no piece tapped on the overview: they
// say where to choose one, offer nothing to edit, and Back leaves the working copy alone.
void TstFrameP::editorsWithoutAPiece()
{
    PlainShell plain;
    Shell &shell = plain.shell;
    loadEnglish();
    pieceitem = fullAd();
    textitem = tItem();
    contactitem = tItem();
    textpiece = 0;
    contactpiece = 0;

    shell.go("P2", "P");
    auto *text = shell.find<TFrameP2>("TFrameP2");
    QCOMPARE(text->Label1->text(), lan(1404));
    QCOMPARE(text->findChild<QLabel *>("Label2")->text(), lan(1406));
    QVERIFY(!text->Memo2->isEnabled());
    QVERIFY(!text->Button1->isVisible());
    QVERIFY(!text->Label3->isVisible());
    QVERIFY(!text->Rectangle1->isVisible());
    QVERIFY(text->Rectangle1->findChildren<QWidget *>().isEmpty());
    saveShots(shell, "P2-none");
    shell.back();
    QCOMPARE(pieceitem.title, fullAd().title);

    shell.go("P3", "P");
    auto *contact = shell.find<TFrameP3>("TFrameP3");
    QCOMPARE(contact->Label1->text(), lan(1405));
    QCOMPARE(contact->findChild<QLabel *>("Label2")->text(), lan(1407));
    QVERIFY(!contact->Editdata->isEnabled());
    QVERIFY(!contact->CornerButton3->isVisible());
    QVERIFY(contact->Rectangle1->findChildren<QWidget *>().isEmpty());
    saveShots(shell, "P3-none");
    shell.back();
    QCOMPARE(pieceitem.phone, fullAd().phone);

    // A piece chosen afterwards brings the field back.
    textitem = pieceitem;
    textpiece = 1;
    shell.go("P2", "P");
    QCOMPARE(text->Label1->text(), lan(592));
    QCOMPARE(text->findChild<QLabel *>("Label2")->text(), lan(525));
    QVERIFY(text->Memo2->isEnabled());
    QVERIFY(text->Memo2->isVisible());
    QVERIFY(text->Button1->isVisible());
    QCOMPARE(text->Memo2->toPlainText(), pieceitem.alerttext);
}

void TstFrameP::fieldLimits_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<int>("piece");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("keyboard");
    const int url = Qt::ImhUrlCharactersOnly;
    QTest::newRow("street") << "P3" << 1 << 100 << int(Qt::ImhNone);
    QTest::newRow("phone") << "P3" << 2 << 15 << int(Qt::ImhDialableCharactersOnly);
    QTest::newRow("website") << "P3" << 3 << 100 << url;
    QTest::newRow("e-mail") << "P3" << 4 << 100 << int(Qt::ImhEmailCharactersOnly);
    QTest::newRow("extra website text") << "P3" << 5 << 300 << int(Qt::ImhNone);
    QTest::newRow("extra website") << "P3" << 6 << 100 << url;
    QTest::newRow("social media") << "P3" << 7 << 200 << url;
    QTest::newRow("alert text") << "P2" << 1 << 500 << 0;
    QTest::newRow("free text") << "P2" << 2 << 500 << 0;
    QTest::newRow("caption 1") << "P2" << 11 << 300 << 0;
    QTest::newRow("caption 3") << "P2" << 13 << 300 << 0;
}

// Each field takes no more than its length, typed or pasted, and says so; contact fields bring
// their keyboard.
void TstFrameP::fieldLimits()
{
    QFETCH(QString, editor);
    QFETCH(int, piece);
    QFETCH(int, max);
    QFETCH(int, keyboard);
    PlainShell plain;
    Shell &shell = plain.shell;
    contactitem = textitem = fullAd();
    contactpiece = textpiece = piece;
    shell.go(editor, "P");
    const QString longer(max + 40, QLatin1Char('7'));
    QString kept;
    QLabel *hint = nullptr;
    if (editor == QLatin1String("P3")) {
        auto *page = shell.find<TFrameP3>("TFrameP3");
        QCOMPARE(int(page->Editdata->inputMethodHints()), keyboard);
        QCOMPARE(page->CornerButton3->isVisible(), piece == 1);
        page->Editdata->selectAll();
        page->Editdata->insert(longer);
        kept = contactitem.*TFrameP3::PieceOf(piece).field;
        hint = page->Label5;
    } else {
        auto *page = shell.find<TFrameP2>("TFrameP2");
        page->Memo2->setPlainText(longer);
        QVERIFY(tap(page->Button1));
        kept = *TFrameP2::PieceText(textitem, piece);
        hint = page->Label5;
    }
    QCOMPARE(kept.size(), max);
    QCOMPARE(hint->text(), lan(717).replace("(*)", QString::number(max)));
}

// An ad of the agenda category shows its dates, which the date page edits in the working copy.
void TstFrameP::agendaAdShowsItsDates()
{
    PlainShell plain;
    Shell &shell = plain.shell;
    selecteditem = fullAd();
    selecteditem.SubCat_ID = 1000;
    pieceitem = selecteditem;
    shell.go("P", "D1");
    auto *page = shell.find<TFrameP>("TFrameP");
    QVERIFY(tap(piece(shell, page, "DateBlock")));
    shell.settle();
    QCOMPARE(currentpage, QString("C"));
    QCOMPARE(daterangemode, 3);
    shell.back();
    QCOMPARE(currentpage, QString("P"));

    selecteditem.SubCat_ID = pieceitem.SubCat_ID = 124;
    shell.go("D1");
    shell.go("P", "D1");
    QVERIFY(!page->ScrollContent->findChild<TRectangle *>("DateBlock"));
}

// The street's "Location on map": the map starts from the street as typed, and the position picked
// there reaches the working copy through the contact editor's Back.
void TstFrameP::mapPickLandsInTheContactEditor()
{
    PlainShell plain;
    Shell &shell = plain.shell;
    pieceitem = contactitem = fullAd();
    contactpiece = 1;
    shell.go("P3", "P");
    auto *page = shell.find<TFrameP3>("TFrameP3");
    type(page->Editdata, "Boulevard 3");
    QVERIFY(tap(page->CornerButton3));
    shell.settle();
    QCOMPARE(currentpage, QString("WX2"));
    TMapPanel *map = TMapPanel::Current();
    QVERIFY(map);
    QCOMPARE(map->sEdit->text(), QString("Boulevard 3"));
    map->centerlat = 51.4433;
    map->centerlong = 3.5711;
    QTest::mouseClick(map->CornerButton1, Qt::LeftButton);
    shell.settle();
    QCOMPARE(currentpage, QString("P3"));
    QCOMPARE(contactitem.gpslat, 51.4433);
    QCOMPARE(page->Editdata->text(), QString("Boulevard 3"));
    shell.back();
    QCOMPARE(currentpage, QString("P"));
    QCOMPARE(pieceitem.gpslat, 51.4433);
    QCOMPARE(pieceitem.gpslong, 3.5711);
    QCOMPARE(pieceitem.street, QString("Boulevard 3"));
}

void TstFrameP::serverChecksTheContent_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reply");
    QTest::newRow("all valid") << "PHONE"
                               << "0118-412345"
                               << "1";
    QTest::newRow("phone of 15") << "PHONE" << QString(15, '1') << "1";
    QTest::newRow("phone of 16") << "PHONE" << QString(16, '1') << "0 PHONE";
    QTest::newRow("free text of 501") << "FREETEXT" << QString(501, 'v') << "0 FREETEXT";
    QTest::newRow("caption of 301") << "CAPTION2" << QString(301, 'c') << "0 CAPTION2";
    QTest::newRow("social media of 201") << "SM_URL" << QString(201, 's') << "0 SM_URL";
    QTest::newRow("no title") << "TITLE"
                              << ""
                              << "0 TITLE";
    QTest::newRow("colour no number") << "TITLE_FONT_COLOR"
                                      << "blue"
                                      << "0 TITLE_FONT_COLOR";
    QTest::newRow("colour beyond 32 bits") << "FREETEXT_BG_COLOR"
                                           << "4294967296"
                                           << "0 FREETEXT_BG_COLOR";
    QTest::newRow("title layout") << "TITLE_IS_PICTURE"
                                  << "3"
                                  << "0 TITLE_IS_PICTURE";
    QTest::newRow("switch") << "ACCESSABILITY"
                            << "2"
                            << "0 ACCESSABILITY";
    QTest::newRow("no such day") << "STARTDATE"
                                 << "31.02.2026"
                                 << "0 STARTDATE";
    QTest::newRow("end before start") << "ENDDATE"
                                      << "28.02.2026"
                                      << "0 ENDDATE";
    QTest::newRow("beyond the pole") << "GPSLAT"
                                     << " 2.0000000"
                                     << "0 GPSLAT";
    QTest::newRow("position no number") << "GPSLONG"
                                        << "east"
                                        << "0 GPSLONG";
    QTest::newRow("language") << "LANGUAGE"
                              << "N1"
                              << "0 LANGUAGE";
    QTest::newRow("kind out of range") << "ITEMKIND"
                                       << "7"
                                       << "0 ITEMKIND";
    QTest::newRow("kind asked for, not taken") << "ITEMKIND"
                                               << "0"
                                               << "1";
    QTest::newRow("another owner") << "USER_ID"
                                   << "101"
                                   << "0 USER_ID";
    QTest::newRow("another user's ad") << "ID"
                                       << "other"
                                       << "0 ID";
    QTest::newRow("no session") << "sid"
                                << ""
                                << "0 ID";
    QTest::newRow("staff may change it") << "sid"
                                         << "staff"
                                         << "1";
}

// Each field of the content list is checked on its own; a refused list changes nothing, and kind
// and credits are never taken from it.
void TstFrameP::serverChecksTheContent()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, reply);
    testsupport::LocalServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const auto sessionOf = [&server](const char *email, const char *password) {
        return testsupport::numberedRequest(testsupport::kV4, server.ports().udp2,
                                            testsupport::loginRequest(email, password))
            .value("s")
            .toString();
    };
    const QString sid = value == QLatin1String("staff") ? sessionOf("team@example.org", "team-demo-3")
                                                        : sessionOf("bakker@example.org", "bakker-demo2");
    QVERIFY(!sid.isEmpty());
    const QString data = server.dataDir();
    tItem ad = fullAd();
    ad.id = kBakery;
    ad.kind = 3;
    ad.credits = 0; // the stored ad's credits stay as they are
    ad.gpslat = 51.43;
    ad.gpslong = 3.57;
    ad.language = QStringLiteral("NL");
    ad.startdate = ToTDateTime(QDate(2026, 3, 1));
    ad.enddate = ToTDateTime(QDate(2026, 3, 8));
    QStringList lines = itemupload::ContentLines(ad);
    lines << "sid=" + sid << "client=app";
    const QString other =
        storeValue(data, QStringLiteral("SELECT MIN(id) FROM items WHERE user_id <> %1").arg(kAdvertiser)).toString();
    for (QString &line : lines)
        if (line.startsWith(field + '=') && value != QLatin1String("staff"))
            line = field + '=' + (value == "other" ? other : value);
    const auto row = [&data] {
        return storeValue(data, QStringLiteral("SELECT phone || '/' || alerttext || '/' || itemkind || '/' || credits"
                                               " FROM items WHERE id = %1")
                                    .arg(kBakery))
            .toString();
    };
    const QString before = row();
    QCOMPARE(QString::fromUtf8(testsupport::relayPost(testsupport::kV4, server.ports().http, lines).body), reply);
    const QString phone = field == QLatin1String("PHONE") ? value : ad.phone;
    QCOMPARE(row(), reply == "1" ? phone + '/' + ad.alerttext + "/3/6" : before);
}

QTEST_MAIN(TstFrameP)
#include "tst_frameP.moc"
