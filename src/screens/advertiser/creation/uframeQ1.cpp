/*
 * Sets up the title step: a title that trims to nothing is refused, any other leads to Q2.
 */
#include "screens/advertiser/creation/uframeQ1.h"

#include "common/uitextref.h"

TFrameQ1::TFrameQ1(IShell &shell, QWidget *owner)
    : TLineStep(shell, owner, QStringLiteral("TFrameQ1"), 1,
                {&tItem::title, guided::kTitleMax, 259, Qt::ImhNone,
                 [](const QString &t) { return t.isEmpty() ? uitext(227) : 0; }, "Q2"})
{
}
