/*
 * Draws a rounded shape and turns a press and release into a tap. The press stores its position, a
 * move beyond the drag distance cancels the tap, and the release emits tapped only if the press
 * still stands and ends inside. The constructor makes the widget transparent to the mouse, so
 * setHitTest(true) has to come first.
 */
#include "ui/trectangle.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

TRectangle::TRectangle(QWidget *parent) : QWidget(parent) { setHitTest(false); }

void TRectangle::setFill(const QColor &c)
{
    m_fill = c;
    update();
}

void TRectangle::setStroke(const QColor &c, double thickness)
{
    m_stroke = c;
    m_strokeWidth = thickness;
    update();
}

void TRectangle::setCornerRadius(double r)
{
    m_radius = r;
    update();
}

void TRectangle::setHitTest(bool on) { setAttribute(Qt::WA_TransparentForMouseEvents, !on); }

void TRectangle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintShape(p, rect());
}

void TRectangle::paintShape(QPainter &p, const QRectF &box) const
{
    // A pen is centred on its path, so a stroke of 4 insets the path by 2 and its outer edge meets
    // the box.
    const double inset = hasStroke() ? m_strokeWidth / 2 : 0;
    QPainterPath path;
    path.addRoundedRect(box.adjusted(inset, inset, -inset, -inset), m_radius, m_radius);
    if (m_fill.alpha() > 0)
        p.fillPath(path, m_fill);
    if (hasStroke())
        p.strokePath(path, QPen(m_stroke, m_strokeWidth));
}

void TRectangle::mousePressEvent(QMouseEvent *e)
{
    m_pressed = e->button() == Qt::LeftButton;
    m_pressPos = e->position().toPoint();
    e->accept();
}

void TRectangle::mouseMoveEvent(QMouseEvent *e)
{
    // Moving back does not restore the tap. With a drag distance of 10, a move of 6 across and 6
    // down counts as 12 and cancels it.
    if (m_pressed && (e->position().toPoint() - m_pressPos).manhattanLength() > QApplication::startDragDistance())
        m_pressed = false; // a swipe, not a tap
    e->ignore();
}

void TRectangle::mouseReleaseEvent(QMouseEvent *e)
{
    const bool tap = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_pressed = false;
    e->accept();
    if (tap)
        emit tapped();
}
