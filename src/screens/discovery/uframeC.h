#pragma once

#include "listing/detailstate.h"
#include "ui/pageframe.h"

#include <QDate>
#include <QLabel>

class QCalendarWidget;
class QGraphicsOpacityEffect;
class TTapButton;

// What "C" edits is `daterangemode` (listing/detailstate.h): 1 the event dates of the ad being
// created (`edititem`), 2 the period of an agenda search (`searchfor`), 3 the event dates of the
// piece editor's copy (`pieceitem`). The screen that opens "C" sets it.

// A label that reacts to a tap and carries a number, as the two date fields of "C" do.
class TTapLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
signals:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    // Keeps the picture child at the top right corner.
    void resizeEvent(QResizeEvent *e) override;

private:
    int m_tag = 0;
    bool m_pressed = false;
};

// Page "C": the period in which agenda events are searched, or an ad's event dates.
class TFrameC : public TPageFrame {
    Q_OBJECT
public:
    TFrameC(IShell &shell, QWidget *owner = nullptr);

    void initFrame() override;
    void SetLan() override;
    void PreShowData() override { Preshowdata(); }
    void ShowData() override;
    void Savedata() override { SaveData(); }

    void Preshowdata();
    void SaveData();
    void Label1Tap(TTapLabel *label);
    void TMSFMXCalendar1DaySelect(const QDate &day);
    void CornerButton3Click();
    void FrameResized();

    // Day counts (whole days).
    double fromdate = 0;
    double todate = 0;
    int editwhat = 0; // 0 none, 1 the from-date, 2 the to-date is being picked
    int datekind = 0;

    QWidget *HeaderRect = nullptr;
    QLabel *Label5 = nullptr;    // header
    QLabel *Label11 = nullptr;   // instruction
    TTapLabel *Label1 = nullptr; // from-date
    QLabel *Label3 = nullptr;
    QLabel *Image1 = nullptr;
    TTapLabel *Label2 = nullptr; // to-date
    QLabel *Label4 = nullptr;
    QLabel *Image2 = nullptr;
    QCalendarWidget *TMSFMXCalendar1 = nullptr;
    TTapButton *CornerButton3 = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void ShowDates();
    void SetPictureOpacity(QLabel *image, double opacity);
    void SetSelectableRange();
    QWidget *DateField(TTapLabel **field, QLabel **caption, QLabel **image, const QString &name,
                       const QString &captionName, const QString &imageName, int tag);

    QWidget *m_body = nullptr;
    QWidget *m_holder = nullptr;
};
