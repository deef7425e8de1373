/*
 * Sets up the website step: a URL keyboard without automatic capitals, and text 1231 when
 * LooksLikeWebsite says no; otherwise Q6A follows.
 */
#include "screens/advertiser/creation/uframeQ6.h"

#include "common/uitextref.h"

TFrameQ6::TFrameQ6(IShell &shell, QWidget *owner)
    : TLineStep(shell, owner, QStringLiteral("TFrameQ6"), 6,
                {&tItem::website, guided::kWebsiteMax, 267, Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase,
                 [](const QString &t) { return guided::LooksLikeWebsite(t) ? 0 : uitext(1231); }, "Q6A"})
{
}
