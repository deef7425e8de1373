#include "screens/shared/categorywait.h"

#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "net/dataqueries.h"
#include "ui/busyindicator.h"
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace {
int scaled(double design, double scale) { return qMax(1, qRound(design * scale)); }
} // namespace

TCategoryWait::TCategoryWait(QWidget *parent, const QString &name) : QWidget(parent)
{
    setObjectName(name);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_busy = new TBusyIndicator(this);
    m_busy->setObjectName(name + QStringLiteral("Busy"));
    m_label = new QLabel(this);
    m_label->setObjectName(name + QStringLiteral("Label"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setStyleSheet(QStringLiteral("color: %1;").arg(ui::kMutedInk.name()));
    m_retry = new TTapButton(this);
    m_retry->setObjectName(name + QStringLiteral("Retry"));
    m_retry->setFill(ui::kButtonBlue);
    m_retry->setTextColor(Qt::white);
    m_retry->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_busy);
    row->addWidget(m_label, 1);
    row->addWidget(m_retry);
    connect(m_retry, &TTapButton::tapped, this, &TCategoryWait::Ask);

    m_giveUp = new QTimer(this);
    m_giveUp->setSingleShot(true);
    m_giveUp->setInterval(kGiveUpMs);
    connect(m_giveUp, &QTimer::timeout, this, &TCategoryWait::Failed);
    connect(&dataqueries::MainCatsEvents(), &dataqueries::TMainCatsEvents::arrived, this, &TCategoryWait::Arrived);
    connect(&dataqueries::MainCatsEvents(), &dataqueries::TMainCatsEvents::failed, this, [this] {
        // Another screen's query may fail too; this line only reports what it waits for.
        if (m_state == State::Loading)
            Failed();
    });
    SetLan();
    setScale(1);
    Show(State::Ready);
}

bool TCategoryWait::Ensure()
{
    if (!maincats.isEmpty()) {
        Show(State::Ready);
        return true;
    }
    if (m_state != State::Loading)
        Ask();
    return false;
}

void TCategoryWait::Ask()
{
    Show(State::Loading);
    m_giveUp->start();
    dataqueries::LoadMainCats();
}

void TCategoryWait::Arrived()
{
    // A reply without a single category leaves nothing to choose from.
    if (maincats.isEmpty()) {
        if (m_state == State::Loading)
            Failed();
        return;
    }
    m_giveUp->stop();
    Show(State::Ready);
    emit ready();
}

void TCategoryWait::Failed()
{
    m_giveUp->stop();
    if (maincats.isEmpty())
        Show(State::Failed);
}

void TCategoryWait::Show(State state)
{
    m_state = state;
    m_label->setText(state == State::Failed ? lan(1400) : lan(154));
    m_label->setAccessibleName(m_label->text());
    m_busy->setVisible(state == State::Loading);
    m_busy->setAnimating(state == State::Loading);
    m_retry->setVisible(state == State::Failed);
    setVisible(state != State::Ready);
}

void TCategoryWait::SetLan()
{
    m_busy->setAccessibleName(lan(154));
    m_retry->setText(lan(1042));
    m_retry->setAccessibleName(lan(1042));
    if (m_state != State::Ready)
        Show(m_state);
}

void TCategoryWait::setScale(double scale)
{
    layout()->setSpacing(scaled(10, scale));
    m_busy->setFixedSize(scaled(22, scale), scaled(22, scale));
    ui::SetScaledFont(m_label, 13, scale);
    ui::SetScaledFont(m_retry, 14, scale, true);
    m_retry->setFixedHeight(scaled(38, scale));
    m_retry->setMinimumWidth(scaled(110, scale));
}

void TCategoryWait::FillChooser(QComboBox *box, int selectId)
{
    box->clear();
    for (const tMainCat &cat : maincats)
        box->addItem(cat.title, cat.id);
    box->setCurrentIndex(box->findData(selectId));
}
