/*
 * Takes one typed code and sends it with numbered request 44. Typing decides whether the button is
 * enabled, a tap and the Return key lead to the same click handler, and the request gets the text
 * through the reader registered in initFrame, so initFrame has to run before the first send.
 */
#include "screens/account/uframeX3.h"

#include "common/uLanguage.h"
#include "net/receivers.h"
#include "net/udprequests.h"
#include "ui/tapbutton.h"

#include <QLabel>

using namespace accountform;

TFrameX3::TFrameX3(IShell &shell, QWidget *owner)
    : TAccountFrame(shell, owner, QStringLiteral("TFrameX3"), QStringLiteral("Label3")), Label3(m_title)
{
    QWidget *card = m_form.card;
    Label2 = Explanation(card, QStringLiteral("Label2"));
    Edit2 = Field(card, QStringLiteral("Edit2"), 20);
    Edit2->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhPreferUppercase);
    Edit2->setPlaceholderText(QStringLiteral("XX123YY"));
    m_codeCaption = FieldCaption(card, Edit2);
    CornerButton6 = MainButton(card, QStringLiteral("CornerButton6"));
    CornerButton6->setEnabled(false);
    AddRows(m_form, {Label2, m_codeCaption, Edit2, CornerButton6});
    connect(Edit2, &QLineEdit::textChanged, this, &TFrameX3::Edit2Typing);
    connect(Edit2, &QLineEdit::returnPressed, this, [this] {
        // Return reaches the field even while the button is disabled, so its state is asked here.
        if (CornerButton6->isEnabled())
            CornerButton6Click();
    });
    connect(CornerButton6, &TTapButton::tapped, this, &TFrameX3::CornerButton6Click);
    SetLan();
}

void TFrameX3::initFrame()
{
    // Request 44 reads the typed code from here.
    receivers::RegisterField(ScreenField::X3_Edit2, [this] { return Edit2->text(); });
}

void TFrameX3::SetLan()
{
    Label3->setText(lan(849));
    Label2->setText(lan(850));
    m_codeCaption->setText(lan(kCodeCaption));
    Edit2->setAccessibleName(lan(kCodeCaption));
    CornerButton6->setText(lan(851));
    CornerButton6->setAccessibleName(lan(851));
}

// Clearing a filled field emits textChanged, so Edit2Typing disables the button again as well.
void TFrameX3::ShowData() { Edit2->clear(); }

// The length must match exactly and spaces count: a full code with one trailing space keeps the
// button disabled.
void TFrameX3::Edit2Typing() { CornerButton6->setEnabled(Edit2->text().size() == kCodeLength); }

void TFrameX3::CornerButton6Click()
{
    // Public method: a direct call does not pass the button, so the length is tested again.
    if (Edit2->text().size() == kCodeLength)
        numberedRequests().udpset(44);
}
