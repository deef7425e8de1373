#pragma once

#include <QVariantAnimation>
#include <QWidget>

// A spinning arc that shows work in progress; it spins only while animating and visible.
class TBusyIndicator : public QWidget {
    Q_OBJECT
public:
    explicit TBusyIndicator(QWidget *parent = nullptr);

    void setAnimating(bool on);
    bool animating() const { return m_spin.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QVariantAnimation m_spin;
    int m_angle = 0;
};
