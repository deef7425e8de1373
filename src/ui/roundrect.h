#pragma once

#include <QColor>
#include <QWidget>

class QGraphicsOpacityEffect;

// A rectangle with rounded corners, optional border and soft shadow, and an opacity that also
// fades its children (toasts, dialogs, panels).
class TRoundRect : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)
public:
    explicit TRoundRect(QWidget *parent = nullptr);

    void setFill(const QColor &c);
    QColor fill() const { return m_fill; }
    void setStroke(const QColor &c, double thickness);
    void setCornerRadius(double r);
    void setShadow(bool on);
    bool hasShadow() const { return m_shadow; }

    double opacity() const;
    void setOpacity(double o);

signals:
    // A tap on the rectangle itself (not on a child that takes the tap).
    void tapped();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QColor m_fill = Qt::white;
    QColor m_stroke = Qt::transparent;
    double m_strokeWidth = 0;
    double m_radius = 0;
    bool m_shadow = false;
    bool m_pressed = false;
    QGraphicsOpacityEffect *m_effect = nullptr;
};
