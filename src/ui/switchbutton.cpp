/*
 * Draws a checkable button as a caption with a sliding-knob track; the toggling itself comes from
 * QAbstractButton. Both sizeHint and paintEvent derive the track height from the font, so the two
 * formulas must stay in step.
 */
#include "ui/switchbutton.h"

#include <QPainter>

namespace {
const QColor kOn{0x1E, 0x90, 0xFF};
const QColor kOff{0xB8, 0xBE, 0xC6};
} // namespace

TSwitch::TSwitch(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize TSwitch::sizeHint() const
{
    const QFontMetrics fm(font());
    const int trackH = fm.height() + 6;
    return {fm.horizontalAdvance(text()) + 12 + 2 * trackH, std::max(trackH + 16, fm.height() + 16)};
}

void TSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int trackH = fontMetrics().height() + 6;
    // The track is twice as wide as high and ends 2 pixels from the right edge. A font height of
    // 16 gives a track of 44 by 22 with a knob of 16.
    const QRectF track(width() - 2 * trackH - 2, (height() - trackH) / 2.0, 2 * trackH, trackH);
    QColor fill = isChecked() ? kOn : kOff;
    if (!isEnabled())
        fill.setAlpha(110);
    p.setPen(hasFocus() ? QPen(kOn.darker(140), 2) : Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(track, trackH / 2.0, trackH / 2.0);
    const double knob = trackH - 6;
    // The knob keeps 3 pixels from the track's end on either side.
    const double x = isChecked() ? track.right() - 3 - knob : track.left() + 3;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 3, knob, knob));
    p.setPen(isEnabled() ? QColor(0x20, 0x20, 0x28) : QColor(0x90, 0x90, 0x98));
    const QRectF textRect(0, 0, track.left() - 10, height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text());
}
