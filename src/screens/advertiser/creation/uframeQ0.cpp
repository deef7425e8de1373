#include "screens/advertiser/creation/uframeQ0.h"

#include "common/uLanguage.h"
#include "ui/tapbutton.h"

#include <QLabel>

TFrameQ0::TFrameQ0(IShell &shell, QWidget *owner) : TGuidedStep(shell, owner, QStringLiteral("TFrameQ0"), 0)
{
    Label2 = AddText(QStringLiteral("Label2"));
    SetLan();
}

void TFrameQ0::SetStepTexts()
{
    Label7->setText(lan(255));
    Label1->setText(lan(256));
    // A heading line and the ten things the tour asks for, one per line.
    QStringList lines = {lan(532)};
    for (int n = 533; n <= 542; ++n)
        lines.append(QStringLiteral("\u2022 ") + lan(n));
    Label2->setText(lines.join(QLatin1Char('\n')));
    CornerButton3->setText(lan(257));
    CornerButton3->setAccessibleName(lan(257));
}
