/*
 * Checks what the user typed on the account screens and builds and sizes the form those screens
 * share. MakeForm creates an empty card inside a scroll area, the small factories create the rows,
 * and AddRows puts them on the card in order. Nothing gets its scaled size while it is built:
 * SizeForm later walks the card's children by type and sets heights and fonts. TAccountFrame ties
 * this together by building the title strip and form once and running the sizing again on each
 * resize.
 */
#include "screens/account/accountform.h"

#include "common/uLanguage.h"
#include "screens/discovery/discoverykit.h"
#include "ui/cornerbutton.h"
#include "ui/searchedit.h"
#include "ui/shell.h"
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace discovery;

namespace accountform {
namespace {

// UI texts of the form's own controls.
constexpr int kShowPassword = uitext(1171);
constexpr int kHidePassword = uitext(1172);

const QColor kReasonRed{0xC6, 0x28, 0x28};
const QColor kFieldBorder{0xB0, 0xC4, 0xDE};

// The widest the card gets on a wide window: a sign-in form reads best narrow.
constexpr int kCardMaxWidth = 460;

} // namespace

// Both ends count as valid: 6 and 12 characters pass, 5 and 13 do not. QString counts UTF-16
// units, so a character outside the basic plane, such as an emoji, counts as two or more.
bool PasswordLengthOk(const QString &password) { return password.size() >= 6 && password.size() <= 12; }

// The empty check has to come before the length check. Otherwise an empty password would give text
// 156 instead of kIgnore.
int LogInProblem(const QString &email, const QString &password)
{
    if (email.isEmpty() || password.isEmpty())
        return kIgnore;
    return PasswordLengthOk(password) ? 0 : 156;
}

// Only the first problem is reported, so the user corrects one field at a time. With a 5-character
// email and a 3-character password the result is 162; once the email has 6 characters it becomes
// 156.
int SignUpProblem(const QString &email, const QString &password, const QString &nickname)
{
    if (email.size() < 6)
        return 162;
    if (!PasswordLengthOk(password))
        return 156;
    if (nickname.size() < 2)
        return 161;
    return 0;
}

// Adding a widget to the card's layout also makes the card its parent, so a row belongs to the
// card from here on.
void AddRows(const Form &form, std::initializer_list<QWidget *> rows)
{
    for (QWidget *row : rows)
        form.fields->addWidget(row);
}

Form MakeForm(QWidget *frame)
{
    Form f;
    // The card, centre and column start without a parent. Each gets one when it goes into the next
    // container: card into centre, centre into column, column into the scroll area, which then
    // deletes them with itself.
    f.card = new QWidget;
    f.card->setObjectName(QStringLiteral("FormCard"));
    f.card->setAttribute(Qt::WA_StyledBackground);
    // The #FormCard selector keeps the white rounded background on the card itself; a bare rule
    // would also apply to the widgets inside it.
    f.card->setStyleSheet(QStringLiteral("#FormCard { background: white; border-radius: 12px; }"));
    // This limit is in unscaled pixels and SizeForm does not touch it.
    f.card->setMaximumWidth(kCardMaxWidth);
    f.fields = new QVBoxLayout(f.card);
    auto *centre = new QWidget;
    auto *row = new QHBoxLayout(centre);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(f.card);
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("RowColumn")); // kept as wide as the scroll area
    auto *stack = new QVBoxLayout(column);
    stack->addWidget(centre);
    // The stretch takes up spare height, so a short form stays at the top of a tall window.
    stack->addStretch(1);
    // A long form on a short or scaled-up window scrolls rather than squeezing its fields.
    f.scroll = KineticScrollArea(frame, QStringLiteral("FormScroll"));
    f.scroll->setWidget(column);
    f.holder = InsetHolder(frame, f.scroll);
    return f;
}

QLabel *Explanation(QWidget *card, const QString &name)
{
    auto *label = new QLabel(card);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(kDarkSlateGrey.name()));
    return label;
}

QLabel *FieldCaption(QWidget *card, QLineEdit *field)
{
    auto *label = new QLabel(card);
    // The name is read once, here, so the field must already have its object name when its caption
    // is made.
    label->setObjectName(field->objectName() + QStringLiteral("Caption"));
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(kDarkSlateGrey.name()));
    label->setBuddy(field);
    return label;
}

QLineEdit *Field(QWidget *card, const QString &name, int maxLength)
{
    auto *field = new QLineEdit(card);
    field->setObjectName(name);
    // QLineEdit cuts longer text to this length, whether it is typed, pasted or set by code.
    field->setMaxLength(maxLength);
    field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 8px; padding: 0 10px;"
                                        " background: white; color: black; }"
                                        "QLineEdit:focus { border: 2px solid %2; }")
                             .arg(kFieldBorder.name(), kDodgerBlue.name()));
    return field;
}

// Both out pointers are written without a check, so the caller must pass valid addresses. The
// field and toggle are children of the returned row, which is the widget to add to the form.
QWidget *PasswordRow(QWidget *card, QLineEdit **field, QToolButton **toggle)
{
    auto *row = new QWidget(card);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    *field = Field(row, QStringLiteral("edit3"));
    (*field)->setEchoMode(QLineEdit::Password);
    *toggle = new QToolButton(row);
    (*toggle)->setObjectName(QStringLiteral("SpeedButton1"));
    (*toggle)->setCheckable(true);
    (*toggle)->setText(QStringLiteral("*"));
    (*toggle)->setCursor(Qt::PointingHandCursor);
    (*toggle)->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 8px; background: white;"
                                            " color: %2; font-weight: bold; }"
                                            "QToolButton:checked { background: %2; color: white; }")
                                 .arg(kFieldBorder.name(), kDodgerBlue.name()));
    // The lambda runs long after this call returns, so it captures the widget pointers themselves
    // and not the caller's out parameters. With the field as context object, the connection ends
    // when the field is destroyed.
    QLineEdit *edit = *field;
    QToolButton *button = *toggle;
    QObject::connect(button, &QToolButton::toggled, edit, [edit, button](bool shown) {
        edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        SetToggleCaption(button);
    });
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    // The toggled signal has not fired yet, so the first caption is set by hand.
    SetToggleCaption(button);
    return row;
}

void MaskPassword(QLineEdit *field, QToolButton *toggle)
{
    // Unchecking emits toggled only if the toggle was checked, and that handler masks the field
    // and renews the caption. The explicit echo mode below also covers a toggle that was already
    // unchecked.
    toggle->setChecked(false);
    field->setEchoMode(QLineEdit::Password);
}

void SetToggleCaption(QToolButton *toggle)
{
    // The caption names what the next click does: a checked toggle is showing the password, so it
    // offers to hide it.
    const QString caption = lan(toggle->isChecked() ? kHidePassword : kShowPassword);
    toggle->setToolTip(caption);
    toggle->setAccessibleName(caption);
}

QLabel *Reason(QWidget *card)
{
    auto *label = new QLabel(card);
    label->setObjectName(QStringLiteral("Reason"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(kReasonRed.name()));
    label->hide();
    return label;
}

void ShowReason(QLabel *reason, const QString &text)
{
    reason->setText(text);
    // A hidden label takes no room in the layout, so an empty reason leaves no gap under the
    // fields.
    reason->setVisible(!text.isEmpty());
}

// Any number other than 0 is looked up as a text, kIgnore (-1) included, so a caller of
// LogInProblem must deal with kIgnore before passing the result here.
bool Refused(IShell &shell, QLabel *reason, int problem)
{
    ShowReason(reason, problem != 0 ? lan(problem) : QString());
    if (problem != 0)
        shell.Toast(lan(problem), 1);
    return problem != 0;
}

TTapButton *MainButton(QWidget *card, const QString &name)
{
    auto *button = new TTapButton(card);
    button->setObjectName(name);
    button->setFill(kDodgerBlue);
    button->setTextColor(Qt::white);
    button->setCornerRadius(8);
    return button;
}

// Safe to repeat, since every size is computed from the present scale and not from the last size.
// Widgets are found by type, so a row added later is sized by the next call without being
// registered anywhere.
void SizeForm(const Form &form, QWidget *frame)
{
    const double sc = Scale();
    SetInset(form.holder, LandscapeInset(frame) + px(10));
    form.fields->setContentsMargins(px(16), px(16), px(16), px(16));
    form.fields->setSpacing(px(8));
    // findChildren searches all levels, so it also reaches the password field inside its row.
    for (QLineEdit *field : form.card->findChildren<QLineEdit *>()) {
        // A search field rounds its frame to its height.
        if (auto *search = qobject_cast<TSearchEdit *>(field))
            search->setFieldHeight(px(38));
        else
            field->setFixedHeight(px(38));
        ui::SetScaledFont(field, 13, sc);
    }
    // The password toggles; a field's own icon buttons keep the size their field gives them.
    for (QToolButton *toggle : form.card->findChildren<QToolButton *>())
        if (!qobject_cast<QLineEdit *>(toggle->parentWidget()))
            toggle->setFixedSize(px(38), px(38));
    for (QLabel *label : form.card->findChildren<QLabel *>())
        ui::SetScaledFont(label, 13, sc);
    for (TTapButton *button : form.card->findChildren<TTapButton *>()) {
        button->setFixedHeight(px(40));
        ui::SetScaledFont(button, 16, sc);
    }
    for (TCornerButton *link : form.card->findChildren<TCornerButton *>()) {
        link->setFixedHeight(px(36));
        ui::SetScaledFont(link, 14, sc);
    }
    // The column is fitted last, once the fonts and heights that decide its size are set.
    FitColumn(form.scroll);
}

} // namespace accountform

// PageColumn fills HeaderRect and m_title through the pointers, and the form takes the rest of the
// page. Derived screens add their rows to m_form afterwards, in their own constructors.
TAccountFrame::TAccountFrame(IShell &shell, QWidget *owner, const QString &frameName, const QString &titleName)
    : TPageFrame(shell, owner)
{
    setObjectName(frameName);
    QVBoxLayout *page = PageColumn(this, QStringLiteral("HeaderRect"), titleName, &HeaderRect, &m_title);
    m_form = accountform::MakeForm(this);
    page->addWidget(m_form.holder, 1);
}

// Needs m_form and the title, so it can run only after the constructor has built them.
void TAccountFrame::FrameResized()
{
    SizeHeaderBar(HeaderRect, m_title);
    accountform::SizeForm(m_form, this);
}

void TAccountFrame::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    FrameResized();
}
