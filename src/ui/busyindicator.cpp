/*
 * Draws a faint ring with a dark arc circling on it; an endless animation stores the angle and
 * asks for each repaint.
 */
#include "ui/busyindicator.h"

#include <QPainter>

TBusyIndicator::TBusyIndicator(QWidget *parent) : QWidget(parent)
{
    // Clicks pass through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spin.setStartValue(0);
    m_spin.setEndValue(360);
    m_spin.setDuration(900);
    m_spin.setLoopCount(-1);
    connect(&m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_angle = v.toInt();
        update();
    });
}

void TBusyIndicator::setAnimating(bool on)
{
    if (on && !animating())
        m_spin.start();
    else if (!on && animating())
        m_spin.stop();
}

void TBusyIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(width(), height());
    const double pen = std::max(2.0, side / 9.0);
    // A centred square, inset by the pen width because half of the stroke falls outside the
    // ellipse's line.
    const QRectF r((width() - side) / 2.0 + pen, (height() - side) / 2.0 + pen, side - 2 * pen, side - 2 * pen);
    p.setPen(QPen(QColor(26, 42, 90, 50), pen));
    p.drawEllipse(r);
    p.setPen(QPen(QColor(26, 42, 90), pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts sixteenths of a degree anticlockwise, so the minus sign turns the 100 degree arc
    // clockwise.
    p.drawArc(r, -m_angle * 16, 100 * 16);
}
