/*
 * Shows the agenda events of one day and lets the user change the day or range. A change runs
 * through DayChanged, which marks the list stale and wakes the idle work; ShowData then asks for
 * the day, and the reply comes back through a registered receiver to ParseAgenda, ShowList and
 * BuildBlock. The calendar's marks take a second, independent path from AskMonth through
 * ParseAndShowCalendarEvents to PaintMarks. The day, the stale flag and itemlist are shared
 * outside the class, so initFrame has to set the day and register the receivers before a query is
 * sent.
 */
#include "screens/discovery/uframeK.h"

#include "common/shellstate.h"
#include "common/texthelpers.h"
#include "common/uLanguage.h"
#include "listing/agendareply.h"
#include "listing/blocklist.h"
#include "listing/listingstate.h"
#include "listing/udmitems.h"
#include "net/dataqueries.h"
#include "net/receivers.h"
#include "net/requestglobals.h"
#include "screens/discovery/discoverykit.h"
#include "ui/shell.h"
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QCalendarWidget>
#include <QDir>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPixmap>
#include <QRadioButton>
#include <QTextCharFormat>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace discovery;

namespace {

// How far back the agenda goes, and how far ahead the calendar reaches.
constexpr int kDaysBack = 7;
constexpr int kDaysAhead = 366;
// A data query that gets no answer: two attempts of a few seconds each, then the list says so.
constexpr int kReplyWaitMs = 25000;

// The calendar marks and the legend below the month both use these colours, so a change here shows
// in both. The dark ink for today is the exception: it is written out once in SetLan and once in
// PaintMarks, and the two must stay equal.
const QColor kEventRed{0xD3, 0x2F, 0x2F};
const QColor kEventTint{0xFF, 0xE4, 0xE1};
const QColor kTodayTint{0xE3, 0xF0, 0xFF};
const QColor kPastGrey{0x80, 0x80, 0x80};

// Read afresh at each call, so the bounds of the agenda move along when the page stays open past
// midnight.
QDate today() { return QDate::currentDate(); }

// Drops the time of day, so a day count taken now and one set to noon compare as the same date.
QDate dayOf(double daycount) { return FromTDateTime(daycount).date(); }

// Dutch for "NL" and English for any other language setting; the day bar and the calendar both
// take their day and month names from it.
QLocale uiLocale()
{
    return profile.language == QLatin1String("NL") ? QLocale(QLocale::Dutch) : QLocale(QLocale::English);
}

// The factor is kept in the "Tag" property and compared with agendarange later. It counts steps of
// 15 km: 1 gives 15, 2 gives 30 and 4 gives 60. Buttons with the same parent exclude each other by
// Qt's default.
QRadioButton *rangeButton(QWidget *parent, const QString &name, const QString &text, int factor)
{
    auto *b = new QRadioButton(text, parent);
    b->setObjectName(name);
    b->setProperty("Tag", factor);
    b->setAccessibleName(text);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

TTapButton *dayButton(QWidget *parent, const QString &name, const QString &chevron)
{
    auto *b = new TTapButton(parent);
    b->setObjectName(name);
    b->setText(chevron);
    b->setTextColor(kDodgerBlue);
    b->setTextAlignment(Qt::AlignCenter);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

// Builds the widgets once, with fixed object names that the style sheets refer to; sizes and fonts
// are left to FrameResized and texts to SetLan. The receivers are not registered here but in
// initFrame.
TFrameK::TFrameK(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    setObjectName(QStringLiteral("TFrameK"));
    QVBoxLayout *page = PageColumn(this, QStringLiteral("Rectangle2"), QStringLiteral("Label7"), &Rectangle2, &Label7);
    // A plain QLabel has no tap signal, so this label and the day label are watched through
    // eventFilter.
    Label7->installEventFilter(this);

    auto *column = new QWidget(this);
    column->setObjectName(QStringLiteral("Column"));
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    // The day bar.
    Rectangle1 = new QWidget(column);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    Rectangle1->setAttribute(Qt::WA_StyledBackground, true);
    Rectangle1->setStyleSheet(QStringLiteral("#Rectangle1 { background: white; border-bottom: 1px solid #D6E4F5; }"));
    auto *bar = new QHBoxLayout(Rectangle1);
    bar->setContentsMargins(4, 2, 4, 2);
    SpeedButton1 = dayButton(Rectangle1, QStringLiteral("SpeedButton1"), QStringLiteral("\u2039"));
    SpeedButton2 = dayButton(Rectangle1, QStringLiteral("SpeedButton2"), QStringLiteral("\u203A"));
    Label1 = new QLabel(Rectangle1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setCursor(Qt::PointingHandCursor);
    // Without a focus policy the label would get no key events, and Return or Space could not open
    // the calendar.
    Label1->setFocusPolicy(Qt::StrongFocus);
    Label1->installEventFilter(this);
    // The day opens the calendar; so does the calendar sign beside it.
    CalendarButton = new TTapButton(Rectangle1);
    CalendarButton->setObjectName(QStringLiteral("CalendarButton"));
    CalendarButton->setIconResource(QStringLiteral(":/home/icons/calendar.svg"));
    CalendarButton->setIconFraction(0.75);
    CalendarButton->setCursor(Qt::PointingHandCursor);
    connect(CalendarButton, &TTapButton::tapped, this, &TFrameK::Label1Click);
    bar->addWidget(SpeedButton1);
    bar->addStretch(1);
    bar->addWidget(Label1);
    bar->addWidget(CalendarButton);
    bar->addStretch(1);
    bar->addWidget(SpeedButton2);
    connect(SpeedButton1, &TTapButton::tapped, this, &TFrameK::SpeedButton1Click);
    connect(SpeedButton2, &TTapButton::tapped, this, &TFrameK::SpeedButton2Click);
    stack->addWidget(Rectangle1);

    // The month calendar, opened from the day bar.
    CalendarPanel = new QWidget(column);
    CalendarPanel->setObjectName(QStringLiteral("CalendarPanel"));
    CalendarPanel->setAttribute(Qt::WA_StyledBackground, true);
    CalendarPanel->setStyleSheet(QStringLiteral("#CalendarPanel { background: white; }"));
    auto *calendarColumn = new QVBoxLayout(CalendarPanel);
    calendarColumn->setContentsMargins(6, 4, 6, 4);
    calendarColumn->setSpacing(2);
    TMSFMXCalendar1 = new QCalendarWidget(CalendarPanel);
    TMSFMXCalendar1->setObjectName(QStringLiteral("TMSFMXCalendar1"));
    TMSFMXCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    TMSFMXCalendar1->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    TMSFMXCalendar1->setGridVisible(false);
    TMSFMXCalendar1->setFirstDayOfWeek(Qt::Monday);
    // These are Qt's own buttons inside the calendar, found by their internal names; the test for
    // null covers a Qt that names them otherwise. As text instead of icons, the arrows follow the
    // font size that FrameResized sets.
    for (const char *name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
        if (auto *arrow = TMSFMXCalendar1->findChild<QToolButton *>(QLatin1String(name))) {
            arrow->setIcon(QIcon());
            arrow->setToolButtonStyle(Qt::ToolButtonTextOnly);
            arrow->setText(QLatin1String(name) == QLatin1String("qt_calendar_prevmonth") ? QStringLiteral("\u2039")
                                                                                         : QStringLiteral("\u203A"));
        }
    }
    // Weekends look like the other days: the marks are what the eye should find.
    QTextCharFormat weekend;
    weekend.setForeground(QColor(Qt::black));
    TMSFMXCalendar1->setWeekdayTextFormat(Qt::Saturday, weekend);
    TMSFMXCalendar1->setWeekdayTextFormat(Qt::Sunday, weekend);
    // Both signals can follow from one choice, for instance a double click. That does no harm, as
    // TMSFMXCalendar1DaySelect ignores the day that is already shown.
    connect(TMSFMXCalendar1, &QCalendarWidget::clicked, this, &TFrameK::TMSFMXCalendar1DaySelect);
    connect(TMSFMXCalendar1, &QCalendarWidget::activated, this, &TFrameK::TMSFMXCalendar1DaySelect);
    connect(TMSFMXCalendar1, &QCalendarWidget::currentPageChanged, this, &TFrameK::TMSFMXCalendar1MonthChanged);
    calendarColumn->addWidget(TMSFMXCalendar1, 1);
    CalendarLegend = new QLabel(CalendarPanel);
    CalendarLegend->setObjectName(QStringLiteral("CalendarLegend"));
    CalendarLegend->setAlignment(Qt::AlignCenter);
    CalendarLegend->setTextFormat(Qt::RichText);
    // Below the month: what the marks mean, and a way back to today.
    auto *legendRow = new QHBoxLayout;
    legendRow->addWidget(CalendarLegend, 1);
    TodayButton = new TTapButton(CalendarPanel);
    TodayButton->setObjectName(QStringLiteral("TodayButton"));
    TodayButton->setFill(Qt::white);
    TodayButton->setStroke(kDodgerBlue, 1);
    TodayButton->setTextColor(kDodgerBlue);
    TodayButton->setCornerRadius(6);
    TodayButton->setCursor(Qt::PointingHandCursor);
    connect(TodayButton, &TTapButton::tapped, this, &TFrameK::TMSFMXCalendar1CurrentDayLabelClick);
    legendRow->addWidget(TodayButton);
    calendarColumn->addLayout(legendRow);
    CalendarPanel->hide();
    stack->addWidget(CalendarPanel);

    // The events.
    VertScrollBox1 = new TBlockList(column);
    VertScrollBox1->setObjectName(QStringLiteral("VertScrollBox1"));
    VertScrollBox1->stateLabel()->setObjectName(QStringLiteral("Label2"));
    stack->addWidget(VertScrollBox1, 1);

    // The range bar.
    Rectangle3 = new QWidget(column);
    Rectangle3->setObjectName(QStringLiteral("Rectangle3"));
    Rectangle3->setAttribute(Qt::WA_StyledBackground, true);
    Rectangle3->setStyleSheet(QStringLiteral("#Rectangle3 { background: #E3F0FF; }"));
    auto *rangeRow = new QHBoxLayout(Rectangle3);
    rangeRow->setContentsMargins(6, 0, 6, 0);
    rangeRow->addStretch(1);
    Label3 = new QLabel(Rectangle3);
    Label3->setObjectName(QStringLiteral("Label3"));
    rangeRow->addWidget(Label3);
    RadioButton1 = rangeButton(Rectangle3, QStringLiteral("RadioButton1"), QStringLiteral("15 km"), 1);
    RadioButton2 = rangeButton(Rectangle3, QStringLiteral("RadioButton2"), QStringLiteral("30 km"), 2);
    RadioButton3 = rangeButton(Rectangle3, QStringLiteral("RadioButton3"), QStringLiteral("60 km"), 4);
    for (QRadioButton *b : {RadioButton1, RadioButton2, RadioButton3}) {
        rangeRow->addWidget(b);
        // The clicked signal comes from the user only; setChecked does not emit it, so ShowRange
        // can set the buttons without starting a reload.
        connect(b, &QRadioButton::clicked, this, [this, b] { RadioButton1Click(b); });
    }
    rangeRow->addStretch(1);
    stack->addWidget(Rectangle3);

    m_holder = InsetHolder(this, column);
    page->addWidget(m_holder, 1);

    // Guards the day query only: AskDay starts it, and ParseAgenda or QueryFailed stops it. When
    // it runs out, QueryFailed also releases a month query that is still marked as under way.
    m_replyWait = new QTimer(this);
    m_replyWait->setSingleShot(true);
    m_replyWait->setInterval(kReplyWaitMs);
    connect(m_replyWait, &QTimer::timeout, this, [this] {
        Log(QStringLiteral("agenda: no answer from the server"));
        QueryFailed();
    });
    SetLan();
}

// The registered functions hold a pointer to this frame, so each one set in initFrame has to go
// before the frame does. A receiver added there needs its line here.
TFrameK::~TFrameK()
{
    receivers::Unregister(Receiver::K_ParseAgenda);
    receivers::Unregister(Receiver::K_ParseAndShowCalendarEvents);
    receivers::Unregister(Receiver::K_ShowData);
    receivers::Unregister(Receiver::K_QueryFailed);
}

// Starts the agenda at the present moment and opens the way for replies. The time part does no
// harm, since AgendaDay keeps only the date.
void TFrameK::initFrame()
{
    agendadate = Now();
    receivers::Register(Receiver::K_ParseAgenda, [this](const QString &json) { ParseAgenda(json); });
    receivers::Register(Receiver::K_ParseAndShowCalendarEvents,
                        [this](const QString &json) { ParseAndShowCalendarEvents(json); });
    receivers::Register(Receiver::K_ShowData, [this](const QString &) { ShowData(); });
    receivers::Register(Receiver::K_QueryFailed, [this](const QString &) { QueryFailed(); });
    FrameResized();
}

// Runs from the constructor and may run again after a change of language. It ends with Toondatum
// because the day bar holds a day and month name in the old language until it is written again.
void TFrameK::SetLan()
{
    Label3->setText(lan(888));
    Label7->setText(lan(291));
    VertScrollBox1->setEmptyText(lan(321));
    VertScrollBox1->setAccessibleName(lan(291));
    SpeedButton1->setAccessibleName(lan(1178));
    SpeedButton1->setToolTip(lan(1178));
    SpeedButton2->setAccessibleName(lan(1179));
    SpeedButton2->setToolTip(lan(1179));
    Label1->setAccessibleDescription(lan(1180));
    CalendarButton->setAccessibleName(lan(1180));
    CalendarButton->setToolTip(lan(1180));
    TMSFMXCalendar1->setAccessibleName(lan(1180));
    TMSFMXCalendar1->setLocale(uiLocale());
    // Weeks start on Monday in either language (a locale brings its own first day).
    TMSFMXCalendar1->setFirstDayOfWeek(Qt::Monday);
    // Each mark shown as it looks in the calendar, with what it means.
    auto sample = [](const QString &style, const QString &meaning) {
        // The meaning goes into rich text, so it is escaped first. Both values are filled in by
        // one arg call, which keeps a percent sign with a digit in the first from being taken for
        // a place marker.
        return QStringLiteral("<span style='%1'>&nbsp;15&nbsp;</span>&nbsp;%2").arg(style, meaning.toHtmlEscaped());
    };
    CalendarLegend->setText(
        sample(QStringLiteral("background:%1;color:%2;font-weight:bold").arg(kEventTint.name(), kEventRed.name()),
               lan(1181))
        + QStringLiteral("&nbsp;&nbsp;&nbsp;")
        + sample(QStringLiteral("background:%1;color:#1a2a5a;font-weight:bold;text-decoration:underline")
                     .arg(kTodayTint.name()),
                 lan(1182))
        + QStringLiteral("&nbsp;&nbsp;&nbsp;")
        + sample(QStringLiteral("background:%1;color:white").arg(kDodgerBlue.name()), lan(1183)));
    CalendarLegend->setAccessibleName(lan(1181));
    TodayButton->setText(lan(1182));
    TodayButton->setAccessibleName(lan(1182));
    Toondatum();
}

QDate TFrameK::AgendaDay() const { return dayOf(agendadate); }

void TFrameK::PreShowData()
{
    // The first ten characters are the date, so a time behind it does not matter. A text that is
    // no date falls back to today, and clearing the string makes this happen once.
    if (!agenda_startdate.isEmpty()) {
        // An event chosen in the results opens its day, once: coming back from an ad later
        // keeps the day the user moved to.
        QDate start = QDate::fromString(agenda_startdate.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!start.isValid())
            start = today();
        agenda_startdate.clear();
        // Compared before agendadate is overwritten on the next step; the other way round the two
        // would be equal and the list of the old day would stay.
        if (start != AgendaDay())
            agenda_mustrefresh = true;
        agendadate = ToTDateTime(start, QTime(12, 0));
    }
    ShowRange();
    Toondatum();
    if (agenda_mustrefresh)
        Hidedata();
    FrameResized();
}

// Does the reload that others only request by setting agenda_mustrefresh. While another page is in
// front the flag stays set, so the reload is postponed and not lost.
void TFrameK::ShowData()
{
    VertScrollBox1->setBuildingPaused(false);
    if (!agenda_mustrefresh || currentpage != QLatin1String("K"))
        return;
    // Lowered before the query goes out, because a failure raises it again and that must not be
    // undone here.
    agenda_mustrefresh = false;
    Hidedata();
    itemlist.clear();
    m_events.clear();
    AskDay();
    if (CalendarPanel->isVisible())
        AskMonth();
}

void TFrameK::LeavePage()
{
    // A query on its way keeps its wait: a reply that never comes must not block the next one.
    VertScrollBox1->setBuildingPaused(true);
}

// Called by the timer or by a receiver, and neither says which query failed, so both kinds are
// released. If a newer day was wanted meanwhile, that one is asked at once and no failure is
// shown.
void TFrameK::QueryFailed()
{
    // The month's marks stay as they were; the list says that it could not be loaded.
    if (m_month.inFlight) {
        m_month.inFlight = false;
        if (std::exchange(m_month.again, false))
            AskMonth();
    }
    if (!m_day.inFlight)
        return;
    m_replyWait->stop();
    m_day.inFlight = false;
    if (std::exchange(m_day.again, false)) {
        AskDay();
        return;
    }
    // Two ways lead back from here: the retry calls AskDay directly, and the raised flag makes the
    // next ShowData load the day as well.
    agenda_mustrefresh = true;
    VertScrollBox1->showFailed(lan(1122), [this] { AskDay(); });
}

// Sends the day query, or notes that another is needed when one is still out. Three taps on the
// next-day button during a query set the same flag three times, so just one further query follows,
// after the first reply has been dropped.
void TFrameK::AskDay()
{
    VertScrollBox1->showLoading();
    if (m_day.inFlight) {
        m_day.again = true;
        return;
    }
    m_day.inFlight = true;
    m_replyWait->start();
    dataqueries::getSQL(7, dbAgenda);
}

// Works like AskDay for the month on view. The year and month are read from the calendar only when
// the query really goes out, so after turning several pages during a query the next one is for the
// page shown last.
void TFrameK::AskMonth()
{
    if (m_month.inFlight) {
        m_month.again = true;
        return;
    }
    m_month.inFlight = true;
    // Set right before the call, which itself passes no year or month.
    agendayear = TMSFMXCalendar1->yearShown();
    agendamonth = TMSFMXCalendar1->monthShown();
    dataqueries::getSQL(9, dbAgendaEvents);
}

void TFrameK::Hidedata()
{
    VertScrollBox1->clear();
    VertScrollBox1->showLoading();
}

// Brings the day bar, its buttons and the calendar in line with agendadate; it loads nothing. Past
// days are grey. The previous button stops at seven days back: if today is the 15th, it is off on
// the 8th and on from the 9th.
void TFrameK::Toondatum()
{
    const QDate day = AgendaDay();
    Label1->setText(uiLocale().toString(day, QStringLiteral("dddd d MMMM")));
    const QColor ink = day < today() ? kPastGrey : kDodgerBlue;
    Label1->setStyleSheet(QStringLiteral("color: %1;").arg(ink.name()));
    Label1->setAccessibleName(Label1->text());
    SpeedButton1->setEnabled(day > today().addDays(-kDaysBack));
    SpeedButton2->setEnabled(day < today().addDays(kDaysAhead));
    // Selecting a day in another month makes the calendar report a page change. Without this flag
    // TMSFMXCalendar1MonthChanged would take that for the user's doing and move the day to the
    // first of the month.
    m_movingCalendar = true;
    TMSFMXCalendar1->setSelectedDate(day);
    m_movingCalendar = false;
    PaintMarks();
}

void TFrameK::SetDay(const QDate &day)
{
    // Noon lies half a day from either midnight, so a small rounding error in the day count cannot
    // tip it into a neighbouring date.
    agendadate = ToTDateTime(day, QTime(12, 0));
    DayChanged();
}

// Empties the list at once, so no events of the old day stand under the new date, and saves the
// settings. The query is left to the idle work; several quick changes before that just set the
// same flags again.
void TFrameK::DayChanged()
{
    agenda_mustrefresh = true;
    VertScrollBox1->clear();
    VertScrollBox1->showLoading();
    Toondatum();
    SaveChanges();
    idle.K_must_show_data = true;
    shell().WakeIdle();
}

// The button was enabled when Toondatum last ran, and the limit shifts at midnight, so it is
// tested again here. A day that is exactly seven back is the last one offered.
void TFrameK::SpeedButton1Click()
{
    // More than a week back is not offered.
    if (AgendaDay() <= today().addDays(-kDaysBack)) {
        SpeedButton1->setEnabled(false);
        return;
    }
    SetDay(AgendaDay().addDays(-1));
}

void TFrameK::SpeedButton2Click()
{
    if (AgendaDay() >= today().addDays(kDaysAhead))
        return;
    SetDay(AgendaDay().addDays(1));
}

// Opens or closes the month. The flag keeps the moves below from counting as the user's, and since
// the panel is still hidden they send no query either; the one AskMonth at the end covers them.
void TFrameK::Label1Click()
{
    if (CalendarPanel->isVisible()) {
        CalendarPanel->hide();
        return;
    }
    m_movingCalendar = true;
    // The range comes first because QCalendarWidget keeps the selected date within it. It is set
    // at each opening, as both ends count from today.
    TMSFMXCalendar1->setDateRange(today().addDays(-kDaysBack), today().addDays(kDaysAhead));
    TMSFMXCalendar1->setSelectedDate(AgendaDay());
    TMSFMXCalendar1->setCurrentPage(AgendaDay().year(), AgendaDay().month());
    m_movingCalendar = false;
    CalendarPanel->show();
    FrameResized();
    AskMonth();
}

// The test for the same day spares a reload when the chosen day is tapped again, and also when
// today is asked for while it is shown.
void TFrameK::TMSFMXCalendar1DaySelect(const QDate &day)
{
    if (!day.isValid() || day == AgendaDay())
        return;
    SetDay(day);
}

void TFrameK::TMSFMXCalendar1CurrentDayLabelClick() { TMSFMXCalendar1DaySelect(today()); }

// Reached both when the user turns the page and when the program moves the calendar;
// m_movingCalendar tells the two apart.
void TFrameK::TMSFMXCalendar1MonthChanged(int year, int month)
{
    agendayear = year;
    agendamonth = month;
    if (m_movingCalendar) {
        // The program showed another month (a day chosen elsewhere): only its marks are new.
        if (CalendarPanel->isVisible())
            AskMonth();
        return;
    }
    // The user turned the page: the day moves to the first of that month (or the first day
    // the agenda offers) and the list follows it like any change of day.
    QDate first(year, month, 1);
    // If today is the 15th, the calendar starts at the 8th, so turning back to this month gives
    // the 8th and not the 1st. For a later month the first lies within the range and stays.
    first = std::clamp(first, TMSFMXCalendar1->minimumDate(), TMSFMXCalendar1->maximumDate());
    agendadate = ToTDateTime(first, QTime(12, 0));
    // The page already shows this month, so the selection made inside does not report a new page;
    // the marks have to be asked for separately.
    DayChanged();
    AskMonth();
}

// Takes the days with events from the "datum" fields. An empty text, "0" and "[]" mean a month
// without events, and text that is not a JSON array also leaves no marks. Several events on one
// day give one mark, as m_marked is a set.
void TFrameK::ParseAndShowCalendarEvents(const QString &s)
{
    m_month.inFlight = false;
    // The page was turned while this query was out, so the reply is for a month no longer wanted.
    // It is dropped and the old marks stay until the next reply.
    if (std::exchange(m_month.again, false)) {
        AskMonth();
        return;
    }
    m_marked.clear();
    const QString trimmed = s.trimmed();
    if (!trimmed.isEmpty() && trimmed != QLatin1String("0") && trimmed != QLatin1String("[]")) {
        const QJsonDocument doc = QJsonDocument::fromJson(trimmed.toUtf8());
        for (const QJsonValue &v : doc.array()) {
            const QDate day =
                QDate::fromString(v.toObject().value(QStringLiteral("datum")).toString().left(10), Qt::ISODate);
            // An unreadable date must not get into the set: setDateTextFormat called with a null
            // date clears the formats of all days.
            if (day.isValid())
                m_marked.insert(day);
        }
    }
    PaintMarks();
}

// Works from two sets: m_marked holds the days that should stand out, m_painted those that carry a
// look now. Keeping the second makes it possible to reset just those days when the month or
// today's date changes.
void TFrameK::PaintMarks()
{
    // One pass: days that lost their look get the plain one, then today, events and the chosen day.
    m_movingCalendar = true;
    for (const QDate &day : std::as_const(m_painted))
        TMSFMXCalendar1->setDateTextFormat(day, QTextCharFormat());
    m_painted.clear();
    auto paint = [this](const QDate &day, const QTextCharFormat &format) {
        TMSFMXCalendar1->setDateTextFormat(day, format);
        m_painted.insert(day);
    };
    for (const QDate &day : std::as_const(m_marked)) {
        QTextCharFormat event;
        event.setForeground(kEventRed);
        event.setBackground(kEventTint);
        event.setFontWeight(QFont::Bold);
        // When today has events it keeps the event colours and gets only the underline of today;
        // the look set below is for a today without events.
        if (day == today())
            event.setFontUnderline(true);
        paint(day, event);
    }
    if (!m_marked.contains(today())) {
        QTextCharFormat now;
        now.setBackground(kTodayTint);
        now.setForeground(QColor(0x1A, 0x2A, 0x5A));
        now.setFontWeight(QFont::Bold);
        now.setFontUnderline(true);
        paint(today(), now);
    }
    m_movingCalendar = false;
}

// Ends the wait first and then sorts the reply into four cases: outdated and asked again,
// unreadable, readable but without events, or shown.
void TFrameK::ParseAgenda(const QString &s)
{
    Log(QStringLiteral("start parse agenda"));
    m_replyWait->stop();
    m_day.inFlight = false;
    if (std::exchange(m_day.again, false)) {
        AskDay();
        return;
    }
    bool readable = true;
    itemlist = agendareply::ReadEvents(s, false, &readable);
    if (!readable) {
        // The reply cannot be used, so the old events go too, and the flag makes a later visit to
        // the page try again.
        m_events.clear();
        agenda_mustrefresh = true;
        VertScrollBox1->showFailed(lan(1122), [this] { AskDay(); });
        return;
    }
    if (itemlist.isEmpty()) {
        m_events.clear();
        VertScrollBox1->showEmpty();
        return;
    }
    ShowList();
    // The shared itemlist now holds agenda events, so the search is flagged for a refresh.
    searchfor.mustrefresh_item = true;
}

// Filters itemlist into m_events, the frame's own copy, so that blocks built later do not depend
// on what others put in the shared list.
void TFrameK::ShowList()
{
    m_events.clear();
    for (int i = 0; i < itemlist.size(); ++i) {
        tItem &event = itemlist[i];
        // Events of this list carry no position; a distance, when one is known, limits them.
        if (event.dx > 1.1 * searchfor.radius)
            continue;
        // The index is the place in itemlist, not in m_events. If the second of three events is
        // too far away, the third becomes entry 1 here but keeps index 2. Both fields are set
        // before the copy is made, so list and copy agree.
        event.index = i;
        event.returnpage = QStringLiteral("B1B");
        m_events.append(event);
    }
    if (m_events.isEmpty()) {
        VertScrollBox1->showEmpty();
        return;
    }
    VertScrollBox1->setEntries(int(m_events.size()),
                               [this](QWidget *page, int top, int index) { return BuildBlock(page, top, index); });
}

// Called by the scroll box for each entry. An index beyond the list adds nothing and hands the top
// back unchanged.
int TFrameK::BuildBlock(QWidget *page, int top, int index) const
{
    if (index >= m_events.size())
        return top;
    return Items(shell())->showagenda(page, top, 100, m_events.at(index), false, false, false);
}

// Turns on the button whose factor equals agendarange; a value other than 1, 2 or 4 turns none on.
void TFrameK::ShowRange()
{
    for (QRadioButton *b : {RadioButton1, RadioButton2, RadioButton3})
        b->setChecked(b->property("Tag").toInt() == agendarange);
}

// Leaves the tapped button checked and reloads only if the factor differs, so tapping the present
// range costs no query.
void TFrameK::RadioButton1Click(QRadioButton *button)
{
    const int factor = button->property("Tag").toInt();
    ShowRange();
    button->setChecked(true);
    if (factor == agendarange)
        return;
    agendarange = factor;
    DayChanged();
    // The marks cover the wider or narrower area too.
    if (CalendarPanel->isVisible())
        AskMonth();
}

void TFrameK::SaveChanges() { SaveSettings(); }

// Draws this frame with its children into a picture, in the size and state they have now, and
// returns whether it could be written. The file name is fixed, so each picture replaces the one
// before.
bool TFrameK::SaveAgendaPlaatje()
{
    const QPixmap picture = grab();
    return picture.save(QDir(datadir).filePath(QStringLiteral("mailplaatje.jpg")), "JPG");
}

void TFrameK::Label7Tap()
{
    if (!profile.is_team)
        return;
    // The picture has to be taken while this page is still in view, hence before ShowPage.
    SaveAgendaPlaatje();
    mailmode = 1;
    shell().ShowPage(QStringLiteral("K2"), false, QStringLiteral("K"));
}

// Turns mouse releases and keys on the two labels into taps. Returning true ends the handling of
// the event there; all other events go on to the base class.
bool TFrameK::eventFilter(QObject *watched, QEvent *event)
{
    const bool released = event->type() == QEvent::MouseButtonRelease;
    // The type is tested first, since the cast to a key event is valid only for a key press.
    const bool keyed = event->type() == QEvent::KeyPress
                       && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return
                           || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space);
    if (watched == Label1 && (released || keyed)) {
        Label1Click();
        return true;
    }
    if (watched == Label7 && released) {
        Label7Tap();
        return true;
    }
    return TPageFrame::eventFilter(watched, event);
}

// Sets each size and font that depends on the scale or on the frame's measures; it only assigns
// values, so it can be called again at any time after construction.
void TFrameK::FrameResized()
{
    landscape = width() > height();
    SetInset(m_holder, LandscapeInset(this));
    SizeHeaderBar(Rectangle2, Label7);
    Rectangle1->setFixedHeight(px(40));
    ui::SetScaledFont(Label1, 18, Scale());
    CalendarButton->setFixedSize(px(34), px(34));
    for (TTapButton *b : {SpeedButton1, SpeedButton2}) {
        b->setFixedSize(px(44), px(36));
        ui::SetScaledFont(b, 26, Scale(), true);
    }
    // The 12 is the left and right margin of the calendar's column, 6 each. The floor of 1 covers
    // a holder that has no width yet.
    const int calendarWidth = std::max(1, m_holder->width() - 2 * LandscapeInset(this) - 12);
    // The calendar is as high as two thirds of its width, but leaves room for the list.
    const int calendarHeight = std::min(int(calendarWidth / 1.5), std::max(px(180), height() / 2));
    // In a frame 800 high with 400 of width for the calendar, the height is 266. In one 400 high
    // with a width of 800, two thirds would be 533, so half the frame's height, 200, wins if
    // px(180) is not more than that.
    TMSFMXCalendar1->setFixedHeight(calendarHeight);
    ui::SetScaledFont(TMSFMXCalendar1, 13, Scale());
    // The month bar's texts grow with the scale like the rest of the page.
    TMSFMXCalendar1->setStyleSheet(
        QStringLiteral(
            "QCalendarWidget QWidget#qt_calendar_navigationbar { background: %1; }"
            "QCalendarWidget QToolButton { color: white; background: transparent; font-weight: bold;"
            " font-size: %2px; }"
            "QCalendarWidget QToolButton::menu-indicator { image: none; width: 0; }"
            "QCalendarWidget QToolButton#qt_calendar_prevmonth, QCalendarWidget QToolButton#qt_calendar_nextmonth"
            " { font-size: %3px; padding: 0 12px; }"
            "QCalendarWidget QAbstractItemView { background: white; selection-background-color: %1;"
            " selection-color: white; }")
            .arg(kDodgerBlue.name())
            .arg(px(15))
            .arg(px(22)));
    ui::SetScaledFont(CalendarLegend, 11, Scale());
    ui::SetScaledFont(TodayButton, 12, Scale(), true);
    TodayButton->setFixedSize(px(76), px(24));
    Rectangle3->setFixedHeight(px(33));
    ui::SetScaledFont(Label3, 13, Scale());
    Label3->setMinimumWidth(px(60));
    for (QRadioButton *b : {RadioButton1, RadioButton2, RadioButton3}) {
        b->setMinimumWidth(px(80));
        ui::SetScaledFont(b, 13, Scale());
        b->setStyleSheet(QStringLiteral("QRadioButton::indicator { width: %1px; height: %1px; }").arg(px(14)));
    }
    VertScrollBox1->setScale(Scale());
}

void TFrameK::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    FrameResized();
}
