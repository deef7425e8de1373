// The category path: main categories "B", subcategories "B1" and the date range "C".

#include "common/texthelpers.h"
#include "discoveryfixture.h"
#include "fakeshell.h"
#include "screens/discovery/uframeB.h"
#include "screens/discovery/uframeB1.h"
#include "screens/discovery/uframeC.h"
#include "ui/trectangle.h"

#include <QCalendarWidget>
#include <QGraphicsOpacityEffect>
#include <QLabel>

using discoverytest::Search;
using shelltest::tap;

namespace {

// The pages read the global category list, so this runs before the shell opens "B". The tests then
// look for rows by the ids given here: 3, 5 and 16.
void setCategories()
{
    maincats = {{3, QStringLiteral("Eat & drink"), 901},
                {5, QStringLiteral("Shopping"), 902},
                {16, QStringLiteral("Agenda"), 911}};
    searchfor.mustrefresh_categories = true;
}

// Main and subcategory rows are both named "CategoryRow" plus their id, so test data has to keep
// the two sets of ids apart (3, 5, 16 against 31, 32). The result is null when no such row exists,
// and the tests use that to prove rows are gone.
TRectangle *row(shelltest::Shell &shell, int id)
{
    return shell.find<TRectangle>(QStringLiteral("CategoryRow%1").arg(id));
}

double dayCount(const QDate &d) { return ToTDateTime(d); }
// Turns a stored day count back into text, so two periods are compared by calendar day and a time
// of day in the count makes no difference.
QString dayText(double daycount) { return FromTDateTime(daycount).date().toString("yyyy-MM-dd"); }

// Gives -1 for a widget without an opacity effect. That lies outside the 0 to 1 range, so a
// missing effect fails the comparison instead of passing as some opacity.
double opacityOf(QWidget *w)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(w->graphicsEffect());
    return effect ? effect->opacity() : -1;
}

} // namespace

// The pages and these tests meet in globals such as searchfor, daterangemode, edititem and
// pieceitem. A test sets the ones it depends on before it opens a page, then reads them back to
// see what the page stored.
class TestSearchPath : public QObject {
    Q_OBJECT
private slots:
    void categoriesLeadToSubcategoriesOnce();
    void categoryTapAsksTheShell();
    void subcategoryOpensResults();
    void emptySubcategoryListSaysSo();
    void agendaCategoryOpensDateRange();
    // Qt Test runs dateRangeRules once for each row added here.
    void dateRangeRules_data();
    void dateRangeRules();
    void continueStoresPeriodBackDoesNot();
    void editorModesSaveOnBack();
};

void TestSearchPath::categoriesLeadToSubcategoriesOnce()
{
    Search s;
    setCategories();
    s.shell.go("B", "A");
    QCOMPARE(s.shell.find<QLabel>("HeaderLabel")->text(), QStringLiteral("131"));
    for (int id : {3, 5, 16})
        QVERIFY(row(s.shell, id));
    QCOMPARE(row(s.shell, 5)->tagString(), QStringLiteral("Shopping"));

    QVERIFY(tap(row(s.shell, 3)));
    s.shell.settle();
    QCOMPARE(currentpage, QStringLiteral("B1"));
    QCOMPARE(searchfor.categorie_id, 3);
    QCOMPARE(searchfor.categorie_description, QStringLiteral("Eat & drink"));
    QCOMPARE(s.count(10), 1);
    QCOMPARE(s.sent.last().query.value("cat_id").toString(), QStringLiteral("3"));
    QCOMPARE(s.sent.last().kind, dbSubCat);
    QCOMPARE(resultlistmode, 1);

    // The ids come as strings in the reply, yet they name the rows as numbers do: "31" becomes
    // CategoryRow31.
    s.answer(dbSubCat,
             R"([{"id":"31","lan_id":"0","title":"Restaurants"},{"id":"32","lan_id":"0","title":"Bakeries"}])");
    s.deliver();
    auto *b1 = qobject_cast<TframeB1 *>(s.shell.form->FrameOf("B1"));
    QVERIFY(b1);
    QCOMPARE(b1->HeaderLabel->text(), QStringLiteral("Eat & drink"));
    QVERIFY(row(s.shell, 31) && row(s.shell, 32));
    QVERIFY(!b1->Label1->isVisible());
    QVERIFY(!searchfor.mustrefresh_subcategories);

    // The same category again: the subcategories are kept, nothing is asked.
    s.shell.back();
    QCOMPARE(currentpage, QStringLiteral("B"));
    QVERIFY(tap(row(s.shell, 3)));
    s.shell.settle();
    QCOMPARE(currentpage, QStringLiteral("B1"));
    QCOMPARE(s.count(10), 1);
    QVERIFY(row(s.shell, 31));

    // Another category asks again and drops the old rows first.
    s.shell.back();
    QVERIFY(tap(row(s.shell, 5)));
    s.shell.settle();
    QCOMPARE(s.count(10), 2);
    // No reply has been given for category 5 yet, so row 31 must vanish when the new request goes
    // out, not when its answer comes. Otherwise the subcategories of category 3 could be tapped
    // under category 5.
    QVERIFY(!row(s.shell, 31));
}

// A screen needs no main window: it asks the shell it was made with.
void TestSearchPath::categoryTapAsksTheShell()
{
    shelltest::FakeShell shell;
    TframeB page(shell);
    TRectangle agenda, shopping;
    // CategoryTap takes the category from the tag of the rectangle it is given, so bare rectangles
    // will do and no category list is needed.
    agenda.setTag(discovery::kAgendaCategory);
    agenda.setTagString(QStringLiteral("Agenda"));
    shopping.setTag(5);
    page.CategoryTap(&agenda);
    QCOMPARE(daterangemode, 2);
    page.CategoryTap(&shopping);
    QCOMPARE(searchfor.categorie_id, 5);
    // The whole list is compared, which also fixes the order and rules out further requests. The
    // agenda names "B" as the page to return to; the plain category names none.
    QCOMPARE(shell.asked, (QStringList{"page:C<B", "page:B1"}));
}

void TestSearchPath::subcategoryOpensResults()
{
    Search s;
    setCategories();
    s.shell.go("B", "A");
    QVERIFY(tap(row(s.shell, 3)));
    s.shell.settle();
    s.answer(dbSubCat, R"([{"id":"31","lan_id":"0","title":"Restaurants"}])");
    s.deliver();
    // These three start at values the tap has to change or overcome. The checks below would prove
    // nothing if the id were already 31 or the keyword search already off, and the one request
    // counted cannot come from a refresh flag raised before the tap.
    searchfor.subcategorie_id = 0;
    searchfor.mustrefresh_items = false;
    searchfor.search_by_keyword = true;
    QVERIFY(tap(row(s.shell, 31)));
    s.shell.settle();
    QCOMPARE(currentpage, QStringLiteral("B1B"));
    QCOMPARE(s.shell.form->FrameOf("B1B")->returnpage, QStringLiteral("B1"));
    QCOMPARE(searchfor.subcategorie_id, 31);
    QCOMPARE(searchfor.subcategorie_description, QStringLiteral("Restaurants"));
    QVERIFY(!searchfor.search_by_keyword);
    QCOMPARE(s.count(13), 1);
    QCOMPARE(s.sent.last().query.value("asubcat_id").toString(), QStringLiteral("31"));
}

void TestSearchPath::emptySubcategoryListSaysSo()
{
    Search s;
    setCategories();
    s.shell.go("B", "A");
    QVERIFY(tap(row(s.shell, 5)));
    s.shell.settle();
    // An empty array is a valid answer with no rows, so the page shows its label instead of
    // staying blank.
    s.answer(dbSubCat, "[]");
    s.deliver();
    auto *b1 = qobject_cast<TframeB1 *>(s.shell.form->FrameOf("B1"));
    QVERIFY(b1->Label1->isVisible());
    QCOMPARE(b1->Label1->text(), QStringLiteral("153"));
}

void TestSearchPath::agendaCategoryOpensDateRange()
{
    Search s;
    setCategories();
    // Starts in another mode, so that the 2 checked below must come from the tap.
    daterangemode = 1;
    s.shell.go("B", "A");
    QVERIFY(tap(row(s.shell, 16)));
    s.shell.settle();
    QCOMPARE(currentpage, QStringLiteral("C"));
    QCOMPARE(s.shell.form->FrameOf("C")->returnpage, QStringLiteral("B"));
    // The agenda skips the subcategories altogether: page "B1" is not even created, and the fixed
    // subcategory 1000 takes the place of a choice there.
    QVERIFY(!s.shell.form->FrameOf("B1"));
    QCOMPARE(daterangemode, 2);
    QCOMPARE(searchfor.subcategorie_id, 1000);
    QCOMPARE(searchfor.subcategorie_description, QStringLiteral("Agenda"));
    QCOMPARE(s.count(10), 0);
    auto *c = qobject_cast<TFrameC *>(s.shell.form->FrameOf("C"));
    QVERIFY(c->CornerButton3->isVisible());
    QCOMPARE(c->Label11->text(), QStringLiteral("465"));
    QCOMPARE(c->Label5->text(), QStringLiteral("468"));
}

// Picks on a period of today+2 .. today+5 (shown as today+2 .. today+12 in the agenda mode).
void TestSearchPath::dateRangeRules_data()
{
    // The numbers are days counted from today; field 1 is the from-date and field 2 the to-date.
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("pick");
    QTest::addColumn<int>("wantFrom");
    QTest::addColumn<int>("wantTo");
    QTest::newRow("from inside the period") << 1 << 4 << 4 << 12;
    // A from-date past the to-date moves the to-date to a week after it: 20 is later than 12, so
    // the period becomes 20 to 27.
    QTest::newRow("from after the to-date") << 1 << 20 << 20 << 27;
    // Equal dates are a valid one-day period, so the to-date is not pushed on.
    QTest::newRow("from equal to the to-date") << 1 << 12 << 12 << 12;
    QTest::newRow("to after the from-date") << 2 << 30 << 2 << 30;
    // A to-date before the from-date pulls the from-date down to the same day, with no week
    // between them: 1 to 1.
    QTest::newRow("to before the from-date") << 2 << 1 << 1 << 1;
}

void TestSearchPath::dateRangeRules()
{
    QFETCH(int, field);
    QFETCH(int, pick);
    QFETCH(int, wantFrom);
    QFETCH(int, wantTo);
    Search s;
    const QDate today = QDate::currentDate();
    searchfor.startdate = dayCount(today.addDays(2));
    searchfor.enddate = dayCount(today.addDays(5));
    // The mode is set before the page opens because it decides which period is loaded and whether
    // the week is added.
    daterangemode = 2;
    s.shell.go("C", "B");
    auto *c = qobject_cast<TFrameC *>(s.shell.form->FrameOf("C"));
    QVERIFY(c);
    // The to-date shown at first is the stored end date plus a week.
    QCOMPARE(c->Label1->text(), today.addDays(2).toString("yyyy-MM-dd"));
    QCOMPARE(c->Label2->text(), today.addDays(12).toString("yyyy-MM-dd"));
    QVERIFY(!c->TMSFMXCalendar1->isVisible());
    QCOMPARE(opacityOf(c->Image1), 0.1);
    QCOMPARE(opacityOf(c->Image2), 0.1);

    QVERIFY(tap(field == 1 ? static_cast<QWidget *>(c->Label1) : c->Label2));
    QCOMPARE(c->editwhat, field);
    QVERIFY(c->TMSFMXCalendar1->isVisible());
    // The calendar opens on the date shown, so the to-date starts at day 12, not at the stored day
    // 5.
    QCOMPARE(c->TMSFMXCalendar1->selectedDate(), today.addDays(field == 1 ? 2 : 12));
    QCOMPARE(opacityOf(c->Image1), field == 1 ? 0.88 : 0.1);
    QCOMPARE(opacityOf(c->Image2), field == 2 ? 0.88 : 0.1);
    QCOMPARE(c->TMSFMXCalendar1->minimumDate(), today.addDays(-1));
    QCOMPARE(c->TMSFMXCalendar1->maximumDate(), today.addDays(366));

    // The pick goes to the field chosen by the tap above, so a label has to be tapped before a day
    // is selected.
    c->TMSFMXCalendar1DaySelect(today.addDays(pick));
    QCOMPARE(c->Label1->text(), today.addDays(wantFrom).toString("yyyy-MM-dd"));
    QCOMPARE(c->Label2->text(), today.addDays(wantTo).toString("yyyy-MM-dd"));
    QVERIFY(!c->TMSFMXCalendar1->isVisible());
}

void TestSearchPath::continueStoresPeriodBackDoesNot()
{
    Search s;
    const QDate today = QDate::currentDate();
    const double start = dayCount(today.addDays(3));
    const double end = dayCount(today.addDays(4));
    searchfor.startdate = start;
    searchfor.enddate = end;
    daterangemode = 2;
    // Normally the tap on the agenda category sets this. The test goes to "C" directly, so it has
    // to do so itself.
    searchfor.subcategorie_id = 1000;
    s.shell.go("B", "A");
    s.shell.go("C", "B");
    auto *c = qobject_cast<TFrameC *>(s.shell.form->FrameOf("C"));
    c->Label1Tap(c->Label1);
    c->TMSFMXCalendar1DaySelect(today.addDays(6));
    s.shell.back();
    QCOMPARE(currentpage, QStringLiteral("B"));
    QCOMPARE(searchfor.startdate, start);
    QCOMPARE(searchfor.enddate, end);

    // The page object outlives going back, so the pointer c still holds for this second visit.
    s.shell.go("C", "B");
    c->Label1Tap(c->Label1);
    c->TMSFMXCalendar1DaySelect(today.addDays(6));
    searchfor.mustrefresh_items = false;
    QVERIFY(tap(c->CornerButton3));
    s.shell.settle();
    QCOMPARE(currentpage, QStringLiteral("B1B"));
    // Going back from the results leads to the categories and passes over the date page.
    QCOMPARE(s.shell.form->FrameOf("B1B")->returnpage, QStringLiteral("B"));
    QCOMPARE(dayText(searchfor.startdate), today.addDays(6).toString("yyyy-MM-dd"));
    // The date shown is what gets stored: end day 4 plus the week gives 11, and the new from-date
    // 6 lies before it, so it stays.
    QCOMPARE(dayText(searchfor.enddate), today.addDays(11).toString("yyyy-MM-dd"));
    QCOMPARE(s.count(13), 1);
    // The period travels with the agenda search.
    const QJsonObject q = s.sent.last().query;
    QCOMPARE(q.value("asubcat_id").toString(), QStringLiteral("1000"));
    QCOMPARE(q.value("startdate").toString(), today.addDays(6).toString("dd.MM.yyyy"));
    QCOMPARE(q.value("enddate").toString(), today.addDays(11).toString("dd.MM.yyyy"));
}

void TestSearchPath::editorModesSaveOnBack()
{
    Search s;
    const QDate today = QDate::currentDate();
    edititem.startdate = dayCount(today.addDays(1));
    edititem.enddate = dayCount(today.addDays(2));
    daterangemode = 1;
    s.shell.go("C", "F");
    auto *c = qobject_cast<TFrameC *>(s.shell.form->FrameOf("C"));
    QVERIFY(!c->CornerButton3->isVisible());
    QCOMPARE(c->Label11->text(), QStringLiteral("274"));
    // Mode 1 edits the period of edititem and shows its end date as stored, without the extra
    // week.
    QCOMPARE(c->Label2->text(), today.addDays(2).toString("yyyy-MM-dd"));
    // One handler serves both labels and tells them apart by the label passed in, so this picks
    // the to-date.
    c->Label1Tap(c->Label2);
    c->TMSFMXCalendar1DaySelect(today.addDays(9));
    c->SaveData();
    QCOMPARE(dayText(edititem.enddate), today.addDays(9).toString("yyyy-MM-dd"));
    QCOMPARE(dayText(edititem.startdate), today.addDays(1).toString("yyyy-MM-dd"));

    pieceitem.startdate = dayCount(today.addDays(5));
    pieceitem.enddate = dayCount(today.addDays(5));
    daterangemode = 3;
    // The page is already open, so a changed mode takes effect only once the data is loaded again;
    // this time it comes from pieceitem.
    c->Preshowdata();
    c->Label1Tap(c->Label1);
    c->TMSFMXCalendar1DaySelect(today.addDays(7));
    c->SaveData();
    QCOMPARE(dayText(pieceitem.startdate), today.addDays(7).toString("yyyy-MM-dd"));
    // The week rule holds here too: from-date 7 is past to-date 5, so the to-date becomes 14.
    QCOMPARE(dayText(pieceitem.enddate), today.addDays(14).toString("yyyy-MM-dd"));
}

// The class with Q_OBJECT is declared in a source file, so its generated moc code has to be
// included below.
QTEST_MAIN(TestSearchPath)
#include "tst_searchpath.moc"
