#pragma once

#include <QColor>
#include <QPoint>
#include <QString>
#include <QWidget>

class QPainter;

// A plain rectangle control: fill, stroke, rounded corners, and a tap that is told apart from a
// drag (so a block in a scrolling list does not fire while the list is being swiped). It carries
// a number and a text for whoever handles its tap, as list blocks need.
class TRectangle : public QWidget {
    Q_OBJECT
public:
    explicit TRectangle(QWidget *parent = nullptr);

    void setFill(const QColor &c);
    QColor fill() const { return m_fill; }
    // A transparent colour or a thickness of 0 draws no stroke.
    void setStroke(const QColor &c, double thickness = 1);
    QColor stroke() const { return m_stroke; }
    double strokeThickness() const { return m_strokeWidth; }
    bool hasStroke() const { return m_strokeWidth > 0 && m_stroke.alpha() > 0; }
    void setCornerRadius(double r);
    double cornerRadius() const { return m_radius; }

    // Whether touches end here (true) or pass to the control underneath.
    void setHitTest(bool on);
    bool hitTest() const { return !testAttribute(Qt::WA_TransparentForMouseEvents); }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    QString tagString() const { return m_tagString; }
    void setTagString(const QString &s) { m_tagString = s; }

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent *) override;
    // Fills and strokes the rounded shape in `box` (the stroke lies inside it).
    void paintShape(QPainter &p, const QRectF &box) const;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QColor m_fill = Qt::transparent;
    QColor m_stroke = Qt::transparent;
    double m_strokeWidth = 0;
    double m_radius = 0;
    int m_tag = 0;
    QString m_tagString;
    bool m_pressed = false;
    QPoint m_pressPos;
};
