#pragma once

#include "common/uCommon.h"
#include "ui/pageframe.h"

#include <QDate>
#include <QList>
#include <QSet>

class QCalendarWidget;
class QLabel;
class QRadioButton;
class QTimer;
class TBlockList;
class TTapButton;

// Page "K": the events of one day near the search position. A bar with the day and buttons to
// the previous and next day, a month calendar (opened by tapping the day) in which the days with
// events are marked, the events as agenda blocks, and a choice of range (15, 30 or 60 km).
class TFrameK : public TPageFrame {
    Q_OBJECT
public:
    TFrameK(IShell &shell, QWidget *owner = nullptr);
    ~TFrameK() override;

    void initFrame() override;
    void SetLan() override;
    void PreShowData() override;
    void ShowData() override;
    void LeavePage() override;

    void Hidedata();
    // Shows the agenda day in the day bar and the calendar.
    void Toondatum();
    // Replies of the day's events and of the month's days with events.
    void ParseAgenda(const QString &s);
    void ShowList();
    void ParseAndShowCalendarEvents(const QString &s);
    // A day or month query got no reply.
    void QueryFailed();
    void SaveChanges();
    bool SaveAgendaPlaatje();

    void SpeedButton1Click(); // previous day
    void SpeedButton2Click(); // next day
    void Label1Click();       // opens or closes the calendar
    void TMSFMXCalendar1DaySelect(const QDate &day);
    void TMSFMXCalendar1CurrentDayLabelClick();
    void TMSFMXCalendar1MonthChanged(int year, int month);
    void RadioButton1Click(QRadioButton *button);
    void Label7Tap(); // team members: a mailing about the agenda

    // The days the calendar marks as having events.
    QSet<QDate> MarkedDays() const { return m_marked; }
    // The events shown, in order.
    const QList<tItem> &Events() const { return m_events; }
    QDate AgendaDay() const;
    // A day or month query is on its way.
    bool Asking() const { return m_day.inFlight || m_month.inFlight; }

    int getmonth = 0; // not used

    QWidget *Rectangle2 = nullptr;
    QLabel *Label7 = nullptr;
    QWidget *Rectangle1 = nullptr;
    TTapButton *SpeedButton1 = nullptr;
    QLabel *Label1 = nullptr;
    TTapButton *CalendarButton = nullptr;
    TTapButton *SpeedButton2 = nullptr;
    QWidget *CalendarPanel = nullptr;
    QCalendarWidget *TMSFMXCalendar1 = nullptr;
    QLabel *CalendarLegend = nullptr;
    TTapButton *TodayButton = nullptr;
    TBlockList *VertScrollBox1 = nullptr; // its state label is "Label2"
    QWidget *Rectangle3 = nullptr;
    QLabel *Label3 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FrameResized();
    void AskDay();
    void AskMonth();
    // What every change of day or range does: reload the list for the new day.
    void DayChanged();
    void SetDay(const QDate &day);
    void ShowCalendarOn(const QDate &day);
    void PaintMarks();
    void ShowRange();
    int BuildBlock(QWidget *page, int top, int index) const;

    // One query of a kind at a time: a reply says nothing of the day or month it answers, so a
    // change while one is on its way asks again once it is in, and that reply is not shown.
    struct Asked {
        bool inFlight = false;
        bool again = false;
    };
    Asked m_day;
    Asked m_month;
    QList<tItem> m_events; // what the blocks are built from (itemlist is shared with others)
    QSet<QDate> m_marked;
    QSet<QDate> m_painted;         // days whose look the calendar carries now
    bool m_movingCalendar = false; // the program moves the calendar, not the user
    QTimer *m_replyWait = nullptr;
    QWidget *m_holder = nullptr;
};
