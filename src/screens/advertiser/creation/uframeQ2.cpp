/*
 * Sets up the subtitle step, which has no check function and leads to Q5.
 */
#include "screens/advertiser/creation/uframeQ2.h"

#include "common/uitextref.h"

TFrameQ2::TFrameQ2(IShell &shell, QWidget *owner)
    : TLineStep(shell, owner, QStringLiteral("TFrameQ2"), 2,
                {&tItem::subtitle, guided::kSubtitleMax, 261, Qt::ImhNone, nullptr, "Q5"})
{
}
