/*
 * Runs the log-in page. ShowData fills the address from the shared profile and masks the password;
 * Login checks both fields, writes them to the profile, saves the settings and then issues request
 * 1. Two links lead to pages X1 and X2.
 */
#include "screens/account/uframeX.h"

#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "net/udprequests.h"
#include "ui/cornerbutton.h"
#include "ui/shell.h"
#include "ui/tapbutton.h"

#include <QLabel>
#include <QToolButton>

using namespace accountform;

TFrameX::TFrameX(IShell &shell, QWidget *owner)
    : TAccountFrame(shell, owner, QStringLiteral("TFrameX"), QStringLiteral("Label1")), Label1(m_title)
{
    QWidget *card = m_form.card;
    Edit2 = Field(card, QStringLiteral("Edit2"));
    Edit2->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    Edit2->setPlaceholderText(QStringLiteral("email"));
    m_emailCaption = FieldCaption(card, Edit2);
    // edit3 and SpeedButton1 are null until this call sets them, so the placeholder, the caption
    // and the connections come after it.
    QWidget *passwordRow = PasswordRow(card, &edit3, &SpeedButton1);
    edit3->setPlaceholderText(QStringLiteral("password"));
    m_passwordCaption = FieldCaption(card, edit3);
    m_reason = Reason(card);
    CornerButton6 = MainButton(card, QStringLiteral("CornerButton6"));
    CornerButton2 = new TCornerButton(card);
    CornerButton2->setObjectName(QStringLiteral("CornerButton2"));
    CornerButton3 = new TCornerButton(card);
    CornerButton3->setObjectName(QStringLiteral("CornerButton3"));

    AddRows(m_form, {m_emailCaption, Edit2, m_passwordCaption, passwordRow, m_reason, CornerButton6, CornerButton2,
                     CornerButton3});

    connect(CornerButton6, &TTapButton::tapped, this, &TFrameX::Login);
    connect(edit3, &QLineEdit::returnPressed, this, &TFrameX::Login);
    // Inside the constructor the plain name shell means the parameter, so this-> is needed to
    // reach the member function from the handler.
    connect(CornerButton2, &TCornerButton::tapped, this, [this] { this->shell().ShowPage(QStringLiteral("X1")); });
    connect(CornerButton3, &TCornerButton::tapped, this, [this] { this->shell().ShowPage(QStringLiteral("X2")); });
    // textEdited reports only the user's typing, not setText, so an old reason goes away as soon
    // as the input is corrected.
    for (QLineEdit *field : {Edit2, edit3})
        connect(field, &QLineEdit::textEdited, m_reason, [this] { ShowReason(m_reason, QString()); });
    SetLan();
}

void TFrameX::SetLan()
{
    Label1->setText(lan(123));
    m_emailCaption->setText(lan(kEmailCaption));
    m_passwordCaption->setText(lan(kPasswordCaption));
    Edit2->setAccessibleName(lan(kEmailCaption));
    edit3->setAccessibleName(lan(kPasswordCaption));
    CornerButton6->setText(lan(9));
    CornerButton2->setText(lan(12));
    CornerButton3->setText(lan(14));
    // The casts give the list a single element type, as the buttons are of different classes. The
    // loop reads the texts back, so it must follow the setText calls.
    for (QAbstractButton *b :
         {static_cast<QAbstractButton *>(CornerButton6), static_cast<QAbstractButton *>(CornerButton2),
          static_cast<QAbstractButton *>(CornerButton3)})
        b->setAccessibleName(b->text());
    SetToggleCaption(SpeedButton1);
}

void TFrameX::ShowData()
{
    Edit2->setText(profile.email);
    MaskPassword(edit3, SpeedButton1);
    ShowReason(m_reason, QString());
    // The link to page X2 shows only while db_id is below 1.
    CornerButton3->setVisible(profile.db_id < 1);
}

// Lengths are checked after trimming: "abc12 " with its final blank counts as 5 and is refused
// with 156.
void TFrameX::Login()
{
    const QString e = Edit2->text().trimmed();
    const QString p = edit3->text().trimmed();
    const int problem = LogInProblem(e, p);
    // Must come before Refused, which would treat kIgnore as a text number.
    if (problem == kIgnore)
        return;
    if (Refused(shell(), m_reason, problem))
        return;
    // The profile changes only once the input has passed, so a refused attempt leaves the stored
    // values as they were.
    profile.email = e;
    profile.password = p;
    SaveSettings();
    numberedRequests().udpset(1);
}
