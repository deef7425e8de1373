#pragma once

#include "ui/trectangle.h"

class QGraphicsOpacityEffect;

// A white rounded rectangle that takes taps, with an optional soft shadow and an opacity that
// also fades its children (toasts, dialogs, panels).
class TRoundRect : public TRectangle {
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)
public:
    explicit TRoundRect(QWidget *parent = nullptr);

    void setShadow(bool on);
    bool hasShadow() const { return m_shadow; }

    double opacity() const;
    void setOpacity(double o);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_shadow = false;
    QGraphicsOpacityEffect *m_effect = nullptr;
};
