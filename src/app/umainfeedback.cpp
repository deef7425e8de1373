// The main window's feedback surfaces: toast, error banner, questions, busy indicator, help panel
// and the diagnostic log panel.
#include "app/UMain.h"
#include "app/helptexts.h"
#include "app/shellservices.h"
#include "common/logfile.h"
#include "common/shellstate.h"
#include "net/receivers.h"
#include "ui/busyindicator.h"
#include "ui/floatanimation.h"
#include "ui/pageframe.h"
#include "ui/roundrect.h"
#include "ui/tapbutton.h"
#include "ui/taskdialog.h"
#include "ui/uistyle.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
// A scale of zero or below counts as 1, so that sizes do not collapse to nothing.
double scaleOrOne() { return uiscale > 0 ? uiscale : 1.0; }
// Rounds to the nearest pixel: at scale 1.5 the banner's 31 becomes 46.5 and is drawn as 47.
int scaled(double v) { return int(std::lround(v * scaleOrOne())); }
// Compared in pixels as it stands, while the banner height below goes through scaled() first.
constexpr int kToastMinHeight = 80;
constexpr double kErrorBannerHeight = 31;
} // namespace

// Creates the surfaces hidden; the other methods place, fill and show them without null checks, so
// this has to run before them. The dimming layer and the toast are children of MainRect and are
// clipped to it. The banner, the grey layer and the question dialog belong to the window and can
// cover all of it.
void TForm1::buildFeedback()
{
    DimRect = new TRoundRect(MainRect);
    DimRect->setObjectName("DimRect");
    DimRect->setFill(QColor(255, 255, 255, 77)); // white at opacity 0.3
    // Only dims: a tap beside the toast reaches the page under it, and the toast goes its way;
    // while pages slide it holds such taps (holdTapsWhileSliding).
    DimRect->setHitTest(false);
    DimRect->hide();
    ToastRect = new TRoundRect(MainRect);
    ToastRect->setObjectName("ToastRect");
    ToastRect->setFill(ui::kToastFill);
    ToastRect->setStroke(ui::kToastBlue, 2);
    ToastRect->setCornerRadius(10);
    ToastRect->setShadow(true);
    ToastRect->hide();
    ToastLabel = new QLabel(ToastRect);
    ToastLabel->setObjectName("ToastLabel");
    ToastLabel->setTextFormat(Qt::PlainText); // toasts can carry outside text
    ToastLabel->setWordWrap(true);
    ToastLabel->setAlignment(Qt::AlignCenter);
    ToastLabel->setStyleSheet("color:#0000ff;");
    // Taps pass through the label to ToastRect, whose tapped signal closes the toast.
    ToastLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A tap closes the toast without a fade. Both timers stop too, or a pending one would go on to
    // fade a toast that is already hidden.
    auto hideNow = [this] {
        ToastTimer->stop();
        ToastDimTimer->stop();
        DimRect->hide();
        ToastRect->hide();
    };
    connect(ToastRect, &TRoundRect::tapped, this, hideNow);

    ErrorRect = new TRoundRect(this);
    ErrorRect->setObjectName("ErrorRect");
    ErrorRect->setFill(ui::kErrorOrangeRed);
    ErrorRect->hide();
    ErrorLabel = new QLabel(ErrorRect);
    ErrorLabel->setObjectName("ErrorLabel");
    // ShowError can append a caller's message; as plain text, any markup in it appears literally.
    ErrorLabel->setTextFormat(Qt::PlainText);
    ErrorLabel->setAlignment(Qt::AlignCenter);
    ErrorLabel->setStyleSheet("color:white;");
    auto *errorRow = new QHBoxLayout(ErrorRect);
    errorRow->setContentsMargins(8, 0, 8, 0);
    errorRow->addWidget(ErrorLabel);

    Rectangle5 = new TRoundRect(this);
    Rectangle5->setObjectName("Rectangle5");
    Rectangle5->setFill(QColor(128, 128, 128, 153)); // grey at opacity 0.6
    Rectangle5->hide();
    qdlg = new TTaskDialog(this);
    qdlg->setObjectName("qdlg");
    // One slot answers for all questions; qnr tells it which one was open.
    connect(qdlg, &TTaskDialog::DialogButtonClick, this, &TForm1::qdlgDialogButtonClick);
}

// Refits the surfaces to the present sizes of the window and MainRect. Panels that are hidden can
// be skipped where their own show method works out the geometry again.
void TForm1::layoutOverlays()
{
    const QRect area = MainRect->rect();
    DimRect->setGeometry(area);
    Rectangle5->setGeometry(rect());
    ErrorRect->setFixedHeight(scaled(kErrorBannerHeight));
    ui::SetScaledFont(ErrorLabel, 13, scaleOrOne(), true);
    if (qdlg->isVisible())
        qdlg->Layout(scaleOrOne());
    // LogPanel is null until the log is first opened. It takes the bottom 235 pixels, or
    // everything in a lower area: with a height of 200, y is 0 and the panel is 200 high.
    if (LogPanel && LogPanel->isVisible())
        LogPanel->setGeometry(0, std::max(0, area.height() - 235), area.width(), std::min(235, area.height()));
    // During a slide FloatAnimation3 is moving the panel, and a new geometry here would make it
    // jump to its end position.
    if (HelpPanel->isVisible() && !FloatAnimation3->running()) {
        const int h = area.height() - 2;
        // An area wider than it is high gets a centred panel of 60% of the width: 1000 x 600 gives
        // x 200, width 600 and height 598.
        const bool wide = area.width() > area.height();
        HelpPanel->setGeometry(wide ? int(0.2 * area.width()) : 0, 0, wide ? int(0.6 * area.width()) : area.width(), h);
    }
    if (MenuPanel->isVisible())
        Showmenu();
    // Uses geometry(), not rect(): the position is in the coordinates of MainRect's parent, unlike
    // that of the panels inside MainRect.
    if (MapPanel->isVisible())
        MapPanel->setGeometry(MainRect->geometry());
}

// ---------------------------------------------------------------------------------------------
// Toast

void TForm1::Toast(const QString &s, int tijdsec)
{
    // A call while a toast is still up reuses the same widgets: the new text replaces the old, a
    // running fade is cancelled and the display time starts again.
    DimRect->setGeometry(MainRect->rect());
    DimRect->show();
    ToastLabel->setText(s);
    // The font must be set before heightForWidth measures the wrapped text, or the height would
    // belong to the previous font size.
    ui::SetScaledFont(ToastLabel, 14, scaleOrOne());
    // Raised before the toast is, so that the toast ends up on top and still gets its tap while
    // the layer is holding taps.
    DimRect->raise();
    const QRect area = MainRect->rect();
    // In portrait 10 pixels stay free on each side: an area 400 wide gives a toast of 380 and a
    // label of 355.
    const int w = landscape ? int(0.6 * area.width()) : area.width() - 20;
    const int margin = 10; // label padding inside the border
    const int labelH = ToastLabel->heightForWidth(w - 2 * margin - 5);
    // The wrapped text sets the height, with 80 as the minimum. At scale 1 a label 100 high gives
    // 110, and one of 20 gives 80.
    const int h = std::max(kToastMinHeight, labelH + scaled(10));
    // The toast's middle lies a third of the way down: in an area 600 high, a toast of 80 starts
    // at 200 - 40 = 160.
    ToastRect->setGeometry((area.width() - w) / 2, area.height() / 3 - h / 2, w, h);
    ToastLabel->setGeometry(margin, 0, w - 2 * margin - 5, h - 5);
    // A fade left from the previous toast would go on lowering the opacity that is restored here.
    ToastDimTimer->stop();
    ToastRect->setOpacity(1.0);
    ToastRect->show();
    ToastRect->raise();
    ToastTimer->stop();
    // With zero or less no timer starts, and the toast stays until it is tapped or HideToast fades
    // it.
    if (tijdsec > 0) {
        ToastTimer->setInterval(tijdsec * 1000);
        ToastTimer->start();
    }
}

// Begins the fade and returns while the toast is still visible; ToastDimTimerTimer does the steps
// and the hiding.
void TForm1::HideToast() { ToastDimTimer->start(); }

// A page on its way out, or one still arriving, must not take a tap: the leaving page may just
// have said "Done" and would run its action again. The dimming layer takes such taps for as
// long as a slide runs, and lets them through again when it has ended.
void TForm1::holdTapsWhileSliding() { DimRect->setHitTest(FloatAnimation1->running() || FloatAnimation2->running()); }

void TForm1::ToastTimerTimer()
{
    // Stopped first, so that one display period leads to one fade.
    ToastTimer->stop();
    HideToast();
}

void TForm1::ToastDimTimerTimer()
{
    // One step of the fade. From full opacity it takes about ten steps of 0.1, with the timer
    // started again after each. The end is tested with "below 0.1" and not with zero, because
    // repeated subtraction of 0.1 is not exact in floating point.
    ToastDimTimer->stop();
    ToastRect->setOpacity(ToastRect->opacity() - 0.1);
    if (ToastRect->opacity() < 0.1) {
        DimRect->hide();
        ToastRect->hide();
    } else {
        ToastDimTimer->start();
    }
}

// ---------------------------------------------------------------------------------------------
// Error banner

void TForm1::ShowError(TErrorKind anerror, bool onoff, const QString &amessage)
{
    // The kinds are kept apart and the text is rebuilt from those still set. If the network and
    // GPS waiting are both on and the network recovers, the banner stays with "Waiting for GPS".
    if (onoff)
        errorflags.insert(anerror);
    else
        errorflags.remove(anerror);
    QString text;
    if (errorflags.contains(ekNetwork))
        text += QStringLiteral("Network error ");
    if (errorflags.contains(ekWaitGPS))
        text += QStringLiteral("Waiting for GPS ");
    if (errorflags.contains(ekGPSNoPermission))
        text += QStringLiteral("NO permission to use GPS ");
    // The message is not stored: the next call without one drops it from the banner. A message is
    // enough to show the banner even when no kind is set.
    if (!amessage.isEmpty())
        text += QStringLiteral(", ") + amessage;
    ErrorLabel->setText(text);
    ErrorRect->setVisible(!text.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Questions

namespace {
// An empty first or second means that the button is left out. A number without a case in
// questionTexts yields all fields empty.
struct QuestionTexts {
    QString title, instruction, content, first, second;
};

QString t(int n) { return shellservices::Text(n); }
QString esc(const QString &s) { return s.toHtmlEscaped(); }

// lanindex counts in lanitemscl for stories and in lanitems otherwise, so the caller must say
// which list is meant. An index outside the list gives an empty name instead of an invalid access.
QString selectedLanguage(bool stories)
{
    if (stories)
        return lanindex >= 0 && lanindex < lanitemscl.size() ? lanitemscl[lanindex].language : QString();
    return lanindex >= 0 && lanindex < lanitems.size() ? lanitems[lanindex].language : QString();
}

// Content is rich text: every value in it is escaped, only the question's own markup stays.
QuestionTexts questionTexts(int nr)
{
    const QString yes = shellservices::ButtonCaption(166);
    const QString no = shellservices::ButtonCaption(167);
    switch (nr) {
    case 1: return {{}, t(873), "<b>" + esc(t(165)) + "</b>", yes, no};
    case 2: return {t(164), workitem.title, esc(t(165)), yes, no};
    case 3: return {t(691), workitem.title + ":  " + selectedLanguage(false), esc(t(165)), yes, no};
    case 4: return {t(690), shellservices::InterestText(), esc(t(165)), yes, no};
    case 5: return {t(692), shellservices::InterestText(), esc(t(165)), yes, no};
    // Both numbers ask the same thing; the difference lies in what yes does in
    // qdlgDialogButtonClick, where 6 continues the tap on imgbtn5 and 7 goes to page "A".
    case 6:
    case 7: return {t(441), t(440), {}, yes, no};
    case 8:
        return {"Cannot connect to Ormsvale Service", "Internet/WiFi/dataconnection available?",
                "Tap Retry to try again...", "Retry", no};
    case 10: return {t(689), t(165), {}, yes, no};
    case 11: return {t(736), t(165), {}, yes, no};
    case 12: return {t(215), t(864), {}, yes, no};
    case 13:
        return {"Email naar " + shellservices::MailingRecipient() + " versturen?",
                "Laatste email was op " + shellservices::LastMailDate(),
                {},
                yes,
                no};
    case 14: return {t(885), t(886), {}, yes, no};
    case 15: return {t(691), currentcl.title + ":  " + selectedLanguage(true), esc(t(165)), yes, no};
    default: return {};
    }
}
} // namespace

// There is one dialog and one qnr, so a call while a question is open replaces that question, and
// its answer can no longer be given. The grey layer is raised first and the dialog last, which
// keeps the dialog above it.
void TForm1::showQPanel(int nr)
{
    HideKeyboard();
    qnr = nr;
    Rectangle5->setGeometry(rect());
    Rectangle5->raise();
    Rectangle5->show();
    qdlg->setTitle({});
    qdlg->setExpandedText({});
    qdlg->setFooter({});
    qdlg->setContent({});
    // Buttons are added, not replaced, so those of the previous question have to go first. The
    // expanded text and footer are emptied as well, since nothing below fills them.
    qdlg->ClearCustomButtons();
    const QuestionTexts q = questionTexts(nr);
    qdlg->setTitle(q.title);
    qdlg->setInstruction(q.instruction);
    qdlg->setContent(q.content);
    // The order of adding matters: the first button is the one that qdlgDialogButtonClick takes as
    // consent.
    if (!q.first.isEmpty())
        qdlg->AddCustomButton(q.first);
    if (!q.second.isEmpty())
        qdlg->AddCustomButton(q.second);
    qdlg->show();
    qdlg->Layout(scaleOrOne());
    qdlg->raise();
    Log(QStringLiteral("Question %1").arg(nr));
}

// Closes the question whatever was pressed, then runs its action only for the first button. Other
// ids count as a refusal and change nothing else.
void TForm1::qdlgDialogButtonClick(int buttonId)
{
    // The number is copied and qnr cleared before the action runs. An action may open another
    // question, and clearing qnr afterwards would wipe that question's number.
    const int nr = qnr;
    Rectangle5->hide();
    qdlg->hide();
    qnr = 0;
    if (buttonId != TTaskDialog::kFirstButtonId)
        return;
    switch (nr) {
    case 1: shellservices::SendRequest(46); break;
    case 2: shellservices::SendRequest(17); break;
    case 3: shellservices::SendRequest(20); break;
    case 4:
    case 5: shellservices::SendRequest(23); break;
    case 6:
        // Cleared before leaving, because a page with unsaved changes can ask this same question
        // again on the way out.
        unsavedchanges = 0;
        imgbtn5Tap();
        break;
    case 7:
        unsavedchanges = 0;
        ShowPage("A", false);
        break;
    // The retry comes from the event loop when the timer fires, after this slot has returned and
    // the dialog is closed.
    case 8: Timer1->start(); break;
    case 10: shellservices::SendRequest(38); break;
    case 11: shellservices::SendRequest(41); break;
    case 15: shellservices::SendRequest(50); break;
    // Questions 12, 13 and 14 end here. A registered action comes first; without one, 12 tries the
    // receiver, while 13 and 14 are only logged.
    default:
        // A paid clone's question: the hub stores the copy unless a test stands in for it.
        if (!shellservices::RunQuestionAction(nr) && !(nr == 12 && receivers::Call(Receiver::D1_KloonOpslaan)))
            Log(QStringLiteral("Question %1: no action registered").arg(nr));
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Busy indicator

void TForm1::AniAan(int waarde)
{
    // Counts work in progress: a positive value adds, a negative one takes off, and 0 resets the
    // count. After +1, +1, -1 the count is 1 and the indicator still shows.
    anicount += waarde;
    if (waarde == 0)
        anicount = 0;
    // A finish that arrives after a reset would leave -1, and the next start would then reach only
    // 0 and show no indicator.
    if (anicount < 0)
        anicount = 0;
    const bool busy = anicount > 0;
    // The indicator follows the count; it is drawn by the next paint, no waiting needed.
    AniIndicator1->setVisible(busy);
    AniIndicator1->setAnimating(busy);
}

// ---------------------------------------------------------------------------------------------
// Help panel

void TForm1::buildHelpPanel()
{
    // FloatAnimation3 must exist before this runs, since its Finish signal is connected below.
    HelpPanel = new TRoundRect(MainRect);
    HelpPanel->setObjectName("HelpPanel");
    HelpPanel->setFill(ui::kHelpBeige);
    HelpPanel->setStroke(ui::kToastBlue, 2);
    HelpPanel->hide();
    auto *v = new QVBoxLayout(HelpPanel);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(0);
    auto *head = new QHBoxLayout;
    HelpTitle = new QLabel(HelpPanel);
    HelpTitle->setObjectName("HelpTitle");
    HelpTitle->setTextFormat(Qt::PlainText);
    HelpTitle->setAlignment(Qt::AlignCenter);
    HelpTitle->setStyleSheet("color:#1a2a5a;");
    HelpClose = new TTapButton(HelpPanel);
    HelpClose->setObjectName("HelpClose");
    HelpClose->setIconResource(":/ui/icons/close.svg");
    connect(HelpClose, &TTapButton::tapped, this, &TForm1::HideHelp);
    // Balances the close button on the right, so that the title stays roughly centred in the
    // panel.
    head->addSpacing(44);
    head->addWidget(HelpTitle, 1);
    head->addWidget(HelpClose);
    v->addLayout(head);
    HelpScrollBox = new QScrollArea(HelpPanel);
    HelpScrollBox->setObjectName("HelpScrollBox");
    // The content follows the width of the viewport, so the labels wrap to it and no sideways
    // scrolling is needed.
    HelpScrollBox->setWidgetResizable(true);
    HelpScrollBox->setFrameShape(QFrame::NoFrame);
    HelpScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HelpScrollBox->viewport()->setAutoFillBackground(false);
    HelpContent = new QWidget;
    HelpContent->setObjectName("HelpContent");
    HelpContent->setAutoFillBackground(false);
    HelpLayout = new QVBoxLayout(HelpContent);
    HelpLayout->setContentsMargins(0, 0, 0, scaled(10));
    HelpLayout->setSpacing(0);
    // Keeps short help at the top of the panel. It must stay the last item: addHelpParagraph
    // inserts before it and PrepareHelp stops at it.
    HelpLayout->addStretch(1);
    HelpScrollBox->setWidget(HelpContent);
    QScroller::grabGesture(HelpScrollBox->viewport(), QScroller::LeftMouseButtonGesture);
    v->addWidget(HelpScrollBox, 1);
    // The signal comes after both slides, so helpOpen decides. If help is opened again during the
    // slide out, the flag is true by then and the panel stays.
    connect(FloatAnimation3, &TFloatAnimation::Finish, this, [this] {
        // Only the slide out has a completion step.
        if (!helpOpen)
            HelpPanel->hide();
    });
}

// Tells whether help is meant to be open, not whether it can be seen: it turns false when HideHelp
// begins, while the panel is still sliding out.
bool TForm1::HelpShown() const { return helpOpen; }

// Fills the panel for the current page and slides it in from above. In an area of 400 x 700 it is
// 400 wide and 698 high, and moves from y = -698 to 0.
void TForm1::ShowHelp()
{
    const QRect area = MainRect->rect();
    const int h = area.height() - 2;
    const bool wide = area.width() > area.height();
    const int w = wide ? int(0.6 * area.width()) : area.width();
    const int x = wide ? int(0.2 * area.width()) : 0;
    HelpPanel->setGeometry(x, -h, w, h);
    ui::SetScaledFont(HelpTitle, 16, scaleOrOne(), true);
    HelpClose->setFixedSize(scaled(40), scaled(40));
    // Done before the panel is shown, so that the slide in does not start with the previous page's
    // paragraphs.
    PrepareHelp();
    helpOpen = true;
    HelpPanel->show();
    HelpPanel->raise();
    FloatAnimation3->setTarget(HelpPanel);
    FloatAnimation3->setStartValue(-h);
    FloatAnimation3->setStopValue(0);
    FloatAnimation3->Start();
}

void TForm1::HideHelp()
{
    if (!HelpPanel->isVisible())
        return;
    helpOpen = false;
    FloatAnimation3->setTarget(HelpPanel);
    // Starts at the present position, so closing during the slide in causes no jump. The end lies
    // at minus the full height of MainRect, 2 pixels more than the panel's own height, which takes
    // it wholly out of view.
    FloatAnimation3->setStartValue(HelpPanel->y());
    FloatAnimation3->setStopValue(-MainRect->height());
    FloatAnimation3->Start();
}

void TForm1::PrepareHelp()
{
    while (HelpLayout->count() > 1) { // the stretch at the end stays
        // takeAt only detaches the item from the layout. The label remains a child of HelpContent,
        // so it is deleted too, and before the item, which is needed to reach it.
        QLayoutItem *item = HelpLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    // Without a frame the mode is empty, and Paragraphs then picks the page's first variant; P2,
    // P3 and P12 give no paragraphs in that case.
    const TPageFrame *frame = FrameOf(currentpage);
    for (const auto &p : helptexts::Paragraphs(currentpage, frame ? frame->HelpMode() : QString()))
        addHelpParagraph(p.first, p.second);
    // The scroll area is shared by all pages and would otherwise keep the position reached in the
    // last help text.
    HelpScrollBox->verticalScrollBar()->setValue(0);
}

void TForm1::addHelpParagraph(const QString &heading, const QString &body)
{
    auto add = [this](const QString &text, bool isHeading) {
        auto *l = new QLabel(HelpContent);
        l->setObjectName(isHeading ? "HelpHeading" : "HelpBody");
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setText(text);
        setLabelFontSize(13, l);
        if (isHeading) {
            // Bold is set on a copy of the font taken after setLabelFontSize, so the size is kept.
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
            l->setStyleSheet("color:#0000ff;");
        }
        l->setContentsMargins(scaled(10), isHeading ? scaled(5) : 0, scaled(10), 0);
        // The last index belongs to the stretch: with three labels the count is 4, and the new
        // label goes in at 3, just before it.
        HelpLayout->insertWidget(HelpLayout->count() - 1, l);
    };
    // An empty half gets no label, so a "-" in the help table leaves no gap, and a body can follow
    // on from the paragraph above.
    if (!heading.isEmpty())
        add(heading, true);
    if (!body.isEmpty())
        add(body, false);
}

// ---------------------------------------------------------------------------------------------
// Log panel (diagnostic)

// Its text box costs a few milliseconds to build, and the log opens rarely, so it is not built
// with the window.
void TForm1::ensureLogPanel()
{
    // Later calls stop here, so the widgets and the connection are made once.
    if (LogPanel)
        return;
    LogPanel = new TRoundRect(MainRect);
    LogPanel->setObjectName("LogPanel");
    LogPanel->setFill(QColor(0xfa, 0xfa, 0xfa));
    LogPanel->setStroke(QColor(0x90, 0x90, 0x98), 1);
    auto *v = new QVBoxLayout(LogPanel);
    v->setContentsMargins(4, 4, 4, 4);
    auto *bar = new QHBoxLayout;
    LogSecondCheck = new QCheckBox(QStringLiteral("second log"), LogPanel);
    LogSecondCheck->setObjectName("LogSecondCheck");
    auto *clear = new TTapButton(LogPanel);
    clear->setObjectName("LogClear");
    clear->setText(QStringLiteral("Clear"));
    clear->setFill(QColor(0xee, 0xee, 0xf2));
    LogMemo = new QPlainTextEdit(LogPanel);
    LogMemo->setObjectName("LogMemo");
    LogMemo->setReadOnly(true);
    bar->addWidget(LogSecondCheck);
    bar->addStretch(1);
    bar->addWidget(clear);
    v->addLayout(bar);
    v->addWidget(LogMemo, 1);
    // The check box is read at the moment of the tap and decides which of the two files is
    // deleted.
    connect(clear, &TTapButton::tapped, this, [this] {
        if (LogSecondCheck->isChecked())
            DeleteSecondLogFile();
        else
            DeleteLogFile();
        LogMemo->clear();
    });
    LogPanel->hide();
}

void TForm1::ToggleLogPanel()
{
    // Has to come first: the lines below use LogPanel and its children, which are null until the
    // first call.
    ensureLogPanel();
    if (LogPanel->isVisible()) {
        LogPanel->hide();
        return;
    }
    const QRect area = MainRect->rect();
    LogPanel->setGeometry(0, std::max(0, area.height() - 235), area.width(), std::min(235, area.height()));
    LogPanel->raise();
    LogPanel->show();
    // Read on opening. A new panel has the box unticked, so the first opening shows logfile.
    const QString path = LogSecondCheck->isChecked() ? tlogfile : logfile;
    QFile f(path);
    // A file that exists but cannot be opened gets the same message as a missing one.
    if (!f.exists() || !f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        LogMemo->setPlainText("file not found: " + path);
        return;
    }
    // The log masks secrets when it writes; mask again in case an older file holds any.
    LogMemo->setPlainText(MaskSecrets(QString::fromUtf8(f.readAll())));
    // Brings the end of the file into view instead of its beginning.
    LogMemo->moveCursor(QTextCursor::End);
}
