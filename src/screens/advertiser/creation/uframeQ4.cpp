/*
 * Edits the free text in one text area, filled from `edititem` and stored through TidyText.
 * Problem is not overridden, so an empty text may go on.
 */
#include "screens/advertiser/creation/uframeQ4.h"

#include "common/texthelpers.h"
#include "common/uLanguage.h"

#include <QLabel>
#include <QPlainTextEdit>

TFrameQ4::TFrameQ4(IShell &shell, QWidget *owner) : TGuidedStep(shell, owner, QStringLiteral("TFrameQ4"), 4)
{
    // Label2 is set here too, through the pointer.
    Memo1 = AddTextArea(QStringLiteral("Memo1"), guided::kFreeTextMax, &Label2);
    SetLan();
}

void TFrameQ4::SetStepTexts()
{
    Label1->setText(lan(264));
    Memo1->setAccessibleName(lan(264));
}

void TFrameQ4::FillFromItem() { Memo1->setPlainText(edititem.freetext); }

QWidget *TFrameQ4::FirstField() const { return Memo1; }

void TFrameQ4::Savedata() { edititem.freetext = TidyText(Memo1->toPlainText()); }
