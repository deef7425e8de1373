/*
 * Fills the shared account form with a fixed explanation, a button and a status line, leaving the
 * title as the one text that follows the language.
 */
#include "screens/account/permissionnotice.h"

#include "common/uLanguage.h"
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QLabel>

using namespace accountform;

// The base class is constructed before the members, so m_title is already set when Label7 copies
// it.
TPermissionNotice::TPermissionNotice(IShell &shell, QWidget *owner, const QString &frameName, int titleText,
                                     const QString &explanation)
    : TAccountFrame(shell, owner, frameName, QStringLiteral("Label7")), Label7(m_title), m_titleText(titleText)
{
    QWidget *card = m_form.card;
    Label1 = Explanation(card, QStringLiteral("Label1"));
    Label1->setText(explanation);
    // The platform's own dialog grants the permission; this build has none to open.
    CornerButton1 = MainButton(card, QStringLiteral("CornerButton1"));
    CornerButton1->setText(QStringLiteral("Set permission"));
    CornerButton1->setAccessibleName(CornerButton1->text());
    Label2 = new QLabel(QStringLiteral("-"), card);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setTextFormat(Qt::PlainText);
    Label2->setStyleSheet(QStringLiteral("color: red;"));
    // The accessible name is a copy, so code that changes the status text has to set it again.
    Label2->setAccessibleName(Label2->text());
    AddRows(m_form, {Label1, CornerButton1, Label2});
    // In a constructor this call runs this class's SetLan, not an override further down.
    SetLan();
}

void TPermissionNotice::SetLan() { Label7->setText(lan(m_titleText)); }
