/*
 * Runs the sign-up page. A tap on the button trims the typed values and checks them with
 * SignUpProblem; if they pass, they go into the shared profile, the settings are saved and request
 * 2 is issued. A refusal leaves the profile untouched and shows its reason until the user types
 * again or the page is shown anew.
 */
#include "screens/account/uframeX2.h"

#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "net/udprequests.h"
#include "ui/shell.h"
#include "ui/tapbutton.h"

#include <QLabel>
#include <QToolButton>

using namespace accountform;

TFrameX2::TFrameX2(IShell &shell, QWidget *owner)
    : TAccountFrame(shell, owner, QStringLiteral("TFrameX2"), QStringLiteral("Label3")), Label3(m_title)
{
    QWidget *card = m_form.card;
    Label2 = Explanation(card, QStringLiteral("Label2"));
    Edit2 = Field(card, QStringLiteral("Edit2"));
    Edit2->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_emailCaption = FieldCaption(card, Edit2);
    QWidget *passwordRow = PasswordRow(card, &edit3, &SpeedButton1);
    // Replaces the default limit of 100. It stays above the 12 characters that PasswordLengthOk
    // allows, so a password of 15 can be typed and is refused with text 156 instead of being cut
    // short unnoticed.
    edit3->setMaxLength(20);
    m_passwordCaption = FieldCaption(card, edit3);
    Edit5 = Field(card, QStringLiteral("Edit5"), 45);
    m_nicknameCaption = FieldCaption(card, Edit5);
    Label1 = Explanation(card, QStringLiteral("Label1"));
    Edit1 = Field(card, QStringLiteral("Edit1"), 45);
    Edit1->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_phoneCaption = FieldCaption(card, Edit1);
    m_reason = Reason(card);
    Label8 = Explanation(card, QStringLiteral("Label8"));
    CornerButton6 = MainButton(card, QStringLiteral("CornerButton6"));
    // This list, not the order of creation, decides the layout: Label1 is made before Edit1 but
    // stands below it.
    AddRows(m_form, {Label2, m_emailCaption, Edit2, m_passwordCaption, passwordRow, m_nicknameCaption, Edit5,
                     m_phoneCaption, Edit1, Label1, m_reason, Label8, CornerButton6});
    connect(CornerButton6, &TTapButton::tapped, this, &TFrameX2::CornerButton6Tap);
    for (QLineEdit *field : {Edit2, edit3, Edit5, Edit1})
        connect(field, &QLineEdit::textEdited, m_reason, [this] { ShowReason(m_reason, QString()); });
    // A virtual call in a constructor runs this class's own version, and the widgets it fills all
    // exist by now.
    SetLan();
}

void TFrameX2::SetLan()
{
    Label3->setText(lan(14));
    Label2->setText(lan(157));
    m_emailCaption->setText(lan(kEmailCaption));
    Edit2->setPlaceholderText(lan(302));
    Edit2->setAccessibleName(lan(kEmailCaption));
    m_passwordCaption->setText(lan(kPasswordCaption));
    edit3->setPlaceholderText(lan(587));
    edit3->setAccessibleName(lan(kPasswordCaption));
    m_nicknameCaption->setText(lan(374));
    Edit5->setPlaceholderText(lan(374));
    Edit5->setAccessibleName(lan(374));
    m_phoneCaption->setText(lan(880));
    Edit1->setPlaceholderText(lan(880));
    Edit1->setAccessibleName(lan(880));
    Label1->setText(lan(881));
    Label8->setText(lan(158));
    CornerButton6->setText(lan(160));
    CornerButton6->setAccessibleName(lan(160));
    SetToggleCaption(SpeedButton1);
}

void TFrameX2::ShowData()
{
    // Only an empty field is filled from the profile, so an address typed here is still there when
    // the user leaves the page and comes back.
    if (Edit2->text().isEmpty())
        Edit2->setText(profile.email);
    MaskPassword(edit3, SpeedButton1);
    ShowReason(m_reason, QString());
}

void TFrameX2::CornerButton6Tap()
{
    const QString e = Edit2->text().trimmed();
    const QString p = edit3->text().trimmed();
    const QString n = Edit5->text().trimmed();
    // The phone number is not among the checked values, so it may stay empty.
    if (Refused(shell(), m_reason, SignUpProblem(e, p, n)))
        return;
    profile.email = e;
    profile.password = p;
    profile.displayname = n;
    profile.city_id = 0;
    profile.phone = Edit1->text().trimmed();
    // Saving and sending come after all the fields are set, so both work with the complete new
    // profile.
    SaveSettings();
    numberedRequests().udpset(2);
}
