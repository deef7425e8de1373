#include "ui/pageframe.h"
#include "common/shellstate.h"
#include "ui/uistyle.h"

#include <QLabel>
#include <QVBoxLayout>

TPageFrame::TPageFrame(IShell &shell, QWidget *owner) : QWidget(owner), m_shell(&shell)
{
    // A plain child widget does not fill its background by default, so without this the white set
    // below would not show.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

TPlaceholderFrame::TPlaceholderFrame(IShell &shell, const QString &code, const QString &frameClass, QWidget *owner)
    : TPageFrame(shell, owner), m_code(code)
{
    setObjectName(frameClass);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(24, 24, 24, 24);
    v->setSpacing(12);
    // Stretches of 2 above and 3 below put the group a little above the middle.
    v->addStretch(2);
    m_icon = new QLabel(this);
    m_icon->setObjectName("PlaceholderIcon");
    m_icon->setAlignment(Qt::AlignCenter);
    m_title = new QLabel(this);
    m_title->setObjectName("PlaceholderTitle");
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setText(QStringLiteral("Page %1").arg(code));
    m_title->setStyleSheet("color:#1a2a5a;");
    m_note = new QLabel(this);
    m_note->setObjectName("PlaceholderNote");
    m_note->setTextFormat(Qt::PlainText);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    m_note->setText(QStringLiteral("This screen (%1) is not built yet.").arg(frameClass));
    m_note->setStyleSheet("color:#606068;");
    v->addWidget(m_icon);
    v->addWidget(m_title);
    v->addWidget(m_note);
    v->addStretch(3);
    // Comes last because SetLan uses all three labels.
    SetLan();
}

void TPlaceholderFrame::SetLan()
{
    const double s = uiscale > 0 ? uiscale : 1.0;
    ui::SetScaledFont(m_title, 22, s, true);
    ui::SetScaledFont(m_note, 14, s);
    const int side = int(96 * s);
    m_icon->setPixmap(ui::SvgPixmap(":/ui/icons/placeholder.svg", QSize(side, side), devicePixelRatioF()));
}
