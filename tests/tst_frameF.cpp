// The meta data editor "F" against the local server: reached from the hub, it shows the ad's
// meta data, arms the upload bar only while something differs, finds a city, uploads and
// returns to the hub; the server checks every field of the meta form and the editor says which
// one it refused. Texts with "&", "=", "+", a line break and accents reach the store unchanged.

#include "app/shellservices.h"
#include "common/sessiontoken.h"
#include "common/shellstate.h"
#include "common/uLanguage.h"
#include "net/itemupload.h"
#include "net/udmhttp.h"
#include "net/udprequests.h"
#include "screens/account/uframeX.h"
#include "screens/advertiser/uframeD.h"
#include "screens/advertiser/uframeD1.h"
#include "screens/advertiser/uframeF.h"
#include "screens/shared/citysearch.h"
#include "servedfixture.h"
#include "ui/roundrect.h"
#include "ui/searchedit.h"
#include "ui/tapbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>

using shelltest::dismissToast;
using shelltest::logIn;
using shelltest::Shell;
using shelltest::tap;
using testsupport::storeValue;

namespace {

// The login used in these tests has to belong to this user: the field check posts this id as
// USER_ID with that login's session, and the server refuses the form when the two differ.
constexpr int kAdvertiser = 102;

// Works through key events, one character at a time, so the field emits textEdited as it does for
// a user; setText would not. The page therefore also reacts to the empty field and to each partial
// text on the way.
void type(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    // Clears the selection before typing, because an empty text sends no keys at all: type(field,
    // "") still has to leave the field empty.
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// The advertiser's ad as the hub hands it to the editor: from the store, through the list reply.
[[nodiscard]] bool openEditorOnPaidAd(shelltest::ServedShell &served)
{
    Shell &shell = *served.shell;
    // The predicate chooses which ad the hub opens with: one with a positive kind and outside
    // subcategory 1000, which the data rows below call the agenda subcategory.
    TFrameD1 *hub =
        shelltest::openHub(shell, kAdvertiser, [](const tItem &ad) { return ad.kind > 0 && ad.SubCat_ID != 1000; });
    // The order matters: without a hub nothing is tapped, and the page is compared only after the
    // tap, so true means the editor is the current page.
    return hub && shelltest::tapTile(shell, hub, hub->MetaTile) && currentpage == QLatin1String("F");
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data. The class has no members of its own; each test starts its own server, so a change one
// test stores is not part of another's setup.
class TstFrameF : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row.
    void init() { shelltest::freshSession(); }
    void editsAndUploadsMetaData();
    void refusalsAreExplained();
    void serverChecksEveryField_data();
    void serverChecksEveryField();
    void cityFieldShowsWholeWithItsSuggestions_data();
    void cityFieldShowsWholeWithItsSuggestions();
};

void TstFrameF::editsAndUploadsMetaData()
{
    shelltest::ServedShell served;
    QVERIFY2(served.start(), qPrintable(served.error));
    Shell &shell = *served.shell;
    // The toast expected after the upload is an English literal, so the language is set before the
    // texts are loaded and the form is labelled.
    profile.language = searchfor.language = "EN";
    shellservices::LoadUiLanguage();
    shell.form->SetLan();
    QVERIFY(logIn(shell, "bakker@example.org", "bakker-demo2"));
    QVERIFY(openEditorOnPaidAd(served));
    auto *page = shell.find<TFrameF>("TFrameF");
    QVERIFY(page);
    page->SetLan();
    const QString data = served.server->dataDir();
    // Kept apart from selecteditem, so that the store queries after the upload still address the
    // ad that was opened.
    const int id = selecteditem.id;

    // The ad as stored; ten keyword fields for a paid ad; nothing to upload yet.
    QCOMPARE(page->Edit1->text(), selecteditem.city_name);
    // The field's text is only the name; the id of the chosen city sits in its tag.
    QCOMPARE(page->Edit1->tag(), selecteditem.city_id);
    for (QLineEdit *edit : page->KeywordEdit)
        QVERIFY(edit->isVisible());
    QVERIFY(!page->CheckBox1->isVisible());
    QVERIFY(!page->UploadBar->isEnabled());
    // The categories may still be on their way when the editor opens.
    QVERIFY(shell.waitUntil([page] { return page->ComboBox2->currentIndex() >= 0; }));
    // The category id is in the item's data. The index only tells that something has been
    // selected, as it is -1 in a combo box without a selection.
    QCOMPARE(page->ComboBox2->currentData().toInt(), selecteditem.MainCat_ID);
    QVERIFY(shell.waitUntil([page] { return page->ComboBox3->currentIndex() >= 0; }));
    QCOMPARE(page->ComboBox3->currentData().toInt(), selecteditem.SubCat_ID);

    // A change and its undoing leave nothing to upload.
    const QString before = page->KeywordEdit[1]->text();
    // KeywordEdit counts from zero and the item's keywords from one: index 1 is keyword2, index 9
    // is keyword10.
    type(page->KeywordEdit[1], "TIJDELIJK");
    QVERIFY(page->UploadBar->isEnabled());
    QCOMPARE(unsavedchanges, 1);
    QVERIFY(page->Timer1->isActive());
    // Retyping passes through texts that still differ, so the bar goes off only when the last
    // character makes the field equal to the ad again.
    type(page->KeywordEdit[1], before);
    QVERIFY(!page->UploadBar->isEnabled());
    QCOMPARE(unsavedchanges, 0);

    // A city from the suggestions and a new keyword, then the upload.
    type(page->Edit1, "middel");
    auto *list = page->findChild<QListWidget *>("CityList");
    // The suggestions arrive later than the typing. The text is long enough to leave a single
    // match, which makes item 0 the expected city.
    QVERIFY(shell.waitUntil([list] { return list->isVisible() && list->count() == 1; }));
    // An item view takes its mouse events on the viewport, and visualItemRect is in viewport
    // coordinates, so both the target and the point refer to it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    // The choice goes into the draft, metaitem; selecteditem is checked for the new city only
    // after the upload.
    QCOMPARE(metaitem.city_id, 413);
    QCOMPARE(page->Edit1->text(), QString("MIDDELBURG (NL)"));
    type(page->KeywordEdit[9], "Verse taart");
    QCOMPARE(metaitem.keyword10, QString("Verse taart"));
    QVERIFY(shell.waitUntil([page] { return !page->findChild<QListWidget *>("CityList")->isVisible(); }, 3000));
    // An earlier toast is removed first, so that the text read after the tap is the upload's own.
    dismissToast(shell);
    QVERIFY(tap(page->UploadBar));
    shell.settle();
    QCOMPARE(toastShown(shell), QString("Done! :)"));
    QCOMPARE(currentpage, QString("D1"));
    QCOMPARE(unsavedchanges, 0);
    QCOMPARE(selecteditem.city_id, 413);
    // Read from the server's store and not from the client's globals, which proves that the upload
    // was written. The stored name is "Middelburg", while the field showed "MIDDELBURG (NL)".
    QCOMPARE(storeValue(data, QStringLiteral("SELECT city_id FROM items WHERE id = %1").arg(id)).toInt(), 413);
    QCOMPARE(storeValue(data, QStringLiteral("SELECT city_name FROM items WHERE id = %1").arg(id)).toString(),
             QString("Middelburg"));
    QCOMPARE(storeValue(data, QStringLiteral("SELECT keyword10 FROM items WHERE id = %1").arg(id)).toString(),
             QString("Verse taart"));

    // Texts that could split a posted value reach the store as they were, through the client's
    // own post with its session.
    tItem awkward = selecteditem;
    // In a form body "&" separates pairs, "=" ends a name, "+" can be decoded as a space and "%"
    // starts an escape. One unescaped character would cut or alter the keyword. Only this copy is
    // changed, so selecteditem keeps its own keywords.
    awkward.keyword1 = QString::fromUtf8("Brood & banket = 1+1\nÉén");
    awkward.keyword2 = QStringLiteral("50% off; a=b&c");
    QCOMPARE(dmhttp->doHttp(itemupload::MetaLines(awkward)), QString("1"));
    QCOMPARE(storeValue(data, QStringLiteral("SELECT keyword1 FROM items WHERE id = %1").arg(id)).toString(),
             awkward.keyword1);
    QCOMPARE(storeValue(data, QStringLiteral("SELECT keyword2 FROM items WHERE id = %1").arg(id)).toString(),
             awkward.keyword2);

    // Pictures are made only when the variable names a folder; unset and empty are treated alike.
    if (const QString shots = qEnvironmentVariable("ORMSVALE_SHOT_DIR"); !shots.isEmpty()) {
        // The editor is opened directly here, not through the hub's tile, so the draft is first
        // made equal to the ad.
        metaitem = selecteditem;
        shell.go("F", "D1");
        dismissToast(shell);
        for (const QSize size : {QSize(360, 640), QSize(1280, 800)}) {
            shell.form->resize(size);
            shell.runEventLoop(300);
            QVERIFY(shell.form->grab().save(
                QStringLiteral("%1/F-%2x%3.png").arg(shots).arg(size.width()).arg(size.height())));
            type(page->Edit1, "o");
            QVERIFY(shell.waitUntil([page] { return page->CitySearch->list()->isVisible(); }));
            shell.runEventLoop(300);
            QVERIFY(shell.form->grab().save(
                QStringLiteral("%1/F-city-%2x%3.png").arg(shots).arg(size.width()).arg(size.height())));
            page->CitySearch->ShowCity(metaitem.city_name, metaitem.city_id);
        }
    }
}

// What is missing is said before anything is sent; what the server refuses is named.
void TstFrameF::refusalsAreExplained()
{
    shelltest::ServedShell served;
    QVERIFY2(served.start(), qPrintable(served.error));
    Shell &shell = *served.shell;
    profile.language = searchfor.language = "EN";
    shellservices::LoadUiLanguage();
    QVERIFY(logIn(shell, "bakker@example.org", "bakker-demo2"));
    QVERIFY(openEditorOnPaidAd(served));
    auto *page = shell.find<TFrameF>("TFrameF");
    page->SetLan();
    // Read before any edit, to show at the end that the refused upload did not store the keyword
    // although only the city was wrong.
    const QString stored = storeValue(served.server->dataDir(),
                                      QStringLiteral("SELECT keyword3 FROM items WHERE id = %1").arg(selecteditem.id))
                               .toString();

    // A city typed but not chosen is no city.
    type(page->Edit1, "nergens");
    // Typing drops the id chosen before, so a free text cannot be uploaded under the old city. The
    // bar stays on because the draft now differs from the ad.
    QCOMPARE(metaitem.city_id, 0);
    QVERIFY(page->UploadBar->isEnabled());
    QVERIFY(tap(page->UploadBar));
    QCOMPARE(toastShown(shell), lan(311));
    QCOMPARE(currentpage, QString("F"));

    // A city the server does not know: refused, named, and the edits stay.
    metaitem.city_id = 999999;
    // The id set above is not 0, so the client's own test for a missing city lets it through and
    // the server has to refuse it. The new keyword is a valid edit that must survive the refusal.
    type(page->KeywordEdit[2], "NIEUW");
    dismissToast(shell);
    QVERIFY(tap(page->UploadBar));
    // Text 1240 has a place for the refused field's name, filled here with text 234 for the city.
    QCOMPARE(toastShown(shell), lan(1240).arg(lan(234)));
    QCOMPARE(currentpage, QString("F"));
    QVERIFY(page->UploadBar->isEnabled());
    QCOMPARE(metaitem.keyword3, QString("NIEUW"));
    QCOMPARE(storeValue(served.server->dataDir(),
                        QStringLiteral("SELECT keyword3 FROM items WHERE id = %1").arg(selecteditem.id))
                 .toString(),
             stored);
}

// Each row changes one line of an otherwise valid form. The reply is "1" when the form is
// accepted, or "0 " followed by the name of the refused field.
void TstFrameF::serverChecksEveryField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reply");
    // The form itself carries "NL", so this row also shows that a language in small letters is
    // accepted.
    QTest::newRow("all valid") << "LANGUAGE"
                               << "en"
                               << "1";
    QTest::newRow("agenda subcategory") << "SUBCAT_ID"
                                        << "1000"
                                        << "1";
    QTest::newRow("unknown subcategory") << "SUBCAT_ID"
                                         << "99999"
                                         << "0 SUBCAT_ID";
    // A number followed by other text is refused as a whole, not read as its leading 12.
    QTest::newRow("subcategory no number") << "SUBCAT_ID"
                                           << "12; DROP TABLE items"
                                           << "0 SUBCAT_ID";
    QTest::newRow("unknown city") << "CITY_ID"
                                  << "0"
                                  << "0 CITY_ID";
    QTest::newRow("language") << "LANGUAGE"
                              << "xyz"
                              << "0 LANGUAGE";
    // The limit is 48 characters: 49 are refused and, in the next row, 48 are accepted.
    QTest::newRow("keyword too long") << "KEYWORD4" << QString(49, 'K') << "0 KEYWORD4";
    QTest::newRow("keyword of 48") << "KEYWORD4" << QString(48, 'K') << "1";
    QTest::newRow("switch") << "ALLOWCOMMENTS"
                            << "2"
                            << "0 ALLOWCOMMENTS";
    QTest::newRow("another owner") << "USER_ID"
                                   << "101"
                                   << "0 USER_ID";
    // "other" is not sent as such: the test replaces it with the id of another user's ad, which is
    // known only once the store can be read.
    QTest::newRow("another's ad") << "ID"
                                  << "other"
                                  << "0 ID";
    // Without a session the reply names ID, the same answer as for an ad of someone else.
    QTest::newRow("no session") << "sid"
                                << ""
                                << "0 ID";
}

// Each field of the meta form is checked on its own; a refused form changes nothing.
void TstFrameF::serverChecksEveryField()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, reply);
    // No shell here: the form is posted directly, so the client's own checks cannot stop a wrong
    // value before it reaches the server.
    testsupport::LocalServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const QString sid = testsupport::numberedRequest(testsupport::kV4, server.ports().udp2,
                                                     testsupport::loginRequest("bakker@example.org", "bakker-demo2"))
                            .value("s")
                            .toString();
    const QString data = server.dataDir();
    tItem ad = FreshItem();
    // The lowest id makes the choice the same for each row, and the ad's own subcategory is read
    // next so that the unchanged form is valid.
    ad.id =
        storeValue(
            data, QStringLiteral("SELECT MIN(id) FROM items WHERE user_id = %1 AND subcat_id <> 1000").arg(kAdvertiser))
            .toInt();
    ad.user_id = kAdvertiser;
    ad.SubCat_ID = storeValue(data, QStringLiteral("SELECT subcat_id FROM items WHERE id = %1").arg(ad.id)).toInt();
    ad.city_id = 416;
    ad.language = "NL";
    ad.allowcomments = 1;
    ad.keyword1 = "TAART";
    QStringList lines = itemupload::MetaLines(ad);
    // These two lines are added by hand because the post does not go through the client. They must
    // be in the list before the replacement below, or the row for "sid" would find nothing to
    // change.
    lines << "sid=" + sid << "client=app";
    const QString other =
        storeValue(data, QStringLiteral("SELECT MIN(id) FROM items WHERE user_id <> %1").arg(kAdvertiser)).toString();
    // The "=" belongs to the match: field "ID" changes "ID=..." and leaves "USER_ID=..." and
    // "CITY_ID=..." alone.
    for (QString &line : lines)
        if (line.startsWith(field + '='))
            line = field + '=' + (value == "other" ? other : value);
    const QString before =
        storeValue(data, QStringLiteral("SELECT city_id || '/' || keyword1 FROM items WHERE id = %1").arg(ad.id))
            .toString();
    QCOMPARE(QString::fromUtf8(testsupport::relayPost(testsupport::kV4, server.ports().http, lines).body), reply);
    const QString after =
        storeValue(data, QStringLiteral("SELECT city_id || '/' || keyword1 FROM items WHERE id = %1").arg(ad.id))
            .toString();
    // The accepted rows change the language, the subcategory or keyword 4, never the city or
    // keyword 1, so the same "416/TAART" is expected for each of them.
    QCOMPARE(after, reply == "1" ? QString("416/TAART") : before);
}

void TstFrameF::cityFieldShowsWholeWithItsSuggestions_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("fromBottom"); // the page was scrolled to its end before
    QTest::newRow("phone, from the end") << QSize(360, 640) << true;
    QTest::newRow("phone, from the top") << QSize(360, 640) << false;
    QTest::newRow("landscape phone, from the end") << QSize(640, 360) << true;
    QTest::newRow("desktop, from the end") << QSize(1280, 800) << true;
}

// The suggestions arrive while the page is still scrolling to the city field: the field and the
// whole list are on the screen at once, not once the scroll has ended.
void TstFrameF::cityFieldShowsWholeWithItsSuggestions()
{
    QFETCH(QSize, size);
    QFETCH(bool, fromBottom);
    shelltest::ServedShell served;
    QVERIFY2(served.start(size), qPrintable(served.error));
    Shell &shell = *served.shell;
    QVERIFY(logIn(shell, "bakker@example.org", "bakker-demo2"));
    QVERIFY(openEditorOnPaidAd(served));
    auto *page = shell.find<TFrameF>("TFrameF");
    QVERIFY(page);
    dismissToast(shell);
    shell.runEventLoop(300);
    // The event loop has run before this, because the scroll bar's maximum is right only once the
    // page has been laid out.
    auto *scroll = page->findChild<QScrollArea *>("VertScrollBox1");
    QVERIFY(scroll);
    scroll->verticalScrollBar()->setValue(fromBottom ? scroll->verticalScrollBar()->maximum() : 0);

    page->Edit1->setFocus();
    // The reply is handed over directly, with no turn of the event loop since the focus was set,
    // so the checks see the page before a scroll could finish. The raw strings need the delimiter
    // j because the text itself contains a bracket followed by a quote, as in (NL)", which would
    // end a plain raw string.
    const char *places = R"j([{"zs":"OOST-SOUBURG (NL)","id":420,"pl":"Oost-Souburg"},)j"
                         R"j({"zs":"OOSTBURG (NL)","id":421,"pl":"Oostburg"},)j"
                         R"j({"zs":"OOSTKAPELLE (NL)","id":422,"pl":"Oostkapelle"},)j"
                         R"j({"zs":"OOSTERLAND (NL)","id":423,"pl":"Oosterland"}])j";
    page->CitySearch->ProcessCitylist(QString::fromUtf8(places));
    QListWidget *list = page->CitySearch->list();
    QVERIFY(list->isVisible());
    QWidget *view = scroll->viewport();
    // Both rectangles are in viewport coordinates, so a negative top means scrolled out above.
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, hence the strict
    // comparison with the view's height.
    const QRect field(page->Edit1->mapTo(view, QPoint(0, 0)), page->Edit1->size());
    const QRect suggestions(list->mapTo(view, QPoint(0, 0)), list->size());
    QVERIFY2(field.top() >= 0, qPrintable(QStringLiteral("field top at %1").arg(field.top())));
    QVERIFY2(suggestions.bottom() < view->height(),
             qPrintable(QStringLiteral("list ends at %1 of %2").arg(suggestions.bottom()).arg(view->height())));
    // Where the scroll towards the field ended does not move them out again.
    shell.runEventLoop(800);
    QVERIFY(page->Edit1->mapTo(view, QPoint(0, 0)).y() >= 0);
    // This point lies one row below the list, unlike QRect::bottom() above, so it may equal the
    // view's height.
    QVERIFY(list->mapTo(view, QPoint(0, list->height())).y() <= view->height());
}

// Supplies main() with a QApplication. The moc file is included below because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstFrameF)
#include "tst_frameF.moc"
