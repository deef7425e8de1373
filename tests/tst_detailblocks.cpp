// The field blocks of an ad: what each shows on the detail page and on the piece editor, the
// links the contact rows open, and the photo layout.

#include "common/texthelpers.h"
#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "common/uOpenViewURL.h"
#include "listing/blockstack.h"
#include "listing/detailstate.h"
#include "listing/listingstate.h"
#include "listing/picturetarget.h"
#include "listing/udmitems.h"
#include "listingfixture.h"
#include "testsupport.h"
#include "ui/timage.h"
#include "ui/trectangle.h"

#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>

namespace {

// Starts from ResetItem and fills the fields the tests read, so a test takes a copy and changes
// only what it is about. Kind 2 matters: with kind 1 the photo and caption blocks stay away on the
// detail page. Only photo 1 and caption 1 are filled here, and the id 31 is what the agenda test
// expects back.
tItem fullAd()
{
    tItem item;
    ResetItem(item);
    item.id = 31;
    item.index = 4;
    item.kind = 2;
    item.title = QStringLiteral("Strandpaviljoen Zeezicht");
    item.alerttext = QStringLiteral("Closed on Monday");
    item.freetext = QStringLiteral("Fresh fish & chips on the boulevard.");
    item.street = QStringLiteral("Boulevard 4, Vlissingen");
    item.phone = QStringLiteral("+31 118 123 456");
    item.website = QStringLiteral("www.zeezicht.example");
    item.email = QStringLiteral("info@zeezicht.example");
    item.sm_url = QStringLiteral("https://social.example/zeezicht");
    item.extrawebsite = QStringLiteral("menu.zeezicht.example");
    item.extrawebsitecaption = QStringLiteral("Menu");
    item.photo1 = QStringLiteral("zeezicht-1.png");
    item.caption1 = QStringLiteral("The terrace at sunset");
    // An item holds its position in radians, while the map data is in degrees. The street test
    // relies on this: it expects 51.4426 back in mapdata.showlat.
    item.gpslat = qDegreesToRadians(51.4426);
    item.gpslong = qDegreesToRadians(3.5736);
    return item;
}

// Saves a two-coloured test picture of exactly the given size, as the block heights are worked out
// from that size. The result of the save must be checked, since a picture that was not written
// would only show up later as a wrong height.
[[nodiscard]] bool writePicture(const QString &path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x3a, 0x7b, 0xd5));
    // The painter is a temporary, so it ends with this statement and the image is free to be saved
    // on the next one.
    QPainter(&image).fillRect(QRect(0, 0, size.width() / 2, size.height() / 2), Qt::yellow);
    return image.save(path);
}

// Gives an empty string for a null block or a block without a TextLabel, so a block that was not
// built fails the caller's comparison instead of crashing the test.
QString labelText(QWidget *block)
{
    auto *label = block ? block->findChild<QLabel *>(QStringLiteral("TextLabel")) : nullptr;
    return label ? label->text() : QString();
}

} // namespace

// Qt Test runs init and cleanup around each test function, and around each data row of those with
// a _data function, so a row never sees the page or the links of the one before. Tests that do not
// set currentpage expect the behaviour of the detail page, B1B1; the editor tests set it to P or
// P3 before they build blocks, because the blocks differ by page.
class TstDetailBlocks : public QObject, private listingtest::Listing {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void photoKeepsItsProportions_data();
    void photoKeepsItsProportions();
    void photoArrivingLaterMovesTheBlocksBelow();
    void contactRowsOpenOnlyAllowedLinks_data();
    void contactRowsOpenOnlyAllowedLinks();
    void dateLine_data();
    void dateLine();
    void detailPageShowsOnlyFilledPieces();
    void freeTextKeepsClearOfTheBadge_data();
    void freeTextKeepsClearOfTheBadge();
    void editorOverviewShowsEveryPieceWithPlaceholders();
    void editorTapsOpenThePieceEditors();
    void streetShowsTheAdOnTheMap();
    void photoTapOpensTheViewer();
    void agendaRowOpensTheAdsAgenda();
    void outsideTextIsPlain();
    void extraWebsiteShowsItsWholeAddress_data();
    void extraWebsiteShowsItsWholeAddress();

private:
    // The links the blocks asked to open, in order. The opener set in init adds to it and nothing
    // is really opened; a test that expects no link checks that it is still empty.
    QList<QUrl> opened;
};

// Several tests compare with literal English text such as "Date: from", so without these texts no
// test may run; a failure here makes Qt Test skip them all.
void TstDetailBlocks::initTestCase() { QVERIFY(LoadEnglishTexts()); }

void TstDetailBlocks::init()
{
    QVERIFY(SetUp(QStringLiteral("B1B1"), QSize(360, 2000)));
    opened.clear();
    // Catches each link instead of handing it to the system, and returns true so that the caller
    // takes it as opened.
    SetUrlOpener([this](const QUrl &url) {
        opened << url;
        return true;
    });
}

void TstDetailBlocks::cleanup()
{
    TearDown();
    // The opener set in init captures this object, so it is taken away again and cannot outlive
    // the test.
    SetUrlOpener({});
}

// The height follows from the width: block width times picture height over picture width. So
// 400x300 in 200 gives 200 * 300 / 400 = 150, and the portrait 300x600 is enlarged to 340 wide and
// becomes 340 * 600 / 300 = 680 high, with no upper limit at the page width.
void TstDetailBlocks::photoKeepsItsProportions_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("blockWidth");
    QTest::addColumn<int>("blockHeight");
    QTest::newRow("400x300 in 200") << QSize(400, 300) << 200 << 150;
    QTest::newRow("800x400 in 300") << QSize(800, 400) << 300 << 150;
    QTest::newRow("portrait 300x600 in 340") << QSize(300, 600) << 340 << 680;
}

void TstDetailBlocks::photoKeepsItsProportions()
{
    QFETCH(QSize, picture);
    QFETCH(int, blockWidth);
    QFETCH(int, blockHeight);
    // The file is in place before the block is built, so the block must have its final height at
    // once; the next test covers a picture that comes later.
    QVERIFY(writePicture(datadir + "zeezicht-1.png", picture));
    page->resize(blockWidth + 10, 2000); // blocks keep 5 from each side
    const tItem ad = fullAd();
    const int y = items->showphoto(page.get(), 100, 40, ad, 1);
    auto *block = page->findChild<TRectangle *>(QStringLiteral("PhotoBlock1"));
    QVERIFY(block);
    QCOMPARE(block->width(), blockWidth);
    QCOMPARE(block->height(), blockHeight);
    QCOMPARE(y, 100 + blockHeight); // a caption follows: no gap
    // The size is checked directly, but the picture itself may be filled in from the event loop,
    // so this check waits for it.
    QTRY_VERIFY(!block->findChild<TImage *>(QStringLiteral("Photo1"))->isEmpty());
}

void TstDetailBlocks::photoArrivingLaterMovesTheBlocksBelow()
{
    // The photo is not cached: its block starts 50 high; when the picture arrives the block
    // takes its proportions and the caption under it moves down with it.
    page->resize(210, 2000);
    page->show();
    tItem ad = fullAd();
    ad.photo1 = QStringLiteral("arrives-later.png");
    // Makes sure no file of this name is present, otherwise the block would get its final height
    // straight away and nothing would move.
    QFile::remove(datadir + ad.photo1);
    int y = items->showphoto(page.get(), 0, 40, ad, 1);
    y = items->showCaption(page.get(), y, 40, ad, 1);
    auto *block = page->findChild<TRectangle *>(QStringLiteral("PhotoBlock1"));
    auto *caption = page->findChild<TRectangle *>(QStringLiteral("CaptionBlock1"));
    QCOMPARE(block->height(), 50);
    QCOMPARE(caption->y(), 50);
    TBlockStack stack(page.get());
    // The page ends 20 below the last block before the stack captures the layout. The check on the
    // page height further down wants the same 20 left under the caption after the photo block has
    // grown.
    page->resize(210, y + 20);
    stack.capture();
    stack.showBlocks();
    QVERIFY(block->isVisible());

    QVERIFY(writePicture(datadir + ad.photo1, QSize(400, 300)));
    auto *photo = block->findChild<TImage *>(QStringLiteral("Photo1"));
    // The block must have grown by the time loadlocal returns, as the heights are compared without
    // waiting. The page is 210 wide, so the block is 200 and its new height 200 * 300 / 400 = 150,
    // which pushes the caption from 50 to 150.
    QVERIFY(pictures->loadlocal(11, ad.photo1, PictureTargetOf(photo)));
    QCOMPARE(block->height(), 150);
    QCOMPARE(caption->y(), 150);
    QCOMPARE(page->height(), 150 + caption->height() + 20);
    // Only the picture's content may come later. Its place follows from the block of 200 by 150:
    // 10 free on the left and right leaves 180, the height is 180 * 3 / 4 = 135, and the 15 that
    // remain are split above and below, rounded down to 7 at the top.
    QTRY_VERIFY(!photo->isEmpty());
    // The picture spans the block inside its border and keeps the photo's proportions.
    QCOMPARE(photo->geometry(), QRect(10, 7, 180, 135));
}

void TstDetailBlocks::contactRowsOpenOnlyAllowedLinks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("opens"); // empty: nothing may open

    QTest::newRow("website without scheme") << "website"
                                            << "www.zeezicht.example"
                                            << "http://www.zeezicht.example";
    QTest::newRow("https website unchanged") << "website"
                                             << "https://zeezicht.example/menu"
                                             << "https://zeezicht.example/menu";
    QTest::newRow("mail") << "email"
                          << "info@zeezicht.example"
                          << "mailto:info@zeezicht.example";
    QTest::newRow("mailto not doubled") << "email"
                                        << "mailto:info@zeezicht.example"
                                        << "mailto:info@zeezicht.example";
    // Everything from the question mark on is dropped, because a mailto link can carry header
    // fields there and only the address belongs in the link.
    QTest::newRow("mail with headers dropped") << "email"
                                               << "info@zeezicht.example?attach=/etc/passwd"
                                               << "mailto:info@zeezicht.example";
    // Spaces, brackets and hyphens go, the leading plus stays: "+31 (118) 123-456" becomes
    // +31118123456.
    QTest::newRow("phone") << "phone"
                           << "+31 (118) 123-456"
                           << "tel:+31118123456";
    QTest::newRow("blank phone") << "phone"
                                 << "   "
                                 << "";
    QTest::newRow("social media") << "sm_url"
                                  << "social.example/zeezicht"
                                  << "http://social.example/zeezicht";
    QTest::newRow("extra website") << "extrawebsite"
                                   << "https://menu.example"
                                   << "https://menu.example";
    QTest::newRow("javascript") << "website"
                                << "javascript:alert(1)"
                                << "";
    QTest::newRow("file as website") << "website"
                                     << "file:///etc/passwd"
                                     << "";
    QTest::newRow("smb as social media") << "sm_url"
                                         << "smb://evil.example/share"
                                         << "";
    QTest::newRow("mail without address") << "email"
                                          << "mailto:"
                                          << "";
}

void TstDetailBlocks::contactRowsOpenOnlyAllowedLinks()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, opens);
    tItem ad = fullAd();
    // Empties all the link fields first, so a link that opens can only come from the field under
    // test.
    ad.phone = ad.website = ad.email = ad.sm_url = ad.extrawebsite = QString();
    QString name;
    if (field == "website") {
        ad.website = value;
        items->showWebsite1(page.get(), 0, 40, ad);
        name = "WebsiteBlock";
    } else if (field == "email") {
        ad.email = value;
        items->showemail(page.get(), 0, 40, ad);
        name = "EmailBlock";
    } else if (field == "phone") {
        ad.phone = value;
        items->showPhone(page.get(), 0, 40, ad);
        name = "PhoneBlock";
    } else if (field == "sm_url") {
        ad.sm_url = value;
        items->showsm_url(page.get(), 0, 40, ad);
        name = "SmUrlBlock";
    } else {
        ad.extrawebsite = value;
        items->showExtraWebsite(page.get(), 0, 40, ad);
        name = "ExtraWebsiteBlock";
    }
    page->show();
    auto *row = page->findChild<TRectangle *>(name);
    // The row must be there even when its value gives no link, as with the blank phone; the tap is
    // then sent to a real row and must do nothing.
    QVERIFY(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    if (opens.isEmpty()) {
        QVERIFY2(opened.isEmpty(), qPrintable(opened.value(0).toString()));
    } else {
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().toString(), opens);
    }
    // A second check that does not depend on the expected value in the row: whatever was opened
    // has one of these four schemes.
    for (const QUrl &url : std::as_const(opened))
        QVERIFY(QStringList({"http", "https", "mailto", "tel"}).contains(url.scheme()));
}

// Start and end on the same date are shown as one date even when their times differ, as with 10:00
// and 18:00; different dates are shown as a range. The rows also cover date text with and without
// a time.
void TstDetailBlocks::dateLine_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one day") << "2026-07-04 10:00"
                             << "2026-07-04 18:00"
                             << "Date: 2026-07-04";
    QTest::newRow("range") << "2026-07-04"
                           << "2026-07-06"
                           << "Date: from 2026-07-04 to 2026-07-06";
}

void TstDetailBlocks::dateLine()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, shown);
    tItem ad = fullAd();
    ad.startdate = ParseDateText(start);
    ad.enddate = ParseDateText(end);
    const int y = items->showDate(page.get(), 20, 65, ad);
    auto *block = page->findChild<TRectangle *>(QStringLiteral("DateBlock"));
    QVERIFY(block);
    // The white space is simplified first, so the label may break its line anywhere without
    // failing the comparison.
    QCOMPARE(labelText(block).simplified(), shown);
    QCOMPARE(y, 20 + block->height()); // no gap on the detail page
}

// Each show call takes the Y where its block starts and returns the Y for the next one, so a block
// that is left out must return the Y it was given. The photo and caption are filled in this ad and
// still have to stay away because of its kind.
void TstDetailBlocks::detailPageShowsOnlyFilledPieces()
{
    tItem ad = fullAd();
    ad.kind = 1; // no photos for this kind
    ad.freetext.clear();
    ad.phone = QStringLiteral("   ");
    int y = 0;
    y = items->showalerttext(page.get(), y, 65, ad);
    const int afterAlert = y;
    QCOMPARE(items->showFreetext(page.get(), y, 65, ad), y); // empty: nothing, Y unchanged
    y = items->showPhone(page.get(), y, 40, ad);             // blanks: a row without a link
    QCOMPARE(items->showphoto(page.get(), y, 40, ad, 1), y);
    QCOMPARE(items->showCaption(page.get(), y, 40, ad, 1), y);
    QVERIFY(afterAlert > 0);
    auto *alert = page->findChild<TRectangle *>(QStringLiteral("AlertBlock"));
    QCOMPARE(labelText(alert), ad.alerttext);
    QCOMPARE(alert->stroke(), QColor(Qt::red));
    QCOMPARE(alert->strokeThickness(), 3.0);
    QVERIFY(!page->findChild<TRectangle *>(QStringLiteral("FreetextBlock")));
    QVERIFY(!page->findChild<TRectangle *>(QStringLiteral("PhotoBlock1")));
    auto *phone = page->findChild<TRectangle *>(QStringLiteral("PhoneBlock"));
    // A blank phone number still gets its row, but one that does not take taps, unlike an empty
    // free text, which gets no block at all.
    QVERIFY(phone && !phone->hitTest());
    // Every row on the detail page has its icon.
    QVERIFY(phone->findChild<TImage *>(QStringLiteral("Icon")));
}

// The offset is the extra space above the free text: 10 when the ad has a badge number, 0 when
// that is zero, on either page.
void TstDetailBlocks::freeTextKeepsClearOfTheBadge_data()
{
    QTest::addColumn<QString>("pageCode");
    QTest::addColumn<int>("badge");
    QTest::addColumn<int>("offset");
    QTest::newRow("detail page, badge") << "B1B1" << 2 << 10;
    QTest::newRow("detail page, no badge") << "B1B1" << 0 << 0;
    QTest::newRow("editor overview, badge") << "P" << 2 << 10;
}

void TstDetailBlocks::freeTextKeepsClearOfTheBadge()
{
    QFETCH(QString, pageCode);
    QFETCH(int, badge);
    QFETCH(int, offset);
    // Must be set before the block is built, since the page decides whether a gap is added.
    currentpage = pageCode;
    tItem ad = fullAd();
    ad.badgenumber = badge;
    ad.badgetekst = QStringLiteral("New");
    const int y = items->showFreetext(page.get(), 40, 65, ad);
    auto *block = page->findChild<TRectangle *>(QStringLiteral("FreetextBlock"));
    QVERIFY(block);
    QCOMPARE(block->y(), 40 + offset);
    // On the editor overview 5 is added for the gap under the block. With a badge and a start at
    // 40 the block stands at 50, and the returned Y is 50 plus its height on the detail page and
    // 55 plus its height on the overview.
    QCOMPARE(y, 40 + offset + (pageCode == "B1B1" ? 0 : 5) + block->height());
}

// An empty ad of kind 1 is the strictest case: on the detail page empty fields and this kind's
// photos are left out, but here each text, contact and photo piece built must show a placeholder
// to tap. Captions are the exception and stay away for kind 1.
void TstDetailBlocks::editorOverviewShowsEveryPieceWithPlaceholders()
{
    currentpage = QStringLiteral("P");
    tItem ad;
    ResetItem(ad);
    ad.kind = 1;
    int y = 0;
    y = items->showalerttext(page.get(), y, 65, ad);
    y = items->showFreetext(page.get(), y, 65, ad);
    y = items->showStreet(page.get(), y, 40, ad);
    y = items->showsm_url(page.get(), y, 40, ad);
    for (int nr = 1; nr <= 3; ++nr) {
        y = items->showphoto(page.get(), y, 40, ad, nr);
        y = items->showCaption(page.get(), y, 40, ad, nr);
    }
    // The separator between the name and the placeholder differs per block: a colon and a space, a
    // colon alone, or just a space. The comparisons are exact.
    QCOMPARE(labelText(page->findChild<TRectangle *>("AlertBlock")), lan(225) + ": " + lan(458));
    QCOMPARE(labelText(page->findChild<TRectangle *>("FreetextBlock")), lan(224) + ":" + lan(458));
    QCOMPARE(labelText(page->findChild<TRectangle *>("StreetBlock")), lan(147) + ": " + lan(458));
    QCOMPARE(labelText(page->findChild<TRectangle *>("SmUrlBlock")), "Social media " + lan(458));
    for (int nr = 1; nr <= 3; ++nr) {
        auto *photo = page->findChild<TRectangle *>("PhotoBlock" + QString::number(nr));
        QVERIFY(photo);
        QCOMPARE(labelText(photo), lan(226) + " #" + QString::number(nr) + " " + lan(458));
        QCOMPARE(photo->height(), 50);
        QVERIFY(!page->findChild<TRectangle *>("CaptionBlock" + QString::number(nr))); // kind 1
    }
    // No icons on the editor overview.
    QVERIFY(!page->findChild<TRectangle *>("StreetBlock")->findChild<TImage *>("Icon"));
}

void TstDetailBlocks::editorTapsOpenThePieceEditors()
{
    // An empty editor means the tap must lead nowhere. A piece above zero is the number the editor
    // must be opened with; the -1 of the date row sends the check to daterangemode instead.
    struct Case {
        QString page;
        QString block;
        QString editor;
        int piece;
    };
    const QList<Case> cases{
        {"P", "AlertBlock", "P2", 1},     {"P", "FreetextBlock", "P2", 2}, {"P", "StreetBlock", "P3", 1},
        {"P", "PhoneBlock", "P3", 2},     {"P", "EmailBlock", "P3", 4},    {"P", "SmUrlBlock", "P3", 7},
        {"P", "CaptionBlock2", "P2", 12}, {"P", "DateBlock", "C", -1},     {"P3", "PhoneBlock", "P3", 2},
        {"P3", "StreetBlock", "", 0}, // not touchable on the contact editor
    };
    for (const Case &c : cases) {
        // A new page for each case, so that findChild cannot return a block built for the previous
        // one. The old page is deleted with its blocks.
        page = std::make_unique<QWidget>();
        page->resize(360, 2000);
        page->show();
        currentpage = c.page;
        // Cleared together with the piece numbers, so what an earlier tap left behind cannot make
        // this case pass.
        nav = {};
        textpiece = contactpiece = 0;
        tItem ad = fullAd();
        int y = items->showalerttext(page.get(), 0, 65, ad);
        y = items->showFreetext(page.get(), y, 65, ad);
        y = items->showDate(page.get(), y, 65, ad);
        y = items->showStreet(page.get(), y, 40, ad);
        y = items->showPhone(page.get(), y, 40, ad);
        y = items->showemail(page.get(), y, 40, ad);
        y = items->showsm_url(page.get(), y, 40, ad);
        // Caption 2 is empty in this ad, and its block must still be there to tap on the overview.
        items->showCaption(page.get(), y, 40, ad, 2);
        auto *block = page->findChild<TRectangle *>(c.block);
        QVERIFY2(block, qPrintable(c.block));
        QTest::mouseClick(block, Qt::LeftButton, {}, QPoint(block->width() / 2, block->height() / 2));
        const QString what = c.page + "/" + c.block;
        QVERIFY2(opened.isEmpty(), qPrintable(what));
        QCOMPARE(nav.code, c.editor);
        if (c.editor.isEmpty())
            continue;
        // The way back is P in each of these cases, also for the phone row that was tapped on P3
        // itself.
        QCOMPARE(nav.returnpage, QStringLiteral("P"));
        if (c.piece > 0) {
            // P2 gets its work through textpiece and textitem, P3 through contactpiece and
            // contactitem. The item must be this ad, not just any item with the right piece
            // number.
            const bool text = c.editor == QLatin1String("P2");
            QCOMPARE(text ? textpiece : contactpiece, c.piece);
            QCOMPARE(text ? textitem.id : contactitem.id, ad.id);
        } else {
            QCOMPARE(daterangemode, 3);
        }
    }

    // A photo on the overview opens the photo editor for photo kinds and explains otherwise.
    currentpage = QStringLiteral("P");
    for (int kind : {2, 1}) {
        page = std::make_unique<QWidget>();
        page->resize(360, 2000);
        page->show();
        nav = {};
        tItem ad = fullAd();
        ad.kind = kind;
        items->showphoto(page.get(), 0, 40, ad, 3);
        auto *block = page->findChild<TRectangle *>(QStringLiteral("PhotoBlock3"));
        QTest::mouseClick(block, Qt::LeftButton, {}, QPoint(10, 10));
        if (kind == 2) {
            QCOMPARE(nav.code, QStringLiteral("M2A2"));
            QCOMPARE(phototarget, 3);
        } else {
            QCOMPARE(nav.count, 0);
            // The whole list is compared and it is not cleared in this test, so this also proves
            // that none of the earlier taps, including the one for kind 2, showed a toast.
            QCOMPARE(toasts, QStringList{lan(460)});
        }
    }
}

void TstDetailBlocks::streetShowsTheAdOnTheMap()
{
    const tItem ad = fullAd();
    items->showStreet(page.get(), 0, 40, ad);
    page->show();
    auto *row = page->findChild<TRectangle *>(QStringLiteral("StreetBlock"));
    QVERIFY(row->findChild<TImage *>(QStringLiteral("Icon")));
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, 10));
    QCOMPARE(nav.code, QStringLiteral("WX2"));
    QCOMPARE(nav.returnpage, QStringLiteral("B1B1"));
    QCOMPARE(mapdata.map_usage, 3);
    // Compared as a whole number of ten-thousandths of a degree, since the way through radians is
    // not exact: 51.4426 * 10000 rounds to 514426.
    QCOMPARE(qRound(mapdata.showlat * 10000), 514426);
    // The map is a page of the program itself, so a tap on the street must not go through the link
    // opener.
    QVERIFY(opened.isEmpty());
}

void TstDetailBlocks::photoTapOpensTheViewer()
{
    QVERIFY(writePicture(datadir + "zeezicht-1.png", QSize(400, 300)));
    items->showphoto(page.get(), 0, 40, fullAd(), 1);
    page->show();
    auto *photo = page->findChild<TImage *>(QStringLiteral("Photo1"));
    // The tap goes to the picture itself, not to the block around it, so the picture has to react
    // on its own.
    QTest::mouseClick(photo, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(nav.code, QStringLiteral("W2"));
    QCOMPARE(viewpicture, QStringLiteral("zeezicht-1.png"));
}

void TstDetailBlocks::agendaRowOpensTheAdsAgenda()
{
    const int y = items->showAgendaButton(page.get(), 7, 40, fullAd());
    page->show();
    auto *row = page->findChild<TRectangle *>(QStringLiteral("AgendaButton"));
    // The row is as high as the 40 passed in and adds no gap: from 7 the next block starts at 47.
    QCOMPARE(y, 7 + 40);
    QCOMPARE(labelText(row), QStringLiteral("Agenda"));
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, 10));
    QCOMPARE(nav.code, QStringLiteral("K3"));
    QCOMPARE(agendaitem_id, 31);
    // The agenda page must be told to load again, or it could go on showing the events of another
    // ad.
    QVERIFY(itemagenda_mustrefresh);
}

void TstDetailBlocks::outsideTextIsPlain()
{
    tItem ad = fullAd();
    ad.freetext = QStringLiteral("<b>bold</b> & <img src=x>");
    items->showFreetext(page.get(), 0, 65, ad);
    auto *label = page->findChild<TRectangle *>(QStringLiteral("FreetextBlock"))->findChild<QLabel *>();
    // This is the check that counts: a QLabel left on its default format would show this text as
    // markup, while text() returns the same string in both cases.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), ad.freetext);
}

void TstDetailBlocks::extraWebsiteShowsItsWholeAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("besideCaption");
    QTest::newRow("short, beside its caption") << "zeezicht.nl" << true;
    QTest::newRow("long host, under its caption") << "https://www.bakkerijdebruijn.example.nl/taarten" << false;
}

// The extra website's address is never cut: a short one stands beside its caption, a long one
// under it, and every line of it fits its label.
void TstDetailBlocks::extraWebsiteShowsItsWholeAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, besideCaption);
    tItem ad = fullAd();
    ad.extrawebsite = address;
    ad.extrawebsitecaption = QStringLiteral("Taarten bestellen");
    const int bottom = items->showExtraWebsite(page.get(), 0, 40, ad);
    auto *block = page->findChild<TRectangle *>(QStringLiteral("ExtraWebsiteBlock"));
    QVERIFY(block);
    auto *caption = block->findChild<QLabel *>(QStringLiteral("CaptionLabel"));
    auto *label = block->findChild<QLabel *>(QStringLiteral("TextLabel"));
    // Lays the address out again with the label's own font and width to measure each line. Word
    // wrap does not break inside a word, so a part too long for the label comes out wider than it
    // and fails, with that part in the message.
    QTextLayout layout(address, label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->width());
        QVERIFY2(line.naturalTextWidth() <= label->width(),
                 qPrintable(address.mid(line.textStart(), line.textLength())));
    }
    layout.endLayout();
    QCOMPARE(caption->geometry().intersects(label->geometry()), false);
    // Beside means that the address starts above the bottom of the caption; under means that it
    // starts at or below it.
    QCOMPARE(label->y() < caption->geometry().bottom(), besideCaption);
    // QRect's bottom is the last row inside the rectangle, y + height - 1, so it must be strictly
    // less than the block's height for the address to fit.
    QVERIFY(label->geometry().bottom() < block->height());
    QVERIFY(bottom >= block->geometry().bottom());
}

QTEST_MAIN(TstDetailBlocks)
#include "tst_detailblocks.moc"
