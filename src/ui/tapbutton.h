#pragma once

#include <QAbstractButton>
#include <QColor>

// A touch button: one action per tap (mouse click on the desktop), drawn as a rounded rectangle
// with an optional SVG icon and caption. Large hit area, pressed feedback.
class TTapButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TTapButton(QWidget *parent = nullptr);

    void setIconResource(const QString &svgPath);
    QString iconResource() const { return m_iconPath; }
    void setFill(const QColor &c);
    void setStroke(const QColor &c, double thickness);
    void setTextColor(const QColor &c);
    void setCornerRadius(double r);
    // Icon size as a fraction of the smaller side of the button (the rest is touch margin).
    void setIconFraction(double f);
    // Caption under the icon instead of beside it.
    void setCaptionBelow(bool below);
    void setTextAlignment(Qt::Alignment a);

    QSize sizeHint() const override;

signals:
    // One signal per tap, whichever input produced it.
    void tapped();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_iconPath;
    QColor m_fill = Qt::transparent;
    QColor m_stroke = Qt::transparent;
    QColor m_textColor{0x1a, 0x2a, 0x5a};
    double m_strokeWidth = 0;
    double m_radius = 8;
    double m_iconFraction = 0.6;
    bool m_captionBelow = false;
    Qt::Alignment m_textAlign = Qt::AlignCenter;
};
