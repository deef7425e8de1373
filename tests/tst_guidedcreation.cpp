// The guided creation of a new ad ("Q0" to "Q12") and the terms page "H", offscreen. "Next"
// follows the input of each step; the whole tour against the local server with the demo
// advertiser logged in stores the ad with what was typed, and the new ad shows in My Content; an
// ad the server refuses is reported with its reason and stores nothing; the terms page shows its
// consent bar only for the pages that ask for consent, and ticking it returns there.

#include "common/sessiontoken.h"
#include "common/shellstate.h"
#include "common/texthelpers.h"
#include "common/uLanguage.h"
#include "net/itemupload.h"
#include "net/udprequests.h"
#include "screens/account/uframeH.h"
#include "screens/account/uframeX.h"
#include "screens/advertiser/creation/uframeQ0.h"
#include "screens/advertiser/creation/uframeQ1.h"
#include "screens/advertiser/creation/uframeQ10.h"
#include "screens/advertiser/creation/uframeQ11.h"
#include "screens/advertiser/creation/uframeQ12.h"
#include "screens/advertiser/creation/uframeQ3.h"
#include "screens/advertiser/creation/uframeQ4.h"
#include "screens/advertiser/creation/uframeQ5.h"
#include "screens/advertiser/creation/uframeQ7.h"
#include "screens/advertiser/creation/uframeQ9.h"
#include "screens/advertiser/uframeD.h"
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
#include <QPlainTextEdit>

using shelltest::dismissToast;
using shelltest::logIn;
using shelltest::Shell;
using shelltest::tap;
using shelltest::type;

namespace {

// The row of the ad `id` in the test server's store, column by column.
QVariantMap storedAd(const QString &dataDir, qint64 id)
{
    // The id is bound to the placeholder, and the tests read the row by column name. A name that
    // is no column gives an invalid QVariant, whose toInt() is 0, so a misspelt column would go
    // unnoticed in a comparison with 0, such as the one on itemkind.
    return testsupport::storeRecord(dataDir, QStringLiteral("SELECT * FROM items WHERE id = ?"), {id});
}

qint64 newestAdOf(const QString &dataDir, int user)
{
    // MAX(id) over no rows is NULL, which ends as 0 here, so a user without ads still gives a
    // usable "before" value. The callers rely on a new ad getting a higher id than those already
    // stored.
    return testsupport::storeValue(dataDir, QStringLiteral("SELECT MAX(id) FROM items WHERE user_id = ?"), {user})
        .toLongLong();
}

// Finds a step by its object name, so "Q6A" looks for "TFrameQ6A". The result is the common base
// class, which is enough for "Next" and the hint; callers must be ready for null.
TGuidedStep *step(Shell &shell, const QString &code)
{
    return shell.find<TGuidedStep>(QStringLiteral("TFrame") + code);
}

// Taps "Next" of the current step and waits for `next`.
[[nodiscard]] bool next(Shell &shell, const QString &code, const QString &nextCode)
{
    TGuidedStep *page = step(shell, code);
    // A missing page, a tour standing on another page and a disabled button all end here. The
    // failure then shows at the step that caused it, not some steps later.
    if (!page || currentpage != code || !page->CornerButton3->isEnabled())
        return false;
    dismissToast(shell);
    if (!tap(page->CornerButton3))
        return false;
    // The page change has to be worked off before currentpage is compared, or the old page could
    // still be read.
    shell.settle();
    return currentpage == nextCode;
}

// A fresh ad as the add button of My Content prepares it.
void freshAd()
{
    // The reset comes first so that the values set after it stay. The owner comes from the
    // profile, so a test that logs in must do so before it calls this, or the ad belongs to
    // whoever the profile held earlier.
    ResetItem(edititem);
    edititem.user_id = profile.db_id;
    edititem.language = profile.language;
    edititem.publiceren = 1;
}

// Types a part of the city's name and picks the first suggestion, as the user does.
[[nodiscard]] bool chooseCity(Shell &shell, TFrameQ5 *page)
{
    // The page asked for suggestions when it showed; a user types after that answer.
    if (!shell.waitUntil([page] { return !page->CitySearch->citylistbusy(); }))
        return false;
    page->Edit2->setFocus();
    QTest::keyClicks(page->Edit2, QStringLiteral("vlis"));
    QListWidget *list = page->CitySearch->list();
    // The suggestions come as an answer to the typing, so both a visible list and a first row are
    // needed before there is anything to click.
    if (!shell.waitUntil([list] { return list->isVisible() && list->count() > 0; }))
        return false;
    // An item view takes its mouse events on the viewport, and visualItemRect() is in viewport
    // coordinates, so the click has to go there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    // Typed text alone is no choice: the pick counts once the edit carries a tag above 0 and the
    // list has closed.
    return page->Edit2->tag() > 0 && !list->isVisible();
}

} // namespace

// Qt Test runs the slots in the order declared here and feeds each test from the slot of the same
// name ending in _data. The tests share the program's global state, such as edititem, profile,
// searchfor and maincats. What init() does not reset, a test has to set for itself.
class TstGuidedCreation : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and before each data row. Without clearing accepted_terms, consent
    // given in one row or in the tour would carry over, and the row "terms not accepted" would
    // find "Next" enabled. The ad in edititem is not touched here; tests call freshAd() or start
    // from the add button.
    void init()
    {
        numberedRequests().reset();
        SetSessionToken(QString());
        shellState = {};
        profile.accepted_terms = false;
    }

    void nextFollowsTheInput_data();
    void nextFollowsTheInput();
    void freeTextIsStoredTidied();
    void tourCreatesTheAd();
    void refusedUploadIsShown();
    void serverChecksEveryField_data();
    void serverChecksEveryField();
    void termsBarOnlyForConsent_data();
    void termsBarOnlyForConsent();
    void termsShowEveryLine_data();
    void termsShowEveryLine();
    void screenshots();
};

// Each row: the page, what the user puts in, and whether "Next" may go on.
void TstGuidedCreation::nextFollowsTheInput_data()
{
    QTest::addColumn<QString>("page");
    // The text is typed into the page, apart from a few forms that the test reads itself:
    // "city:412" sets the city id as if a suggestion was picked, "cat:16" selects that main
    // category, "terms" ticks the consent box, and on Q3 "51.44,3.57" is latitude and longitude.
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("valid");
    QTest::newRow("title empty") << "Q1"
                                 << "" << false;
    QTest::newRow("title of spaces") << "Q1"
                                     << "   " << false;
    QTest::newRow("title") << "Q1"
                           << "Bakkerij & Zn" << true;
    QTest::newRow("subtitle empty") << "Q2"
                                    << "" << true;
    // The name of a real city is typed in full here, yet without a pick from the suggestions there
    // is no city id, so the step stays closed.
    QTest::newRow("no city chosen") << "Q5"
                                    << "Vlissingen" << false;
    QTest::newRow("city chosen") << "Q5"
                                 << "city:412" << true;
    // The point lies about half a kilometre from 0,0 and still counts as no position, so the step
    // cannot simply compare with exactly zero.
    QTest::newRow("no position") << "Q3"
                                 << "0.004,-0.003" << false;
    QTest::newRow("position") << "Q3"
                              << "51.44,3.57" << true;
    QTest::newRow("website empty") << "Q6"
                                   << "" << true;
    QTest::newRow("website with blank") << "Q6"
                                        << "www.bakker nl" << false;
    QTest::newRow("website") << "Q6"
                             << "https://bakker.example.org/brood" << true;
    QTest::newRow("e-mail without @") << "Q6A"
                                      << "bakker.example.org" << false;
    QTest::newRow("e-mail") << "Q6A"
                            << "info@bakker.example.org" << true;
    QTest::newRow("phone with letters") << "Q8"
                                        << "0118-BAKKER" << false;
    QTest::newRow("phone") << "Q8"
                           << "+31 (0)118-41234" << true;
    QTest::newRow("no category") << "Q9"
                                 << "" << false;
    QTest::newRow("category without subcategory") << "Q9"
                                                  << "cat:3" << false;
    // Main category 16 is complete without a subcategory, unlike category 3 in the row before; the
    // page asks for dates instead.
    QTest::newRow("agenda category") << "Q9"
                                     << "cat:16" << true;
    QTest::newRow("terms not accepted") << "Q11"
                                        << "" << false;
    QTest::newRow("terms accepted") << "Q11"
                                    << "terms" << true;
}

void TstGuidedCreation::nextFollowsTheInput()
{
    QFETCH(QString, page);
    QFETCH(QString, input);
    QFETCH(bool, valid);
    Shell shell;
    freshAd();
    // No server fills the categories in this test, so the two that the "cat:" rows look up are set
    // by hand. Without them findData() would return -1 and the row would stop at its index check.
    maincats = {{3, QStringLiteral("Eten en drinken"), 0}, {16, QStringLiteral("Agenda"), 0}};
    // City and position are put into the ad before the page opens, so the page finds them there
    // when it shows, as it would when the user comes back to a step already filled in.
    if (input.startsWith(QLatin1String("city:")))
        edititem.city_id = input.mid(5).toInt();
    if (input.contains(QLatin1Char(',')) && page == QLatin1String("Q3")) {
        edititem.gpslat = input.section(QLatin1Char(','), 0, 0).toDouble();
        edititem.gpslong = input.section(QLatin1Char(','), 1, 1).toDouble();
    }
    shell.go(page);
    TGuidedStep *frame = step(shell, page);
    QVERIFY(frame);
    // Each cast gives null for a page of another type, so every block below acts on its own kind
    // of page only. A new kind of input needs its own block, or the row would test the page
    // untouched.
    if (auto *line = qobject_cast<TLineStep *>(frame))
        type(line->Edit1, input);
    if (auto *place = qobject_cast<TFrameQ5 *>(frame); place && !input.startsWith(QLatin1String("city:")))
        type(place->Edit2, input);
    if (auto *categories = qobject_cast<TFrameQ9 *>(frame); categories && input.startsWith(QLatin1String("cat:"))) {
        const int index = categories->ComboBox1->findData(input.mid(4).toInt());
        QVERIFY(index >= 0);
        categories->ComboBox1->setCurrentIndex(index);
        // QComboBox emits activated() only for a choice by the user, not for setCurrentIndex(), so
        // the signal is sent by hand to let the page react as it does to a real pick.
        emit categories->ComboBox1->activated(index);
        QCOMPARE(categories->DatePanel->isVisible(), input == QLatin1String("cat:16"));
        QCOMPARE(categories->SubPanel->isVisible(), input != QLatin1String("cat:16"));
    }
    // The click goes 5 pixels from the left edge at half height, where the tick mark is. The
    // middle of a wide check box can lie beyond its text, where a click may not toggle it.
    if (auto *terms = qobject_cast<TFrameQ11 *>(frame); terms && input == QLatin1String("terms"))
        QTest::mouseClick(terms->CheckBox3, Qt::LeftButton, {}, QPoint(5, terms->CheckBox3->height() / 2));
    QCOMPARE(frame->CornerButton3->isEnabled(), valid);
    // What is missing is said on the page, and a tap on "Next" stays.
    const QList<QLabel *> labels = frame->findChildren<QLabel *>();
    // The hint is matched by its text, so any visible label of the page may carry it. An empty
    // hint never matches; otherwise an empty visible label would count as a message.
    const bool said = std::any_of(labels.begin(), labels.end(), [frame](QLabel *label) {
        return label->isVisible() && !frame->Hint->text().isEmpty() && label->text() == frame->Hint->text();
    });
    QCOMPARE(said, !valid);
    if (!valid) {
        // A disabled button takes no click, so the handler is called directly. It has to stay on
        // the page and repeat the hint as a toast.
        frame->CornerButton3Click();
        QCOMPARE(currentpage, page);
        QCOMPARE(shell.form->ToastLabel->text(), frame->Hint->text());
    }
}

// Three empty lines between two paragraphs become one, and no carriage return is kept.
void TstGuidedCreation::freeTextIsStoredTidied()
{
    Shell shell;
    freshAd();
    shell.go("Q4");
    auto *page = shell.find<TFrameQ4>("TFrameQ4");
    page->Memo1->setPlainText(QStringLiteral("  Vers brood.\r\n\r\n\r\n\r\nZondag dicht.  "));
    QVERIFY(next(shell, "Q4", "Q3"));
    // The text is taken over into the ad when the step is left with "Next", so it is compared
    // after the move to Q3. The spaces at both ends are gone as well.
    QCOMPARE(edititem.freetext, QStringLiteral("Vers brood.\n\nZondag dicht."));
    // The memo takes no more than the limit, also from a paste.
    shell.go("Q4");
    // The 600 characters must be more than guided::kFreeTextMax. If the limit were raised above
    // 600, the memo would keep them all and the size would no longer equal the limit.
    page->Memo1->setPlainText(QString(600, QLatin1Char('x')));
    QCOMPARE(page->Memo1->toPlainText().size(), guided::kFreeTextMax);
}

// The demo advertiser goes through every step from the add button of My Content; the server
// stores the ad with what was typed, as a free ad for 30 days, and it shows in My Content.
void TstGuidedCreation::tourCreatesTheAd()
{
    // The fixture holds both the server and the shell, and the reference below points into it, so
    // it has to outlive every use of the shell in this test.
    shelltest::ServedShell served;
    QVERIFY2(served.start(), qPrintable(served.error));
    Shell &shell = *served.shell;
    QVERIFY(logIn(shell, QStringLiteral("bakker@example.org"), QStringLiteral("bakker-demo2")));
    mycontent_refresh = true;
    shell.go("D");
    auto *myContent = shell.find<TFrameD>("TFrameD");
    // The count is taken only after loading has ended. A count from a list still loading would
    // spoil the comparison with "before + 1" at the end of the tour.
    QVERIFY(shell.waitUntil([myContent] { return myContent->VertScrollBox1->state() != TBlockList::State::Loading; }));
    const int before = myContent->VertScrollBox1->count();
    // This tap prepares the ad, so freshAd() is not called here; the tour depends on the button
    // having set owner, language and publishing.
    QVERIFY(tap(myContent->Image2));
    shell.settle();
    QCOMPARE(currentpage, QStringLiteral("Q0"));
    QVERIFY(next(shell, "Q0", "Q1"));

    // The characters &, = and + all have a meaning in a posted form, so the title arrives whole
    // only if it is encoded. It is typed with spaces around it and compared without them, which
    // also checks the trimming.
    const QString title = QStringLiteral("Visboer & Zn = vers + lekker");
    type(shell.find<TFrameQ1>("TFrameQ1")->Edit1, QStringLiteral("  ") + title + QStringLiteral("  "));
    QVERIFY(next(shell, "Q1", "Q2"));
    type(step(shell, "Q2")->findChild<QLineEdit *>(QStringLiteral("Edit1")),
         QStringLiteral("Vis van de dag, één keer"));
    QVERIFY(next(shell, "Q2", "Q5"));
    auto *place = shell.find<TFrameQ5>("TFrameQ5");
    type(place->Edit1, QStringLiteral("Boulevard 12"));
    // A street alone does not open the next step; it takes the city chosen on the following line.
    QVERIFY(!place->CornerButton3->isEnabled());
    QVERIFY(chooseCity(shell, place));
    QVERIFY(next(shell, "Q5", "Q4"));
    shell.find<TFrameQ4>("TFrameQ4")->Memo1->setPlainText(QStringLiteral("Verse vis.\n\n\nElke dag."));
    QVERIFY(next(shell, "Q4", "Q3"));
    // The location button starts the map on the search centre; the pick puts the ad there.
    auto *location = shell.find<TFrameQ3>("TFrameQ3");
    // Each part is awaited because the map opens and hands back its position later than the tap.
    // The step starts closed, the map page WX2 opens with usage 2, and going back from it fills in
    // the position, which is what finally enables "Next".
    QVERIFY(!location->CornerButton3->isEnabled());
    QVERIFY(tap(location->CornerButton1));
    QVERIFY(shell.waitUntil([] { return currentpage == QLatin1String("WX2"); }));
    QCOMPARE(mapdata.map_usage, 2);
    shell.back();
    QVERIFY(shell.waitUntil([location] { return location->CornerButton3->isEnabled(); }));
    QCOMPARE(location->Label3->text(), TFrameQ3::PositionText());
    QVERIFY(next(shell, "Q3", "Q6"));
    type(step(shell, "Q6")->findChild<QLineEdit *>(QStringLiteral("Edit1")), QStringLiteral("www.visboer.example.org"));
    QVERIFY(next(shell, "Q6", "Q6A"));
    type(step(shell, "Q6A")->findChild<QLineEdit *>(QStringLiteral("Edit1")), QStringLiteral("vis@example.org"));
    QVERIFY(next(shell, "Q6A", "Q7"));
    // This step is passed without a tap on the list, which works because an item is already
    // current when the page shows.
    QVERIFY(shell.find<TFrameQ7>("TFrameQ7")->ListBox1->currentItem());
    QVERIFY(next(shell, "Q7", "Q8"));
    type(step(shell, "Q8")->findChild<QLineEdit *>(QStringLiteral("Edit1")), QStringLiteral("0118-123456"));
    QVERIFY(next(shell, "Q8", "Q9"));
    auto *categories = shell.find<TFrameQ9>("TFrameQ9");
    const int food = categories->ComboBox1->findData(maincats.first().id);
    // The first category from the server must not be 16, since that one asks for dates and the
    // subcategory part of the tour would have nothing to choose from.
    QVERIFY(food >= 0 && maincats.first().id != 16);
    categories->ComboBox1->setCurrentIndex(food);
    emit categories->ComboBox1->activated(food);
    // The subcategories arrive after the main category is picked. Even with the list filled,
    // "Next" stays closed until one is actively chosen, so index 0 is set and activated() is sent
    // by hand again.
    QVERIFY(shell.waitUntil([categories] { return categories->ComboBox2->count() > 0; }));
    QVERIFY(!categories->CornerButton3->isEnabled());
    categories->ComboBox2->setCurrentIndex(0);
    emit categories->ComboBox2->activated(0);
    // The item data is the subcategory's id, kept here to compare with the subcat_id column of the
    // stored ad.
    const int subcategory = categories->ComboBox2->itemData(0).toInt();
    QVERIFY(next(shell, "Q9", "Q10"));
    type(shell.find<TFrameQ10>("TFrameQ10")->Edit1, QStringLiteral("VIS"));
    QVERIFY(next(shell, "Q10", "Q11"));
    // The terms are read and accepted on their page, which returns to the step at once.
    auto *consent = shell.find<TFrameQ11>("TFrameQ11");
    QVERIFY(!consent->CornerButton3->isEnabled());
    QVERIFY(tap(consent->CornerButton1));
    shell.settle();
    QCOMPARE(currentpage, QStringLiteral("H"));
    auto *terms = shell.find<TFrameH>("TFrameH");
    QVERIFY(terms->Rectangle1->isVisible());
    terms->CheckBox1->setChecked(true);
    shell.settle();
    QCOMPARE(currentpage, QStringLiteral("Q11"));
    QVERIFY(profile.accepted_terms);
    // Consent given on the terms page counts for this step too: its own check box disappears and
    // "Next" opens without another tick.
    QVERIFY(!consent->CheckBox3->isVisible());
    QVERIFY(next(shell, "Q11", "Q12"));
    auto *upload = shell.find<TFrameQ12>("TFrameQ12");
    QVERIFY(upload->CheckBox1->isChecked());
    QVERIFY(tap(upload->CornerButton3));
    // Only a stored ad leads to page A; a refusal stays on Q12, as refusedUploadIsShown() checks.
    // Reaching A therefore means the server has answered, and its store can be read.
    QVERIFY(shell.waitUntil([] { return currentpage == QLatin1String("A"); }));
    shell.settle();

    // 102 is the user id of the demo advertiser who logged in above. With another login this query
    // would find an older ad or none.
    const QVariantMap ad = storedAd(served.server->dataDir(), newestAdOf(served.server->dataDir(), 102));
    QCOMPARE(ad.value("title").toString(), title);
    QCOMPARE(ad.value("subtitle").toString(), QStringLiteral("Vis van de dag, één keer"));
    QCOMPARE(ad.value("street").toString(), QStringLiteral("Boulevard 12"));
    QVERIFY(ad.value("city_id").toInt() > 0);
    QCOMPARE(ad.value("freetext").toString(), QStringLiteral("Verse vis.\n\nElke dag."));
    QCOMPARE(ad.value("website").toString(), QStringLiteral("www.visboer.example.org"));
    QCOMPARE(ad.value("email").toString(), QStringLiteral("vis@example.org"));
    QCOMPARE(ad.value("phone").toString(), QStringLiteral("0118-123456"));
    QCOMPARE(ad.value("subcat_id").toInt(), subcategory);
    QCOMPARE(ad.value("keyword1").toString(), QStringLiteral("VIS"));
    QCOMPARE(ad.value("itemkind").toInt(), 0);
    QCOMPARE(ad.value("publiceren").toInt(), 1);
    // The first ten characters are the date part, as in "2026-03-31", so the time of day does not
    // matter. The 30 days are what the form asks for when the user is no team member.
    QCOMPARE(ad.value("removetime").toString().left(10),
             QDate::currentDate().addDays(30).toString(QStringLiteral("yyyy-MM-dd")));
    // The position is posted as text with a fixed number of decimals, so it comes back rounded and
    // is compared with a tolerance.
    QVERIFY(std::abs(ad.value("gpslat").toDouble() - searchfor.lat) < 1e-6);
    // The tour starts empty again, and My Content lists the new ad.
    QVERIFY(edititem.title.isEmpty());
    shell.go("D");
    // The refresh flag is not set by the test this time, so the list has to reload on its own
    // account after an upload. Waiting for exactly one more also catches an ad that was stored
    // twice.
    QVERIFY(shell.waitUntil([myContent, before] { return myContent->VertScrollBox1->count() == before + 1; }));
    QVERIFY(std::any_of(itemlist.begin(), itemlist.end(), [&title](const tItem &it) { return it.title == title; }));
}

// The server refuses a field: the page names it in the user's language, stores nothing, and the
// tour keeps what was typed.
void TstGuidedCreation::refusedUploadIsShown()
{
    shelltest::ServedShell served;
    QVERIFY2(served.start(), qPrintable(served.error));
    Shell &shell = *served.shell;
    // The language has to be set before the texts are loaded. The expected message further down is
    // built with lan() as well, so both sides read from the same language.
    profile.language = searchfor.language = QStringLiteral("EN");
    shellservices::LoadUiLanguage();
    QVERIFY(logIn(shell, QStringLiteral("bakker@example.org"), QStringLiteral("bakker-demo2")));
    const qint64 newest = newestAdOf(served.server->dataDir(), 102);
    freshAd();
    // All other fields the server looks at get good values, so the subcategory is the only one it
    // can name.
    edititem.title = QStringLiteral("Visboer");
    edititem.city_id = 412;
    edititem.gpslat = 51.44;
    edititem.gpslong = 3.57;
    edititem.SubCat_ID = 999999; // no such subcategory
    shell.go("Q12");
    auto *upload = shell.find<TFrameQ12>("TFrameQ12");
    QVERIFY(tap(upload->CornerButton3));
    QVERIFY(shell.waitUntil([upload] { return upload->Label4->isVisible(); }));
    QCOMPARE(currentpage, QStringLiteral("Q12"));
    // The message has two lines; the second is a sentence with a placeholder that arg() fills with
    // the field's name in the user's language, not the name used on the wire.
    QCOMPARE(upload->Label4->text(), lan(1233) + QLatin1Char('\n') + lan(1240).arg(lan(230)));
    QCOMPARE(newestAdOf(served.server->dataDir(), 102), newest);
    QCOMPARE(edititem.title, QStringLiteral("Visboer"));
    // The button has to be usable again after a refusal, so the user can correct the field and
    // send once more.
    QVERIFY(upload->CornerButton3->isEnabled());
}

// One field at a time broken in an otherwise good new-ad form: the server names it.
void TstGuidedCreation::serverChecksEveryField_data()
{
    // The line takes the place of the line with the same name in a good form, and the reason is
    // the field name expected after "0 " in the reply. Both are empty for the form sent unchanged.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("good") << QString() << QString();
    QTest::newRow("title too long") << QStringLiteral("TITLE=") + QString(61, QLatin1Char('T')) << "TITLE";
    QTest::newRow("title empty") << "TITLE="
                                 << "TITLE";
    QTest::newRow("phone too long") << "PHONE=0118 123 456 789"
                                    << "PHONE";
    QTest::newRow("street too long") << QStringLiteral("STREET=") + QString(101, QLatin1Char('s')) << "STREET";
    QTest::newRow("keyword too long") << QStringLiteral("KEYWORD2=") + QString(49, QLatin1Char('k')) << "KEYWORD2";
    QTest::newRow("unknown city") << "CITY_ID=987654"
                                  << "CITY_ID";
    QTest::newRow("city no number") << "CITY_ID=12a"
                                    << "CITY_ID";
    QTest::newRow("unknown subcategory") << "SUBCAT_ID=987654"
                                         << "SUBCAT_ID";
    // Positions are posted in radians, where the pole is at about 1.5707963, so 2.0 is a proper
    // number outside the range. The blank after "=" belongs to the fixed-width format.
    QTest::newRow("latitude beyond the pole") << "GPSLAT= 2.0000000"
                                              << "GPSLAT";
    QTest::newRow("position no number") << "GPSLONG=east"
                                        << "GPSLONG";
    QTest::newRow("language") << "LANGUAGE=N1"
                              << "LANGUAGE";
    QTest::newRow("colour no number") << "SUBTITLE_FONT_COLOR=blue"
                                      << "SUBTITLE_FONT_COLOR";
    QTest::newRow("switch out of range") << "ALLOWCOMMENTS=7"
                                         << "ALLOWCOMMENTS";
    QTest::newRow("publish") << "PUBLICEREN=yes"
                             << "PUBLICEREN";
    // The date has the right pattern, but February has no 31st day, so checking the digits alone
    // would let it through.
    QTest::newRow("date") << "STARTDATE=31.02.2026"
                          << "STARTDATE";
    QTest::newRow("picture name") << "PHOTO1=../settings.ini"
                                  << "PHOTO1";
}

void TstGuidedCreation::serverChecksEveryField()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    testsupport::LocalServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // This test needs no window: it logs in over the numbered request and takes the session id
    // from the field "s". The id goes along with the form below as "sid".
    const QString sid = testsupport::numberedRequest(testsupport::kV4, server.ports().udp2,
                                                     testsupport::loginRequest(QStringLiteral("bakker@example.org"),
                                                                               QStringLiteral("bakker-demo2")))
                            .value(QStringLiteral("s"))
                            .toString();
    tItem item;
    ResetItem(item);
    item.user_id = 102;
    item.title = QStringLiteral("Visboer");
    item.SubCat_ID = 1000;
    item.city_id = 412;
    item.gpslat = 51.44;
    item.gpslong = 3.57;
    item.language = QStringLiteral("NL");
    item.kind = 3; // asked for, not taken: a new ad is a free ad
    item.publiceren = 1;
    QStringList lines = itemupload::ItemLines(item, false);
    if (!line.isEmpty()) {
        // The "=" is part of the prefix, so "TITLE=" finds the title and not TITLE_IS_PICTURE. If
        // no line has the name, the position equals the size, and the check below stops the row
        // before it writes past the end.
        const QString name = line.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        const qsizetype at =
            std::distance(lines.begin(), std::find_if(lines.begin(), lines.end(),
                                                      [&name](const QString &l) { return l.startsWith(name); }));
        QVERIFY(at < lines.size());
        lines[at] = line;
    }
    const qint64 before = newestAdOf(server.dataDir(), 102);
    lines << QStringLiteral("sid=") + sid << QStringLiteral("client=app");
    const QString reply = QString::fromUtf8(testsupport::relayPost(testsupport::kV4, server.ports().http, lines).body);
    if (reason.isEmpty()) {
        // A stored ad is answered with its new id alone. A refusal such as "0 TITLE" does not
        // parse as a number and gives 0, so it can never pass as a higher id.
        QVERIFY2(reply.toLongLong() > before, qPrintable(reply));
        const QVariantMap ad = storedAd(server.dataDir(), reply.toLongLong());
        QCOMPARE(ad.value("itemkind").toInt(), 0);
        QCOMPARE(ad.value("credits").toInt(), 0);
        return;
    }
    QCOMPARE(reply, QStringLiteral("0 ") + reason);
    // The reply alone is not enough: the newest id must be unchanged, which shows that nothing was
    // stored before the refusal.
    QCOMPARE(newestAdOf(server.dataDir(), 102), before);
}

void TstGuidedCreation::termsBarOnlyForConsent_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("bar");
    QTest::newRow("side menu") << "A" << false;
    QTest::newRow("meta data editor") << "F" << true;
    QTest::newRow("guided step 12") << "Q11" << true;
}

void TstGuidedCreation::termsBarOnlyForConsent()
{
    QFETCH(QString, from);
    QFETCH(bool, bar);
    Shell shell;
    shell.go(from);
    // The second argument tells the terms page where it was opened from. That origin decides
    // whether the consent bar shows, and it is the page the tick returns to.
    shell.go("H", from);
    auto *terms = shell.find<TFrameH>("TFrameH");
    QVERIFY(terms);
    QCOMPARE(terms->Rectangle1->isVisible(), bar);
    QVERIFY(!terms->CheckBox1->isChecked());
    // The terms are there as paragraphs: headings and bodies from the texts.
    QVERIFY(terms->VertScrollBox1->widget()->findChildren<QLabel *>().size() >= 15);
    if (!bar)
        return;
    QTest::mouseClick(terms->CheckBox1, Qt::LeftButton, {}, QPoint(5, terms->CheckBox1->height() / 2));
    shell.settle();
    QCOMPARE(currentpage, from);
    QVERIFY(profile.accepted_terms);
}

// Every paragraph of the terms is as high as its wrapped lines need, at both sizes and in both
// languages (the column was once measured before its labels showed, and cut their last lines).
void TstGuidedCreation::termsShowEveryLine_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("language");
    // Two sizes by two languages give four rows, with names such as "360x640 EN".
    for (const QSize size : {QSize(360, 640), QSize(1280, 800)})
        for (const char *language : {"EN", "NL"})
            QTest::addRow("%dx%d %s", size.width(), size.height(), language) << size << QString::fromLatin1(language);
}

void TstGuidedCreation::termsShowEveryLine()
{
    QFETCH(QSize, size);
    QFETCH(QString, language);
    Shell shell(QStringLiteral("ok"), size);
    // The texts must be loaded before the page opens, since its paragraphs are made from them. The
    // short run of the event loop afterwards lets the layout settle before heights are measured.
    QVERIFY(testsupport::loadUiTexts(language));
    shell.go("H", "Q11");
    shell.runEventLoop(100);
    auto *terms = shell.find<TFrameH>("TFrameH");
    QWidget *column = terms->VertScrollBox1->widget();
    const QList<QLabel *> paragraphs = column->findChildren<QLabel *>();
    QVERIFY(paragraphs.size() > 10);
    for (const QLabel *p : paragraphs) {
        // heightForWidth() tells how high the label must be for its text wrapped at the present
        // width; a smaller height would cut off the last lines. The check after it keeps the
        // paragraph inside the scrolled column.
        QVERIFY2(p->isVisible() && p->height() >= p->heightForWidth(p->width()), qPrintable(p->text().left(40)));
        QVERIFY(p->geometry().bottom() <= column->height());
    }
}

// Every step and the terms at both sizes, a few in Dutch too, when ORMSVALE_SHOT_DIR names a folder.
void TstGuidedCreation::screenshots()
{
    const QString dir = qEnvironmentVariable("ORMSVALE_SHOT_DIR");
    if (dir.isEmpty())
        QSKIP("ORMSVALE_SHOT_DIR names no folder");
    const QStringList pages = {"Q0", "Q1", "Q2", "Q5",  "Q4",  "Q3",  "Q6", "Q6A",
                               "Q7", "Q8", "Q9", "Q10", "Q11", "Q12", "H"};
    for (const QSize size : {QSize(360, 640), QSize(1280, 800)}) {
        for (const char *language : {"EN", "NL"}) {
            // Against the local server, so the pages that ask it something show its answers.
            shelltest::ServedShell served;
            QVERIFY2(served.start(size), qPrintable(served.error));
            Shell &shell = *served.shell;
            QVERIFY(testsupport::loadUiTexts(QLatin1String(language)));
            freshAd();
            edititem.title = QStringLiteral("Bakkerij De Bruijn");
            // With main category 16, the category step is photographed with its date fields.
            edititem.MainCat_ID = 16;
            for (const QString &code : pages) {
                // English gets all 15 pages and Dutch only these five, so a full run writes 20
                // pictures a size, 40 together.
                if (QLatin1String(language) == QLatin1String("NL")
                    && !QStringList{"Q0", "Q3", "Q9", "Q11", "H"}.contains(code))
                    continue;
                // The terms are opened as if from Q11, so their picture includes the consent bar.
                // The other pages get no origin.
                shell.go(code, code == QLatin1String("H") ? QStringLiteral("Q11") : QString());
                shell.runEventLoop(300);
                shell.form->grab().save(QStringLiteral("%1/%2-%3x%4-%5.png")
                                            .arg(dir, code)
                                            .arg(size.width())
                                            .arg(size.height())
                                            .arg(QLatin1String(language)));
            }
        }
    }
}

// Creates the QApplication that the widgets need and runs the test slots. The .moc file is
// included below because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TstGuidedCreation)
#include "tst_guidedcreation.moc"
