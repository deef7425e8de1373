/*
 * Asks for up to three keywords in matching caption and field pairs, copied from `edititem` when
 * the page fills and written back trimmed by Savedata. The page does not override Problem, so
 * blank keywords do not hold up the tour.
 */
#include "screens/advertiser/creation/uframeQ10.h"

#include "common/uLanguage.h"

#include <QLabel>
#include <QLineEdit>

TFrameQ10::TFrameQ10(IShell &shell, QWidget *owner) : TGuidedStep(shell, owner, QStringLiteral("TFrameQ10"), 11)
{
    // Pointers to the members themselves, so the loop can assign them: k = 0 pairs Label2 with
    // Edit1, k = 2 Label4 with Edit3.
    QLineEdit **fields[] = {&Edit1, &Edit2, &Edit3};
    for (int k = 0; k < 3; ++k) {
        m_captions[k] = AddText(QStringLiteral("Label%1").arg(k + 2));
        *fields[k] = AddLineField(QStringLiteral("Edit%1").arg(k + 1), guided::kKeywordMax);
        m_captions[k]->setBuddy(*fields[k]);
    }
    SetLan();
}

void TFrameQ10::SetStepTexts()
{
    Label1->setText(lan(275));
    QLineEdit *fields[] = {Edit1, Edit2, Edit3};
    for (int k = 0; k < 3; ++k) {
        const QString caption = lan(276) + QStringLiteral("#%1").arg(k + 1);
        m_captions[k]->setText(caption);
        fields[k]->setAccessibleName(caption);
    }
}

void TFrameQ10::FillFromItem()
{
    Edit1->setText(edititem.keyword1);
    Edit2->setText(edititem.keyword2);
    Edit3->setText(edititem.keyword3);
}

QWidget *TFrameQ10::FirstField() const { return Edit1; }

void TFrameQ10::Savedata()
{
    edititem.keyword1 = Edit1->text().trimmed();
    edititem.keyword2 = Edit2->text().trimmed();
    edititem.keyword3 = Edit3->text().trimmed();
}
