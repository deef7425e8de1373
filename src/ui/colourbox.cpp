/*
 * Draws a button with a round swatch and a caption, and on a click opens a pop-up palette that is
 * built the first time it is needed. A tapped swatch and a typed code both end in choose(), which
 * stores the colour through setColour() and then emits colourChosen; setColour() alone stays
 * silent. The stored colour is the one state everything else follows: the painted swatch, the
 * checked palette button, the text of the code field and the accessible description are all
 * derived from it. openPalette() brings the palette up to date before it shows it.
 */
#include "ui/colourbox.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kSwatchesPerRow = 8;
const QColor kBorder{0xC9, 0xD3, 0xE0};
// Marks both the focused box and the checked swatch, so the two read as the same kind of
// highlight.
const QColor kMark{0x1E, 0x90, 0xFF};

QString CodeOf(const QColor &c) { return c.name(QColor::HexRgb).toUpper(); }

} // namespace

// The clicked signal also comes from the keyboard, so with strong focus the palette opens by Space
// as well as by a tap.
TColourBox::TColourBox(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &TColourBox::openPalette);
    updateAccessibleDescription();
}

// An invalid colour turns into opaque black, so a failed parse passed on from a caller still gives
// something that can be drawn.
QColor TColourBox::opaque(const QColor &c)
{
    QColor o = c.isValid() ? c : QColor(Qt::black);
    o.setAlpha(255);
    return o;
}

// Exactly six hex digits pass: " 1e90ff " gives #1E90FF, while "#FFF" and colour names, which
// QColor itself would accept, give an invalid colour. Callers test isValid() before using the
// result.
QColor TColourBox::parseCode(const QString &text)
{
    static const QRegularExpression code(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
    const QRegularExpressionMatch m = code.match(text.trimmed());
    if (!m.hasMatch())
        return QColor();
    return QColor(QLatin1Char('#') + m.captured(1));
}

void TColourBox::setSwatches(const QList<Swatch> &swatches)
{
    m_swatches = swatches;
    if (m_popup) {
        delete m_popup;
        m_popup = nullptr;
        m_swatchButtons.clear();
    }
}

void TColourBox::setCustomTexts(const QString &fieldName, const QString &applyText)
{
    m_fieldName = fieldName;
    m_applyText = applyText;
    if (m_code) {
        m_code->setAccessibleName(fieldName);
        m_apply->setText(applyText);
        m_apply->setAccessibleName(applyText);
    }
}

void TColourBox::setColour(const QColor &c)
{
    // The colour is stored first because the three calls after it read m_colour.
    m_colour = opaque(c);
    updateAccessibleDescription();
    markCurrent();
    update();
}

void TColourBox::choose(const QColor &c)
{
    setColour(c);
    emit colourChosen(m_colour);
}

void TColourBox::updateAccessibleDescription()
{
    // The swatch's name when it is one of the palette, else its code.
    QString said = CodeOf(m_colour);
    // m_colour always has full alpha, so the swatch colour is made opaque before the comparison; a
    // translucent swatch would otherwise never match. When two swatches share a colour the later
    // name is used.
    for (const Swatch &s : m_swatches)
        if (opaque(s.colour) == m_colour)
            said = s.name;
    setAccessibleDescription(said);
}

// With a font height of 16 the swatch is 24, the width is 52 plus the caption and the height is
// 36.
QSize TColourBox::sizeHint() const
{
    const QFontMetrics fm(font());
    const int swatch = fm.height() + 8;
    return {swatch + 16 + fm.horizontalAdvance(text()) + 12, std::max(swatch + 12, fm.height() + 20)};
}

void TColourBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside the
    // widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(hasFocus() ? kMark : kBorder, hasFocus() ? 2 : 1));
    p.setBrush(isDown() ? QColor(0xE8, 0xEE, 0xF6) : QColor(Qt::white));
    p.drawRoundedRect(r, 8, 8);
    // The swatch shrinks with a low box: at a height of 36 the rounded frame is 35 high, which
    // leaves min(23, 24) = 23.
    const double side = std::min(r.height() - 12, double(fontMetrics().height() + 8));
    const QRectF swatch(r.left() + 8, r.center().y() - side / 2, side, side);
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    p.setBrush(m_colour);
    p.drawEllipse(swatch);
    p.setPen(isEnabled() ? QColor(0x20, 0x20, 0x28) : QColor(0x90, 0x90, 0x98));
    const QRectF textRect(swatch.right() + 8, r.top(), r.right() - swatch.right() - 14, r.height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(text(), Qt::ElideRight, int(textRect.width())));
}

void TColourBox::buildPalette()
{
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setObjectName(objectName() + QStringLiteral("Palette"));
    m_popup->setFrameShape(QFrame::StyledPanel);
    // The selector uses the object name, so the name has to be set before this line; it also keeps
    // the border off the frames of child widgets.
    m_popup->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 1px solid %2; border-radius: 10px; }")
                               .arg(m_popup->objectName(), kBorder.name()));
    auto *column = new QVBoxLayout(m_popup);
    const int unit = fontMetrics().height();
    column->setContentsMargins(unit / 2, unit / 2, unit / 2, unit / 2);
    column->setSpacing(unit / 2);
    auto *grid = new QGridLayout;
    grid->setSpacing(unit / 3);
    const int side = unit * 2;
    for (int i = 0; i < m_swatches.size(); ++i) {
        const Swatch &s = m_swatches.at(i);
        auto *b = new QToolButton(m_popup);
        b->setObjectName(QStringLiteral("Swatch%1").arg(i));
        b->setCheckable(true);
        b->setFixedSize(side, side);
        b->setAccessibleName(s.name);
        b->setToolTip(s.name);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid rgba(0,0,0,60);"
                                        " border-radius: %2px; }"
                                        "QToolButton:checked { border: 3px solid %3; }")
                             .arg(opaque(s.colour).name(), QString::number(side / 2), kMark.name()));
        const QColor colour = s.colour;
        connect(b, &QToolButton::clicked, this, [this, colour] {
            // A click toggles a checkable button, so tapping the colour already chosen would
            // uncheck it; choose() reaches markCurrent(), which sets the check again.
            choose(colour);
            m_popup->hide();
        });
        // Swatch 10 lands in row 1, column 2.
        grid->addWidget(b, i / kSwatchesPerRow, i % kSwatchesPerRow);
        m_swatchButtons.append(b);
    }
    column->addLayout(grid);

    auto *custom = new QHBoxLayout;
    custom->setSpacing(unit / 2);
    m_code = new QLineEdit(m_popup);
    m_code->setObjectName(QStringLiteral("ColourCode"));
    m_code->setMaxLength(7);
    m_code->setPlaceholderText(QStringLiteral("#RRGGBB"));
    // The pattern accepts unfinished codes, so Enter on "#12" still reaches applyCode(), which
    // does the strict check.
    m_code->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("#?[0-9A-Fa-f]{0,6}")), m_code));
    m_code->setMinimumHeight(side);
    connect(m_code, &QLineEdit::returnPressed, this, &TColourBox::applyCode);
    m_apply = new QToolButton(m_popup);
    m_apply->setObjectName(QStringLiteral("ColourApply"));
    m_apply->setMinimumHeight(side);
    m_apply->setCursor(Qt::PointingHandCursor);
    connect(m_apply, &QToolButton::clicked, this, &TColourBox::applyCode);
    custom->addWidget(m_code, 1);
    custom->addWidget(m_apply);
    column->addLayout(custom);
    // Both widgets exist from here on, so the stored captions can be put on them.
    setCustomTexts(m_fieldName, m_applyText);
}

void TColourBox::applyCode()
{
    const QColor c = parseCode(m_code->text());
    if (!c.isValid()) {
        // The palette stays open and the rejected text is selected, so the next key replaces it.
        m_code->selectAll();
        return;
    }
    choose(c);
    m_popup->hide();
}

void TColourBox::markCurrent()
{
    // Button i belongs to swatch i, so the two lists must keep the same order and length.
    for (int i = 0; i < m_swatchButtons.size(); ++i)
        m_swatchButtons.at(i)->setChecked(opaque(m_swatches.at(i).colour) == m_colour);
    if (m_code)
        m_code->setText(CodeOf(m_colour));
}

void TColourBox::openPalette()
{
    if (!m_popup)
        buildPalette();
    // The pop-up is a window of its own: it takes the box's font, which its style sheet would
    // otherwise keep from the field and the button.
    for (QWidget *w :
         {static_cast<QWidget *>(m_popup), static_cast<QWidget *>(m_code), static_cast<QWidget *>(m_apply)})
        w->setFont(font());
    markCurrent();
    m_popup->adjustSize();
    // Under the box, moved up or left where the window ends.
    const QRect window = this->window()->geometry();
    // Global coordinates, like the window geometry they are compared with. For a window bottom at
    // 800 and a box 36 high at 700, the palette would start at 740; if it is 200 high it does not
    // fit and goes above the box, at 700 - 200 - 4 = 496.
    QPoint at = mapToGlobal(QPoint(0, height() + 4));
    const QSize size = m_popup->sizeHint();
    if (at.x() + size.width() > window.right())
        at.setX(std::max(window.left(), window.right() - size.width()));
    if (at.y() + size.height() > window.bottom())
        at.setY(std::max(window.top(), mapToGlobal(QPoint(0, 0)).y() - size.height() - 4));
    m_popup->move(at);
    m_popup->show();
    // The palette holds the focus on its chosen (or first) colour, not in the code field: a field
    // with the focus would bring a phone's keyboard up over the palette. Tab reaches the field.
    QToolButton *current = m_swatchButtons.isEmpty() ? nullptr : m_swatchButtons.first();
    // Relies on the checks markCurrent() has just set; a colour that is not in the palette leaves
    // the first swatch with the focus.
    for (QToolButton *b : std::as_const(m_swatchButtons))
        if (b->isChecked())
            current = b;
    if (current)
        current->setFocus(Qt::PopupFocusReason);
    else
        m_popup->setFocus(Qt::PopupFocusReason);
}
