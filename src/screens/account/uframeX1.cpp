/*
 * Lets the user ask for a new password: the address comes from the shared profile, can be edited,
 * and goes back there before request 3 is issued.
 */
#include "screens/account/uframeX1.h"

#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "net/udprequests.h"
#include "ui/tapbutton.h"

#include <QLabel>

using namespace accountform;

TFrameX1::TFrameX1(IShell &shell, QWidget *owner)
    : TAccountFrame(shell, owner, QStringLiteral("TFrameX1"), QStringLiteral("Label3")), Label3(m_title)
{
    QWidget *card = m_form.card;
    Label2 = Explanation(card, QStringLiteral("Label2"));
    Edit2 = Field(card, QStringLiteral("Edit2"));
    Edit2->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    Edit2->setPlaceholderText(QStringLiteral("your email"));
    m_emailCaption = FieldCaption(card, Edit2);
    CornerButton6 = MainButton(card, QStringLiteral("CornerButton6"));
    AddRows(m_form, {Label2, m_emailCaption, Edit2, CornerButton6});
    connect(CornerButton6, &TTapButton::tapped, this, &TFrameX1::CornerButton6Click);
    // Return in the only field does the same as the button.
    connect(Edit2, &QLineEdit::returnPressed, this, &TFrameX1::CornerButton6Click);
    SetLan();
}

void TFrameX1::SetLan()
{
    Label3->setText(lan(12));
    Label2->setText(lan(26));
    m_emailCaption->setText(lan(kEmailCaption));
    Edit2->setAccessibleName(lan(kEmailCaption));
    CornerButton6->setText(lan(27));
    CornerButton6->setAccessibleName(lan(27));
}

// Replaces whatever was typed earlier with the address in the profile.
void TFrameX1::ShowData() { Edit2->setText(profile.email); }

void TFrameX1::CornerButton6Click()
{
    // udpset is given only a number, so the address has to be in the profile before the call.
    profile.email = Edit2->text().trimmed();
    numberedRequests().udpset(3);
}
