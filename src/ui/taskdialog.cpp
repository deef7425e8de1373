/*
 * Builds a hidden card of stacked labels above a right-aligned button row and sizes it inside its
 * parent. The text setters fill a label and show it only when its text is non-empty, but leave the
 * card's size alone, so Layout has to run after them. AddCustomButton runs Layout itself with the
 * last scale used; ClearCustomButtons does not. A tap on a button leaves the card as a
 * DialogButtonClick signal with that button's id.
 */
#include "ui/taskdialog.h"
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QLabel *makeLabel(QWidget *parent, const char *name, Qt::TextFormat format)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    l->setTextFormat(format);
    l->setVisible(false);
    return l;
}
} // namespace

TTaskDialog::TTaskDialog(QWidget *parent) : TRoundRect(parent)
{
    setFill(Qt::white);
    setCornerRadius(12);
    setShadow(true);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(20, 18, 25, 23); // right/bottom include the shadow
    v->setSpacing(10);
    // Titles and instructions can carry outside text (ad titles, interest texts): plain text only.
    m_title = makeLabel(this, "qdlgTitle", Qt::PlainText);
    m_instruction = makeLabel(this, "qdlgInstruction", Qt::PlainText);
    m_content = makeLabel(this, "qdlgContent", Qt::RichText);
    m_expanded = makeLabel(this, "qdlgExpanded", Qt::PlainText);
    m_footer = makeLabel(this, "qdlgFooter", Qt::PlainText);
    m_title->setStyleSheet("color:#1a2a5a;");
    m_instruction->setStyleSheet("color:#0000c8;");
    m_content->setStyleSheet("color:#303038;");
    m_footer->setStyleSheet("color:#707078;");
    v->addWidget(m_title);
    v->addWidget(m_instruction);
    v->addWidget(m_content);
    v->addWidget(m_expanded);
    v->addWidget(m_footer);
    v->addSpacing(6);
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setSpacing(12);
    m_buttonRow->addStretch(1);
    v->addLayout(m_buttonRow);
    setVisible(false);
}

static void setLabelText(QLabel *l, const QString &s)
{
    l->setText(s);
    l->setVisible(!s.isEmpty());
}

void TTaskDialog::setTitle(const QString &s) { setLabelText(m_title, s); }
void TTaskDialog::setInstruction(const QString &s) { setLabelText(m_instruction, s); }
void TTaskDialog::setContent(const QString &html) { setLabelText(m_content, html); }
void TTaskDialog::setFooter(const QString &s) { setLabelText(m_footer, s); }
void TTaskDialog::setExpandedText(const QString &s) { setLabelText(m_expanded, s); }
QString TTaskDialog::title() const { return m_title->text(); }
QString TTaskDialog::instruction() const { return m_instruction->text(); }
QString TTaskDialog::content() const { return m_content->text(); }
QString TTaskDialog::footer() const { return m_footer->text(); }

// deleteLater keeps each button alive until control returns to the event loop, so this can run
// from a DialogButtonClick handler while the tapped button is still emitting.
void TTaskDialog::ClearCustomButtons()
{
    for (TTapButton *b : m_buttons)
        b->deleteLater();
    for (TTapButton *b : m_buttons) {
        m_buttonRow->removeWidget(b);
        b->hide();
        // Ids restart at 100, so a new button may be named qdlgButton100 while the old one still
        // awaits deletion; the emptied name keeps a lookup by name from finding the old one.
        b->setObjectName(QString());
    }
    m_buttons.clear();
}

TTapButton *TTaskDialog::AddCustomButton(const QString &caption)
{
    const int id = kFirstButtonId + int(m_buttons.size());
    auto *b = new TTapButton(this);
    b->setObjectName(QStringLiteral("qdlgButton%1").arg(id));
    b->setText(caption);
    // Read before the append below, so only the first button since the last clear gets the dark
    // fill.
    const bool primary = m_buttons.isEmpty();
    b->setFill(primary ? QColor(0x1a, 0x2a, 0x5a) : QColor(0xee, 0xee, 0xf2));
    b->setTextColor(primary ? Qt::white : QColor(0x1a, 0x2a, 0x5a));
    b->setCornerRadius(8);
    connect(b, &TTapButton::tapped, this, [this, id] { emit DialogButtonClick(id); });
    m_buttons.append(b);
    m_buttonRow->addWidget(b);
    Layout(m_scale);
    return b;
}

void TTaskDialog::Layout(double scale)
{
    m_scale = scale > 0 ? scale : 1.0;
    ui::SetScaledFont(m_title, 17, m_scale, true);
    ui::SetScaledFont(m_instruction, 15, m_scale, true);
    ui::SetScaledFont(m_content, 14, m_scale);
    ui::SetScaledFont(m_expanded, 13, m_scale);
    ui::SetScaledFont(m_footer, 12, m_scale);
    for (TTapButton *b : m_buttons) {
        ui::SetScaledFont(b, 15, m_scale, true);
        b->setMinimumHeight(int(44 * m_scale));
        b->setMinimumWidth(int(96 * m_scale));
    }
    QWidget *p = parentWidget();
    if (!p)
        return;
    // In a parent 360 wide at scale 1 this gives min(328, 440) = 328; in one 600 wide the 440 cap
    // applies.
    const int w = std::min(p->width() - int(32 * m_scale), int(440 * m_scale));
    setFixedWidth(std::max(200, w));
    // Fonts and width have just changed, so the layout is recomputed before the height is asked
    // for.
    layout()->activate();
    // Wrapped text makes the height depend on the width; a result of 0 or less means it does not,
    // and the size hint serves instead.
    const int h =
        std::min(heightForWidth(width()) > 0 ? heightForWidth(width()) : sizeHint().height(), p->height() - 20);
    // The minimum hint wins over the cap of the parent's height less 20.
    setFixedHeight(std::max(h, minimumSizeHint().height()));
    move((p->width() - width()) / 2, std::max(10, (p->height() - height()) / 2));
}
