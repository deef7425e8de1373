// The agenda "K" and an ad's agenda "K3" in the main window against the local server over
// loopback: the marked days of a month, the day limits, the range, a month change, an empty day,
// an event's ad and that ad's agenda. What the screens show is checked against the server's own
// store of events.

#include "common/texthelpers.h"
#include "common/uLanguage.h"
#include "listing/blocklist.h"
#include "listing/detailstate.h"
#include "listing/listingstate.h"
#include "net/dataqueries.h"
#include "net/requestglobals.h"
#include "screens/discovery/uframeB1B1.h"
#include "screens/discovery/uframeK.h"
#include "screens/discovery/uframeK3.h"
#include "servedfixture.h"
#include "ui/tapbutton.h"
#include "ui/trectangle.h"

#include <QCalendarWidget>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRadioButton>
#include <QTextCharFormat>

using shelltest::Shell;
using shelltest::tap;

namespace {

// queryBox fills this by position, so the order of the fields must stay the same as in its return
// line.
struct Box {
    double minlat, maxlat, minlong, maxlong;
};

// The box of the day query as the client sends it now.
Box queryBox()
{
    // The query is built from the client's current globals, agendarange among them, so the box is
    // valid only for the range set at the moment of the call.
    const QJsonObject o = QJsonDocument::fromJson(dataqueries::BuildQuery(7).toUtf8()).object();
    auto number = [&o](const char *key) { return o.value(QLatin1String(key)).toString().remove(',').toDouble(); };
    return {number("minlat"), number("maxlat"), number("minlong"), number("maxlong")};
}

QDate today() { return QDate::currentDate(); }

} // namespace

// All tests share one server and one shell, started once in initTestCase. What a test leaves in
// the globals is therefore still there for the next one, and init sets back the ones the agenda
// depends on.
class TstFrameK : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void monthMarksMatchTheServerAndAMonthChangeReloads();
    void dayLimits();
    void rangeChangesTheBoxAndTheList_data();
    void rangeChangesTheBoxAndTheList();
    void emptyDayAndEmptyAgendaSayWhy();
    void eventOpensItsAdAndTheAdsAgenda();
    void pictures();

private:
    // Looked up at each call and null when the page is not of this type; the same holds for the
    // ad's agenda below.
    TFrameK *agenda() const { return qobject_cast<TFrameK *>(served.shell->form->FrameOf(QStringLiteral("K"))); }
    TFrameK3 *adAgenda() const { return qobject_cast<TFrameK3 *>(served.shell->form->FrameOf(QStringLiteral("K3"))); }
    bool waitFor(const QString &code);
    void openAgendaOn(const QDate &day);
    bool listSettled(TBlockList *list);
    // Day -> ids of the ads whose events the server holds that day, inside `box`.
    QMap<QDate, QList<int>> serverEvents(const Box &box, const QDate &from, const QDate &to) const;
    // A day of this month or the next whose event count differs for every range.
    QDate dayWhereEveryRangeDiffers();
    void shot(const QString &name);

    shelltest::ServedShell served;
};

// When this check fails, Qt Test runs none of the test functions, so they can count on a running
// server and shell.
void TstFrameK::initTestCase() { QVERIFY2(served.start(), qPrintable(served.error)); }

void TstFrameK::cleanupTestCase() { served.stop(); }

void TstFrameK::init()
{
    // Range 1, no start day and a pending refresh make the next opening of the agenda load anew.
    // The shell ends on home because openAgendaOn starts with a tap there.
    agendarange = 1;
    agenda_startdate.clear();
    agenda_mustrefresh = true;
    served.shell->go(QStringLiteral("A"));
}

bool TstFrameK::waitFor(const QString &code)
{
    // The result is taken before settling, so it tells whether the page was reached and not what
    // happened afterwards.
    const bool reached = served.shell->waitUntil([&] { return currentpage == code; });
    served.shell->settle();
    return reached;
}

bool TstFrameK::listSettled(TBlockList *list)
{
    // The list's state alone is not enough on the agenda: while a question is still out, the list
    // can show the finished state of the previous day. Only page K is asked for that, so the same
    // helper serves the list of K3.
    return served.shell->waitUntil([this, list] {
        const bool asking = currentpage == QLatin1String("K") && agenda()->Asking();
        return !asking && list->state() != TBlockList::State::Loading && list->buildingDone();
    });
}

// Opens the agenda from home, then moves to `day` in the calendar as a user does.
void TstFrameK::openAgendaOn(const QDate &day)
{
    QVERIFY(tap(served.shell->form->FrameOf(QStringLiteral("A"))->findChild<QWidget *>(QStringLiteral("imgBtn1"))));
    QVERIFY(waitFor(QStringLiteral("K")));
    QVERIFY(listSettled(agenda()->VertScrollBox1));
    // Selecting the day already shown changes nothing, so there would be no reload to wait for.
    if (agenda()->AgendaDay() != day) {
        agenda()->TMSFMXCalendar1DaySelect(day);
        // The flag is awaited before the list: right after the day changes, the list may still
        // look settled with the previous day's events.
        QVERIFY(served.shell->waitUntil([] { return !agenda_mustrefresh; }));
        QVERIFY(listSettled(agenda()->VertScrollBox1));
    }
    QCOMPARE(agenda()->AgendaDay(), day);
}

QMap<QDate, QList<int>> TstFrameK::serverEvents(const Box &box, const QDate &from, const QDate &to) const
{
    // Takes published events of published, unblocked ads whose removal time is empty or still to
    // come, inside the box. Dates are compared as text, which works because year, month, day and
    // time stand in that order with fixed widths; " 00:00" and " 23:59" make both end days count
    // whole. The values below must follow the order of the question marks.
    const QList<QVariantList> rows = testsupport::storeRows(
        served.server->dataDir(),
        QStringLiteral("SELECT substr(e.datum, 1, 10), e.item_id FROM agenda_events e JOIN items i ON i.id = e.item_id"
                       " WHERE e.publiceren = 1 AND i.publiceren = 1 AND i.blokkeren = 0 AND (i.removetime = '' OR "
                       "i.removetime >= ?)"
                       " AND e.gpslat BETWEEN ? AND ? AND e.gpslong BETWEEN ? AND ? AND e.datum BETWEEN ? AND ?"
                       " ORDER BY e.datum, e.id"),
        {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")), box.minlat, box.maxlat, box.minlong,
         box.maxlong, from.toString(Qt::ISODate) + QStringLiteral(" 00:00"),
         to.toString(Qt::ISODate) + QStringLiteral(" 23:59")});
    QMap<QDate, QList<int>> out;
    // Rows come sorted by time and then id, and appending keeps that order, so tests can compare
    // whole lists with the screen. An ad with two events on a day appears twice; a day without
    // events has no key.
    for (const QVariantList &row : rows)
        out[QDate::fromString(row.at(0).toString(), Qt::ISODate)].append(row.at(1).toInt());
    return out;
}

QDate TstFrameK::dayWhereEveryRangeDiffers()
{
    // The end is the last day of next month: from any day in March, the first of March plus two
    // months is the first of May, and one day back is 30 April. Starting from the first avoids the
    // shortening of dates in shorter months.
    const QDate from = today(), to = QDate(today().year(), today().month(), 1).addMonths(2).addDays(-1);
    QList<QMap<QDate, QList<int>>> perRange;
    // The factors belong to the three range buttons: 15, 30 and 60 km. The range has to be set
    // before queryBox is called, as the box depends on it.
    for (int factor : {1, 2, 4}) {
        agendarange = factor;
        perRange.append(serverEvents(queryBox(), from, to));
    }
    // Set back to the smallest range, since callers take their base box or open the agenda right
    // after this.
    agendarange = 1;
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        const qsizetype n1 = perRange[0].value(d).size(), n2 = perRange[1].value(d).size(),
                        n4 = perRange[2].value(d).size();
        // Counts of 2, 3 and 5 qualify, 2, 2 and 5 do not: with equal counts, a list that ignored
        // the range could still pass.
        if (n1 > 0 && n1 < n2 && n2 < n4)
            return d;
    }
    // No such day gives an invalid date, which the callers check before using it.
    return {};
}

// Does nothing unless the variable names a folder. Size and language are part of the file name, as
// in agenda-360x640-EN-day.png, so pictures of different passes do not overwrite each other; an
// empty language counts as EN.
void TstFrameK::shot(const QString &name)
{
    const QString dir = qEnvironmentVariable("ORMSVALE_SHOT_DIR");
    if (dir.isEmpty())
        return;
    served.shell->runEventLoop(800);
    served.shell->form->grab().save(QStringLiteral("%1/agenda-%2x%3-%4-%5.png")
                                        .arg(dir)
                                        .arg(served.shell->form->width())
                                        .arg(served.shell->form->height())
                                        .arg(profile.language.isEmpty() ? QStringLiteral("EN") : profile.language)
                                        .arg(name));
}

void TstFrameK::monthMarksMatchTheServerAndAMonthChangeReloads()
{
    openAgendaOn(today());
    TFrameK *k = agenda();

    // Tapping the day opens the calendar, which marks the days with events of this month.
    QTest::mouseClick(k->Label1, Qt::LeftButton);
    QVERIFY(k->CalendarPanel->isVisible());
    const QDate first(today().year(), today().month(), 1);
    const QSet<QDate> thisMonth = [&] {
        // Uses the box the client sends at this moment, so both sides are asked about the same
        // area. The keys are just the days that have events.
        const auto days = serverEvents(queryBox(), first, first.addMonths(1).addDays(-1)).keys();
        return QSet<QDate>(days.begin(), days.end());
    }();
    // Guards the comparison below: with an empty store both sets would be empty and would match
    // without any mark being drawn.
    QVERIFY2(thisMonth.size() >= 10, "the demo agenda has events on many days of this month");
    QVERIFY(served.shell->waitUntil([&] { return k->MarkedDays() == thisMonth; }));
    // Event days, today and the chosen day each have a look of their own.
    const QDate eventDay = *thisMonth.constBegin();
    QCOMPARE(k->TMSFMXCalendar1->dateTextFormat(eventDay).foreground().color(), QColor(0xD3, 0x2F, 0x2F));
    // The underline is checked only when today has no events, because an event day has a look of
    // its own.
    if (!thisMonth.contains(today()))
        QVERIFY(k->TMSFMXCalendar1->dateTextFormat(today()).fontUnderline());
    QCOMPARE(k->TMSFMXCalendar1->selectedDate(), today());
    shot(QStringLiteral("calendar"));

    // The next month: its marks, and the day moves to its first with the list of that day.
    const QDate next = first.addMonths(1);
    // Only the calendar's page is turned here; the agenda has to follow by itself and move its day
    // to the first of that month.
    k->TMSFMXCalendar1->showNextMonth();
    QCOMPARE(k->AgendaDay(), next);
    // The expected text is made with an English locale, so it does not depend on the language of
    // the machine.
    QCOMPARE(k->Label1->text(), QLocale(QLocale::English).toString(next, QStringLiteral("dddd d MMMM")));
    // The map is kept, not only its keys, because its entry for the first of the month is the
    // expected list further down.
    const auto nextMonthEvents = serverEvents(queryBox(), next, next.addMonths(1).addDays(-1));
    const QSet<QDate> nextMonth(nextMonthEvents.keyBegin(), nextMonthEvents.keyEnd());
    QVERIFY(served.shell->waitUntil([&] { return k->MarkedDays() == nextMonth; }));
    // Matching marks say nothing about the day's list, so its reload is awaited separately.
    QVERIFY(served.shell->waitUntil([&] { return !agenda_mustrefresh; }));
    QVERIFY(listSettled(k->VertScrollBox1));
    QList<int> shown;
    for (const tItem &e : k->Events())
        shown << e.id;
    // The order counts too. If the first of the month has no events, value() gives an empty list
    // and the screen must show none.
    QCOMPARE(shown, nextMonthEvents.value(next));
    QCOMPARE(k->VertScrollBox1->count(), int(shown.size()));
    // "Today" brings the calendar and the day back to today.
    QVERIFY(tap(k->TodayButton));
    QCOMPARE(k->AgendaDay(), today());
    QCOMPARE(k->TMSFMXCalendar1->monthShown(), today().month());
    // The marks must be this month's again; those of the next month may not stay behind.
    QVERIFY(served.shell->waitUntil([&] { return k->MarkedDays() == thisMonth; }));
    QTest::mouseClick(k->Label1, Qt::LeftButton);
    QVERIFY(!k->CalendarPanel->isVisible());
}

void TstFrameK::dayLimits()
{
    // Six days back leaves exactly one step to the limit of seven.
    openAgendaOn(today().addDays(-6));
    TFrameK *k = agenda();
    QVERIFY(k->SpeedButton1->isEnabled());
    QCOMPARE(k->Label1->styleSheet().contains(QStringLiteral("#808080")), true); // a past day is grey

    // Once more back, to a week ago; then the button is off and a tap changes nothing.
    QVERIFY(tap(k->SpeedButton1));
    QCOMPARE(k->AgendaDay(), today().addDays(-7));
    QVERIFY(!k->SpeedButton1->isEnabled());
    // A disabled button takes no clicks, so the handler is called directly: the limit has to hold
    // there too.
    k->SpeedButton1Click();
    QCOMPARE(k->AgendaDay(), today().addDays(-7));

    // Forward again: the previous day is offered, today is blue, and every step reloads.
    QVERIFY(served.shell->waitUntil([] { return !agenda_mustrefresh; }));
    // Seven steps from a week ago end on today. The day moves with each tap, while the loading is
    // awaited only after the last one.
    for (int i = 0; i < 7; ++i)
        QVERIFY(tap(k->SpeedButton2));
    QCOMPARE(k->AgendaDay(), today());
    QVERIFY(k->SpeedButton1->isEnabled());
    QVERIFY(k->Label1->styleSheet().contains(QStringLiteral("#1e90ff")));
    QVERIFY(served.shell->waitUntil([] { return !agenda_mustrefresh; }));

    // A year ahead is the other end.
    k->TMSFMXCalendar1DaySelect(today().addDays(366));
    // 366 days are at least a full year, also when a leap day lies in between.
    QVERIFY(!k->SpeedButton2->isEnabled());
    // The same day again changes nothing.
    agenda_mustrefresh = false;
    // The flag was cleared by hand just above, and no event loop runs in between, so only this
    // second selection could set it again.
    k->TMSFMXCalendar1DaySelect(today().addDays(366));
    QVERIFY(!agenda_mustrefresh);
}

void TstFrameK::rangeChangesTheBoxAndTheList_data()
{
    // Each row names the radio button to click and the value agendarange must have afterwards, a
    // multiple of the 15 km range: 2 for 30 km, 4 for 60 km.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("factor");
    QTest::newRow("15 km") << "RadioButton1" << 1;
    QTest::newRow("30 km") << "RadioButton2" << 2;
    QTest::newRow("60 km") << "RadioButton3" << 4;
    // Same button and factor as the first row, but the test recognises the tag and starts this one
    // from 60 km.
    QTest::newRow("back to 15 km") << "RadioButton1" << 1;
}

void TstFrameK::rangeChangesTheBoxAndTheList()
{
    QFETCH(QString, button);
    QFETCH(int, factor);
    const QDate day = dayWhereEveryRangeDiffers();
    QVERIFY2(day.isValid(), "the demo agenda has a day whose events differ for every range");
    // Taken while the range is 1, before any button is clicked; the box after the click is
    // measured against it.
    const Box base = queryBox();
    openAgendaOn(day);
    TFrameK *k = agenda();
    // RadioButton1 already matches the starting range, so going back to it means something only
    // after another range has been chosen and loaded.
    if (factor == 1 && QString::fromLatin1(QTest::currentDataTag()).startsWith("back")) {
        QTest::mouseClick(k->RadioButton3, Qt::LeftButton);
        QVERIFY(served.shell->waitUntil([] { return !agenda_mustrefresh; }));
        QVERIFY(listSettled(k->VertScrollBox1));
    }

    QTest::mouseClick(k->findChild<QRadioButton *>(button), Qt::LeftButton);
    QCOMPARE(agendarange, factor);
    const Box box = queryBox();
    // The height of the box grows with the factor: at 60 km it must be four times the base height.
    // The small tolerance allows for rounding, as the bounds travel as text.
    QVERIFY(std::abs((box.maxlat - box.minlat) - factor * (base.maxlat - base.minlat)) < 1e-5);
    QVERIFY(served.shell->waitUntil([] { return !agenda_mustrefresh; }));
    QVERIFY(listSettled(k->VertScrollBox1));
    QList<int> shown;
    for (const tItem &e : k->Events())
        shown << e.id;
    // The day was chosen so that its count differs for each range, so a list left over from
    // another range cannot match.
    QCOMPARE(shown, serverEvents(box, day, day).value(day));
    if (factor == 4)
        shot(QStringLiteral("day-60km"));
    // "back to 15 km" does not start with "15", so this picture is taken in the first row only.
    if (factor == 1 && QString::fromLatin1(QTest::currentDataTag()).startsWith("15"))
        shot(QStringLiteral("day"));
}

void TstFrameK::emptyDayAndEmptyAgendaSayWhy()
{
    // A day without events anywhere around.
    agendarange = 4;
    // The search uses the widest range, set just above, and the agenda is then opened with that
    // same range, so the day is empty in the box it asks for.
    const QDate from = today(), to = QDate(today().year(), today().month(), 1).addMonths(2).addDays(-1);
    const auto events = serverEvents(queryBox(), from, to);
    QDate empty;
    // The loop ends as soon as a day has been found, so the earliest empty day is used.
    for (QDate d = from; d <= to && !empty.isValid(); d = d.addDays(1))
        if (!events.contains(d))
            empty = d;
    QVERIFY2(empty.isValid(), "the demo agenda leaves some days empty");
    openAgendaOn(empty);
    TFrameK *k = agenda();
    // The state must be Empty, which is distinct from a list that is still loading.
    QCOMPARE(k->VertScrollBox1->state(), TBlockList::State::Empty);
    auto *label2 = k->findChild<QLabel *>(QStringLiteral("Label2"));
    QVERIFY(label2 && label2->isVisible());
    QCOMPARE(label2->text(), lan(321));
    shot(QStringLiteral("empty-day"));

    // An ad without coming events.
    const int withoutEvents =
        testsupport::storeValue(served.server->dataDir(),
                                QStringLiteral("SELECT id FROM items WHERE publiceren = 1 AND id NOT IN"
                                               " (SELECT item_id FROM agenda_events) ORDER BY id LIMIT 1"))
            .toInt();
    // A query without a row would give 0 here, and the page would then be opened for no ad.
    QVERIFY(withoutEvents > 0);
    // The page is opened directly instead of through an ad's agenda button, so the ad, its id and
    // the request to refresh are set by hand, before go() shows the page.
    shownitemagenda = {};
    shownitemagenda.id = withoutEvents;
    shownitemagenda.title = QStringLiteral("Zonder agenda");
    agendaitem_id = shownitemagenda.id;
    itemagenda_mustrefresh = true;
    served.shell->go(QStringLiteral("K3"), QStringLiteral("B1B1"));
    QVERIFY(listSettled(adAgenda()->VertScrollBox1));
    QCOMPARE(adAgenda()->VertScrollBox1->state(), TBlockList::State::Empty);
    // The text differs from the one for an empty day: 884 here, 321 on the agenda.
    QCOMPARE(adAgenda()->findChild<QLabel *>(QStringLiteral("Label2"))->text(), lan(884));
}

void TstFrameK::eventOpensItsAdAndTheAdsAgenda()
{
    // Such a day has at least one event in the smallest range, which is the one init has set.
    const QDate day = dayWhereEveryRangeDiffers();
    QVERIFY(day.isValid());
    openAgendaOn(day);
    TFrameK *k = agenda();
    QVERIFY(!k->Events().isEmpty());

    // The last block of the day: its ad opens on the detail page.
    const int last = int(k->Events().size()) - 1;
    // The block is asked to be built before it is fetched, since the last one may lie far below
    // the visible part of the list.
    k->VertScrollBox1->ensureBuilt(last);
    auto *block = qobject_cast<TRectangle *>(k->VertScrollBox1->block(last));
    QVERIFY(block);
    const int adId = k->Events().at(last).id;
    // The block carries the id of its ad in its tag, which ties the tapped block to the entry in
    // Events().
    QCOMPARE(block->tag(), adId);
    QVERIFY(tap(block));
    QVERIFY(waitFor(QStringLiteral("B1B1")));
    auto *detail = qobject_cast<TFrameB1B1 *>(served.shell->form->FrameOf(QStringLiteral("B1B1")));
    // Being on the page is not enough: the ad is compared only after the page reports that it
    // shows one.
    QVERIFY(served.shell->waitUntil([&] { return detail->state() == TFrameB1B1::State::Ad; }));
    QCOMPARE(detail->anitem.id, adId);

    // Its agenda button: the ad's title block and every coming event of the ad, by date.
    auto *button = detail->findChild<TRectangle *>(QStringLiteral("AgendaButton"));
    QVERIFY(button);
    QVERIFY(tap(button));
    QVERIFY(waitFor(QStringLiteral("K3")));
    TFrameK3 *k3 = adAgenda();
    QVERIFY(listSettled(k3->VertScrollBox1));
    // findChild looks at descendants only, so this finds a second Rectangle1 inside the page's
    // own, which is the ad's title block.
    QVERIFY(k3->Rectangle1->findChild<TRectangle *>(QStringLiteral("Rectangle1")));
    QStringList expected, shown;
    // No box and no range here: the ad's agenda shows its events wherever they are. Today's events
    // are included because a stored date with a time sorts after the bare date.
    const QList<QVariantList> rows = testsupport::storeRows(
        served.server->dataDir(),
        QStringLiteral("SELECT substr(datum, 1, 10) FROM agenda_events WHERE item_id = ? AND publiceren = 1"
                       " AND datum >= ? ORDER BY datum, id"),
        {adId, today().toString(Qt::ISODate)});
    for (const QVariantList &row : rows)
        expected << row.at(0).toString();
    // The moment of the event is in removetime, counted in days. The added 1e-6 day is about 0.09
    // seconds and keeps a value rounded to just below midnight from falling on the previous date.
    for (const tItem &e : k3->Events())
        shown << FromTDateTime(e.removetime + 1e-6).toString(QStringLiteral("yyyy-MM-dd"));
    // Without this, two empty lists would count as a match.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(shown, expected);
    shot(QStringLiteral("ad-agenda"));

    // Back leads to the detail page.
    served.shell->back();
    QCOMPARE(currentpage, QStringLiteral("B1B1"));
}

// Pictures of both pages in both languages and at both sizes, for a look by eye.
void TstFrameK::pictures()
{
    // The test is reported as skipped, not as passed, when no pictures are wanted.
    if (qEnvironmentVariableIsEmpty("ORMSVALE_SHOT_DIR"))
        QSKIP("ORMSVALE_SHOT_DIR names no folder");
    const QDate busy = dayWhereEveryRangeDiffers();
    QVERIFY(busy.isValid());
    for (const char *language : {"EN", "NL"}) {
        QFile table(testsupport::sourcePath(QStringLiteral("data/lan_%1.txt").arg(QLatin1String(language))));
        QVERIFY(table.open(QIODevice::ReadOnly));
        // Only the first line of the file goes to the parser. The new texts must be loaded before
        // SetLan puts them on the form.
        QVERIFY(ParseLanguage(QString::fromUtf8(table.readLine()), false));
        profile.language = QLatin1String(language);
        served.shell->form->SetLan();
        for (QSize size : {QSize(360, 640), QSize(1280, 800)}) {
            served.shell->form->resize(size);
            served.shell->go(QStringLiteral("A"));
            // init does not run between these passes, so the reload it normally asks for is
            // requested here; otherwise the same day could keep its earlier content.
            agenda_mustrefresh = true;
            openAgendaOn(busy);
            agenda()->SetLan();
            shot(QStringLiteral("K-day"));
            QTest::mouseClick(agenda()->Label1, Qt::LeftButton);
            served.shell->runEventLoop(300);
            shot(QStringLiteral("K-calendar"));
            QTest::mouseClick(agenda()->Label1, Qt::LeftButton);
            QDate empty = busy;
            // Starts at a day with events and moves forward one day at a time, with the range in
            // force, to the first day that has none.
            while (!serverEvents(queryBox(), empty, empty).isEmpty())
                empty = empty.addDays(1);
            agenda()->TMSFMXCalendar1DaySelect(empty);
            QVERIFY(served.shell->waitUntil([] { return !agenda_mustrefresh; }));
            QVERIFY(listSettled(agenda()->VertScrollBox1));
            shot(QStringLiteral("K-empty"));
            // Back to the day with events, because the next step taps the first block of the list
            // and an empty day has none.
            agenda()->TMSFMXCalendar1DaySelect(busy);
            QVERIFY(served.shell->waitUntil([] { return !agenda_mustrefresh; }));
            QVERIFY(listSettled(agenda()->VertScrollBox1));
            agenda()->VertScrollBox1->ensureBuilt(0);
            QVERIFY(tap(agenda()->VertScrollBox1->block(0)));
            QVERIFY(waitFor(QStringLiteral("B1B1")));
            auto *detail = qobject_cast<TFrameB1B1 *>(served.shell->form->FrameOf(QStringLiteral("B1B1")));
            QVERIFY(served.shell->waitUntil([&] { return detail->state() == TFrameB1B1::State::Ad; }));
            QVERIFY(tap(detail->findChild<TRectangle *>(QStringLiteral("AgendaButton"))));
            QVERIFY(waitFor(QStringLiteral("K3")));
            adAgenda()->SetLan();
            QVERIFY(listSettled(adAgenda()->VertScrollBox1));
            shot(QStringLiteral("K3"));
        }
    }
    served.shell->form->resize(360, 640);
    profile.language = QStringLiteral("EN");
}

QTEST_MAIN(TstFrameK)
#include "tst_frameK.moc"
