/*
 * Lets the user set a period of whole days with two tappable date fields that share one calendar.
 * Preshowdata loads fromdate and todate from the record that daterangemode selects, a tap on a
 * field stores its tag in editwhat and opens the calendar, and the picked day goes into that end
 * of the period. The result leaves by one of two ways: SaveData writes it back in modes 1 and 3,
 * and the button, visible only in mode 2, puts it in searchfor and opens the result list.
 */
#include "screens/discovery/uframeC.h"

#include "common/texthelpers.h"
#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "listing/listingstate.h"
#include "screens/discovery/discoverykit.h"
#include "ui/shell.h"
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QCalendarWidget>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

using namespace discovery;

namespace {

QDate dayOf(double daycount) { return FromTDateTime(std::floor(daycount)).date(); }
double dayCount(const QDate &day) { return std::floor(ToTDateTime(day)); }
double today() { return dayCount(QDate::currentDate()); }

} // namespace

void TTapLabel::mousePressEvent(QMouseEvent *e)
{
    m_pressed = e->button() == Qt::LeftButton;
    // Accepting the press keeps it from going on to the parent widget.
    e->accept();
}

void TTapLabel::mouseReleaseEvent(QMouseEvent *e)
{
    // A tap needs the left button to go down and come up on this label, so dragging off it before
    // letting go cancels.
    const bool tap = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    // Reset before the signal goes out, so a slot that leads back here finds no press pending.
    m_pressed = false;
    e->accept();
    if (tap)
        emit tapped();
}

void TTapLabel::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    for (QLabel *child : findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Only the icon, known by the start of its name, follows the right edge: in a field of 200
        // wide an icon of 24 goes to x 166. The caption keeps its place on the left.
        if (child->objectName().startsWith(QLatin1String("Image")))
            child->move(width() - child->width() - 10, 8);
    }
}

TFrameC::TFrameC(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    setObjectName(QStringLiteral("TFrameC"));
    QVBoxLayout *page = PageColumn(this, QStringLiteral("HeaderRect"), QStringLiteral("Label5"), &HeaderRect, &Label5);

    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("Body"));
    auto *body = new QVBoxLayout(m_body);
    body->setSpacing(12);
    Label11 = new QLabel(m_body);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setWordWrap(true);
    Label11->setAlignment(Qt::AlignCenter);
    Label11->setStyleSheet(QStringLiteral("color: %1;").arg(kDarkSlateGrey.name()));
    body->addWidget(Label11);

    auto *fields = new QHBoxLayout;
    fields->setSpacing(10);
    // The last argument is the tag that Label1Tap copies into editwhat: 1 for the start of the
    // period, 2 for its end.
    fields->addWidget(DateField(&Label1, &Label3, &Image1, QStringLiteral("Label1"), QStringLiteral("Label3"),
                                QStringLiteral("Image1"), 1));
    fields->addWidget(DateField(&Label2, &Label4, &Image2, QStringLiteral("Label2"), QStringLiteral("Label4"),
                                QStringLiteral("Image2"), 2));
    body->addLayout(fields);

    TMSFMXCalendar1 = new QCalendarWidget(m_body);
    TMSFMXCalendar1->setObjectName(QStringLiteral("TMSFMXCalendar1"));
    TMSFMXCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    TMSFMXCalendar1->setGridVisible(false);
    TMSFMXCalendar1->setFirstDayOfWeek(Qt::Monday);
    TMSFMXCalendar1->setStyleSheet(
        QStringLiteral(
            "QCalendarWidget QWidget#qt_calendar_navigationbar { background: %1; }"
            "QCalendarWidget QToolButton { color: white; background: transparent; font-weight: bold; }"
            "QCalendarWidget QToolButton#qt_calendar_prevmonth, QCalendarWidget QToolButton#qt_calendar_nextmonth"
            " { font-size: 22px; padding: 0 12px; }"
            "QCalendarWidget QAbstractItemView { background: white; selection-background-color: %1;"
            " selection-color: white; }")
            .arg(kDodgerBlue.name()));
    // Month arrows as plain white chevrons that match the bar.
    for (const char *name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
        // These are names Qt gives to parts inside its calendar. If one is not found, that arrow
        // keeps its normal look.
        if (auto *arrow = TMSFMXCalendar1->findChild<QToolButton *>(QLatin1String(name))) {
            arrow->setIcon(QIcon());
            arrow->setToolButtonStyle(Qt::ToolButtonTextOnly);
            arrow->setText(QLatin1String(name) == QLatin1String("qt_calendar_prevmonth") ? QStringLiteral("\u2039")
                                                                                         : QStringLiteral("\u203A"));
        }
    }
    // The clicked signal comes from the user only, so setting the selected date from code, as
    // Label1Tap does, is not taken for a pick.
    connect(TMSFMXCalendar1, &QCalendarWidget::clicked, this, &TFrameC::TMSFMXCalendar1DaySelect);
    body->addWidget(TMSFMXCalendar1);

    CornerButton3 = new TTapButton(m_body);
    CornerButton3->setObjectName(QStringLiteral("CornerButton3"));
    CornerButton3->setFill(kDodgerBlue);
    CornerButton3->setTextColor(Qt::white);
    CornerButton3->setCornerRadius(8);
    connect(CornerButton3, &TTapButton::tapped, this, &TFrameC::CornerButton3Click);
    body->addWidget(CornerButton3);
    body->addStretch(1);

    m_holder = InsetHolder(this, m_body);
    page->addWidget(m_holder, 1);
    // Comes last, as it writes to labels and a button that must exist by then.
    SetLan();
}

QWidget *TFrameC::DateField(TTapLabel **field, QLabel **caption, QLabel **image, const QString &name,
                            const QString &captionName, const QString &imageName, int tag)
{
    auto *label = new TTapLabel(m_body);
    label->setObjectName(name);
    label->setTag(tag);
    label->setCursor(Qt::PointingHandCursor);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    label->setStyleSheet(QStringLiteral("TTapLabel { background: white; border: 1px solid %1; border-radius: 10px;"
                                        " color: %2; padding: 4px 8px 8px 12px; }")
                             .arg(kDodgerBlue.name(), kDarkSlateGrey.name()));
    auto *cap = new QLabel(label);
    cap->setObjectName(captionName);
    cap->setStyleSheet(QStringLiteral("color: grey; background: transparent;"));
    // Caption and icon lie on top of the field, so they let the mouse through; otherwise a tap on
    // them would miss it.
    cap->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *pic = new QLabel(label);
    pic->setObjectName(imageName);
    pic->setStyleSheet(QStringLiteral("background: transparent;"));
    pic->setAttribute(Qt::WA_TransparentForMouseEvents);
    // SetPictureOpacity finds this effect again through the label, which owns it.
    pic->setGraphicsEffect(new QGraphicsOpacityEffect(pic));
    connect(label, &TTapLabel::tapped, this, [this, label] { Label1Tap(label); });
    *field = label;
    *caption = cap;
    *image = pic;
    return label;
}

void TFrameC::initFrame()
{
    editwhat = 0;
    TMSFMXCalendar1->hide();
    TMSFMXCalendar1->setSelectedDate(QDate::currentDate());
    SetSelectableRange();
}

void TFrameC::SetSelectableRange()
{
    // Worked out afresh on each call, so the range moves along when the program stays open past
    // midnight.
    const QDate now = QDate::currentDate();
    TMSFMXCalendar1->setDateRange(now.addDays(-1), now.addDays(366));
}

void TFrameC::SetLan()
{
    Label5->setText(lan(468));
    Label11->setText(daterangemode == 2 ? lan(465) : lan(274));
    Label3->setText(lan(466));
    Label4->setText(lan(467));
    CornerButton3->setText(lan(129));
}

void TFrameC::Preshowdata()
{
    CornerButton3->setVisible(daterangemode == 2);
    switch (daterangemode) {
    case 1:
        fromdate = std::floor(edititem.startdate);
        todate = std::floor(edititem.enddate);
        break;
    case 3:
        fromdate = std::floor(pieceitem.startdate);
        todate = std::floor(pieceitem.enddate);
        break;
    default:
        // Covers mode 2 and any other value. With today at 46000, a start of 45990 and an end of
        // 45998 become 46000 to 46005, as the end already has its 7 days; a start and end of 0
        // become 46000 to 46007.
        fromdate = std::floor(searchfor.startdate);
        todate = std::floor(searchfor.enddate) + 7;
        // An agenda search never starts in the past: a period that is unset or over starts
        // today and lasts a week.
        if (fromdate < today()) {
            fromdate = today();
            if (todate < fromdate)
                todate = fromdate + 7;
        }
        break;
    }
    editwhat = 0;
    TMSFMXCalendar1->hide();
    SetSelectableRange();
    ShowDates();
    SetPictureOpacity(Image1, 0.1);
    SetPictureOpacity(Image2, 0.1);
    FrameResized();
}

void TFrameC::ShowData() {}

void TFrameC::ShowDates()
{
    Label1->setText(dayOf(fromdate).toString(QStringLiteral("yyyy-MM-dd")));
    Label2->setText(dayOf(todate).toString(QStringLiteral("yyyy-MM-dd")));
}

void TFrameC::SetPictureOpacity(QLabel *image, double opacity)
{
    // A label without an opacity effect is skipped.
    if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(image->graphicsEffect()))
        effect->setOpacity(opacity);
}

void TFrameC::Label1Tap(TTapLabel *label)
{
    if (!label)
        return;
    editwhat = label->tag();
    // The calendar opens on the date the field holds now, and the brighter icon tells which field
    // is being changed.
    const QDate day = dayOf(editwhat == 2 ? todate : fromdate);
    TMSFMXCalendar1->setSelectedDate(day);
    TMSFMXCalendar1->setCurrentPage(day.year(), day.month());
    TMSFMXCalendar1->show();
    SetPictureOpacity(Image1, editwhat == 1 ? 0.88 : 0.1);
    SetPictureOpacity(Image2, editwhat == 2 ? 0.88 : 0.1);
}

void TFrameC::TMSFMXCalendar1DaySelect(const QDate &day)
{
    const double picked = dayCount(day);
    // The end that was not picked gives way, so the start cannot pass the end. An end of 46010
    // under a start of 46015 makes both 46010; a start of 46020 past an end of 46015 moves the end
    // to 46027.
    if (editwhat == 2) {
        todate = picked;
        if (fromdate > todate)
            fromdate = todate;
    } else {
        fromdate = picked;
        if (fromdate > todate)
            todate = fromdate + 7;
    }
    ShowDates();
    TMSFMXCalendar1->hide();
}

void TFrameC::CornerButton3Click()
{
    // The search record is filled before ShowPage, so the result list opens with the new period
    // and a refresh already due.
    searchfor.mustrefresh_items = true;
    searchfor.startdate = fromdate;
    searchfor.enddate = todate;
    resultlistmode = 1;
    shell().ShowPage(QStringLiteral("B1B"), true, QStringLiteral("B"));
}

void TFrameC::SaveData()
{
    // Mode 2 writes nothing here, because its dates go out through CornerButton3Click.
    if (daterangemode == 1) {
        edititem.startdate = fromdate;
        edititem.enddate = todate;
    } else if (daterangemode == 3) {
        pieceitem.startdate = fromdate;
        pieceitem.enddate = todate;
    }
}

void TFrameC::FrameResized()
{
    const double sc = Scale();
    SetInset(m_holder, LandscapeInset(this) + px(10));
    SizeHeaderBar(HeaderRect, Label5);
    ui::SetScaledFont(Label11, 14, sc);
    for (TTapLabel *field : {Label1, Label2}) {
        ui::SetScaledFont(field, 15, sc, true);
        field->setFixedHeight(px(62));
    }
    for (QLabel *caption : {Label3, Label4}) {
        ui::SetScaledFont(caption, 13, sc);
        // Captions and icons are in no layout, so they are placed by hand at each change of size.
        caption->setGeometry(px(12), px(6), px(120), px(20));
    }
    const int icon = px(24);
    for (QLabel *image : {Image1, Image2}) {
        image->setPixmap(Icon(QStringLiteral("daterange"), QSize(icon, icon), devicePixelRatioF()));
        image->setFixedSize(icon, icon);
        // The same offsets are used in TTapLabel::resizeEvent, which corrects the icon when the
        // layout gives the field another width later; change both together.
        image->move(image->parentWidget()->width() - icon - 10, 8);
    }
    ui::SetScaledFont(CornerButton3, 16, sc, true);
    CornerButton3->setFixedHeight(px(33));
    TMSFMXCalendar1->setFont(ui::ScaledFont(13, sc));
    // The range between the two heights leaves the layout some room to fit the calendar to the
    // page.
    TMSFMXCalendar1->setMinimumHeight(px(250));
    TMSFMXCalendar1->setMaximumHeight(px(300));
}

void TFrameC::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    FrameResized();
}
