// The blocks of agenda events, what's-new entries, interest lines and story pieces: what each
// shows for a table of entries, where a tap leads, and how the agenda replies are read.

#include "common/texthelpers.h"
#include "listing/agendareply.h"
#include "listing/blockparts.h"
#include "listing/listingstate.h"
#include "listing/udmitems.h"
#include "listingfixture.h"
#include "net/requestglobals.h"
#include "net/udprequests.h"
#include "protocol/wire.h"
#include "ui/trectangle.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QtTest>

#include <cmath>

namespace {

// Builds one event with fixed texts so that the tests vary just the website. ResetItem runs before
// the assignments, so the fields not set here hold its defaults instead of leftovers. The
// removetime serves as the moment of the event: on "K3" it is shown as "2026-12-24  20:00", on "K"
// as the "20:00" in front of the place.
tItem sampleEvent(const QString &website)
{
    tItem it;
    ResetItem(it);
    it.id = 5012;
    it.title = QStringLiteral("Bakkerij De Bruijn");
    it.subtitle = QStringLiteral("Proeverij");
    it.freetext = QStringLiteral("Proef onze nieuwe producten, gratis toegang.");
    it.alerttext = QStringLiteral("Vlissingen");
    it.caption1 = QStringLiteral("Walstraat 12");
    it.website = website;
    it.removetime = ToTDateTime(QDate(2026, 12, 24), QTime(20, 0));
    it.returnpage = QStringLiteral("B1B");
    return it;
}

QString labelText(QWidget *block, const char *name)
{
    auto *label = block->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<none>");
}

// Lives at file scope so that the transport lambda in init() can append to it without a capture.
// It is cleared before a test function or table row runs, so the sizes compared below count that
// run's requests alone.
QStringList sent; // numbered requests, unscrambled

} // namespace

// Builds blocks straight onto a plain page widget and finds their parts by object name. Much of
// the input is global state (currentpage, interestmode, searchfor, mapdata), so a test sets the
// page before it builds or taps. Taps are emitted as signals, and their effect is read from the
// fixture's nav record, from those globals or from the captured requests. Qt Test runs a function
// once per row of its _data partner, with init() and cleanup() around the run.
class TstAgendaBlocks : public QObject {
    Q_OBJECT
private slots:
    // The tests compare labels with lan(), so the texts are loaded first. A failure here makes Qt
    // Test skip the test functions.
    void initTestCase() { QVERIFY(listingtest::Listing::LoadEnglishTexts()); }
    void init();
    void cleanup();

    void agendaEvent_data();
    void agendaEvent();
    void agendaEventTapOpensItsAdOnlyOnTheAgenda();
    void todayEntry_data();
    void todayEntry();
    void interestLine_data();
    void interestLine();
    void checkingAnInterestOnTipOptionsSubscribes();
    void storyPieces();
    void agendaReplies_data();
    void agendaReplies();

private:
    // Shared by all tests of the class; SetUp and TearDown around a run give it its page and items
    // and take them away again.
    listingtest::Listing l;
};

// Puts up a fresh page and replaces the sending of numbered requests by a recorder. The queue is
// reset first, so nothing still waiting from an earlier run can reach the new transport.
void TstAgendaBlocks::init()
{
    QVERIFY(l.SetUp(QStringLiteral("K"), QSize(360, 640)));
    sent.clear();
    numberedRequests().reset();
    // The callback that comes with a request is never run, so the first request stays in flight.
    // The test of the tip options page relies on this when it expects a second change to wait.
    numberedRequests().setTransport(
        [](const QString &scrambled, std::function<void()>) { sent << wire::unscrambleChars(scrambled); });
}

// Also runs after a failed test, so the recorder does not stay installed for the next one.
void TstAgendaBlocks::cleanup()
{
    numberedRequests().reset();
    numberedRequests().setTransport(nullptr);
    l.TearDown();
}

void TstAgendaBlocks::agendaEvent_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("website");
    QTest::addColumn<QString>("header");      // the ad's title on "K", the date on "K3"
    QTest::addColumn<QString>("headerPlace"); // the place in the header ("K3" only)
    QTest::addColumn<QString>("cardPlace");   // the place in the yellow card ("K" only)
    QTest::addColumn<QString>("link");        // what the link line opens; empty: no line

    const QString place = QStringLiteral("20:00 \u00B7 Walstraat 12"); // the time goes with the place
    QTest::newRow("agenda, no website") << "K"
                                        << ""
                                        << "Bakkerij De Bruijn"
                                        << "<none>" << place << "";
    QTest::newRow("agenda, bare address gets http") << "K"
                                                    << "www.bruijn.example"
                                                    << "Bakkerij De Bruijn"
                                                    << "<none>" << place << "http://www.bruijn.example";
    QTest::newRow("agenda, https kept") << "K"
                                        << "https://bruijn.example/proef"
                                        << "Bakkerij De Bruijn"
                                        << "<none>" << place << "https://bruijn.example/proef";
    QTest::newRow("ad's agenda: date, time and place") << "K3"
                                                       << ""
                                                       << "2026-12-24  20:00"
                                                       << "Walstraat 12"
                                                       << "<none>"
                                                       << "";
}

void TstAgendaBlocks::agendaEvent()
{
    QFETCH(QString, page);
    QFETCH(QString, website);
    QFETCH(QString, header);
    QFETCH(QString, headerPlace);
    QFETCH(QString, cardPlace);
    QFETCH(QString, link);
    // showagenda is not told the page as an argument; this global selects the layout, so it has to
    // be set before the call.
    currentpage = page;

    const int below = l.items->showagenda(l.page.get(), 10, 100, sampleEvent(website), false, false, false);
    auto *block = l.page->findChild<TRectangle *>(QStringLiteral("AgendaBlock"));
    QVERIFY(block);
    QCOMPARE(block->tag(), 5012);
    // The block starts 5 below the top of 10 that was passed in. The returned value is where the
    // next block may start: 10 + 5 + height, give or take one pixel.
    QCOMPARE(block->y(), 15);
    QVERIFY(std::abs(below - (10 + 5 + block->height())) <= 1);
    QCOMPARE(labelText(block, page == "K" ? "TitleLabel" : "DateLabel"), header);
    auto *card = block->findChild<TRectangle *>(QStringLiteral("EventCard"));
    QVERIFY(card);
    QCOMPARE(card->fill(), QColor(0xFF, 0xFF, 0xE0));
    QCOMPARE(labelText(card, "HeadlineLabel"), QStringLiteral("Proeverij"));
    QCOMPARE(labelText(card, "PlaceLabel"), cardPlace);
    // Asked of the card's direct children, so that the card's own label is meant. The header's
    // place label on "K3" has the same object name but sits directly on the block.
    QCOMPARE(card->findChild<QLabel *>(QStringLiteral("PlaceLabel"), Qt::FindDirectChildrenOnly) != nullptr,
             page == "K");
    if (page == "K3")
        QCOMPARE(block->findChild<QLabel *>(QStringLiteral("PlaceLabel"), Qt::FindDirectChildrenOnly)->text(),
                 headerPlace);
    // The card is as high as its lines, and the block holds the header, the card and a margin.
    QVERIFY(card->geometry().bottom() < block->height());

    auto *linkRow = card->findChild<TRectangle *>(QStringLiteral("LinkRow"));
    // The row has to be absent when there is no website, not just empty, so presence and expected
    // link are compared as one condition.
    QCOMPARE(linkRow != nullptr, !link.isEmpty());
    if (linkRow) {
        QCOMPARE(linkRow->property("link").toString(), link);
        QVERIFY(linkRow->findChild<QLabel *>()->font().underline());
        // QRect::bottom() is y + height - 1, so a row that ends exactly at the card's lower edge
        // still passes and one pixel further fails.
        QVERIFY(linkRow->geometry().bottom() < card->height());
    }
    QVERIFY(!block->accessibleName().isEmpty());
}

// Runs the same tap on both pages. The nav record and searchfor.item_id are cleared per turn,
// otherwise what the "K" tap left behind would be seen on "K3".
void TstAgendaBlocks::agendaEventTapOpensItsAdOnlyOnTheAgenda()
{
    for (const char *page : {"K", "K3"}) {
        currentpage = QLatin1String(page);
        l.nav = {};
        searchfor.item_id = 0;
        // A new host per turn keeps findChild from returning the block of the previous page; the
        // host deletes its block when it goes out of scope.
        QWidget host;
        host.resize(360, 400);
        l.items->showagenda(&host, 0, 100, sampleEvent(QString()), false, false, false);
        auto *block = host.findChild<TRectangle *>(QStringLiteral("AgendaBlock"));
        QVERIFY(block);
        emit block->tapped();
        if (currentpage == QLatin1String("K")) {
            QCOMPARE(l.nav.code, QStringLiteral("B1B1"));
            QCOMPARE(l.nav.returnpage, QStringLiteral("K"));
            QCOMPARE(searchfor.item_id, 5012);
        } else {
            // Its events belong to the ad the user came from.
            QCOMPARE(l.nav.count, 0);
        }
    }
}

void TstAgendaBlocks::todayEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<bool>("headlineShown");

    QTest::newRow("full") << "Vrijdag 20:00"
                          << "Jazz op de Boulevard"
                          << "example.org/jazz"
                          << "Vrijdag 20:00" << true;
    // An empty text is shown as a single space, which keeps the height of a text line. An empty
    // headline or address gets no widget.
    QTest::newRow("empty text keeps its line") << ""
                                               << ""
                                               << ""
                                               << " " << false;
}

void TstAgendaBlocks::todayEntry()
{
    QFETCH(QString, text);
    QFETCH(QString, headline);
    QFETCH(QString, url);
    QFETCH(QString, shownText);
    QFETCH(bool, headlineShown);
    currentpage = QStringLiteral("A4");

    int y = l.items->showTodayTitle(l.page.get(), 0, 30, lan(709));
    auto *title = l.page->findChild<TRectangle *>(QStringLiteral("TodayTitle"));
    QVERIFY(title);
    QCOMPARE(title->fill(), QColor(0x1E, 0x90, 0xFF));
    QCOMPARE(labelText(title, "TitleLabel"), lan(709));
    // The title starts at 0, is 30 high and leaves a gap of 5, so the body starts at 35.
    QCOMPARE(y, 30 + 5);

    y = l.items->showTodayBody(l.page.get(), y, 60, 901, QStringLiteral("Vlissingen"),
                               QStringLiteral("Stadsschouwburg"), text, url, headline);
    auto *body = l.page->findChild<TRectangle *>(QStringLiteral("TodayBody"));
    QVERIFY(body);
    QCOMPARE(body->tag(), 901);
    QCOMPARE(labelText(body, "TextLabel"), shownText);
    QCOMPARE(body->findChild<QLabel *>(QStringLiteral("HeadlineLabel")) != nullptr, headlineShown);
    auto *link = body->findChild<TRectangle *>(QStringLiteral("LinkRow"));
    QCOMPARE(link != nullptr, !url.isEmpty());
    if (link)
        QCOMPARE(link->property("link").toString(), QStringLiteral("http://") + url);
    // Uses the block's real height, not the 60 passed in, since the height may depend on which
    // lines are present.
    QCOMPARE(y, 35 + body->height() + 5);

    emit body->tapped();
    QCOMPARE(l.nav.code, QStringLiteral("B1B1"));
    QCOMPARE(searchfor.item_id, 901);
}

// With kind 0 a tap on the mark "X" asks a question first, 4 for "RX" and 5 for "TX", and sends
// nothing. With kind 1 the mark is "V" and the tap sends request 24 without asking. In sending
// mode there is a check box in place of a mark.
void TstAgendaBlocks::interestLine_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("sending");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("mark"); // "" for a check box
    QTest::addColumn<int>("question"); // asked on a tap; 0: none
    QTest::addColumn<int>("request");  // sent on a tap; 0: none

    QTest::newRow("J preparing, delete") << "J" << false << "RX" << 0 << "X" << 4 << 0;
    QTest::newRow("J preparing, delete own") << "J" << false << "TX" << 0 << "X" << 5 << 0;
    QTest::newRow("J preparing, subscribe") << "J" << false << "RX" << 1 << "V" << 0 << 24;
    QTest::newRow("J sending to TX: check box") << "J" << true << "TX" << 0 << "" << 0 << 0;
}

void TstAgendaBlocks::interestLine()
{
    QFETCH(QString, page);
    QFETCH(bool, sending);
    QFETCH(QString, direction);
    QFETCH(int, kind);
    QFETCH(QString, mark);
    QFETCH(int, question);
    QFETCH(int, request);
    currentpage = page;
    tips_sendingmode = sending;
    interestmode = direction;
    QList<int> asked;
    // Catches the question number instead of showing a question, so the test can tell "asked" from
    // "sent".
    l.items->askQuestion = [&asked](int nr) { asked << nr; };

    TInteresse interest;
    interest.interresse_id = 31;
    // Differs from interresse_id on purpose of the checks below: a request or deletion that took
    // this id would carry 77 where 31 is expected.
    interest.koppel_id = 77;
    interest.tekst = QStringLiteral("Please send me a notification when there is live music");
    interest.rx = 12;
    const int below = l.items->showInteresse(l.page.get(), 0, 0, interest, kind);
    auto *line = l.page->findChild<TRectangle *>(QStringLiteral("InterestLine"));
    QVERIFY(line);
    QCOMPARE(labelText(line, "TextLabel"), interest.tekst + QStringLiteral(" (12)"));
    QVERIFY(std::abs(below - (5 + line->height())) <= 1);

    if (mark.isEmpty()) {
        auto *box = l.page->findChild<QCheckBox *>(QStringLiteral("InterestCheck"));
        QVERIFY(box);
        // Building the line also registers it in tipsinterests. Checking the box must then change
        // that entry, not a copy; setChecked emits the change signal, so no click is needed.
        QCOMPARE(tipsinterests.size(), 1);
        box->setChecked(true);
        QVERIFY(tipsinterests.first().checked);
        QCOMPARE(tipsinterests.first().interresse_id, 31);
        return;
    }
    auto *markLabel = line->findChild<QLabel *>(QStringLiteral("Mark"));
    QVERIFY(markLabel);
    QCOMPARE(markLabel->text(), mark);
    QCOMPARE(blockparts::labelColor(markLabel), mark == "X" ? QColor(Qt::red) : QColor(0, 0x80, 0));
    emit line->tapped();
    QCOMPARE(asked, question ? QList<int>{question} : QList<int>{});
    QCOMPARE(l.items->interessetext, interest.tekst);
    if (request) {
        QCOMPARE(sent.size(), 1);
        const QJsonObject o = QJsonDocument::fromJson(sent.first().toUtf8()).object();
        QCOMPARE(o.value("q").toString(), QString::number(request));
        // Numbers travel as JSON strings, so both values are compared as text; "b" holds the
        // interest's id.
        QCOMPARE(o.value("b").toString(), QStringLiteral("31"));
    } else {
        QVERIFY(sent.isEmpty());
        // Nothing may be sent before the question is answered; until then the id is kept here.
        QCOMPARE(l.items->deleteInteresseID, 31);
    }
}

// On this page the box itself subscribes. Checking and unchecking in quick succession gives two
// changes, and only the first, request 24, may have gone out because it was never reported as
// finished.
void TstAgendaBlocks::checkingAnInterestOnTipOptionsSubscribes()
{
    currentpage = QStringLiteral("G1");
    TInteresse interest;
    interest.interresse_id = 44;
    interest.koppel_id = 9;
    interest.tekst = QStringLiteral("Wine tastings");
    interest.mijn_koppel_id = 0;
    l.items->showInteresse(l.page.get(), 0, 0, interest, 0);
    auto *box = l.page->findChild<QCheckBox *>(QStringLiteral("InterestCheck"));
    QVERIFY(box);
    QVERIFY(!box->isChecked());
    box->setChecked(true);
    box->setChecked(false);
    QCOMPARE(sent.size(), 1); // one in flight; the second waits its turn
    QCOMPARE(QJsonDocument::fromJson(sent.first().toUtf8()).object().value("q").toString(), QStringLiteral("24"));
    QCOMPARE(rxinterest_id, 44);
}

// Stacks the pieces of one story: a piece returns the top for the next one, and a piece with
// nothing to show returns the top it was given, so it leaves no gap.
void TstAgendaBlocks::storyPieces()
{
    currentpage = QStringLiteral("L1");
    tCouleurLocale story;
    story.index = 3;
    story.title = QStringLiteral("De Gevangentoren");
    story.subtitle = QStringLiteral("Oude stadspoort");
    story.freetext1 = QStringLiteral("De toren stond ooit aan de haven.");
    story.freetext2.clear();
    story.street = QStringLiteral("Boulevard de Ruyter");
    story.website = QStringLiteral("https://example.org/toren");
    // Coordinates are stored in radians while the map takes degrees: 0.8978 becomes about 51.44.
    story.gpslat = 0.8978;
    story.gpslong = 0.0624;
    story.addedbyname = QStringLiteral("Piet");
    QWidget *p = l.page.get();

    int y = l.items->showshorttitleCouleurLocale(p, 0, 60, story, false, true, false);
    y = l.items->showByCouleurLocale(p, y, 19, story);
    const int beforeTexts = y;
    y = l.items->showCouleurLocaleText(p, y, 1, story);
    QVERIFY(y > beforeTexts);
    const int beforeEmpty = y;
    QCOMPARE(l.items->showCouleurLocaleText(p, y, 2, story), beforeEmpty); // empty text 2: no block
    QVERIFY(!p->findChild<TRectangle *>(QStringLiteral("StoryText2")));
    y = l.items->showCouleurLocaleStreet(p, y, 0, story);
    y = l.items->showCouleurLocaleWebsite(p, y, 0, story);
    QCOMPARE(l.items->showCouleurLocalePhoto(p, y, 2, story), y); // no second photo
    QCOMPARE(l.items->addEmptySpaceCouleurLocale(p, y, 40), y + 40);

    QCOMPARE(labelText(p->findChild<TRectangle *>(QStringLiteral("StoryBy")), "ByLabel"), lan(789));
    QCOMPARE(p->findChild<TRectangle *>(QStringLiteral("StoryWebsite"))->property("link").toString(), story.website);
    emit p->findChild<TRectangle *>(QStringLiteral("StoryStreet"))->tapped();
    QCOMPARE(l.nav.code, QStringLiteral("WX2"));
    QCOMPARE(mapdata.map_usage, 10); // from the story page
    QVERIFY(std::abs(mapdata.showlat - qRadiansToDegrees(0.8978)) < 1e-9);
    // The title row was built while the page was "L1", so this tap works only if the handler looks
    // at currentpage at the moment of the tap.
    currentpage = QStringLiteral("L"); // the list of stories opens the one tapped
    emit p->findChild<TRectangle *>(QStringLiteral("StoryRow"))->tapped();
    QCOMPARE(currentclnumber, 3);
}

void TstAgendaBlocks::agendaReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("withDate");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QStringList>("headlines");

    // The member "1" holds a string that is itself JSON, hence the escaped quotes; reading it
    // takes a second parse. The next row has the objects directly in an array.
    const QString h3 = QStringLiteral(
        R"({"1":"{\"id\":\"901\",\"itemkind\":\"1\",\"title\":\"Stadsschouwburg\",\"headline\":\"Jazz op de Boulevard\",)"
        R"(\"agendatekst\":\"Open podium.\",\"cityname\":\"Vlissingen\",\"url\":\"https://example.org/jazz\",)"
        R"(\"agendaplaats\":\"Boulevard Evertsen\",\"datum\":\"2024-06-14 20:00\",\"fn_logo\":\"\"}"})");
    QTest::newRow("an ad's agenda: members holding texts") << h3 << true << true << QStringList{"Jazz op de Boulevard"};
    QTest::newRow("a day: array of objects")
        << R"([{"id":"5012","headline":"Proeverij"},{"id":"5020","headline":"Workshop"}])" << false << true
        << QStringList{"Proeverij", "Workshop"};
    QTest::newRow("nothing: empty") << "" << false << true << QStringList{};
    QTest::newRow("nothing: 0") << "0" << false << true << QStringList{};
    QTest::newRow("nothing: []") << "[]" << false << true << QStringList{};
    QTest::newRow("nothing: no members") << "{}" << true << true << QStringList{};
    // The rows above are valid answers without events and leave ok true. This one is no list and
    // must set it to false, which lets a screen offer a retry instead of reporting an empty day.
    QTest::newRow("not a list") << "<html>busy</html>" << false << false << QStringList{};
}

void TstAgendaBlocks::agendaReplies()
{
    QFETCH(QString, reply);
    QFETCH(bool, withDate);
    QFETCH(bool, readable);
    QFETCH(QStringList, headlines);

    // Starts as true so that the unreadable row passes only if ReadEvents really clears it.
    bool ok = true;
    const QList<tItem> events = agendareply::ReadEvents(reply, withDate, &ok);
    QCOMPARE(ok, readable);
    QStringList got;
    for (const tItem &e : events)
        got << e.subtitle;
    QCOMPARE(got, headlines);
    // The "{}" row also has withDate set but yields no events, and first() may not be called on an
    // empty list.
    if (withDate && !events.isEmpty()) {
        const tItem &e = events.first();
        QCOMPARE(e.id, 901);
        QCOMPARE(e.freetext, QStringLiteral("Open podium."));
        QCOMPARE(e.alerttext, QStringLiteral("Vlissingen"));
        QCOMPARE(e.website, QStringLiteral("https://example.org/jazz"));
        QCOMPARE(e.caption1, QStringLiteral("Boulevard Evertsen"));
        // The reply has an empty fn_logo, so this name is the fallback. The font size of 14 is not
        // in the reply either.
        QCOMPARE(e.fn_logo, QStringLiteral("Logo.png"));
        QCOMPARE(e.freetext_font_size, 14);
        QCOMPARE(FromTDateTime(e.removetime), QDateTime(QDate(2024, 6, 14), QTime(20, 0)));
    }
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstAgendaBlocks)
#include "tst_agendablocks.moc"
