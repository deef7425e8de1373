/*
 * Takes the comment choice and the acceptance of the terms. Problem looks at CheckBox3 alone, so
 * the terms hold up "Next" and the comment choice does not. The button and the unticking of
 * CheckBox3 both lead to ShowTerms, which stores the two other choices first because FillFromItem
 * reads them back from `edititem`.
 */
#include "screens/advertiser/creation/uframeQ11.h"

#include "common/uLanguage.h"
#include "common/uitextref.h"
#include "ui/shell.h"
#include "ui/tapbutton.h"

#include <QCheckBox>
#include <QLabel>

TFrameQ11::TFrameQ11(IShell &shell, QWidget *owner) : TGuidedStep(shell, owner, QStringLiteral("TFrameQ11"), 12)
{
    CheckBox1 = new QCheckBox(Card());
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    AddRow(CheckBox1);
    CheckBox2 = new QCheckBox(Card());
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    // Gets no row of its own, but is still filled and saved, so the item's allowChat survives a
    // visit to this page.
    CheckBox2->hide();
    Label2 = AddText(QStringLiteral("Label2"));
    CheckBox3 = new QCheckBox(Card());
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    AddRow(CheckBox3);
    CornerButton1 = accountform::MainButton(Card(), QStringLiteral("CornerButton1"));
    CornerButton1->setFill(QColor(0xFF, 0xFF, 0xFF));
    CornerButton1->setStroke(QColor(0x1E, 0x90, 0xFF), 2);
    CornerButton1->setTextColor(QColor(0x1E, 0x90, 0xFF));
    AddRow(CornerButton1);
    // `clicked` comes from the user's clicks and not from setChecked, so filling the page does not
    // open the terms.
    connect(CheckBox3, &QCheckBox::clicked, this, [this](bool ticked) {
        UpdateNext();
        if (!ticked)
            ShowTerms();
    });
    connect(CornerButton1, &TTapButton::tapped, this, &TFrameQ11::ShowTerms);
    SetLan();
}

void TFrameQ11::SetStepTexts()
{
    Label1->setText(lan(277));
    CheckBox1->setText(lan(278));
    CheckBox1->setAccessibleName(lan(278));
    CheckBox2->setText(lan(236));
    CheckBox2->setAccessibleName(lan(236));
    Label2->setText(lan(281));
    CheckBox3->setText(lan(238));
    CheckBox3->setAccessibleName(lan(238));
    CornerButton1->setText(lan(116));
    CornerButton1->setAccessibleName(lan(116));
}

void TFrameQ11::FillFromItem()
{
    // Any value above 0 ticks the box and is saved as 1, so a 2 comes back as 1.
    CheckBox1->setChecked(edititem.allowcomments > 0);
    CheckBox2->setChecked(edititem.allowChat > 0);
    // Ticked even when the box is hidden below, since Problem reads the tick and not the
    // visibility.
    CheckBox3->setChecked(profile.accepted_terms);
    // Who accepted the terms before is not asked again.
    CheckBox3->setVisible(!profile.accepted_terms);
    Label2->setVisible(!profile.accepted_terms);
}

int TFrameQ11::Problem() const { return CheckBox3->isChecked() ? 0 : uitext(281); }

void TFrameQ11::Savedata()
{
    edititem.allowcomments = CheckBox1->isChecked() ? 1 : 0;
    edititem.allowChat = CheckBox2->isChecked() ? 1 : 0;
    profile.accepted_terms = CheckBox3->isChecked();
}

void TFrameQ11::ShowTerms()
{
    // The comment choice is kept while the terms are read; the terms page decides acceptance.
    edititem.allowcomments = CheckBox1->isChecked() ? 1 : 0;
    edititem.allowChat = CheckBox2->isChecked() ? 1 : 0;
    shell().ShowPage(QStringLiteral("H"), true, QStringLiteral("Q11"));
}
