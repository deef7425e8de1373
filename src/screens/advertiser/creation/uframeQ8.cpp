/*
 * Sets up the phone step: a dialling keyboard, and text 1232 when LooksLikePhone says no;
 * otherwise Q9 follows.
 */
#include "screens/advertiser/creation/uframeQ8.h"

#include "common/uitextref.h"

TFrameQ8::TFrameQ8(IShell &shell, QWidget *owner)
    : TLineStep(shell, owner, QStringLiteral("TFrameQ8"), 9,
                {&tItem::phone, guided::kPhoneMax, 271, Qt::ImhDialableCharactersOnly,
                 [](const QString &t) { return guided::LooksLikePhone(t) ? 0 : uitext(1232); }, "Q9"})
{
}
