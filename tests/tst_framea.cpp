// The home screen driven offscreen through its named widgets: keyword suggestions over the first
// UDP channel, choosing a keyword, the buttons, the bar, the random-ad strip and the layout in
// both orientations.

#include "fakepeers.h"
#include "shellfixture.h"
#include "testsupport.h"

#include "listing/listingstate.h"
#include "listing/udmitems.h"
#include "net/receivers.h"
#include "net/replydispatch.h"
#include "net/requestglobals.h"
#include "net/udmhttp.h"
#include "net/udmpictures.h"
#include "net/udprequests.h"
#include "protocol/wire.h"
#include "screens/discovery/uframeA.h"
#include "ui/cornerbutton.h"
#include "ui/searchedit.h"
#include "ui/timage.h"
#include "ui/trectangle.h"

#include <QAction>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>

using fakepeers::HttpPeer;
using fakepeers::UdpPeer;
using shelltest::Shell;
using testsupport::logText;

namespace {

const QHostAddress kLoopback(QHostAddress::LocalHost);

// The words are percent-encoded UTF-8: %C3%84 is Ä, %20 a blank and %26 an ampersand, so the
// second line has to read "BÄCKER & CO". The third id, "x", is no number, and the tests expect it
// to count as 0.
const QByteArray kThreeSuggestions =
    R"([{"zs":"BAKKERIJ","id":"17"},{"zs":"B%C3%84CKER%20%26%20CO","id":"23"},{"zs":"BIER","id":"x"}])";

// Runs the idle pass until every lookup and post has been answered and handed over.
bool exchangesSettled()
{
    // The predicate does work as well as answer. The idle pass hands finished replies over on this
    // thread, so a wait that polls this function is also what moves the screen on. It runs before
    // the counters are read, so the answer describes the state after the hand-over.
    replyDispatch().IdlePass();
    // Without a dmhttp the answer is false, so a wait ends in a timeout and not in a null pointer.
    return dmhttp && dmhttp->runningTasks() == 0 && idle.have_udp.load() == 0 && httpwhoasked.load() == 0;
}

// Types towards `target` the way a user does: backspaces down to the common part, then the rest
// key by key, letting each lookup come back before the next key.
void typeTo(TSearchEdit *edit, const QString &target)
{
    // The common part is found by exact comparison, upper and lower case apart. From "ab" to "a"
    // it is one character long, which gives one Backspace and no further key; from "a" to "ab" it
    // gives no Backspace and the key "b".
    const QString current = edit->text();
    qsizetype common = 0;
    while (common < current.size() && common < target.size() && current.at(common) == target.at(common))
        ++common;
    // Backspaces are real key events, because shortening the text is itself one of the cases in
    // which the screen may ask the server.
    for (qsizetype i = current.size(); i > common; --i)
        QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar c : target.mid(common))
        QTest::keyClicks(edit, QString(c));
    // Leaves the screen settled for the caller: its next step or check starts with the replies
    // handed over. A timeout is recorded as a failure here but leaves just this helper, so the
    // calling test runs on to its own checks.
    QTRY_VERIFY_WITH_TIMEOUT(exchangesSettled(), 5000);
}

// Returns the typed text as it went over the wire, still percent-encoded. Splitting at "&" is
// sound because an ampersand in the text travels as %26: "&q=1&a=B%26&b=" splits into "", "q=1",
// "a=B%26" and "b=", and the result is "B%26".
QString sentText(const QByteArray &datagram)
{
    for (const QByteArray &part : datagram.split('&'))
        if (part.startsWith("a="))
            return QString::fromLatin1(part.mid(2));
    // A datagram without an "a=" part gives this marker, which differs from the empty text that
    // "a=" with nothing behind it would give.
    return QStringLiteral("<none>");
}

// A random-ads reply: members "1".."n", each the JSON text of one ad.
QByteArray randomReply(const QList<QJsonObject> &ads)
{
    // The reply is JSON inside JSON: each member's value is a string that holds the text of an ad,
    // not a nested object, so the reader has to parse twice. QJsonObject sorts its keys as text,
    // so from ten ads on "10" would come before "2"; the rows here use at most two.
    QJsonObject members;
    for (int i = 0; i < ads.size(); ++i)
        members.insert(QString::number(i + 1), QString::fromUtf8(QJsonDocument(ads[i]).toJson(QJsonDocument::Compact)));
    return QJsonDocument(members).toJson(QJsonDocument::Compact);
}

// The point is in viewport coordinates, so clicks made with it go to list->viewport() and not to
// the list itself. The row must exist.
QPoint lineCentre(QListWidget *list, int row) { return list->visualItemRect(list->item(row)).center(); }

// Every control of the home screen that the tests drive by name, with the class it must have.
struct NamedWidget {
    // The name is matched exactly, including its capitals: "imgBtn1" and "imgbtn2" are spelled
    // differently on the screen too.
    const char *name;
    // The least class the control must have. init() tests with inherits(), so a subclass passes,
    // and an entry with QWidget asks no more than that a widget of this name exists.
    const QMetaObject *type;
};
// Add a control here before a test fetches it with child(). A missing control then fails in init()
// with a readable message, whereas child() ends the whole program.
const NamedWidget kNamedWidgets[] = {
    {"sEdit", &TSearchEdit::staticMetaObject},     {"ListBox1", &QListWidget::staticMetaObject},
    {"Image8", &TImage::staticMetaObject},         {"RectRandom", &TRectangle::staticMetaObject},
    {"Label10", &QLabel::staticMetaObject},        {"LeftRect", &QWidget::staticMetaObject},
    {"RightRect", &QWidget::staticMetaObject},     {"rectButtons", &QWidget::staticMetaObject},
    {"CornerButton1", &QWidget::staticMetaObject}, {"CornerButton7", &QWidget::staticMetaObject},
    {"imgBtn1", &QWidget::staticMetaObject},       {"imgbtn2", &QWidget::staticMetaObject},
    {"imgbtn3", &QWidget::staticMetaObject},       {"imgBtn6", &QWidget::staticMetaObject},
    {"imgbtn7", &QWidget::staticMetaObject},       {"imgbtn5", &QWidget::staticMetaObject},
    {"att1", &QWidget::staticMetaObject},          {"att3", &QWidget::staticMetaObject},
};

} // namespace

// Each test row gets its own main window: init() builds the shell and cleanup() takes it down.
// Much of what the tests touch is global, though, such as searchfor, profile, comm and the refresh
// flags, so a test sets the globals it depends on itself. Replies reach the screen in two ways:
// from a fake peer or the local server, carried over by exchangesSettled(), or handed straight to
// it with receivers::Call(), without any network.
class TstFrameA : public QObject {
    Q_OBJECT

    std::unique_ptr<Shell> shell;
    // Opens pages for a tapped ad through the callbacks set in init(). These lead to the main
    // window, so it is released before the shell.
    std::unique_ptr<TdmItems> items;

    // Looked up afresh at each call because the shell is replaced between tests. The result is
    // null when the frame is missing or has another class; init() checks that once.
    TframeA *home() const { return qobject_cast<TframeA *>(shell->form->FrameOf("A")); }
    // init() has checked every name of kNamedWidgets, so a test may use the control at once. A
    // name missing from that table and from the screen stops the program here, rather than in a
    // null pointer a few lines on.
    template <typename T> T *child(const char *name) const
    {
        // The lookup goes by class and name together, so an existing control asked for with the
        // wrong class also ends in the qFatal below.
        T *w = home()->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("the home screen has no %s named %s (list the names tests use in kNamedWidgets)",
                   T::staticMetaObject.className(), name);
        return w;
    }
    // Sends the client's web requests to the peer over IPv4 loopback. The port override is global
    // and outlives the test body; cleanup() sets it back to 0.
    void pointHttpAt(const HttpPeer &peer)
    {
        comm.httphost = QStringLiteral("127.0.0.1");
        comm.ipv = 4;
        comm.only_https = 0;
        SetHttpPortOverride(peer.port());
    }

private slots:
    void init()
    {
        // These screens are replaced by recording ones, so the tests can see that a page was
        // opened without running the real page. The list must match the one in cleanup(), or a
        // replacement would stay in the screen table for later tests.
        for (const char *code : {"B", "B1B", "A3", "A4", "A7", "K", "L", "X"})
            shelltest::registerRecording(QString::fromLatin1(code));
        shell = std::make_unique<Shell>();
        items = std::make_unique<TdmItems>();
        // The items open pages through callbacks; without this one a tap on an ad in the strip
        // would have no way to reach the main window.
        items->showPage = [](const QString &code, bool toleft, const QString &returnpage) {
            Form1->ShowPage(code, toleft, returnpage);
        };
        items->scale = [] { return double(uiscale); };
        replyDispatch().reset();
        QVERIFY(home());
        QCOMPARE(currentpage, QString("A"));
        // Checks the whole table before each test. A failed check in init() keeps the test
        // function from running, so no test starts on a screen that lacks one of its controls.
        for (const NamedWidget &named : kNamedWidgets) {
            const auto *w = home()->findChild<QWidget *>(QString::fromLatin1(named.name));
            QVERIFY2(w && w->metaObject()->inherits(named.type),
                     qPrintable(QStringLiteral("the home screen has no %1 named %2")
                                    .arg(QLatin1String(named.type->className()), QLatin1String(named.name))));
        }
    }
    void cleanup()
    {
        // The items go first, since their callbacks reach into the main window that the next line
        // destroys.
        items.reset();
        shell.reset();
        // The port override, the numbered requests and the screen table are global and would
        // otherwise carry over into the next row.
        SetHttpPortOverride(0);
        numberedRequests().reset();
        for (const char *code : {"B", "B1B", "A3", "A4", "A7", "K", "L", "X"})
            screentable::RestoreForTest(QString::fromLatin1(code));
    }

    // The request lines of both exchanges, with the default search position and radius.
    void requestLines()
    {
        // Text is encoded as UTF-8 bytes, so Ä becomes %C3%84, and the ampersand becomes %26 so
        // that it cannot pass for a separator between fields. The language sent here comes from
        // searchfor, while the random-ads request below takes the one in profile.
        QCOMPARE(homescreen::SuggestionRequest("B&Ä"),
                 (QStringList{"q=1", "a=B%26%C3%84", "b=" + searchfor.language, "c=8953", "d=9003", "e=583", "f=664"}));
        profile.language = "NL";
        profile.db_id = 101;
        // The coordinates are padded to ten characters with six decimals, so the two blanks in "
        // 0.897657" are part of the expected text. The box lies evenly around the search position:
        // (0.897657 + 0.897992) / 2 = 0.8978245.
        QCOMPARE(homescreen::RandomAdsRequest(),
                 (QStringList{"z=getitemsllrandom", "minlat=  0.897657", "minlong=  0.062107", "maxlat=  0.897992",
                              "maxlong=  0.062644", "lan=NL", "user_id=101"}));
    }

    // Which keystrokes ask the server: below two characters, shorter than before, or a change
    // while the list shows lines; never behind a text that found nothing, never for blanks.
    void suggestionSendingRule_data()
    {
        // The steps are texts typed one after another, the reply answers every lookup, and the
        // last column lists the texts sent, in order. In "deleting back asks again", "a" is below
        // two characters and is sent; "ab" is longer and stands above an empty list, so it is not;
        // going back to "a" is sent again.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("sent");
        // The blank between the brackets matters: nothingFound() shows that "[]" puts up the
        // nothing-found line, while this text leaves the list without lines.
        const QByteArray none = "[ ]"; // an array without elements: the list closes
        QTest::newRow("one letter") << QStringList{"a"} << kThreeSuggestions << QStringList{"A"};
        QTest::newRow("second letter behind an empty list") << QStringList{"a", "ab"} << none << QStringList{"A"};
        QTest::newRow("more letters behind an empty list") << QStringList{"a", "ab", "abc"} << none << QStringList{"A"};
        QTest::newRow("deleting back asks again") << QStringList{"a", "ab", "a"} << none << QStringList{"A", "A"};
        QTest::newRow("letters while lines show")
            << QStringList{"a", "ab", "abc"} << kThreeSuggestions << QStringList{"A", "AB", "ABC"};
        // "false" puts up the nothing-found line. That counts as a line showing, so the second
        // letter is sent, unlike in the rows with an empty array.
        QTest::newRow("letter after nothing found")
            << QStringList{"a", "ab"} << QByteArray("false") << QStringList{"A", "AB"};
        QTest::newRow("blanks only") << QStringList{"   "} << kThreeSuggestions << QStringList{};
        // Texts are compared after trimming: "ab " equals the "ab" asked for before, so the third
        // key sends nothing.
        QTest::newRow("trailing blank is no change")
            << QStringList{"ab", "ab "} << kThreeSuggestions << QStringList{"A", "AB"};
        // The text goes out in capitals and encoded, whatever the user typed.
        QTest::newRow("encoded") << QStringList{"b", "b&"} << kThreeSuggestions << QStringList{"B", "B%26"};
    }
    void suggestionSendingRule()
    {
        QFETCH(QStringList, steps);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, sent);
        // The peer gives the same reply to each datagram and keeps what it received, which is how
        // the test sees the lookups that were really sent.
        UdpPeer peer(kLoopback, [reply](const QByteArray &) { return QList<QByteArray>{reply}; });
        comm.httphost = QStringLiteral("127.0.0.1");
        comm.ipv = 4;
        comm.useudp = 1;
        comm.portudp = peer.port();
        // The address and port are filled in before this call, so that the first UDP channel is
        // set up towards the peer.
        dmhttp->setupudp();

        auto *edit = child<TSearchEdit>("sEdit");
        for (const QString &step : steps)
            typeTo(edit, step);
        QStringList seen;
        for (const QByteArray &datagram : peer.received()) {
            // Each datagram has to be a suggestion lookup; any other kind on this channel fails
            // the test here instead of turning up as a strange text in the comparison.
            QVERIFY(datagram.startsWith("&q=1&a="));
            seen << sentText(datagram);
        }
        QCOMPARE(seen, sent);
        auto *list = child<QListWidget>("ListBox1");
        if (steps.last().trimmed().isEmpty())
            QVERIFY(list->isHidden());
    }

    // Typing on while a lookup travels: the list ends up answering the text on screen.
    void suggestionsFollowFastTyping()
    {
        // The delay of 150 ms keeps a lookup on its way long enough for more keys to arrive before
        // its reply.
        UdpPeer slow(kLoopback, [](const QByteArray &) {
            QThread::msleep(150);
            return QList<QByteArray>{kThreeSuggestions};
        });
        comm.httphost = QStringLiteral("127.0.0.1");
        comm.ipv = 4;
        comm.useudp = 1;
        comm.portudp = slow.port();
        dmhttp->setupudp();
        auto *edit = child<TSearchEdit>("sEdit");
        QTest::keyClicks(edit, "b");
        // The comma expression runs the idle pass for its effect and then judges the line count
        // alone. The three lines must stand before the next key, because from the second letter on
        // a change is sent only while the list shows lines.
        QTRY_VERIFY_WITH_TIMEOUT((exchangesSettled(), child<QListWidget>("ListBox1")->count() == 3), 5000);
        QTest::keyClicks(edit, "a");
        QTest::keyClicks(edit, "k"); // typed while a lookup is still on its way
        // Both halves are needed: a settled moment can fall before the lookup for "BAK" has gone
        // out, and that lookup can be the last one received while its reply still travels.
        QTRY_VERIFY_WITH_TIMEOUT(exchangesSettled() && sentText(slow.received().last()) == "BAK", 5000);
        QTRY_VERIFY_WITH_TIMEOUT(exchangesSettled(), 5000);
        // "BA" may have been overtaken by "BAK"; the newest text is asked for once, and last.
        QCOMPARE(sentText(slow.received().first()), QString("B"));
        // "B", perhaps "BA", and "BAK": three at the most.
        QVERIFY(slow.receivedCount() <= 3);
        // The whole datagram is compared, so the position fields are checked along with the text,
        // and a count of 1 shows that the newest text was not asked for twice.
        QCOMPARE(slow.received().count("&q=1&a=BAK&b=&c=8953&d=9003&e=583&f=664"), 1);
        QCOMPARE(child<QListWidget>("ListBox1")->count(), 3);
    }

    // A reply without suggestions shows the nothing-found line; choosing it, Enter or the find
    // button only close the list.
    void nothingFound_data()
    {
        // The three replies that mean "nothing" are paired with the three ways to close the list,
        // one way to each reply.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("how");
        QTest::newRow("empty reply, the line") << QString() << "line";
        QTest::newRow("false, Enter") << "false"
                                      << "enter";
        QTest::newRow("[], find button") << "[]"
                                         << "find";
    }
    void nothingFound()
    {
        QFETCH(QString, reply);
        QFETCH(QString, how);
        auto *edit = child<TSearchEdit>("sEdit");
        auto *list = child<QListWidget>("ListBox1");
        edit->setText("XYZ");
        home()->sEditTyping();
        // Hands the reply to the screen directly, as the dispatcher would, so this test needs no
        // peer.
        receivers::Call(Receiver::A_processWordList, reply);
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), lan(433));
        QVERIFY(!list->isHidden());
        // The busy flag has to be cleared even by a reply without suggestions.
        QVERIFY(!home()->wordlistbusy);
        if (how == "line")
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, lineCentre(list, 0));
        else if (how == "enter")
            QTest::keyClick(edit, Qt::Key_Return);
        else
            edit->findAction()->trigger();
        // The nothing-found line is no suggestion: choosing it closes the list but opens no
        // results page, which the next check confirms.
        QVERIFY(list->isHidden());
        QCOMPARE(currentpage, QString("A"));
    }

    // Choosing a suggestion fills the search and opens the results with "A" to return to.
    void choosingSuggestion_data()
    {
        // The rows cover a click on a given line and the two shortcuts that take the first line.
        // The expected keyword is the decoded text, not the percent-encoded form in the reply.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("keywordId");
        QTest::newRow("second line") << "line" << QString::fromUtf8("BÄCKER & CO") << 23;
        QTest::newRow("third line, id not a number") << "third"
                                                     << "BIER" << 0;
        QTest::newRow("enter takes the first") << "enter"
                                               << "BAKKERIJ" << 17;
        QTest::newRow("find button takes the first") << "find"
                                                     << "BAKKERIJ" << 17;
    }
    void choosingSuggestion()
    {
        QFETCH(QString, how);
        QFETCH(QString, keyword);
        QFETCH(int, keywordId);
        // These start at values opposite to the expected ones, so the checks below show that the
        // choice itself changed them: 55 must become 0 and both flags true.
        searchfor.subcategorie_id = 55;
        searchfor.search_by_keyword = false;
        searchfor.mustrefresh_items = false;
        auto *edit = child<TSearchEdit>("sEdit");
        auto *list = child<QListWidget>("ListBox1");
        edit->setText("B");
        home()->sEditTyping();
        receivers::Call(Receiver::A_processWordList, QString::fromUtf8(kThreeSuggestions));
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(1)->text(), QString::fromUtf8("BÄCKER & CO"));
        QCOMPARE(list->item(0)->font().bold(), true);
        QCOMPARE(list->item(0)->font().underline(), true);
        QCOMPARE(list->item(0)->foreground().color(), QColor(0, 0, 255));
        if (how == "line")
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, lineCentre(list, 1));
        else if (how == "third")
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, lineCentre(list, 2));
        else if (how == "enter")
            QTest::keyClick(edit, Qt::Key_Enter);
        else
            edit->findAction()->trigger();
        // Lets the page change finish before the current page and its return page are read.
        shell->settle();
        QCOMPARE(searchfor.keyword, keyword);
        QCOMPARE(searchfor.keyword_id, keywordId);
        QCOMPARE(edit->text(), keyword);
        QCOMPARE(edit->tag(), keywordId);
        QCOMPARE(searchfor.subcategorie_id, 0);
        QVERIFY(searchfor.search_by_keyword);
        QVERIFY(searchfor.mustrefresh_items);
        QVERIFY(searchfor.uselocation);
        QVERIFY(list->isHidden());
        QCOMPARE(currentpage, QString("B1B"));
        QCOMPARE(shell->form->FrameOf("B1B")->returnpage, QString("A"));
    }

    // With a keyword chosen, Enter does nothing; focus on the edit starts afresh.
    void enterAfterChoiceDoesNothing()
    {
        auto *edit = child<TSearchEdit>("sEdit");
        auto *list = child<QListWidget>("ListBox1");
        QVERIFY(!edit->clearAction()->isVisible());
        edit->setText("B");
        // The clear button shows once there is text, with its icon, drawn when it first shows.
        QVERIFY(edit->clearAction()->isVisible());
        QVERIFY(!edit->clearAction()->icon().pixmap(24).isNull());
        home()->sEditTyping();
        receivers::Call(Receiver::A_processWordList, QString::fromUtf8(kThreeSuggestions));
        // Sets up by hand the state after a choice, a keyword plus its id in the tag, while the
        // list is still open. Enter would otherwise take the first line and open the results; here
        // the page must stay "A" and the list stay open.
        home()->keyword = "BAKKERIJ";
        edit->setTag(17);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(currentpage, QString("A"));
        QVERIFY(!list->isHidden());

        // Gives the previous text a value, so that the check below shows that focus on the edit
        // clears it together with the keyword and the tag.
        home()->lasttext = "B";
        home()->sEditEnter();
        QVERIFY(home()->keyword.isEmpty());
        QVERIFY(home()->lasttext.isEmpty());
        QCOMPARE(edit->tag(), 0);

        edit->clearAction()->trigger();
        QVERIFY(list->isHidden());
        QVERIFY(edit->text().isEmpty());
        QVERIFY(!edit->clearAction()->isVisible());

        edit->setText("B");
        home()->sEditTyping();
        // Leaving the search this way must drop the typed text and the remembered one as well as
        // hide the list.
        home()->HideSearchComponents();
        QVERIFY(list->isHidden());
        QVERIFY(edit->text().isEmpty());
        QVERIFY(home()->lasttext.isEmpty());
    }

    // Every button leads where it should, with its flags set first.
    void buttons_data()
    {
        // The first column names the widget to click, the second the page it must open, the third
        // the return page that this page must then hold; empty means none was handed on.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("returnpage");
        QTest::newRow("what's new") << "CornerButton7"
                                    << "A4"
                                    << "";
        QTest::newRow("look around") << "CornerButton1"
                                     << "B1B"
                                     << "A";
        // "K" and "B" keep no return page of their own (Back from them always leads home).
        QTest::newRow("agenda") << "imgBtn1"
                                << "K"
                                << "";
        QTest::newRow("categories") << "imgbtn2"
                                    << "B"
                                    << "";
        QTest::newRow("tips") << "imgbtn3"
                              << "A3"
                              << "";
        QTest::newRow("small ads") << "imgBtn6"
                                   << "A7"
                                   << "";
        QTest::newRow("stories") << "imgbtn7"
                                 << "L"
                                 << "";
        QTest::newRow("log in") << "imgbtn5"
                                << "X"
                                << "";
        QTest::newRow("log-in link") << "Label6"
                                     << "X"
                                     << "";
    }
    void buttons()
    {
        QFETCH(QString, name);
        QFETCH(QString, page);
        QFETCH(QString, returnpage);
        // Every flag starts at the opposite of what its button must set, so a value left by an
        // earlier row cannot make a check pass. resultlistmode starts at 1 because "B1B" has to
        // set 2.
        agenda_mustrefresh = tips_mustrefresh = whatsup_mustrefresh = storylist_mustrefresh = false;
        searchfor.mustrefresh_items = searchfor.mustrefresh_subcategories = false;
        searchfor.mustrefresh_smallitemscat = false;
        searchfor.search_by_keyword = true;
        resultlistmode = 1;
        // Looked up without child(), because "Label6" is not in kNamedWidgets; a missing widget
        // then fails this row and does not end the program.
        auto *w = home()->findChild<QWidget *>(name);
        QVERIFY(w);
        // A label may be hidden in the current state of the screen, and a hidden one could not
        // take the click.
        if (auto *label = qobject_cast<QLabel *>(w))
            label->show();
        QTest::mouseClick(w, Qt::LeftButton);
        // The page may change during an idle pass and not within the click, so each poll runs a
        // pass before it compares.
        QTRY_VERIFY_WITH_TIMEOUT((replyDispatch().IdlePass(), currentpage == page), 2000);
        shell->settle();
        QCOMPARE(shell->form->FrameOf(page)->returnpage, returnpage);
        if (page == "A4")
            QVERIFY(whatsup_mustrefresh);
        if (page == "A3")
            QVERIFY(tips_mustrefresh);
        if (page == "L")
            QVERIFY(storylist_mustrefresh);
        if (page == "K")
            QVERIFY(agenda_mustrefresh);
        if (page == "A7")
            QVERIFY(searchfor.mustrefresh_smallitemscat);
        if (page == "B") {
            QVERIFY(!searchfor.search_by_keyword);
            QVERIFY(searchfor.mustrefresh_subcategories);
            QVERIFY(searchfor.mustrefresh_items);
        }
        if (page == "B1B") {
            QCOMPARE(resultlistmode, 2);
            QVERIFY(searchfor.mustrefresh_items);
        }
    }

    void mapPictureOpensTheMap()
    {
        // Both values start different from what the tap must leave behind: map_usage goes from 3
        // to 1 and uselocation from false to true.
        searchfor.uselocation = false;
        mapdata.map_usage = 3;
        shell->form->Showmenu();
        auto *map = child<TImage>("Image8");
        QTest::mouseClick(map, Qt::LeftButton, {}, map->rect().center());
        QVERIFY(!shell->form->MenuShown()); // the first tap only closes the menu
        QCOMPARE(currentpage, QString("A"));
        QTest::mouseClick(map, Qt::LeftButton, {}, map->rect().center());
        QCOMPARE(currentpage, QString("WX2"));
        QCOMPARE(mapdata.map_usage, 1);
        QVERIFY(searchfor.uselocation);
    }

    // The search-area picture: the stored file when there is one, else a neutral picture and a
    // request for the download.
    void searchMapPicture()
    {
        int downloads = 0;
        // Replaces the real download by a counter, so the test can tell that one was asked for
        // without a server. The data folder must hold no searchmap.png at this point.
        homescreen::SetSearchMapDownload([&downloads] { ++downloads; });
        home()->ShowData();
        auto *map = child<TImage>("Image8");
        QVERIFY(!map->isEmpty());
        QVERIFY(map->fileName().isEmpty());
        QCOMPARE(downloads, 1);

        // One even colour, so that the centre pixel can be compared exactly after the picture has
        // been scaled down.
        QImage stored(512, 512, QImage::Format_RGB32);
        stored.fill(QColor(10, 200, 30));
        QVERIFY(stored.save(datadir + "searchmap.png"));
        home()->ShowData();
        // The file may be loaded after ShowData() has returned, hence the wait. The download count
        // checked below stays at 1: a stored file asks for no new one.
        QTRY_COMPARE(map->fileName(), QString("searchmap.png"));
        QCOMPARE(map->bitmap().pixelColor(map->bitmap().rect().center()), QColor(10, 200, 30));
        // For a control 150 pixels wide the bitmap may be at most 300 wide, not the 512 of the
        // file. The lower bound of 2 keeps the limit usable when the control has no width.
        QVERIFY(map->bitmap().width() <= std::max(map->width() * 2, 2)); // decoded at display size
        QCOMPARE(downloads, 1);

        // A broken file keeps the picture shown and says so in the log.
        QFile broken(datadir + "searchmap.png");
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("not a picture");
        broken.close();
        home()->ShowSearchMap();
        QTRY_VERIFY(logText().contains("Error loading bitmap"));
        QCOMPARE(map->bitmap().pixelColor(map->bitmap().rect().center()), QColor(10, 200, 30));
        // The callback refers to the local counter, so it is taken out before that counter goes
        // out of scope.
        homescreen::SetSearchMapDownload({});
    }

    // A picture control given a bitmap to draw later draws it once, when it is painted or its
    // bitmap is asked for; a bitmap set meanwhile replaces it undrawn. The home screen's neutral
    // map is drawn that way, so it costs nothing while the page is still outside the window.
    void bitmapDrawnWhenFirstNeeded()
    {
        // Counts how often a picture is really drawn; the checks on it are the point of the test,
        // more than the colours.
        int made = 0;
        auto filled = [&made](QColor colour) {
            return [&made, colour] {
                ++made;
                QImage picture(20, 20, QImage::Format_RGB32);
                picture.fill(colour);
                return picture;
            };
        };
        TImage image;
        image.resize(40, 40);
        // The size is given up front, so isEmpty() and bitmapSize() can answer while nothing has
        // been drawn yet.
        image.setBitmapLater(QSize(20, 20), filled(Qt::red));
        QCOMPARE(made, 0);
        QVERIFY(!image.isEmpty());
        QCOMPARE(image.bitmapSize(), QSize(20, 20));
        QCOMPARE(image.grab().toImage().pixelColor(20, 20), QColor(Qt::red));
        QCOMPARE(image.bitmap().pixelColor(5, 5), QColor(Qt::red));
        // The grab painted the control and bitmap() asked for the picture after that, yet it was
        // drawn once: the first result is kept.
        QCOMPARE(made, 1);
        // The blue picture must never be drawn, because the green one replaces it before any
        // painting; the count therefore stays at 1.
        image.setBitmapLater(QSize(20, 20), filled(Qt::blue));
        QImage green(10, 10, QImage::Format_RGB32);
        green.fill(Qt::green);
        image.setBitmap(green);
        QCOMPARE(image.grab().toImage().pixelColor(20, 20), QColor(Qt::green));
        QCOMPARE(made, 1);

        // Without the stored file the screen falls back to its neutral map, which is the picture
        // drawn late.
        QFile::remove(datadir + "searchmap.png");
        home()->ShowSearchMap();
        auto *map = child<TImage>("Image8");
        QVERIFY(!map->isEmpty());
        QVERIFY(map->fileName().isEmpty());
        // The control alone, without the ring drawn over it.
        QImage shown(map->size(), QImage::Format_RGB32);
        // The flags leave out DrawChildren, so child widgets are not painted over the pixel that
        // is compared.
        map->render(&shown, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        // The point is a share of the size, so it hits the same part of the drawing at any scale:
        // (30, 40) on a map of 200 by 200.
        const QPoint park(int(shown.width() * 0.15), int(shown.height() * 0.2));
        QCOMPARE(shown.pixelColor(park), QColor(0xD7, 0xE8, 0xC8));
        // The size promised beforehand must be that of the picture once drawn.
        QCOMPARE(map->bitmapSize(), map->bitmap().size());
    }

    // The icon bar shares its width among the buttons that show.
    void iconBar_data()
    {
        QTest::addColumn<bool>("smallAds");
        QTest::addColumn<int>("userId");
        QTest::addColumn<int>("shown");
        QTest::newRow("all six") << true << 0 << 6;
        QTest::newRow("logged in") << true << 101 << 5;
        QTest::newRow("no small ads") << false << 0 << 5;
        QTest::newRow("logged in, no small ads") << false << 101 << 4;
    }
    void iconBar()
    {
        QFETCH(bool, smallAds);
        QFETCH(int, userId);
        QFETCH(int, shown);
        // Two conditions decide how many buttons show: small ads switched off hides "imgBtn6", and
        // a user id above 0 hides "imgbtn5". With both, four of the six remain.
        simplify.KleineAds = smallAds;
        profile.db_id = userId;
        home()->ShowData();
        const int barWidth = home()->width();
        QList<QWidget *> visible;
        // The names stand in their order on the bar from left to right; the position checks below
        // depend on it.
        for (const char *name : {"imgBtn1", "imgbtn2", "imgbtn3", "imgBtn6", "imgbtn7", "imgbtn5"}) {
            auto *b = child<QWidget>(name);
            if (b->isVisible())
                visible << b;
        }
        QCOMPARE(visible.size(), shown);
        QCOMPARE(child<QWidget>("imgBtn6")->isVisible(), smallAds);
        QCOMPARE(child<QWidget>("imgbtn5")->isVisible(), userId <= 0);
        for (int i = 0; i < visible.size(); ++i) {
            // The shown buttons divide the width with a whole-number division, less 2 pixels each.
            // At a width of 360 that gives 58 for six buttons, 70 for five and 88 for four.
            QCOMPARE(visible[i]->width(), barWidth / shown - 2);
            // QRect::bottom() is the last pixel inside the rectangle, hence the 1; the 5 is the
            // room left under a button. In a bar 51 high the last row of a button is 45.
            QCOMPARE(visible[i]->geometry().bottom(), child<QWidget>("rectButtons")->height() - 1 - 5);
            if (i > 0)
                QVERIFY(visible[i]->x() > visible[i - 1]->geometry().right());
        }
        QVERIFY(visible.last()->geometry().right() <= barWidth);
        QVERIFY(visible.last()->geometry().right() >= barWidth - 4);
    }

    void tipMark()
    {
        // "att3" shows while hightip is above hightipseen, as with 12 and 11, and goes away once
        // the two are equal.
        hightip = 12;
        hightipseen = 11;
        home()->ShowData();
        QVERIFY(child<QWidget>("att3")->isVisible());
        hightipseen = 12;
        home()->ShowData();
        QVERIFY(!child<QWidget>("att3")->isVisible());
        QVERIFY(!child<QWidget>("att1")->isVisible());
    }

    // The random-ad strip: off, an empty reply, an ad without and with a street.
    void randomStrip_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("ads");
        QTest::addColumn<int>("dx");
        // This ad carries its numbers as text, and the next one mixes text and plain numbers; both
        // forms have to be read.
        const QJsonObject beach{{"id", "31"},
                                {"itemkind", "1"},
                                {"title", "Strandpaviljoen Zuid"},
                                {"subtitle", "Fish & chips"},
                                {"gpslat", "0.8980"},
                                {"gpslong", "0.0625"},
                                {"street", ""},
                                {"fn_logo", ""},
                                {"subcat_lan_id", "921"}};
        // The subtitle, logo name and category are left out on purpose, to show that an ad with
        // missing members is still accepted.
        const QJsonObject bikes{
            {"id", "32"},        {"itemkind", 0},          {"title", "Fietsenmaker"}, {"gpslat", "0.8978245943622143"},
            {"gpslong", 0.0634}, {"street", "Walstraat 3"}};
        const QByteArray noStreet = randomReply({beach});
        const QByteArray withStreet = randomReply({bikes, QJsonObject{{"id", "33"}, {"title", "Second"}}});
        QTest::newRow("off") << false << withStreet << 0 << 0;
        QTest::newRow("empty reply") << true << QByteArray() << 0 << 0;
        QTest::newRow("zero") << true << QByteArray("0") << 0 << 0;
        QTest::newRow("empty list") << true << QByteArray("[]") << 0 << 0;
        // An empty street means no usable distance, and dx then holds 9999999, although the ad
        // does have coordinates.
        QTest::newRow("ad without street") << true << noStreet << 1 << 9999999;
        // The ad lies at the latitude of the search position, so the distance follows from the
        // longitude: 0.0634 - 0.0623755 = 0.0010245 radians, times the cosine of 0.8978245 (about
        // 0.6233) and an earth radius of 6371000 m, makes about 4068 m.
        QTest::newRow("ad with street") << true << withStreet << 2 << 4068;
    }
    void randomStrip()
    {
        QFETCH(bool, on);
        QFETCH(QByteArray, reply);
        QFETCH(int, ads);
        QFETCH(int, dx);
        HttpPeer peer(kLoopback, [reply](const QByteArray &, const QByteArray &) {
            return HttpPeer::Reply{200, reply};
        });
        pointHttpAt(peer);
        showrandomads = on;
        profile.language = "EN";
        // Starts with one blank ad, so that a size of 0 in the rows with an empty reply proves
        // that the reply was handled and the old list dropped.
        randomitems = {tItem{}};
        home()->ShowData();
        // With the strip on, the wait also needs the one request to have arrived, as a settled
        // state could be seen before it went out. With it off there is nothing to wait for but
        // quiet.
        QTRY_VERIFY_WITH_TIMEOUT(exchangesSettled() && (!on || peer.receivedCount() == 1), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(exchangesSettled(), 5000);
        auto *strip = child<TRectangle>("RectRandom");
        if (!on) {
            // Switched off, the strip must not even ask the server, and it gives up its height to
            // the rest of the area.
            QCOMPARE(peer.receivedCount(), 0);
            QCOMPARE(strip->height(), 0);
            QVERIFY(!strip->isVisible());
            return;
        }
        const QStringList lines = wire::formLines(peer.received().first());
        // The seven lines from "z=" to "user_id=" are compared; whatever else the request carries
        // after them is left open.
        QCOMPARE(lines.mid(0, 7), homescreen::RandomAdsRequest());
        QCOMPARE(randomitems.size(), ads);
        auto *block = strip->findChild<TRectangle *>("Rectangle1");
        if (ads == 0) {
            QVERIFY(!block);
            QVERIFY(!strip->isVisible());
            return;
        }
        QCOMPARE(randomitems.first().dx, dx);
        QVERIFY(strip->isVisible());
        QVERIFY(block);
        // The tag holds the ad's id, which ties the tapped block to the item that opens.
        QCOMPARE(block->tag(), randomitems.first().id);
        // The strip leaves out the distance and the arrow, even for an ad whose distance is known.
        QVERIFY(!strip->findChild<QLabel *>("DistanceLabel"));
        QVERIFY(!strip->findChild<QWidget *>("Arrow"));
        QCOMPARE(strip->findChild<QLabel *>("TitleLabel")->text(), randomitems.first().title);
        if (randomitems.first().fn_logo != "Logo.png")
            QFAIL("an empty logo name must read as Logo.png");
        // The strip sits under the map, inside the area, above the bar.
        auto *map = child<QWidget>("Image8");
        // The map and the strip are compared in the coordinates of the area that holds them, but
        // the block further down in those of the strip, its own parent.
        QVERIFY(map->geometry().bottom() < strip->y());
        QVERIFY(strip->geometry().bottom() < child<QWidget>("RightRect")->height());
        QVERIFY(block->geometry().bottom() <= strip->height());
        // A tap on the ad opens it, with the home screen to return to.
        shelltest::registerRecording("B1B1");
        QTest::mouseClick(block, Qt::LeftButton);
        shell->settle();
        QCOMPARE(currentpage, QString("B1B1"));
        QCOMPARE(searchfor.item_id, randomitems.first().id);
        // "B1B1" was registered in this test and is not in the list of cleanup(), so it has to be
        // restored here.
        screentable::RestoreForTest("B1B1");
    }

    // Portrait and landscape: list columns and height, the two areas, the square map.
    void layout_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<double>("scale");
        // The window size determines both the orientation and the scale; the sizes below are base
        // values multiplied by that scale.
        QTest::newRow("portrait") << QSize(360, 640) << false << 1.0;
        QTest::newRow("landscape") << QSize(1280, 800) << true << 1.5;
    }
    void layout()
    {
        QFETCH(QSize, window);
        QFETCH(bool, wide);
        QFETCH(double, scale);
        shell->form->resize(window);
        QCoreApplication::processEvents();
        QCOMPARE(uiscale, float(scale));
        TframeA *a = home();
        QCOMPARE(landscape, wide);
        QCOMPARE(a->size(), shell->form->mainArea()->size());
        auto *edit = child<TSearchEdit>("sEdit");
        auto *list = child<QListWidget>("ListBox1");
        // qRound rounds halves up for positive values: at scale 1.5 the edit is 53 high (52.5) and
        // the button below 62 (61.5).
        QCOMPARE(edit->height(), qRound(35 * scale));
        QCOMPARE(edit->font().pixelSize(), qRound(18 * scale));
        QCOMPARE(child<QWidget>("rectButtons")->height(), qRound(50 * scale) + 1);
        QCOMPARE(child<QWidget>("CornerButton1")->height(), qRound(41 * scale));
        QCOMPARE(child<QWidget>("CornerButton7")->font().pixelSize(), qRound(16 * scale));

        edit->setText("B");
        a->sEditTyping();
        // Four lines, one more than the columns in landscape, so that the wrap to a second row can
        // be seen.
        receivers::Call(Receiver::A_processWordList,
                        R"([{"zs":"A1","id":"1"},{"zs":"A2","id":"2"},{"zs":"A3","id":"3"},{"zs":"A4","id":"4"}])");
        // The list hangs directly under the edit with a margin of 10 pixels on both sides. The
        // edit's lower edge is mapped into the frame first, because the list is placed in frame
        // coordinates. The height is 210 in portrait and 90 * 1.5 = 135 in landscape.
        QCOMPARE(list->geometry(), QRect(10, edit->mapTo(a, QPoint(0, edit->height())).y(), a->width() - 20,
                                         qRound((wide ? 90 : 210) * scale)));
        const QRect first = list->visualItemRect(list->item(0));
        const QRect second = list->visualItemRect(list->item(1));
        const QRect fourth = list->visualItemRect(list->item(3));
        QCOMPARE(first.height(), qRound(22 * scale));
        if (wide) { // three columns: the fourth line starts the second row
            QCOMPARE(second.y(), first.y());
            // A step of more than a quarter of the list's width rules out four or more equal
            // columns.
            QVERIFY(second.x() > first.x() + list->width() / 4);
            QCOMPARE(fourth.x(), first.x());
            QVERIFY(fourth.y() > first.y());
        } else {
            QCOMPARE(second.x(), first.x());
            QCOMPARE(second.y(), first.bottom() + 1);
        }

        auto *left = child<QWidget>("LeftRect");
        auto *right = child<QWidget>("RightRect");
        auto *map = child<QWidget>("Image8");
        const auto *bar = child<QWidget>("rectButtons");
        if (wide) {
            QCOMPARE(left->width(), a->width() / 2);
            QCOMPARE(right->x(), left->width());
        } else {
            QCOMPARE(left->width(), a->width());
            // bottom() is the last pixel inside the button, so 1 is added to get its lower edge
            // before the scaled margin of 10.
            QCOMPARE(left->height(), child<QWidget>("CornerButton1")->geometry().bottom() + 1 + qRound(10 * scale));
            QCOMPARE(right->y(), left->height());
        }
        // The right area ends exactly where the bar begins, with neither a gap nor an overlap.
        QCOMPARE(right->geometry().bottom() + 1, bar->y());
        QCOMPARE(map->width(), map->height());
        QVERIFY(map->width() > right->width() / 3);
        QVERIFY(right->rect().contains(map->geometry()));
        // The left and right margins may differ by one pixel, since an odd remainder cannot be
        // halved.
        QVERIFY(qAbs(map->x() - (right->width() - map->geometry().right() - 1)) <= 1); // centred
    }

    // Promotion codes: two letters, three digits, two letters, from the secure source.
    void promoCodes()
    {
        // I, O and 0 are left out, which leaves 24 letters and 9 digits.
        const QRegularExpression form("^[A-HJ-NP-Z]{2}[1-9]{3}[A-HJ-NP-Z]{2}$");
        QSet<QString> seen;
        for (int i = 0; i < 500; ++i) {
            const QString code = homescreen::NewPromoCode();
            QVERIFY2(form.match(code).hasMatch(), qPrintable(code));
            seen.insert(code);
        }
        // There are 24^4 * 9^3, about 242 million, possible codes, so even one repeat among 500 is
        // unlikely. The limit leaves room for chance, yet a generator that runs in a short cycle
        // fails.
        QVERIFY(seen.size() > 490);
        QStringList sent;
        numberedRequests().reset();
        // The transport keeps the text and does not call the completion function it is given, so
        // the request stays in flight and its number can be checked below.
        numberedRequests().setTransport(
            [&sent](const QString &scrambled, std::function<void()>) { sent << scrambled; });
        home()->Timer1->start();
        // The request may go out as soon as the timer starts or at a later tick; both are accepted
        // within two seconds.
        QVERIFY(!sent.isEmpty() || QTest::qWaitFor([&sent] { return !sent.isEmpty(); }, 2000));
        home()->Timer1->stop();
        QCOMPARE(numberedRequests().inFlight(), 7);
        QVERIFY(form.match(newpromo).hasMatch());
        QVERIFY(udprequests::BuildRequest(7).json.contains(newpromo));
        // The transport refers to the local list, so it is removed before that list goes out of
        // scope.
        numberedRequests().setTransport(nullptr);
    }

    // Against the local server: the startup exchange, suggestions for a typed word over the first
    // UDP channel, the chosen keyword, and a random ad in the strip with its logo. With
    // ORMSVALE_SHOT_DIR set, the whole window is also saved there in both orientations.
    void endToEndAgainstLocalServer()
    {
        // The order matters: the server must run before the client can be pointed at its ports,
        // and the startup exchange comes before the check on showrandomads and before the UDP
        // channels are set up.
        testsupport::LocalServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        testsupport::pointClientAt(server.ports());
        QCOMPARE(dmhttp->getStartuptcp(), QString("ok"));
        QVERIFY(showrandomads);
        dmhttp->setupudp();
        dmhttp->setupudp2();
        Tdmpictures pictures;
        profile.language = "EN";
        searchfor.language = "EN";
        shellservices::LoadUiLanguage();
        // The texts are loaded for the language set just above; after that the window and the home
        // screen each have to put them into their controls.
        shell->form->SetLan();
        home()->SetLan();

        home()->ShowData();
        auto *strip = child<TRectangle>("RectRandom");
        // Polling runs the idle passes that bring the ad in; the block in the strip is the sign
        // that it has arrived.
        QTRY_VERIFY_WITH_TIMEOUT((exchangesSettled(), strip->findChild<TRectangle *>("Rectangle1") != nullptr), 10000);
        QVERIFY(strip->isVisible());
        QVERIFY(!randomitems.isEmpty());
        // The ad shows its title, or its banner picture in place of it.
        auto *title = strip->findChild<QLabel *>("TitleLabel");
        auto *banner = strip->findChild<TImage *>("Banner");
        QVERIFY(title || banner);
        if (title)
            QCOMPARE(title->text(), randomitems.first().title);
        // The pictures come in separately after the ad, so the banner is not checked until no
        // picture work is left.
        QTRY_VERIFY_WITH_TIMEOUT(pictures.pendingWork() == 0, 10000);
        if (banner)
            QVERIFY(!banner->isEmpty());

        const QString shots = qEnvironmentVariable("ORMSVALE_SHOT_DIR");
        if (!shots.isEmpty()) {
            for (const QSize size : {QSize(360, 640), QSize(1280, 800)}) {
                shell->form->resize(size);
                QTRY_VERIFY_WITH_TIMEOUT((exchangesSettled(), pictures.pendingWork() == 0), 10000);
                QTest::qWait(200);
                QVERIFY(shell->form->grab().save(
                    QStringLiteral("%1/A-%2x%3.png").arg(shots).arg(size.width()).arg(size.height())));
            }
            // Back to portrait, so that the steps below run in the same layout whether or not
            // pictures were saved.
            shell->form->resize(360, 640);
        }

        auto *edit = child<TSearchEdit>("sEdit");
        auto *list = child<QListWidget>("ListBox1");
        typeTo(edit, "bak");
        QTRY_VERIFY_WITH_TIMEOUT((exchangesSettled(), list->count() > 0), 5000);
        QList<QListWidgetItem *> bakery = list->findItems("BAKKERIJ", Qt::MatchExactly);
        QCOMPARE(bakery.size(), 1);
        if (!shots.isEmpty()) {
            QVERIFY(shell->form->grab().save(shots + "/A-suggestions.png"));
            shell->form->resize(1280, 800);
            QVERIFY(shell->form->grab().save(shots + "/A-suggestions-wide.png"));
            shell->form->resize(360, 640);
        }
        // The line's place is asked for again here, because resizing for the pictures can have
        // moved it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(bakery.first()).center());
        shell->settle();
        QCOMPARE(currentpage, QString("B1B"));
        QCOMPARE(searchfor.keyword, QString("BAKKERIJ"));
        QVERIFY(searchfor.keyword_id > 0);
    }

    // The place title follows a new postcode while the home screen is shown.
    void placeLabel()
    {
        searchfor.laatste_postcode = "Middelburg 4331";
        home()->ShowData();
        // The place takes the position of the "*" in text 479, so that text must contain one in
        // the language in use.
        QCOMPARE(child<QLabel>("Label10")->text(), lan(479).replace(lan(479).indexOf('*'), 1, "Middelburg 4331"));
        // Through the receiver the label shows the given text as it is, without the sentence
        // around it.
        receivers::Call(Receiver::A_SetPlaceLabel, "Vlissingen 4381");
        QCOMPARE(child<QLabel>("Label10")->text(), QString("Vlissingen 4381"));
    }
};

QTEST_MAIN(TstFrameA)
#include "tst_framea.moc"
