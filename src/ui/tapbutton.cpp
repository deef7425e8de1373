/*
 * Paints a button from its stored colours, radius, icon and caption, and passes each click on as
 * `tapped`. The setters only store a value and ask for a repaint, so they can be called in any
 * order. In paintEvent the background comes first, then the icon, which decides the rectangle left
 * for the caption, and last the caption fitted into it.
 */
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QPainter>
#include <QPainterPath>

TTapButton::TTapButton(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Without a focus policy a tap leaves the keyboard focus where it was, for instance in a text
    // field.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, &TTapButton::tapped);
}

void TTapButton::setIconResource(const QString &svgPath)
{
    m_iconPath = svgPath;
    update();
}

void TTapButton::setFill(const QColor &c)
{
    m_fill = c;
    update();
}

void TTapButton::setStroke(const QColor &c, double thickness)
{
    m_stroke = c;
    m_strokeWidth = thickness;
    update();
}

void TTapButton::setTextColor(const QColor &c)
{
    m_textColor = c;
    update();
}

void TTapButton::setCornerRadius(double r)
{
    m_radius = r;
    update();
}

void TTapButton::setIconFraction(double f)
{
    m_iconFraction = f;
    update();
}

void TTapButton::setCaptionBelow(bool below)
{
    m_captionBelow = below;
    update();
}

void TTapButton::setTextAlignment(Qt::Alignment a)
{
    m_textAlign = a;
    update();
}

QSize TTapButton::sizeHint() const
{
    const QFontMetrics fm(font());
    const int w = text().isEmpty() ? 48 : fm.horizontalAdvance(text()) + 32;
    return {std::max(48, w), std::max(44, fm.height() + 20)};
}

void TTapButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so insetting by half the stroke keeps the outline inside the
    // widget.
    const QRectF r =
        QRectF(rect()).adjusted(m_strokeWidth / 2, m_strokeWidth / 2, -m_strokeWidth / 2, -m_strokeWidth / 2);
    QColor fill = m_fill;
    // Darkening a fully transparent colour would show nothing, so such a button gets a translucent
    // black while pressed.
    if (isDown())
        fill = fill.alpha() == 0 ? QColor(0, 0, 0, 40) : fill.darker(120);
    if (!isEnabled() && fill.alpha() > 0)
        fill.setAlpha(fill.alpha() / 2);
    if (fill.alpha() > 0 || m_strokeWidth > 0) {
        QPainterPath path;
        path.addRoundedRect(r, m_radius, m_radius);
        p.fillPath(path, fill);
        if (m_strokeWidth > 0)
            p.strokePath(path, QPen(m_stroke, m_strokeWidth));
    }

    QRect textRect = rect().adjusted(6, 2, -6, -2);
    if (!m_iconPath.isEmpty()) {
        const bool withCaption = m_captionBelow && !text().isEmpty();
        const int captionH = withCaption ? fontMetrics().height() : 0;
        // Keep the drawing's proportions (the logo is wide, the icons square).
        const double aspect = ui::SvgAspect(m_iconPath);
        // `side` is the icon's height. A button of 100 by 50 with an aspect of 2 and no caption
        // gives min(50, 50) * 0.6 = 30, so the icon is 60 by 30.
        int side = int(std::min(width() / aspect, double(height() - captionH)) * m_iconFraction);
        const int iconW = int(side * aspect);
        const int top = (height() - side - captionH) / 2;
        const QRect iconRect((width() - iconW) / 2, top, iconW, side);
        if (!text().isEmpty() && !m_captionBelow) {
            // Icon on the left, caption beside it.
            const QRect left(6, (height() - side) / 2, side, side);
            p.drawPixmap(left, ui::SvgPixmap(m_iconPath, left.size(), devicePixelRatioF()));
            textRect.setLeft(left.right() + 8);
        } else {
            p.drawPixmap(iconRect, ui::SvgPixmap(m_iconPath, iconRect.size(), devicePixelRatioF()));
            textRect = QRect(0, iconRect.bottom(), width(), captionH + 2);
        }
    }
    if (!text().isEmpty()) {
        QColor ink = m_textColor;
        if (!isEnabled())
            ink.setAlpha(110);
        p.setPen(ink);
        // A caption too long for the button is set smaller, down to three quarters, before it
        // is cut short.
        QFont f = font();
        // With a full size of 16 the loop tries 16 down to 12 and leaves `f` at 12 if none fits;
        // elidedText then cuts the rest. A font set in points reports -1 here, so the loop is
        // skipped and the caption keeps its size.
        const int full = f.pixelSize();
        for (int size = full; size > 0 && size * 4 >= full * 3; --size) {
            f.setPixelSize(size);
            if (QFontMetrics(f).horizontalAdvance(text()) <= textRect.width())
                break;
        }
        p.setFont(f);
        p.drawText(textRect, int(m_textAlign) | Qt::TextSingleLine,
                   QFontMetrics(f).elidedText(text(), Qt::ElideRight, textRect.width()));
    }
}
