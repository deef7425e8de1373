/*
 * Builds the upload bar and switches its look between armed and idle. `Build` sets neither state
 * nor colours, so a caller follows it with `Arm` for the bar and `SetInk` for the text, passing
 * both the same `armed` value.
 */
#include "screens/advertiser/uploadbar.h"

#include "listing/blockparts.h"
#include "ui/trectangle.h"
#include "ui/uistyle.h"

#include <QHBoxLayout>
#include <QLabel>

namespace uploadbar {

namespace {
const QColor kArmedRed{0xD3, 0x2F, 0x2F};
} // namespace

TRectangle *Build(QWidget *parent, QLabel **label)
{
    auto *bar = new TRectangle(parent);
    bar->setObjectName(QStringLiteral("Rectangle3"));
    bar->setHitTest(true);
    auto *line = new QHBoxLayout(bar);
    line->setContentsMargins(10, 0, 10, 0);
    *label = new QLabel(bar);
    (*label)->setObjectName(QStringLiteral("Label4"));
    (*label)->setTextFormat(Qt::PlainText);
    (*label)->setAlignment(Qt::AlignCenter);
    (*label)->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(*label);
    return bar;
}

void Arm(TRectangle *bar, bool armed)
{
    bar->setEnabled(armed);
    bar->setFill(Fill(armed));
}

QColor Fill(bool armed) { return armed ? kArmedRed : ui::kIdleBarFill; }

QColor Ink(bool armed, bool dark)
{
    // The idle test comes first, so `dark` has no effect on a grey bar and a blink that still
    // toggles it leaves the text steady.
    if (!armed)
        return ui::kIdleBarInk;
    return dark ? QColor(Qt::black) : QColor(Qt::white);
}

void SetInk(QLabel *label, bool armed, bool dark) { blockparts::setLabelColor(label, Ink(armed, dark)); }

} // namespace uploadbar
