// The ad detail page "B1B1" in the main window, offscreen: the three sources of its ad, the
// fetch and what an unusable reply shows, views and likes, and the buttons.

#include "listing/detailstate.h"
#include "listing/listingstate.h"
#include "listing/udmitems.h"
#include "net/receivers.h"
#include "net/replydispatch.h"
#include "net/udmpictures.h"
#include "net/udprequests.h"
#include "protocol/wire.h"
#include "screens/discovery/uframeB1B1.h"
#include "shellfixture.h"
#include "ui/roundrect.h"
#include "ui/tapbutton.h"
#include "ui/trectangle.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

using shelltest::Shell;

namespace {

// Builds the server's answer to a getitem request as compact JSON, with most values as text. The
// defaults, kind 2 and subcategory 12, give an ad without a gallery and without event dates; tests
// that need either pass other values. The ID is a parameter so that a reply can also be about
// another ad than the one asked.
QString getitemReply(int id, const QString &title, int kind = 2, int subcat = 12)
{
    // TITLE_FONT_COLOR is a JSON number while TITLE_BG_COLOR is text, so the page has to read both
    // forms. There is no free-text font size and no logo name, which makes the page fall back on
    // its defaults; adding either key here would break the checks on 14 and "Logo.png".
    QJsonObject o{{"ID", QString::number(id)},
                  {"USER_ID", "5"},
                  {"SUBCAT_ID", QString::number(subcat)},
                  {"ITEMKIND", QString::number(kind)},
                  {"GPSLAT", "0.8978"},
                  {"GPSLONG", "0.0624"},
                  {"TITLE", title},
                  {"SUBTITLE", "Fish & chips"},
                  {"FREETEXT", "Open every day from ten."},
                  {"ALERTTEXT", ""},
                  {"STREET", "Boulevard 4"},
                  {"PHONE", "0118 123456"},
                  {"EMAIL", "info@zeezicht.example"},
                  {"WEBSITE", "www.zeezicht.example"},
                  {"TITLE_FONT_SIZE", "24"},
                  {"TITLE_FONT_COLOR", 4286611584.0},
                  {"TITLE_BG_COLOR", "4294967295"},
                  {"ALLOWCOMMENTS", "1"},
                  {"ACC_MAN_ID", "77"},
                  {"STARTDATE", "2026-07-04 10:00"},
                  {"ENDDATE", "2026-07-06 18:00"}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Searches the page's whole widget tree by object name. Without a title label it gives an empty
// string, so a comparison fails with a readable message instead of crashing; the page itself must
// not be null.
QString titleShown(QWidget *page)
{
    auto *title = page->findChild<QLabel *>(QStringLiteral("TitleLabel"));
    return title ? title->text() : QString();
}

} // namespace

// Each test, and each data row, runs between init() and cleanup() with a new shell. A test queues
// server answers in replies, calls open() to set the global choice of ad and show the page, then
// checks the widgets, the globals other pages read, and what was recorded in fetches and
// sentRequests. No server takes part: both ways out of the page are replaced by lambdas that write
// to these members.
class TstFrameB1B1 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fetchesAndShowsTheAd();
    void unusableReplyNeverShowsThePreviousAd_data();
    void unusableReplyNeverShowsThePreviousAd();
    void ownersCopyIsShownWithoutFetch_data();
    void ownersCopyIsShownWithoutFetch();
    void noAdChosenShowsTheEmptyState();
    void agendaEventShowsItsDates();
    void viewsAndLikesFillTheCounts();
    void buttonsLeadToTheAdPageAndGallery();
    void pageIsRebuiltOnlyWhenAsked();
    void wideWindowKeepsThePageInTheMiddle();

private:
    void open(int id, int source = 1);
    TFrameB1B1 *frame() const;

    std::unique_ptr<Shell> shell;
    std::unique_ptr<TdmItems> items;
    std::unique_ptr<Tdmpictures> pictures;
    QStringList replies;        // what the next fetches answer, in order
    QList<QStringList> fetches; // what was asked
    QStringList sentRequests;   // numbered requests, unscrambled
};

// Must run before the first Shell is made: from here on QStandardPaths gives separate test
// folders, so the user's own settings and cache are left alone.
void TstFrameB1B1::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

// The shell comes first because the listing module is connected to its form. The recorders are
// emptied before the hooks that fill them are installed.
void TstFrameB1B1::init()
{
    shell = std::make_unique<Shell>();
    comm.porttcp = 9; // pictures that are not cached stay empty
    items = std::make_unique<TdmItems>();
    ConnectListingToShell(*items, *shell->form);
    pictures = std::make_unique<Tdmpictures>();
    replies.clear();
    fetches.clear();
    sentRequests.clear();
    // Stands in for the fetch and answers at once, so the page has its final state when open()
    // returns. With no reply queued it gives an empty string, which the page treats as an unusable
    // reply, so a test must queue one reply per expected fetch.
    TFrameB1B1::SetItemFetcherForTest([this](const QStringList &params) {
        fetches << params;
        return replies.isEmpty() ? QString() : replies.takeFirst();
    });
    numberedRequests().reset();
    // Records each numbered request in readable form instead of sending it. The callback passed
    // along is ignored, so nothing is ever reported back to the queue from here.
    numberedRequests().setTransport(
        [this](const QString &scrambled, std::function<void()>) { sentRequests << wire::unscrambleChars(scrambled); });
}

// Both hooks hold a pointer to this object and are installed outside it, so they are taken out
// before anything is destroyed. The shell with its pages then goes before the picture and listing
// modules it was working with.
void TstFrameB1B1::cleanup()
{
    TFrameB1B1::SetItemFetcherForTest({});
    numberedRequests().reset();
    numberedRequests().setTransport(nullptr);
    shell.reset();
    pictures.reset();
    items.reset();
    receivers::Clear();
}

// Gives null when the shell has no such page or it is of another class; the tests call this after
// open().
TFrameB1B1 *TstFrameB1B1::frame() const
{
    return qobject_cast<TFrameB1B1 *>(shell->form->FrameOf(QStringLiteral("B1B1")));
}

// As a tap on a block in a list does it.
void TstFrameB1B1::open(int id, int source)
{
    // If the page is already in front, it is left first, so that the go() below really shows it
    // again. Opening the same ad twice depends on this.
    if (currentpage == QLatin1String("B1B1"))
        shell->go(QStringLiteral("B1B"));
    // The source, the refresh flag and the ID have to be set before go(), because the page reads
    // them while it is being shown. Source 1 fetches the ad; 2 and 3 take a copy already in
    // memory.
    detailsource = source;
    searchfor.mustrefresh_item = true;
    searchfor.item_id = id;
    shell->go(QStringLiteral("B1B1"), QStringLiteral("B1B"));
}

void TstFrameB1B1::fetchesAndShowsTheAd()
{
    profile.language = QStringLiteral("NL");
    replies << getitemReply(7, QStringLiteral("Zeezicht"));
    open(7);
    QCOMPARE(fetches.size(), 1);
    QCOMPARE(fetches.first(), QStringList({"z=getitem", "item_id=7", "lan=NL"}));
    TFrameB1B1 *page = frame();
    QCOMPARE(page->state(), TFrameB1B1::State::Ad);
    QVERIFY(page->data_available);
    // A usable reply clears the flag, which is what keeps later showings from fetching again.
    QVERIFY(!searchfor.mustrefresh_item);
    QCOMPARE(titleShown(page), QStringLiteral("Zeezicht"));
    QCOMPARE(page->anitem.allowcomments, 1);
    QCOMPARE(page->anitem.title_font_color, 4286611584LL);
    QCOMPARE(page->anitem.freetext_font_size, 14); // missing: 14
    QCOMPARE(page->anitem.fn_logo, QStringLiteral("Logo.png"));
    // The ad is also handed on through globals: the shown item, the tips title and the flag that
    // makes the agenda reload.
    QCOMPARE(shownitem.id, 7);
    QCOMPARE(tipsitem_title, QStringLiteral("Zeezicht"));
    QVERIFY(itemagenda_mustrefresh);
    for (const char *name :
         {"FreetextBlock", "StreetBlock", "PhoneBlock", "WebsiteBlock", "EmailBlock", "AgendaButton"})
        QVERIFY2(page->findChild<TRectangle *>(name)->isVisible(), name);
    QVERIFY(!page->findChild<TRectangle *>("DateBlock")); // not an agenda event
    // ALERTTEXT is empty in the reply, so its block is not built at all, rather than built and
    // hidden.
    QVERIFY(!page->findChild<TRectangle *>("AlertBlock"));
    QVERIFY(page->CornerButton3->isVisible());
    QVERIFY(!page->CornerButton1->isVisible()); // kind 2: no gallery
    QVERIFY(!page->Rectangle5->isVisible());
    // Views and likes of this ad were asked.
    QCOMPARE(sentRequests.size(), 1);
    // In a numbered request "q" is the number of the request and "i" the ID of the ad.
    const QJsonObject request = QJsonDocument::fromJson(sentRequests.first().toUtf8()).object();
    QCOMPARE(request.value("q").toString(), QStringLiteral("12"));
    QCOMPARE(request.value("i").toString(), QStringLiteral("7"));
}

void TstFrameB1B1::unusableReplyNeverShowsThePreviousAd_data()
{
    QTest::addColumn<QString>("reply");
    QTest::newRow("empty") << QString();
    QTest::newRow("zero") << QStringLiteral("0");
    QTest::newRow("empty list") << QStringLiteral("[]");
    QTest::newRow("false") << QStringLiteral("false");
    QTest::newRow("garbage") << QStringLiteral("<html>502</html>");
    // This row is a perfectly readable ad, but number 7 while 8 was asked. It is refused only if
    // the page compares the ID in the reply with the one it asked for.
    QTest::newRow("late reply about the previous ad") << getitemReply(7, QStringLiteral("Zeezicht"));
}

// Ad 7 is shown first so that there is something old that could stay on screen when the fetch of
// ad 8 fails.
void TstFrameB1B1::unusableReplyNeverShowsThePreviousAd()
{
    QFETCH(QString, reply);
    replies << getitemReply(7, QStringLiteral("Zeezicht"));
    open(7);
    QCOMPARE(titleShown(frame()), QStringLiteral("Zeezicht"));
    // Drops the views request of ad 7, so that the check for no requests further down speaks about
    // ad 8 alone.
    sentRequests.clear();

    replies << reply;
    open(8);
    TFrameB1B1 *page = frame();
    QCOMPARE(page->state(), TFrameB1B1::State::Unavailable);
    QVERIFY(!page->data_available);
    // findChildren also returns hidden widgets, so the blocks of ad 7 must be gone, not just
    // invisible. Rounded rectangles derive from the same class and are allowed to remain.
    for (const TRectangle *block : page->findChildren<TRectangle *>()) // no block of ad 7 or any other
        QVERIFY2(block->inherits("TRoundRect"), qPrintable(block->objectName()));
    QVERIFY(page->StatePanel->isVisible());
    QCOMPARE(page->StateLabel->text(), lan(1041));
    QVERIFY(page->RetryButton->isVisible());
    QVERIFY(!page->CornerButton3->isVisible());
    QVERIFY(searchfor.mustrefresh_item); // the next showing tries again
    QVERIFY(sentRequests.isEmpty());     // no views and likes of the wrong ad

    // "Try again" fetches the asked ad.
    replies << getitemReply(8, QStringLiteral("De Molen"));
    QTest::mouseClick(page->RetryButton, Qt::LeftButton);
    // Entry 1 is the ID line, after "z=getitem" and before the language.
    QCOMPARE(fetches.last().at(1), QStringLiteral("item_id=8"));
    QCOMPARE(page->state(), TFrameB1B1::State::Ad);
    QCOMPARE(titleShown(page), QStringLiteral("De Molen"));
}

void TstFrameB1B1::ownersCopyIsShownWithoutFetch_data()
{
    QTest::addColumn<int>("source");
    QTest::newRow("owner's ad being managed") << 2;
    QTest::newRow("the shown ad as it is") << 3;
}

// The same ad is put in both workitem and shownitem, so each source must lead to ad 42 with no
// reply queued.
void TstFrameB1B1::ownersCopyIsShownWithoutFetch()
{
    QFETCH(int, source);
    tItem own;
    ResetItem(own);
    own.id = 42;
    own.kind = 3;
    own.title = QStringLiteral("My shop");
    own.phone = QStringLiteral("0118 000000");
    own.allowcomments = 0;
    own.acc_man_id = 9;
    workitem = own;
    shownitem = own;
    open(42, source);
    TFrameB1B1 *page = frame();
    QVERIFY(fetches.isEmpty());
    QCOMPARE(page->state(), TFrameB1B1::State::Ad);
    QCOMPARE(titleShown(page), QStringLiteral("My shop"));
    QVERIFY(page->Rectangle5->isVisible());
    QVERIFY(page->CornerButton1->isVisible()); // kind 3: gallery
    // Requests about the ad name the ad shown.
    QCOMPARE(receivers::Field(ScreenField::B1B1_anitem_id), QStringLiteral("42"));
}

// ID 0 means that no ad was chosen. Although open() sets the refresh flag, nothing is fetched, and
// the page shows its own text, 1043 instead of 1041, without a retry button, since there is no ad
// to try again.
void TstFrameB1B1::noAdChosenShowsTheEmptyState()
{
    open(0);
    TFrameB1B1 *page = frame();
    QVERIFY(fetches.isEmpty());
    QCOMPARE(page->state(), TFrameB1B1::State::Empty);
    QVERIFY(page->StatePanel->isVisible());
    QCOMPARE(page->StateLabel->text(), lan(1043));
    QVERIFY(!page->RetryButton->isVisible());
    QVERIFY(!page->CornerButton3->isVisible());
}

void TstFrameB1B1::agendaEventShowsItsDates()
{
    // Kind 1 with subcategory 1000 makes the ad an agenda event, which is what brings up the date
    // block.
    replies << getitemReply(9, QStringLiteral("Harbour festival"), 1, 1000);
    open(9);
    auto *date = frame()->findChild<TRectangle *>(QStringLiteral("DateBlock"));
    QVERIFY(date);
    auto *title = frame()->findChild<TRectangle *>(QStringLiteral("Rectangle1"));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a title at y 0 with
    // height 60 has bottom 59, and the dates start at 60.
    QCOMPARE(date->y(), title->geometry().bottom() + 1); // right under the title
    // Only the day is shown: "2026-07-04 10:00" in the reply becomes "2026-07-04" in the text.
    QCOMPARE(date->findChild<QLabel *>()->text(), lan(133).replace("%1", "2026-07-04").replace("%2", "2026-07-06"));
}

void TstFrameB1B1::viewsAndLikesFillTheCounts()
{
    replies << getitemReply(7, QStringLiteral("Zeezicht"));
    open(7);
    TFrameB1B1 *page = frame();
    // Until the counts arrive the page shows a dash rather than 0, and liking is disabled.
    QCOMPARE(page->ViewsLabel->text(), QStringLiteral("\u2013"));
    QVERIFY(!page->LikeButton->isEnabled());

    // The reply arrives on the second channel and is applied by the idle pass.
    udp2reply =
        QStringLiteral(R"({"z":"12","w":"1","a":"1","b":"0","c":"14","d":"2","e":"1321","f":"0","g":"1","h":"0"})");
    // The flag is raised after the text is in place, because it tells the idle pass that there is
    // a reply to read. Calling the pass directly saves waiting for its timer.
    idle.have_udp2.store(true);
    replyDispatch().IdlePass();
    QCOMPARE(page->ViewsLabel->text(), QStringLiteral("1,321"));
    QCOMPARE(page->LikesLabel->text(), QStringLiteral("14")); // others' 13 and mine
    QVERIFY(page->LikeButton->isEnabled());

    // Taking the like back sends request 13 and counts 13.
    sentRequests.clear();
    // The transport never reported request 12 as finished, so the queue is emptied before the tap
    // adds request 13.
    numberedRequests().reset();
    QTest::mouseClick(page->LikeButton, Qt::LeftButton);
    // No reply has been delivered at this point: the page itself counts 14 - 1 = 13 as soon as the
    // button is tapped.
    QCOMPARE(page->LikesLabel->text(), QStringLiteral("13"));
    QCOMPARE(sentRequests.size(), 1);
    const QJsonObject request = QJsonDocument::fromJson(sentRequests.first().toUtf8()).object();
    QCOMPARE(request.value("q").toString(), QStringLiteral("13"));
    QCOMPARE(request.value("i").toString(), QStringLiteral("7"));
    // "a" is 0 for a like taken back.
    QCOMPARE(request.value("a").toString(), QStringLiteral("0"));
}

void TstFrameB1B1::buttonsLeadToTheAdPageAndGallery()
{
    // Kind 3, because the gallery button is hidden for kind 2.
    replies << getitemReply(7, QStringLiteral("Zeezicht"), 3);
    open(7);
    TFrameB1B1 *page = frame();
    QVERIFY(page->CornerButton1->isVisible());
    QCOMPARE(page->CornerButton3->text(), lan(139));
    QTest::mouseClick(page->CornerButton3, Qt::LeftButton);
    shell->settle();
    QCOMPARE(currentpage, QStringLiteral("G"));
    // The comments page gets its ad through these globals; true and 77 come from ALLOWCOMMENTS and
    // ACC_MAN_ID in the reply.
    QCOMPARE(adpage_item_id, 7);
    QVERIFY(adpage_allowcomments);
    QCOMPARE(adpage_acc_man_id, 77);

    shell->back();
    QCOMPARE(currentpage, QStringLiteral("B1B1"));
    QVERIFY(fetches.size() == 1); // coming back does not fetch again
    gallery_editmode = true;      // left over from the owner's edit
    QTest::mouseClick(page->CornerButton1, Qt::LeftButton);
    shell->settle();
    QCOMPARE(currentpage, QStringLiteral("P12"));
    QCOMPARE(gallery_item_id, 7);
    // A visitor's tap must open the gallery for viewing, whatever mode an earlier page left
    // behind.
    QVERIFY(!gallery_editmode);
    QCOMPARE(unsavedchanges, 0);

    // Back from the page leads to the list it was opened from.
    shell->go(QStringLiteral("B1B1"));
    shell->back();
    QCOMPARE(currentpage, QStringLiteral("B1B"));
}

void TstFrameB1B1::pageIsRebuiltOnlyWhenAsked()
{
    // Two replies, one for each open(). A third fetch would get an empty string and lose the
    // title, so the last check would notice it too.
    replies << getitemReply(7, QStringLiteral("Zeezicht")) << getitemReply(7, QStringLiteral("Zeezicht"));
    open(7);
    // The same ad tapped again is fetched again.
    open(7);
    QCOMPARE(fetches.size(), 2);
    // Showing the page without a tap keeps what it shows.
    shell->go(QStringLiteral("B1B"));
    // Unlike open(), this sets no refresh flag, so the page keeps its ad.
    shell->go(QStringLiteral("B1B1"));
    QCOMPARE(fetches.size(), 2);
    QCOMPARE(titleShown(frame()), QStringLiteral("Zeezicht"));
}

void TstFrameB1B1::wideWindowKeepsThePageInTheMiddle()
{
    replies << getitemReply(7, QStringLiteral("Zeezicht"));
    open(7);
    TFrameB1B1 *page = frame();
    auto *street = page->findChild<TRectangle *>(QStringLiteral("StreetBlock"));
    QVERIFY(street->geometry().right() < page->width());
    shell->form->resize(1280, 800);
    // The page gets its new width through the event loop, so the test waits for it instead of
    // checking at once.
    QTRY_VERIFY(page->width() > 1000);
    // Built again for the new width, in the middle two thirds of the page, without a fetch.
    QCOMPARE(fetches.size(), 1);
    // Looked up again because the rebuild replaces the blocks; the pointer from before the resize
    // must not be used any more.
    street = page->findChild<TRectangle *>(QStringLiteral("StreetBlock"));
    QVERIFY(street);
    // The block's own geometry is relative to its parent, so it is converted to page coordinates
    // before it is compared with the page's width.
    const QRect onPage(street->mapTo(page, QPoint(0, 0)), street->size());
    // A sixth of the page stays free on each side. On a page 1200 wide the block lies between 200
    // and 1000, so it is at most about 800 wide, which also satisfies the lower limit of 700
    // below.
    QVERIFY(onPage.left() >= page->width() / 6);
    QVERIFY(onPage.right() <= page->width() - page->width() / 6);
    QVERIFY(street->width() > 700);
    QCOMPARE(titleShown(page), QStringLiteral("Zeezicht"));
}

QTEST_MAIN(TstFrameB1B1)
#include "tst_frameB1B1.moc"
