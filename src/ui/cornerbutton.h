#pragma once

#include <QAbstractButton>
#include <QColor>

// A rounded button with a caption at the left and an arrow at the right, the look of the
// "go somewhere" buttons of the screens. One tapped() per tap (a mouse click on the desktop).
class TCornerButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TCornerButton(QWidget *parent = nullptr);

    void setTextColor(const QColor &c);
    QColor textColor() const { return m_textColor; }
    void setFill(const QColor &c);
    // An empty path shows no arrow.
    void setArrowResource(const QString &svgPath);

    QSize sizeHint() const override;

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_textColor{0x00, 0x00, 0xFF};
    QColor m_fill{0xFF, 0xFF, 0xFF};
    QString m_arrow = QStringLiteral(":/ui/icons/arrowright.svg");
};
