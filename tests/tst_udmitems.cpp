/*
 * Builds ad blocks and rows on plain widgets, then checks the child widgets they contain and what
 * a mouse click on them does. A test takes one of two sample ads, changes a few fields, hands it
 * to a show method of items and looks up the result by object name, so names such as Rectangle1
 * and TitleLabel are part of what is tested. Layout and tap behaviour also depend on shared
 * globals such as currentpage, scale and resultlistmode, which are set before the block is built.
 * The outcome of a tap is read from nav and from globals such as searchfor and selecteditem. The
 * show methods return the y for the next block, which lets calls be chained into a list.
 */
#include "common/texthelpers.h"
#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "listing/blockparts.h"
#include "listing/listingstate.h"
#include "listing/udmitems.h"
#include "listingfixture.h"
#include "net/requestglobals.h"
#include "net/udmpictures.h"
#include "testsupport.h"
#include "ui/timage.h"
#include "ui/trectangle.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using blockparts::TBadgeStamp;

namespace {

// An ad of kind 1 with its own fonts and colours, the kind whose style the title block follows.
// ResetItem has to run before the assignments, since it would otherwise undo them. Colours are
// 0xAARRGGBB. Several tests rely on these exact numbers: id 4711, dx 1460 (shown as 1.5 km) and
// the category texts 901 and 924.
tItem styledAd()
{
    tItem item;
    ResetItem(item);
    item.id = 4711;
    item.kind = 1;
    item.title = QStringLiteral("Bakkerij De Molen");
    item.subtitle = QStringLiteral("Bread & cakes since 1921");
    item.title_font_size = 22;
    item.subtitle_font_size = 12;
    item.title_font_color = 0xFF7A1F00;
    item.title_bg_color = 0xFFFFF4D6;
    item.subtitle_font_color = 0xFF5A4A2A;
    item.title_font_name = QStringLiteral("DejaVu Serif");
    item.title_is_picture = 1;
    item.fn_logo = QStringLiteral("molen-logo.png");
    item.street = QStringLiteral("Kerkstraat 12");
    item.city_name = QStringLiteral("Vlissingen");
    item.dx = 1460;
    item.cat_lanid = 901;
    item.subcat_lanid = 924;
    return item;
}

// An ad of kind 0, for which showtitle uses fixed colours and sizes instead of the ad's own. It
// sets no logo, font or colour, so those fields keep what ResetItem gave them.
tItem plainAd()
{
    tItem item;
    ResetItem(item);
    item.id = 12;
    item.kind = 0;
    item.title = QStringLiteral("Fietsenmaker Jansen");
    item.subtitle = QStringLiteral("Repairs while you wait");
    item.street = QStringLiteral("Walstraat 3");
    item.dx = 320;
    item.cat_lanid = 909;
    item.subcat_lanid = 955;
    return item;
}

// Searches the whole tree below the block, not just its direct children, and gives null when there
// is no such label. Callers check the result before using it.
QLabel *label(QWidget *block, const char *name) { return block->findChild<QLabel *>(QString::fromLatin1(name)); }

// Makes a small test image: a filled background with a white ring, inset by a fifth on each side.
// For 120 x 120 the inset is 24, the ring's box 72 wide and the pen 12. The result must be
// checked, because a failed save would only show up later as a missing logo.
[[nodiscard]] bool writePicture(const QString &path, QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QPainter p(&image);
    p.setPen(QPen(Qt::white, size.width() / 10.0));
    p.drawEllipse(
        QRect(QPoint(0, 0), size).adjusted(size.width() / 5, size.height() / 5, -size.width() / 5, -size.height() / 5));
    // Painting has to end before the image is saved, as the painter is still active on it until
    // then.
    p.end();
    return image.save(path);
}

} // namespace

// The private base supplies the page widget, the items object under test and the recorded
// navigation. Qt Test pairs a slot with the slot of the same name plus _data and runs it once for
// each row of that table, so the two names must stay in step.
class TstUdmItems : public QObject, private listingtest::Listing {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void needlightcolor_data();
    void needlightcolor();
    void titleStyle_data();
    void titleStyle();
    void longTitleShrinksToTenAndNoFurther();
    void missingFontFallsBackToCloseFamily_data();
    void missingFontFallsBackToCloseFamily();
    void distanceShownOnlyWithStreet_data();
    void distanceShownOnlyWithStreet();
    void homePageBlockHasNoStrokeAndSubcategory();
    void badgeColours_data();
    void badgeColours();
    void blockTap_data();
    void blockTap();
    void teamMemberTapOnDetailPageStartsMailing();
    void ownerStatusPanel();
    void rowsStackAndCarryTheirTexts();
    void logoComesFromTheCache();
    void outsideTextIsPlainText();
    void buildingManyBlocks();
    void rendersCards_data();
    void rendersCards();
};

// A failure here stops the whole run, since the expected texts fetched with lan() depend on the
// language being loaded.
void TstUdmItems::initTestCase() { QVERIFY(LoadEnglishTexts()); }

// Runs before each data row as well as before each plain test, so changes a row makes to the page
// do not pile up in the next one. If SetUp fails, the test function itself is skipped.
void TstUdmItems::init() { QVERIFY(SetUp(QStringLiteral("B1B"), QSize(360, 640))); }

void TstUdmItems::cleanup() { TearDown(); }

void TstUdmItems::needlightcolor_data()
{
    QTest::addColumn<quint32>("color");
    QTest::addColumn<bool>("light");
    QTest::newRow("white") << 0xFFFFFFFFu << false;
    QTest::newRow("black") << 0xFF000000u << true;
    // Greys 128 and 129 pin the threshold from both sides: 128 still needs light text, 129 does
    // not.
    QTest::newRow("grey 128 is dark enough") << 0xFF808080u << true;
    QTest::newRow("grey 129") << 0xFF818181u << false;
    QTest::newRow("dark blue") << 0xFF00008Bu << true;
    // Red and lime both have one channel at 255 and two at 0, yet give opposite answers. A plain
    // average of the channels would be 85 for both, so the channels must be weighted differently.
    QTest::newRow("pure red") << 0xFFFF0000u << true;
    QTest::newRow("green") << 0xFF008000u << true;
    QTest::newRow("lime") << 0xFF00FF00u << false;
    QTest::newRow("gold") << 0xFFFFD700u << false;
    QTest::newRow("yellow") << 0xFFFFFF00u << false;
    QTest::newRow("alpha is ignored") << 0x00FFFFFFu << false;
}

void TstUdmItems::needlightcolor()
{
    QFETCH(quint32, color);
    QFETCH(bool, light);
    QCOMPARE(TdmItems::needlightcolor(color), light);
}

// The style number works as a set of bits: 5 (4 + 1) gives bold and italic, 2 gives underline.
// Expected sizes are design sizes before scaling, which is why the plain ad has 24 and 11 at both
// 1x and 2x.
void TstUdmItems::titleStyle_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("titleStyle");
    QTest::addColumn<int>("titleSize");
    QTest::addColumn<int>("subtitleSize");
    QTest::addColumn<double>("scaleFactor");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<double>("expectTitle");
    QTest::addColumn<double>("expectSubtitle");
    QTest::addColumn<quint32>("expectFill");
    QTest::addColumn<quint32>("expectTitleColor");
    QTest::addColumn<quint32>("expectSubtitleColor");
    // A plain ad ignores the ad's own style.
    QTest::newRow("plain") << 0 << 5 << 18 << 14 << 1.0 << false << false << false << 24.0 << 11.0 << 0xFFFFFFFFu
                           << 0xFF00008Bu << 0xFF000000u;
    QTest::newRow("plain at 2x") << 0 << 0 << 18 << 14 << 2.0 << false << false << false << 24.0 << 11.0 << 0xFFFFFFFFu
                                 << 0xFF00008Bu << 0xFF000000u;
    QTest::newRow("bold italic") << 1 << 5 << 18 << 14 << 1.0 << true << true << false << 18.0 << 14.0 << 0xFFFFF4D6u
                                 << 0xFF7A1F00u << 0xFF5A4A2Au;
    QTest::newRow("underlined") << 1 << 2 << 18 << 14 << 1.0 << false << false << true << 18.0 << 14.0 << 0xFFFFF4D6u
                                << 0xFF7A1F00u << 0xFF5A4A2Au;
    // A subtitle of 14 is left alone beside a title of 18, but comes down to 12.1 beside a title
    // of 12.
    QTest::newRow("subtitle capped at 12.1") << 1 << 0 << 12 << 14 << 1.0 << false << false << false << 12.0 << 12.1
                                             << 0xFFFFF4D6u << 0xFF7A1F00u << 0xFF5A4A2Au;
}

void TstUdmItems::titleStyle()
{
    QFETCH(int, kind);
    QFETCH(int, titleStyle);
    QFETCH(int, titleSize);
    QFETCH(int, subtitleSize);
    QFETCH(double, scaleFactor);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(double, expectTitle);
    QFETCH(double, expectSubtitle);
    QFETCH(quint32, expectFill);
    QFETCH(quint32, expectTitleColor);
    QFETCH(quint32, expectSubtitleColor);
    scale = scaleFactor;
    // The page widens along with the scale, so at 2x it is 720 wide and the title has the same
    // room in design units. Without this the title could shrink for lack of space and miss its
    // expected size.
    page->resize(int(360 * scale), 640);
    tItem item = styledAd();
    item.kind = kind;
    item.title = QStringLiteral("Molen");
    item.title_style = titleStyle;
    item.title_font_size = titleSize;
    item.subtitle_font_size = subtitleSize;
    item.subtitle_font_style = titleStyle;

    items->showtitle(page.get(), 5, 65, item, true, true, false);
    auto *block = page->findChild<TRectangle *>("Rectangle1");
    QVERIFY(block);
    QCOMPARE(block->fill().rgba(), expectFill);
    QLabel *title = label(block, "TitleLabel");
    QVERIFY(title);
    QCOMPARE(title->property("designSize").toDouble(), expectTitle);
    // The designSize property holds the unscaled size and the font the rounded pixels: 24.0 at 2x
    // gives 48, and 12.1 at 1x gives 12.
    QCOMPARE(title->font().pixelSize(), int(std::lround(expectTitle * scale)));
    QCOMPARE(title->font().bold(), bold);
    QCOMPARE(title->font().italic(), italic);
    QCOMPARE(title->font().underline(), underline);
    QCOMPARE(blockparts::labelColor(title).rgba(), expectTitleColor);
    QLabel *subtitle = label(block, "SubtitleLabel");
    QVERIFY(subtitle);
    QCOMPARE(subtitle->property("designSize").toDouble(), expectSubtitle);
    QCOMPARE(subtitle->font().pixelSize(), int(std::lround(expectSubtitle * scale)));
    QCOMPARE(blockparts::labelColor(subtitle).rgba(), expectSubtitleColor);
    QCOMPARE(subtitle->text(), QStringLiteral("Bread & cakes since 1921"));
}

// The title gets smaller until it fits, with 10 as the floor even if the text is still too long.
// The second half shows that a short title keeps the size it asked for, here 16.
void TstUdmItems::longTitleShrinksToTenAndNoFurther()
{
    tItem item = styledAd();
    item.title_font_size = 40;
    item.title = QStringLiteral("The very long name of a shop that will never fit on one line of a phone");
    items->showtitle(page.get(), 5, 65, item, true, true, false);
    QCOMPARE(page->findChild<QLabel *>("TitleLabel")->property("designSize").toDouble(), 10.0);

    item.title = QStringLiteral("Short");
    item.title_font_size = 16;
    // A new parent is needed because findChild on the page would return the label of the first
    // block again.
    QWidget other;
    other.resize(360, 200);
    items->showtitle(&other, 5, 65, item, true, true, false);
    QCOMPARE(other.findChild<QLabel *>("TitleLabel")->property("designSize").toDouble(), 16.0);
}

// The rows depend on the fonts of the machine: the three DejaVu families must be installed and the
// other named fonts must be absent. With Comic Sans MS installed, for example, the second row
// would fail.
void TstUdmItems::missingFontFallsBackToCloseFamily_data()
{
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("expected");
    QTest::newRow("installed") << "DejaVu Sans Mono"
                               << "DejaVu Sans Mono";
    QTest::newRow("missing sans") << "Comic Sans MS"
                                  << "DejaVu Sans";
    QTest::newRow("missing serif") << "Times New Roman"
                                   << "DejaVu Serif";
    QTest::newRow("missing typewriter") << "Courier New"
                                        << "DejaVu Sans Mono";
    QTest::newRow("made-up name") << "Zyxwv Fancy 123"
                                  << "DejaVu Sans";
}

void TstUdmItems::missingFontFallsBackToCloseFamily()
{
    QFETCH(QString, wanted);
    QFETCH(QString, expected);
    tItem item = styledAd();
    item.title_font_name = wanted;
    item.subtitle_font_name = wanted;
    const int below = items->showtitle(page.get(), 5, 65, item, true, true, false);
    QLabel *title = page->findChild<QLabel *>("TitleLabel");
    QCOMPARE(title->font().family(), expected);
    // The font's own family is only the name that was asked for. QFontInfo tells which family is
    // really used, so both have to match to prove that Qt made no further substitution.
    QCOMPARE(QFontInfo(title->font()).family(), expected);
    QCOMPARE(page->findChild<QLabel *>("SubtitleLabel")->font().family(), expected);
    // The block keeps its designed size whatever the font.
    QCOMPARE(below, int(std::lround(5 + 5 + 350.0 / 6)));
    QCOMPARE(title->text(), item.title);
    QVERIFY(title->width() > 100 && title->height() > 10);
}

// A distance needs all of these at once: a street, putdx set, a dx other than zero and a photo1
// that is not AGENDA. Values below a kilometre stay in metres (125 m), while 1460 is rounded to
// one decimal as 1.5 km.
void TstUdmItems::distanceShownOnlyWithStreet_data()
{
    QTest::addColumn<QString>("street");
    QTest::addColumn<int>("dx");
    QTest::addColumn<bool>("putdx");
    QTest::addColumn<QString>("photo1");
    QTest::addColumn<QString>("expected"); // empty: no distance label
    QTest::newRow("shown") << "Kerkstraat 12" << 1460 << true << ""
                           << "1.5 km";
    QTest::newRow("metres") << "Kerkstraat 12" << 125 << true << ""
                            << "125 m";
    QTest::newRow("no street") << "" << 9999999 << true << ""
                               << "";
    QTest::newRow("not asked") << "Kerkstraat 12" << 1460 << false << ""
                               << "";
    QTest::newRow("zero") << "Kerkstraat 12" << 0 << true << ""
                          << "";
    QTest::newRow("agenda event") << "Kerkstraat 12" << 1460 << true << "AGENDA"
                                  << "";
}

void TstUdmItems::distanceShownOnlyWithStreet()
{
    QFETCH(QString, street);
    QFETCH(int, dx);
    QFETCH(bool, putdx);
    QFETCH(QString, photo1);
    QFETCH(QString, expected);
    tItem item = styledAd();
    item.street = street;
    item.dx = dx;
    item.photo1 = photo1;
    items->showtitle(page.get(), 5, 65, item, putdx, true, false);
    QLabel *distance = page->findChild<QLabel *>("DistanceLabel");
    // A missing label is turned into a null string, which compares equal to the empty string used
    // in the rows that expect no distance.
    QCOMPARE(distance ? distance->text() : QString(), expected);
    if (distance) // dark text on the light fill of this ad
        QCOMPARE(blockparts::labelColor(distance).rgba(), 0xFF000000u);
}

// The same ad is built in three settings, each on its own parent so that the lookups by name find
// the right block. Page A gives no stroke and the subcategory alone. On B1B, resultlistmode 2
// gives a stroke and both category and subcategory, and mode 1 gives no category label.
void TstUdmItems::homePageBlockHasNoStrokeAndSubcategory()
{
    currentpage = QStringLiteral("A");
    items->showtitle(page.get(), 5, 65, styledAd(), false, false, false);
    auto *block = page->findChild<TRectangle *>("Rectangle1");
    QVERIFY(!block->hasStroke());
    QCOMPARE(page->findChild<QLabel *>("CategoryLabel")->text(), lan(924));
    // The block opens the detail page B1B1 and remembers the page it was tapped on, here A, as the
    // one to return to.
    QTest::mouseClick(block, Qt::LeftButton);
    QCOMPARE(nav.code, QStringLiteral("B1B1"));
    QCOMPARE(nav.returnpage, QStringLiteral("A"));

    QWidget results;
    results.resize(360, 300);
    currentpage = QStringLiteral("B1B");
    resultlistmode = 2;
    items->showtitle(&results, 5, 65, styledAd(), true, true, false);
    QVERIFY(results.findChild<TRectangle *>("Rectangle1")->hasStroke());
    QCOMPARE(results.findChild<QLabel *>("CategoryLabel")->text(), lan(901) + " - " + lan(924));
    resultlistmode = 1;
    QWidget ordinary;
    ordinary.resize(360, 300);
    items->showtitle(&ordinary, 5, 65, styledAd(), true, true, false);
    QVERIFY(!ordinary.findChild<QLabel *>("CategoryLabel"));
}

// The badge number chooses the colour pair, while the page decides whether there is a badge at
// all: number 2 gives none on page A, and number 0 gives none anywhere it is tried. The zero
// colours in those two rows are never compared.
void TstUdmItems::badgeColours_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<quint32>("fill");
    QTest::addColumn<quint32>("ink");
    QTest::newRow("1 red on gold") << 1 << "B1B" << true << 0xFFFFD700u << 0xFFFF0000u;
    QTest::newRow("4 gold on black") << 4 << "B1B1" << true << 0xFF000000u << 0xFFFFD700u;
    QTest::newRow("5 black on gold") << 5 << "D" << true << 0xFFFFD700u << 0xFF000000u;
    QTest::newRow("6 pink on black") << 6 << "A4" << true << 0xFF000000u << 0xFFFFC0CBu;
    QTest::newRow("not on the home page") << 2 << "A" << false << 0u << 0u;
    QTest::newRow("none") << 0 << "B1B" << false << 0u << 0u;
}

void TstUdmItems::badgeColours()
{
    QFETCH(int, number);
    // This local variable hides the fixture's page widget of the same name, so the widget is
    // reached through this->page below.
    QFETCH(QString, page);
    QFETCH(bool, shown);
    QFETCH(quint32, fill);
    QFETCH(quint32, ink);
    currentpage = page;
    tItem item = styledAd();
    item.badgenumber = number;
    item.badgetekst = QStringLiteral("Sale!");
    items->showtitle(this->page.get(), 5, 65, item, true, true, false);
    auto *badge = this->page->findChild<TBadgeStamp *>("Badge");
    QCOMPARE(badge != nullptr, shown);
    // Rows without a badge are finished here; the checks that follow would dereference null.
    if (!badge)
        return;
    QCOMPARE(badge->fill().rgba(), fill);
    QCOMPARE(badge->stroke().rgba(), ink);
    QCOMPARE(badge->textColor().rgba(), ink);
    QCOMPARE(badge->text(), QStringLiteral("Sale!"));
    // The tilted badge stays whole inside its block.
    auto *block = this->page->findChild<TRectangle *>("Rectangle1");
    // The badge's geometry is relative to its parent and the block's rect starts at 0,0, so this
    // comparison counts on the badge being a direct child of the block.
    QVERIFY(block->rect().contains(badge->geometry()));
}

// The page and the kind of ad together choose the target. An ad marked AGENDA among the results
// goes to page K, while an ordinary ad goes to B1B1 from B1B, A4 and K. Pages D and P lead to
// their own D1 and P1.
void TstUdmItems::blockTap_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("photo1");
    QTest::addColumn<QString>("expectCode");
    QTest::addColumn<QString>("expectReturn");
    QTest::newRow("results") << "B1B"
                             << ""
                             << "B1B1"
                             << "B1B";
    QTest::newRow("event among results") << "B1B"
                                         << "AGENDA"
                                         << "K"
                                         << "B1B";
    QTest::newRow("what's up") << "A4"
                               << ""
                               << "B1B1"
                               << "A4";
    QTest::newRow("agenda") << "K"
                            << ""
                            << "B1B1"
                            << "K";
    QTest::newRow("owner's list") << "D"
                                  << ""
                                  << "D1"
                                  << "D";
    QTest::newRow("piece editor") << "P"
                                  << ""
                                  << "P1"
                                  << "P";
}

void TstUdmItems::blockTap()
{
    QFETCH(QString, page);
    QFETCH(QString, photo1);
    QFETCH(QString, expectCode);
    QFETCH(QString, expectReturn);
    currentpage = page;
    // Starts at a value other than the expected 1, so the check below proves that the tap set it.
    detailsource = 3;
    tItem item = styledAd();
    item.photo1 = photo1;
    item.startdate = ToTDateTime(QDate(2026, 12, 24));
    // The index is the ad's place in itemlist, which holds the plain ad at 0 and this one at 1. It
    // must match the list, as the D row expects the ad with id 4711 to end up in selecteditem.
    item.index = 1;
    itemlist = {plainAd(), item};
    pieceitem = item;
    items->showtitle(this->page.get(), 5, 65, item, true, true, false);
    QTest::mouseClick(this->page->findChild<TRectangle *>("Rectangle1"), Qt::LeftButton);

    // One click must lead to exactly one navigation, so a tap handled twice would fail here.
    QCOMPARE(nav.count, 1);
    QCOMPARE(nav.code, expectCode);
    QCOMPARE(nav.returnpage, expectReturn);
    QCOMPARE(detailsource, 1);
    QVERIFY(searchfor.mustrefresh_item);
    // On page D the id passed on is 1, the same as the index set above, and not the ad's own id of
    // 4711 as on the other pages.
    QCOMPARE(searchfor.item_id, page == "D" ? 1 : 4711);
    // An event tap also moves the agenda to the day of the event, passed as year-month-day text.
    if (expectCode == "K") {
        QVERIFY(agenda_mustrefresh);
        QCOMPARE(agenda_startdate, QStringLiteral("2026-12-24"));
    }
    if (page == "D")
        QCOMPARE(selecteditem.id, 4711);
    if (page == "P")
        QCOMPARE(titleitem.title, item.title);
}

// For a team member a tap on the detail page opens the mail page K2 instead of an ad. Title,
// address and id of the ad are handed over in globals, along with a picture of the page area saved
// as a file.
void TstUdmItems::teamMemberTapOnDetailPageStartsMailing()
{
    currentpage = QStringLiteral("B1B1");
    profile.is_team = true;
    QWidget area;
    area.resize(360, 500);
    // The function returns the widget that gets photographed. It refers to a local variable, so it
    // can only be called while this test is running.
    items->pageArea = [&area] { return &area; };
    tItem item = styledAd();
    item.email = QStringLiteral("info@molen.example");
    items->showtitle(&area, 5, 65, item, false, false, false);
    QTest::mouseClick(area.findChild<TRectangle *>("Rectangle1"), Qt::LeftButton);
    QCOMPARE(nav.code, QStringLiteral("K2"));
    QCOMPARE(nav.returnpage, QStringLiteral("B1B1"));
    QCOMPARE(mailmode, 2);
    QCOMPARE(mailtitle, item.title);
    QCOMPARE(mailemail, item.email);
    QCOMPARE(mailitem_id, item.id);
    QImage shot(datadir + "mailplaatje.jpg");
    // The picture covers the whole area of 360 x 500, not just the block that was tapped.
    QCOMPARE(shot.size(), QSize(360, 500));
}

void TstUdmItems::ownerStatusPanel()
{
    currentpage = QStringLiteral("D");
    profile.is_team = true;
    tItem item = styledAd();
    item.returnpage = QStringLiteral("D");
    item.publiceren = 1;
    item.promocode = QStringLiteral("AB123CD");
    // Puts the removal time in the past, which is what brings up the bold red expiry text.
    item.removetime = Now() - 1;
    const int below = items->showtitle(page.get(), 5, 65, item, false, true, false);
    QLabel *expiry = page->findChild<QLabel *>("ExpiryLabel");
    QVERIFY(expiry);
    QCOMPARE(expiry->text(), lan(204));
    QVERIFY(expiry->font().bold());
    QCOMPARE(blockparts::labelColor(expiry).rgba(), 0xFFFF0000u);
    QCOMPARE(page->findChild<QLabel *>("PromoLabel")->text(), QStringLiteral("AB123CD"));
    QCOMPARE(page->findChild<QLabel *>("StreetLabel")->text(), item.street);
    QVERIFY(!page->findChild<QLabel *>("UnpublishedLabel"));
    auto *block = page->findChild<TRectangle *>("Rectangle1");
    // The status lines make the block grow by at least 50 over its normal 350 / 6, so to 108 or
    // more. The returned y has to include that growth, or the next block would overlap this one.
    QVERIFY(block->height() >= int(350.0 / 6 + 50));
    QCOMPARE(below, 5 + 5 + block->height());

    // Now the ad is unpublished and blocked. Its removal time is still in the past, yet the expiry
    // label must stay away: the unpublished text takes its place.
    item.publiceren = 0;
    item.blokkeren = 1;
    QWidget other;
    other.resize(360, 300);
    items->showtitle(&other, 5, 65, item, false, true, false);
    QCOMPARE(other.findChild<QLabel *>("UnpublishedLabel")->text(), QStringLiteral("Not published (yet)"));
    QCOMPARE(other.findChild<QLabel *>("BlockedLabel")->text(), QStringLiteral("(Ad blocked by Admin)"));
    QVERIFY(!other.findChild<QLabel *>("ExpiryLabel"));
}

// Goes through three kinds of row on several pages. The page code changes both what a row shows
// and where a tap leads, so it is set again before each part.
void TstUdmItems::rowsStackAndCarryTheirTexts()
{
    // Owner's compact rows and small-ad rows stack below each other.
    currentpage = QStringLiteral("A7A");
    tItem small = plainAd();
    small.displayname = QStringLiteral("Marieke");
    small.city_name = QStringLiteral("Middelburg");
    small.inserted = float(ToTDateTime(QDate(2026, 11, 30)));
    small.index = 0;
    itemlist = {small};
    int y = items->showsmallItem(page.get(), 5, 65, small);
    // A small row is 40 high with a gap of 5 above it, so y goes from 5 to 50 and then to 95.
    QCOMPARE(y, 5 + 5 + 40);
    y = items->showsmallItem(page.get(), y, 65, small);
    QCOMPARE(y, 5 + 2 * 45);
    QCOMPARE(page->findChild<QLabel *>("PlaceLabel")->text(), QStringLiteral("Marieke, Middelburg"));
    QCOMPARE(page->findChild<QLabel *>("DateLabel")->text(), QStringLiteral("2026-11-30"));
    QTest::mouseClick(page->findChild<TRectangle *>("Rectangle1"), Qt::LeftButton);
    QCOMPARE(nav.code, QStringLiteral("A7A1"));
    QCOMPARE(selecteditem.displayname, QStringLiteral("Marieke"));

    // On A7B the place label leaves out the name and keeps the city. A tap there copies the ad
    // into smallad and sets smallad_mustfill, where A7A filled selecteditem.
    currentpage = QStringLiteral("A7B");
    QWidget mine;
    mine.resize(360, 200);
    items->showsmallItem(&mine, 5, 65, small);
    QCOMPARE(mine.findChild<QLabel *>("PlaceLabel")->text(), QStringLiteral("Middelburg"));
    QTest::mouseClick(mine.findChild<TRectangle *>("Rectangle1"), Qt::LeftButton);
    QCOMPARE(nav.code, QStringLiteral("A7B1"));
    QCOMPARE(smallad.title, small.title);
    QVERIFY(smallad_mustfill);

    currentpage = QStringLiteral("D");
    QWidget owner;
    owner.resize(360, 200);
    tItem ad = styledAd();
    ad.publiceren = 0;
    const int below = items->showshorttitle(&owner, 5, 65, ad, false, false, false);
    auto *row = owner.findChild<TRectangle *>("Rectangle1");
    QCOMPARE(below, 5 + 5 + row->height());
    QCOMPARE(owner.findChild<QLabel *>("UnpublishedLabel")->text(), lan(295));

    currentpage = QStringLiteral("B1B");
    QWidget list;
    list.resize(360, 400);
    tItem near = styledAd();
    near.badgenumber = 2;
    near.badgetekst = QStringLiteral("New");
    // A line is 65 high; its card leaves 5 above and below.
    QCOMPARE(items->showshorttitleInDeBuurt(&list, 20, near), 20 + 65);
    // Only direct children count, so any rectangle nested inside a row is left out. The search
    // runs again at each call, which is how the row added later becomes number 1.
    auto lines = [&list] { return list.findChildren<TRectangle *>("Rectangle1", Qt::FindDirectChildrenOnly); };
    QCOMPARE(lines().size(), 1);
    TRectangle *line = lines().at(0);
    // With y at 20 the card runs from 25 to 80, and the next line starts at 85. Sideways it leaves
    // 10 on both sides of the 360 wide list.
    QCOMPARE(line->geometry(), QRect(10, 25, 340, 55));
    QCOMPARE(line->findChild<QLabel *>("DistanceLabel")->text(), QStringLiteral("1.5 km"));
    QCOMPARE(line->findChild<QLabel *>("CategoryLabel")->text(), lan(924));
    QVERIFY(line->findChild<TBadgeStamp *>("Badge"));
    QCOMPARE(line->fill().rgba(), 0xFFFAFAD2u);

    // A long subtitle stops short of the street on their shared line.
    near.subtitle = QStringLiteral("Open podium met lokale bands, elke vrijdag en zaterdag tot middernacht, "
                                   "met een lange uitleg over het programma van de hele zomer");
    near.street = QStringLiteral("Boulevard de Ruyter 104");
    items->showshorttitleInDeBuurt(&list, 85, near);
    line = lines().at(1);
    auto *street = line->findChild<QLabel *>("StreetLabel");
    auto *sub = street->findChild<QLabel *>("SubtitleLabel");
    // The street text ends at the right edge of its label, so it begins at the label's width minus
    // the text's width. The subtitle label is a child of the street label, which puts its x in the
    // same coordinates and lets the two be compared directly.
    const int streetLeft = street->width() - street->fontMetrics().horizontalAdvance(near.street);
    // Character 0x2026 is the ellipsis, which shows that the subtitle was cut to fit rather than
    // simply running on under the street.
    QVERIFY(sub->text().endsWith(QChar(0x2026)));
    QVERIFY(sub->x() + sub->fontMetrics().horizontalAdvance(sub->text()) < streetLeft);
}

void TstUdmItems::logoComesFromTheCache()
{
    // The file has to be in the data directory under the ad's logo name before the block is built.
    QVERIFY(writePicture(datadir + "molen-logo.png", QSize(120, 120), QColor(0x7A, 0x1F, 0x00)));
    items->showtitle(page.get(), 5, 65, styledAd(), true, true, false);
    auto *logo = page->findChild<TImage *>("Logo");
    QVERIFY(logo);
    // The picture may arrive after showtitle has returned, so this keeps the event loop running
    // until the logo is filled or the wait times out.
    QTRY_VERIFY(!logo->isEmpty());
    QCOMPARE(logo->bitmapSize(), QSize(120, 120));
    QCOMPARE(logo->width(), logo->height());
}

// A QLabel guesses its format by default and would render these tags as markup. The format must be
// plain and the text unchanged, so that tags in an ad appear as typed characters.
void TstUdmItems::outsideTextIsPlainText()
{
    tItem item = styledAd();
    item.title = QStringLiteral("<b>Bold</b> <img src=x>");
    items->showtitle(page.get(), 5, 65, item, true, true, false);
    QLabel *title = page->findChild<QLabel *>("TitleLabel");
    QCOMPARE(title->textFormat(), Qt::PlainText);
    QCOMPARE(title->text(), item.title);
}

// The ads vary in kind, badge and logo: one in three is plain, one in seven has badge number 0,
// and twenty logo names are shared by all. The time is only logged, so a slow machine does not
// fail the test.
void TstUdmItems::buildingManyBlocks()
{
    QWidget content;
    content.resize(360, 100);
    QList<tItem> ads;
    for (int i = 0; i < 500; ++i) {
        tItem item = i % 3 == 0 ? plainAd() : styledAd();
        item.title += QStringLiteral(" %1").arg(i);
        item.badgenumber = i % 7;
        item.badgetekst = QStringLiteral("Open");
        item.fn_logo = QStringLiteral("missing-%1.png").arg(i % 20); // refused by nobody, fetched from nowhere
        ads.append(item);
    }
    QElapsedTimer timer;
    timer.start();
    int y = 5;
    for (const tItem &item : ads)
        y = items->showtitle(&content, y, 65, item, true, true, false);
    const qint64 ms = timer.elapsed();
    qInfo("built 500 title blocks in %lld ms", ms);
    QCOMPARE(content.findChildren<TRectangle *>("Rectangle1").size(), 500);
    // A loose lower bound of 30000. A normal block with its gap takes about 63, which would give
    // roughly 31500 for the whole list.
    QVERIFY(y > 500 * 60);
}

void TstUdmItems::rendersCards_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("phone") << 360;
    QTest::newRow("desktop") << 1280;
}

// Puts four different cards below each other, waits for their pictures and takes a screenshot.
// Apart from the logo and the image width nothing about the look is compared; the saved image is
// for viewing by eye.
void TstUdmItems::rendersCards()
{
    QFETCH(int, width);
    // A width of 360 gives scale 1.0, and the desktop width of 1280 gives 800 / 480 * 0.9 = 1.5.
    scale = width > 640 ? 800.0 / 480 * 0.9 : width / 360.0;
    QVERIFY(writePicture(datadir + "molen-logo.png", QSize(160, 160), QColor(0x7A, 0x1F, 0x00)));
    // The banner is six times as wide as it is high, the same ratio as the 350 / 6 used for the
    // block height elsewhere.
    QVERIFY(writePicture(datadir + "haven-banner.png", QSize(900, 150), QColor(0x1F, 0x4E, 0x8C)));
    QWidget content;
    content.resize(width, 100);
    content.setAutoFillBackground(true);
    QPalette pal = content.palette();
    pal.setColor(QPalette::Window, QColor(0xF2, 0xF2, 0xF2));
    content.setPalette(pal);

    tItem logoAd = styledAd();
    logoAd.badgenumber = 1;
    logoAd.badgetekst = QStringLiteral("Fresh today");
    logoAd.accessability = 1;
    tItem bannerAd = styledAd();
    bannerAd.title_is_picture = 2;
    bannerAd.title_picture_fn = QStringLiteral("haven-banner.png");
    tItem dark = styledAd();
    dark.title_is_picture = 0;
    dark.title = QStringLiteral("Night & Day Bar");
    dark.title_bg_color = 0xFF1B2A3A;
    dark.title_font_color = 0xFFFFD700;
    dark.subtitle_font_color = 0xFFE0E0E0;
    dark.subtitle_font_size = 14;
    dark.title_style = 1;
    // One of the fonts treated as missing in the fallback test, so this card also shows the
    // replacement font.
    dark.title_font_name = QStringLiteral("Comic Sans MS");
    dark.badgenumber = 4;
    dark.badgetekst = QStringLiteral("Live music");
    int y = 5;
    for (const tItem &item : {logoAd, plainAd(), bannerAd, dark})
        y = items->showtitle(&content, y, 65, item, true, true, false);
    // The height is known only after the last card has returned its y, so the widget gets its
    // final size here, before it is shown.
    content.resize(width, y + 5);
    content.show();
    // Pictures still on their way would leave gaps in the screenshot, so the grab waits until no
    // work is pending.
    QTRY_COMPARE(pictures->pendingWork(), 0);
    QTRY_VERIFY(!content.findChild<TImage *>("Logo")->isEmpty());
    const QImage shot = content.grab().toImage();
    // The image is measured in device pixels, so this holds at a device pixel ratio of 1.
    QCOMPARE(shot.width(), width);
    // Images are saved only when this variable is set, as blocks-360.png and blocks-1280.png. The
    // directory must already exist, since saving does not create it.
    const QString out = qEnvironmentVariable("ORMSVALE_SHOT_DIR");
    if (!out.isEmpty())
        QVERIFY(shot.save(out + QStringLiteral("/blocks-%1.png").arg(width)));
}

// Widgets need a QApplication, which this macro creates before running the tests. The class with
// Q_OBJECT is defined in this .cpp, so its moc output has to be included below, after the class.
QTEST_MAIN(TstUdmItems)
#include "tst_udmitems.moc"
