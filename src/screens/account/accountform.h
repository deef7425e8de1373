#pragma once

// What the four account screens (log in, new password, sign up, confirmation) share: the form
// column under the title strip, labelled fields, the password field with its show toggle, the
// inline reason under the fields, the main button, and the checks of what the user typed.

#include "common/uitextref.h"
#include "ui/pageframe.h"

#include <QLineEdit>
#include <QString>

#include <initializer_list>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QWidget;
class TTapButton;

namespace accountform {

// The checks of the typed values, in the order the screens make them. Each returns the number
// of the UI text that explains the refusal, 0 when the values may be sent, or kIgnore (log in
// only) when an empty field makes the button do nothing.
inline constexpr int kIgnore = -1;
int LogInProblem(const QString &email, const QString &password);
int SignUpProblem(const QString &email, const QString &password, const QString &nickname);
bool PasswordLengthOk(const QString &password);
inline constexpr int kCodeLength = 7;

// UI texts of the field captions the screens add to their designs.
inline constexpr int kEmailCaption = uitext(1173);
inline constexpr int kPasswordCaption = uitext(1174);
inline constexpr int kCodeCaption = uitext(1175);

// The card the fields stand on, centred under the title strip with the landscape inset.
struct Form {
    QWidget *holder = nullptr; // goes into the page column
    QScrollArea *scroll = nullptr;
    QWidget *card = nullptr;
    QVBoxLayout *fields = nullptr;
};
Form MakeForm(QWidget *frame);
// Adds the widgets to the form, top to bottom.
void AddRows(const Form &form, std::initializer_list<QWidget *> rows);

// An explanation in the form: wrapped grey text.
QLabel *Explanation(QWidget *card, const QString &name);
// A caption above a field, named after the field ("<field>Caption"), with the field as buddy.
QLabel *FieldCaption(QWidget *card, QLineEdit *field);
QLineEdit *Field(QWidget *card, const QString &name, int maxLength = 100);
// The password field and its toggle beside it in one row; the toggle shows the password while
// it is checked.
QWidget *PasswordRow(QWidget *card, QLineEdit **field, QToolButton **toggle);
void MaskPassword(QLineEdit *field, QToolButton *toggle);
// The red line under the fields that says why the input was refused; hidden while empty.
QLabel *Reason(QWidget *card);
void ShowReason(QLabel *reason, const QString &text);
// Says why the input was refused (text `problem` under the fields and as a toast) and returns
// true; with no problem (0) it clears the reason and returns false.
bool Refused(IShell &shell, QLabel *reason, int problem);
TTapButton *MainButton(QWidget *card, const QString &name);

// Captions of the toggle and sizes of everything in the form for the present scale: title
// font 16, fields 38 high with font 13, buttons font 16 and 32 high (all times the scale).
void SetToggleCaption(QToolButton *toggle);
void SizeForm(const Form &form, QWidget *frame);

} // namespace accountform

// Base of the four account screens: the title strip, the form under it and their sizing.
class TAccountFrame : public TPageFrame {
    Q_OBJECT
public:
    // `titleName` is the object name of the title label the screen's design gives it.
    TAccountFrame(IShell &shell, QWidget *owner, const QString &frameName, const QString &titleName);
    void FrameResized();

    QWidget *HeaderRect = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;

    QLabel *m_title = nullptr;
    accountform::Form m_form;
};
