/*
 * Paints a card-like button with a caption and an optional arrow, and passes each click on as
 * tapped(). The setters only store a value and ask for a repaint; all geometry is worked out from
 * the current size while painting.
 */
#include "ui/cornerbutton.h"
#include "ui/uistyle.h"

#include <QPainter>
#include <QPainterPath>

TCornerButton::TCornerButton(QWidget *parent) : QAbstractButton(parent)
{
    ui::InitResources();
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, &TCornerButton::tapped);
}

void TCornerButton::setTextColor(const QColor &c)
{
    m_textColor = c;
    update();
}

void TCornerButton::setFill(const QColor &c)
{
    m_fill = c;
    update();
}

void TCornerButton::setArrowResource(const QString &svgPath)
{
    m_arrow = svgPath;
    update();
}

QSize TCornerButton::sizeHint() const
{
    const QFontMetrics fm(font());
    // A font 16 pixels high gives a button 36 high and 48 wider than its caption.
    return {fm.horizontalAdvance(text()) + fm.height() * 3, fm.height() * 2 + 4};
}

void TCornerButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The bottom is inset one pixel more than the other sides to leave room for the shadow, which
    // is the same shape moved down.
    const QRectF frame = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -2.5);
    // A frame 28 high gets a radius of 8; from 42 upwards it stays at 12.
    const double radius = std::min(12.0, frame.height() / 3.5);

    // A soft drop shadow under a white card with a thin border.
    QPainterPath shadow;
    shadow.addRoundedRect(frame.translated(0, 1.5), radius, radius);
    p.fillPath(shadow, QColor(20, 30, 60, 28));
    QPainterPath card;
    card.addRoundedRect(frame, radius, radius);
    p.fillPath(card, isDown() ? m_fill.darker(112) : m_fill);
    p.strokePath(card, QPen(QColor(0xC9, 0xD0, 0xDE), 1));

    // With a frame 40 high the arrow is 24 pixels square and the padding 12.
    const int side = int(frame.height() * 0.62);
    const int pad = std::max(8, int(frame.height() * 0.3));
    QRect textRect = rect().adjusted(pad, 0, -pad, -1);
    if (!m_arrow.isEmpty()) {
        const QRect arrow(int(frame.right()) - pad / 2 - side, (height() - side) / 2, side, side);
        p.drawPixmap(arrow, ui::SvgPixmap(m_arrow, arrow.size(), devicePixelRatioF()));
        // The caption ends 6 pixels before the arrow and is elided to that width, so the two do
        // not overlap.
        textRect.setRight(arrow.left() - 6);
    }
    QColor ink = m_textColor;
    if (!isEnabled())
        ink.setAlpha(110);
    p.setPen(ink);
    p.setFont(font());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}
