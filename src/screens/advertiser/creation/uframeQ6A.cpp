/*
 * Sets up the e-mail step: an address keyboard without automatic capitals, and text 1230 when
 * LooksLikeEmail says no; otherwise Q7 follows.
 */
#include "screens/advertiser/creation/uframeQ6A.h"

#include "common/uitextref.h"

TFrameQ6A::TFrameQ6A(IShell &shell, QWidget *owner)
    : TLineStep(shell, owner, QStringLiteral("TFrameQ6A"), 7,
                {&tItem::email, guided::kEmailMax, 268, Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase,
                 [](const QString &t) { return guided::LooksLikeEmail(t) ? 0 : uitext(1230); }, "Q7"})
{
}
