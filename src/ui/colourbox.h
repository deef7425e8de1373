#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QString>

class QFrame;
class QLineEdit;
class QToolButton;

// A colour choice for touch screens: a button that shows the chosen colour as a round swatch
// beside its caption. A tap opens a palette of good colours and a field for any other colour
// ("#RRGGBB"). Colours are opaque: whatever is set or chosen loses its transparency, so text and
// backgrounds drawn with it never vanish.
class TColourBox : public QAbstractButton {
    Q_OBJECT
public:
    struct Swatch {
        QColor colour;
        QString name; // read out by screen readers
    };

    explicit TColourBox(QWidget *parent = nullptr);

    // The palette's colours with their names, and the captions of the field for any other colour.
    void setSwatches(const QList<Swatch> &swatches);
    void setCustomTexts(const QString &fieldName, const QString &applyText);

    QColor colour() const { return m_colour; }
    // Shows `c` (made opaque) without telling anyone: for filling the box from stored data.
    void setColour(const QColor &c);
    // Takes `c` as a user's choice: shown, and colourChosen is sent.
    void choose(const QColor &c);

    // The palette pop-up (made on the first tap).
    void openPalette();
    QFrame *palette() const { return m_popup; }

    QSize sizeHint() const override;

    // `c` with full alpha.
    static QColor opaque(const QColor &c);
    // "#RRGGBB" (or "RRGGBB") as a colour; an invalid colour for anything else.
    static QColor parseCode(const QString &text);

signals:
    void colourChosen(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void buildPalette();
    void markCurrent();
    void applyCode();
    void updateAccessibleDescription();

    QColor m_colour = Qt::black;
    QList<Swatch> m_swatches;
    QString m_fieldName;
    QString m_applyText;
    QFrame *m_popup = nullptr;
    QList<QToolButton *> m_swatchButtons;
    QLineEdit *m_code = nullptr;
    QToolButton *m_apply = nullptr;
};
