/*
 * Builds the page shared by the steps of a guided input: title strip, progress bar and a form card
 * ending in the button that goes on. A derived step adds its rows in its constructor, and showing
 * the page fills them from the edited item. Edits in those rows lead to UpdateNext, which asks
 * Problem() for the number of a text, 0 meaning none, and sets button and hint by it. Going on
 * stores the fields before the next page opens. TLineStep is such a step with one line field,
 * described by its Field record.
 */
#include "screens/advertiser/creation/guidedstep.h"

#include "common/uLanguage.h"
#include "screens/discovery/discoverykit.h"
#include "ui/shell.h"
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QVBoxLayout>

using namespace discovery;

namespace guided {

// Empty text passes, here and in the two checks below, so a step that requires an entry has to
// test for emptiness itself.
bool LooksLikeEmail(const QString &text)
{
    static const QRegularExpression address(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return text.isEmpty() || address.match(text).hasMatch();
}

bool LooksLikeWebsite(const QString &text)
{
    static const QRegularExpression site(QStringLiteral("^(https?://)?[^\\s/.]+(\\.[^\\s/.]+)+(/\\S*)?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return text.isEmpty() || site.match(text).hasMatch();
}

bool LooksLikePhone(const QString &text)
{
    // The digit in the middle is mandatory, so "()-" fails; a plus sign is accepted only in front.
    static const QRegularExpression phone(QStringLiteral("^\\+?[0-9 ()\\-./]*[0-9][0-9 ()\\-./]*$"));
    return text.isEmpty() || phone.match(text).hasMatch();
}

} // namespace guided

TGuidedStep::TGuidedStep(IShell &shell, QWidget *owner, const QString &frameName, int step)
    : TPageFrame(shell, owner), m_step(step)
{
    setObjectName(frameName);
    QVBoxLayout *page = PageColumn(this, QStringLiteral("HeaderRect"), QStringLiteral("Label7"), &m_header, &Label7);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, guided::kSteps);
    ProgressBar1->setValue(step);
    ProgressBar1->setTextVisible(false);
    // Dark on light, so the part done stands out under the blue title strip.
    ProgressBar1->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: #DCE6F2; }"
                                               "QProgressBar::chunk { background: #0B3D91; }"));
    // Step 0 stands for a page outside the count and shows no progress.
    ProgressBar1->setVisible(step > 0);
    page->addWidget(ProgressBar1);
    m_form = accountform::MakeForm(this);
    page->addWidget(m_form.holder, 1);

    Label1 = accountform::Explanation(m_form.card, QStringLiteral("Label1"));
    Hint = new QLabel(m_form.card);
    Hint->setObjectName(QStringLiteral("Hint"));
    Hint->setWordWrap(true);
    Hint->setTextFormat(Qt::PlainText);
    Hint->setStyleSheet(QStringLiteral("color: %1; font-style: italic;").arg(ui::kMutedInk.name()));
    Hint->hide();
    CornerButton3 = accountform::MainButton(m_form.card, QStringLiteral("CornerButton3"));
    accountform::AddRows(m_form, {Label1, Hint, CornerButton3});
    connect(CornerButton3, &TTapButton::tapped, this, &TGuidedStep::CornerButton3Click);
}

// Index 0 belongs to Label1: the first added row goes in at 1, the second at 2, each pushing the
// hint and button down.
void TGuidedStep::AddRow(QWidget *row)
{
    // Page rows go between the explanation and the hint, in the order added.
    m_form.fields->insertWidget(1 + m_rowsAdded++, row);
}

QLabel *TGuidedStep::AddText(const QString &name)
{
    QLabel *label = accountform::Explanation(m_form.card, name);
    AddRow(label);
    return label;
}

QLineEdit *TGuidedStep::AddLineField(const QString &name, int maxLength)
{
    QLineEdit *field = accountform::Field(m_form.card, name, maxLength);
    AddRow(field);
    connect(field, &QLineEdit::textChanged, this, &TGuidedStep::UpdateNext);
    // Enter goes on, as the keyboard's "next" key does on a phone.
    connect(field, &QLineEdit::returnPressed, this, &TGuidedStep::CornerButton3Click);
    return field;
}

// Adds two rows, the memo and its counter right below; `counter` is written unchecked and must not
// be null.
QPlainTextEdit *TGuidedStep::AddTextArea(const QString &name, int maxLength, QLabel **counter)
{
    auto *memo = new QPlainTextEdit(m_form.card);
    memo->setObjectName(name);
    memo->setTabChangesFocus(true);
    memo->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid #B0C4DE; border-radius: 8px;"
                                       " background: white; color: black; padding: 4px; }"
                                       "QPlainTextEdit:focus { border: 2px solid %1; }")
                            .arg(kDodgerBlue.name()));
    AddRow(memo);
    *counter = AddText(name + QStringLiteral("Count"));
    (*counter)->setAlignment(Qt::AlignRight);
    // The lambda keeps the label itself, because `counter` may point to a caller's variable that
    // is gone when the text changes.
    QLabel *count = *counter;
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, count, maxLength] {
        // The memo holds at most maxLength characters: a paste that goes over is cut at the end.
        const QString text = memo->toPlainText();
        if (text.size() > maxLength) {
            // Without the blocker, setting the shortened text would emit textChanged and run this
            // handler again inside itself.
            const QSignalBlocker block(memo);
            memo->setPlainText(text.left(maxLength));
            memo->moveCursor(QTextCursor::End);
        }
        // Reads the memo again since `text` may be the uncut version: 620 characters pasted at a
        // limit of 500 show "500 / 500".
        count->setText(QStringLiteral("%1 / %2").arg(memo->toPlainText().size()).arg(maxLength));
        UpdateNext();
    });
    return memo;
}

// Calls hooks of the derived step, so its constructor calls this once its fields exist. The step's
// texts come before UpdateNext, which compares the hint with them.
void TGuidedStep::SetLan()
{
    if (m_step > 0)
        Label7->setText(lan(258)
                            .replace(QLatin1String("%1"), QString::number(m_step))
                            .replace(QLatin1String("%2"), QString::number(guided::kSteps)));
    ProgressBar1->setAccessibleName(Label7->text());
    CornerButton3->setText(lan(260));
    CornerButton3->setAccessibleName(lan(260));
    SetStepTexts();
    UpdateNext();
}

void TGuidedStep::PreShowData()
{
    FillFromItem();
    // Needed even after filling: a line field given the text it already holds emits no
    // textChanged.
    UpdateNext();
    FrameResized();
    if (QWidget *first = FirstField())
        first->setFocus();
}

void TGuidedStep::UpdateNext()
{
    const int problem = Problem();
    CornerButton3->setEnabled(problem == 0);
    const QString why = problem != 0 ? lan(problem) : QString();
    Hint->setText(why);
    // Where the page's own explanation already says it, the hint would only repeat it.
    bool said = false;
    // Visibility is asked relative to the card, so the comparison also works while the page itself
    // is not on screen.
    for (const QLabel *label : m_form.card->findChildren<QLabel *>())
        said = said || (label != Hint && label->isVisibleTo(m_form.card) && label->text() == why);
    Hint->setVisible(problem != 0 && !said);
}

void TGuidedStep::CornerButton3Click()
{
    // Enter in a line field arrives here even while the button is disabled, so the problem is
    // checked again and shown as a toast.
    if (const int problem = Problem()) {
        shell().Toast(lan(problem), 2);
        return;
    }
    GoOn();
}

void TGuidedStep::GoOn()
{
    // Stored first, so that NextPage() and the page it names find the new values.
    Savedata();
    shell().ShowPage(NextPage(), true);
}

void TGuidedStep::FrameResized()
{
    SizeHeaderBar(m_header, Label7);
    ProgressBar1->setFixedHeight(std::max(4, px(6)));
    accountform::SizeForm(m_form, this);
    const double sc = Scale();
    // Fields are looked up by type under the card, so rows added by a derived step are sized
    // without being registered.
    for (QPlainTextEdit *memo : m_form.card->findChildren<QPlainTextEdit *>()) {
        memo->setFixedHeight(px(160));
        ui::SetScaledFont(memo, 14, sc);
    }
    for (QLineEdit *field : m_form.card->findChildren<QLineEdit *>())
        ui::SetScaledFont(field, 14, sc);
    for (QComboBox *box : m_form.card->findChildren<QComboBox *>()) {
        box->setFixedHeight(px(38));
        ui::SetScaledFont(box, 14, sc);
    }
    for (QCheckBox *box : m_form.card->findChildren<QCheckBox *>())
        ui::SizeCheckBox(box, 14, sc);
}

void TGuidedStep::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    FrameResized();
}

TLineStep::TLineStep(IShell &shell, QWidget *owner, const QString &frameName, int step, const Field &field)
    : TGuidedStep(shell, owner, frameName, step), m_field(field)
{
    Edit1 = AddLineField(QStringLiteral("Edit1"), field.maxLength);
    Edit1->setInputMethodHints(field.keyboard);
    // Must follow the creation of Edit1, which SetStepTexts and Problem use.
    SetLan();
}

void TLineStep::SetStepTexts()
{
    Label1->setText(lan(m_field.explanation));
    Edit1->setAccessibleName(lan(m_field.explanation));
}

// `member` is a pointer to a member of the edited item, so one class serves different text fields.
void TLineStep::FillFromItem() { Edit1->setText(edititem.*m_field.member); }

QWidget *TLineStep::FirstField() const { return Edit1; }

// A record without a check accepts any text. Trimming matches Savedata, so what is checked is what
// gets stored.
int TLineStep::Problem() const { return m_field.problem ? m_field.problem(Edit1->text().trimmed()) : 0; }

void TLineStep::Savedata() { edititem.*m_field.member = Edit1->text().trimmed(); }
