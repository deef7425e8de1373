#include "ui/roundrect.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

TRoundRect::TRoundRect(QWidget *parent) : QWidget(parent) {}

void TRoundRect::setFill(const QColor &c)
{
    m_fill = c;
    update();
}

void TRoundRect::setStroke(const QColor &c, double thickness)
{
    m_stroke = c;
    m_strokeWidth = thickness;
    update();
}

void TRoundRect::setCornerRadius(double r)
{
    m_radius = r;
    update();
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
    QRectF r = QRectF(rect()).adjusted(m_strokeWidth / 2, m_strokeWidth / 2, -m_strokeWidth / 2 - inset,
                                       -m_strokeWidth / 2 - inset);
    if (m_shadow) {
        // A soft drop shadow below and to the right, painted as a few widening translucent layers.
        for (int i = 4; i >= 1; --i) {
            QPainterPath s;
            s.addRoundedRect(r.translated(2, 3).adjusted(-i, -i, i, i), m_radius + i, m_radius + i);
            p.fillPath(s, QColor(0, 0, 0, 14));
        }
    }
    QPainterPath path;
    path.addRoundedRect(r, m_radius, m_radius);
    p.fillPath(path, m_fill);
    if (m_strokeWidth > 0)
        p.strokePath(path, QPen(m_stroke, m_strokeWidth));
}

void TRoundRect::mousePressEvent(QMouseEvent *e)
{
    m_pressed = e->button() == Qt::LeftButton;
    e->accept();
}

void TRoundRect::mouseReleaseEvent(QMouseEvent *e)
{
    const bool inside = rect().contains(e->position().toPoint());
    if (m_pressed && inside)
        emit tapped();
    m_pressed = false;
    e->accept();
}
