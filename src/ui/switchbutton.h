#pragma once

#include <QAbstractButton>

// An on/off switch as phones draw it: the caption at the left, a rounded track with a knob at
// the right; the whole row toggles it. Read out by screen readers as a check box with its caption.
class TSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit TSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
};
