/*
 * Draws a rounded box with an optional shadow and fades it together with its children through a
 * graphics effect. The effect is made at the first opacity below 1 and then kept, even when the
 * opacity returns to 1.
 */
#include "ui/roundrect.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>

TRoundRect::TRoundRect(QWidget *parent) : TRectangle(parent)
{
    setFill(Qt::white);
    setHitTest(true);
}

void TRoundRect::setShadow(bool on)
{
    m_shadow = on;
    update();
}

double TRoundRect::opacity() const { return m_effect ? m_effect->opacity() : 1.0; }

void TRoundRect::setOpacity(double o)
{
    o = std::clamp(o, 0.0, 1.0);
    if (o >= 1.0 && !m_effect)
        return;
    if (!m_effect) {
        m_effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(m_effect);
    }
    m_effect->setOpacity(o);
}

void TRoundRect::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double inset = m_shadow ? 5 : 0;
    const QRectF box = QRectF(rect()).adjusted(0, 0, -inset, -inset);
    if (m_shadow) {
        // A soft drop shadow below and to the right, painted as a few widening translucent layers.
        const double radius = cornerRadius();
        // The layers overlap, so their faint alpha adds up: four deep near the box, a single one
        // at the outer rim.
        for (int i = 4; i >= 1; --i) {
            QPainterPath s;
            s.addRoundedRect(box.translated(2, 3).adjusted(-i, -i, i, i), radius + i, radius + i);
            p.fillPath(s, QColor(0, 0, 0, 14));
        }
    }
    paintShape(p, box);
}
