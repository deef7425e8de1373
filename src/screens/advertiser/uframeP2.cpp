/*
 * Edits one text of `textitem`, the item that `PieceText` and `textpiece` point into.
 * `PreShowData` clears the old preview and sets the limit, header and visibility; `ShowData` then
 * draws the preview and fills the memo. Typing changes only the memo, its length and its height.
 * `Take` alone writes the memo's text to the item, then runs `ShowData` again so that preview and
 * memo both show what was stored. `Savedata` copies the whole item to `pieceitem`. The memo's
 * height is refitted on text changes, on page resizes and, while it has the focus, on a timer.
 */
#include "screens/advertiser/uframeP2.h"

#include "common/shellstate.h"
#include "common/texthelpers.h"
#include "common/uLanguage.h"
#include "listing/detailstate.h"
#include "listing/listingstate.h"
#include "listing/udmitems.h"
#include "screens/discovery/discoverykit.h"
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace discovery;

namespace {

constexpr int kTextLength = 500;
constexpr int kCaptionLength = 300;
constexpr int kMemoHeight = 72;
constexpr int kMeasureMs = 250;

// These numbers must agree with the caption cases of `PieceText`; the rest of the class takes
// `piece - 10` as the photo number, so 12 is caption 2.
bool IsCaption(int piece) { return piece >= 11 && piece <= 13; }

} // namespace

int TFrameP2::MaxLength(int piece) { return IsCaption(piece) ? kCaptionLength : kTextLength; }

// The pointer leads into `item` itself, so writing through it changes that item and it lives no
// longer than the item. A null result is also the test for "no piece chosen" throughout this
// class.
QString *TFrameP2::PieceText(tItem &item, int piece)
{
    switch (piece) {
    case 1: return &item.alerttext;
    case 2: return &item.freetext;
    case 11: return &item.caption1;
    case 12: return &item.caption2;
    case 13: return &item.caption3;
    default: return nullptr;
    }
}

TFrameP2::TFrameP2(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    setObjectName(QStringLiteral("TFrameP2"));
    m_layout = pieceeditor::Build(this);
    Label1 = m_layout.title;
    Rectangle1 = m_layout.preview;

    Memo2 = new QPlainTextEdit(m_layout.column);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    // Tab moves on to the next control and is not typed into the text.
    Memo2->setTabChangesFocus(true);
    // Focus events go to the memo and not to this frame, so the frame watches them through
    // `eventFilter`.
    Memo2->installEventFilter(this);
    connect(Memo2, &QPlainTextEdit::textChanged, this, &TFrameP2::KeepWithinLength);
    m_layout.rows->addWidget(Memo2);
    pieceeditor::AddHint(m_layout);
    // Read only after `AddHint` has run on the layout.
    Label5 = m_layout.hint;

    auto *buttons = new QHBoxLayout;
    Label3 = new TTapButton(m_layout.column);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setText(QStringLiteral("X - Clear"));
    Label3->setTextColor(QColor(0xC6, 0x28, 0x28));
    Label3->setCursor(Qt::PointingHandCursor);
    connect(Label3, &TTapButton::tapped, this, &TFrameP2::Label3Tap);
    Button1 = new TTapButton(m_layout.column);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFill(ui::kButtonBlue);
    Button1->setTextColor(Qt::white);
    connect(Button1, &TTapButton::tapped, this, &TFrameP2::Button1Click);
    buttons->addWidget(Label3);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    m_layout.rows->addLayout(buttons);
    m_layout.rows->addStretch(1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Only the interval is set here; `Memo2Enter` starts the timer.
    Timer1->setInterval(kMeasureMs);
    connect(Timer1, &QTimer::timeout, this, &TFrameP2::Timer1Timer);
}

void TFrameP2::SetLan()
{
    pieceeditor::SetTexts(m_layout);
    Button1->setText(lan(459));
    Button1->setAccessibleName(lan(459));
    Label3->setAccessibleName(Label3->text());
    Rectangle1->setAccessibleName(lan(1349));
}

// Prepares everything that depends on the piece number except the memo's text, which `ShowData`
// loads. Without a valid piece the memo and both buttons are hidden, and `m_max` falls back to
// 500.
void TFrameP2::PreShowData()
{
    HideData();
    m_max = MaxLength(textpiece);
    Label5->setText(pieceeditor::LengthHint(m_max));
    const bool chosen = PieceText(textitem, textpiece) != nullptr;
    pieceeditor::ShowPieceChosen(m_layout, chosen, lan(1406));
    if (!chosen)
        Label1->setText(lan(1404));
    else if (textpiece == 1)
        Label1->setText(lan(592));
    else if (textpiece == 2)
        Label1->setText(lan(591));
    else
        Label1->setText(lan(590) + QString::number(textpiece - 10));
    Memo2->setAccessibleName(Label1->text());
    Memo2->setEnabled(chosen);
    Memo2->setVisible(chosen);
    Label3->setVisible(chosen);
    Button1->setVisible(chosen);
    SizeParts();
}

QString TFrameP2::HelpMode() const { return QString::number(textpiece); }

// Only direct children are collected, because deleting one also deletes the widgets inside it. A
// recursive search would list those inner widgets too and delete them twice.
void TFrameP2::HideData() { qDeleteAll(Rectangle1->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)); }

void TFrameP2::ShowData()
{
    DrawPreview();
    const QString *text = PieceText(textitem, textpiece);
    {
        // Loading a text is not typing: with the signal blocked `KeepWithinLength` does not run,
        // which is why `FitMemo` is called by hand below.
        const QSignalBlocker quiet(Memo2);
        Memo2->setPlainText(text ? *text : QString());
    }
    Memo2->moveCursor(QTextCursor::End);
    FitMemo();
    if (text)
        Memo2->setFocus();
}

void TFrameP2::DrawPreview()
{
    if (!PieceText(textitem, textpiece))
        return;
    TdmItems *items = Items(shell());
    const int piece = textpiece;
    pieceeditor::ShowPreview(
        m_layout,
        [items, piece](QWidget *box, int top) {
            if (piece == 1)
                return items->showalerttext(box, top, 65, textitem);
            if (piece == 2)
                return items->showFreetext(box, top, 65, textitem);
            return items->showCaption(box, top, 65, textitem, piece - 10);
        },
        5);
}

// What is stored is the result of `TidyText`, which may differ from what was typed, so the memo is
// reloaded from the item.
void TFrameP2::Take(const QString &text)
{
    if (QString *field = PieceText(textitem, textpiece))
        *field = TidyText(text);
    ShowData();
}

void TFrameP2::Button1Click() { Take(Memo2->toPlainText()); }

// Unlike typing, clearing takes effect at once: the empty text goes through `Take` and the preview
// follows.
void TFrameP2::Label3Tap()
{
    Memo2->clear();
    Take(QString());
}

// Opened without a piece, the editor holds no copy of the working ad: nothing to hand back.
void TFrameP2::Savedata()
{
    if (m_layout.chosen)
        pieceitem = textitem;
}

// The memo takes no more than the piece may hold, typed or pasted, and grows with its text.
void TFrameP2::KeepWithinLength()
{
    const QString text = Memo2->toPlainText();
    if (text.size() > m_max) {
        // Without the blocker `setPlainText` would emit `textChanged` and enter this method again.
        // Replacing the text also resets the cursor, so it is put back at the end.
        const QSignalBlocker quiet(Memo2);
        Memo2->setPlainText(text.left(m_max));
        Memo2->moveCursor(QTextCursor::End);
    }
    FitMemo();
}

void TFrameP2::Memo2Enter()
{
    FitMemo();
    Timer1->start();
}

void TFrameP2::Memo2Exit() { Timer1->stop(); }

void TFrameP2::Timer1Timer()
{
    // A tick that finds another page current ends the timer, so it does not depend on a focus-out
    // event to stop.
    if (currentpage != QLatin1String("P2")) {
        Timer1->stop();
        return;
    }
    FitMemo();
}

// The memo is as high as its text with one blank more, and at least its design height.
void TFrameP2::FitMemo()
{
    const QFontMetrics fm(Memo2->font());
    // The text wraps inside the document margins on both sides; at least 1 keeps the width valid
    // before the memo has a real size.
    const int width = std::max(1, Memo2->viewport()->width() - 2 * int(Memo2->document()->documentMargin()));
    // The added blank gives an empty text, or the empty line after a final line break, a height of
    // its own.
    const int measured =
        fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, Memo2->toPlainText() + QLatin1Char(' ')).height();
    // At scale 1 a text 100 high gives 130, while one of 20 gives 50 and is raised to 72.
    Memo2->setFixedHeight(std::max(px(kMemoHeight), measured + 30));
}

bool TFrameP2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Memo2) {
        if (event->type() == QEvent::FocusIn)
            Memo2Enter();
        else if (event->type() == QEvent::FocusOut)
            Memo2Exit();
    }
    // The event is only observed and passed on, so the memo still handles its own focus.
    return TPageFrame::eventFilter(watched, event);
}

void TFrameP2::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    // The sizes and the memo's font come first, since `FitMemo` measures with that font. Preview
    // and memo are redone only while this page is current.
    SizeParts();
    if (currentpage == QLatin1String("P2")) {
        DrawPreview();
        FitMemo();
    }
}

void TFrameP2::SizeParts()
{
    pieceeditor::Size(m_layout, this);
    const double sc = Scale();
    ui::SetScaledFont(Memo2, 14, sc);
    ui::SetScaledFont(Button1, 16, sc, true);
    ui::SetScaledFont(Label3, 14, sc, true);
    Button1->setFixedSize(px(110), px(38));
    Label3->setFixedHeight(px(38));
    Label3->setMinimumWidth(px(90));
}
