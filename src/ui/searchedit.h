#pragma once

#include <QLineEdit>

class QAction;

// A search field: a find button (magnifier) at the left, a clear button at the right that shows
// while there is text, a rounded frame, and a keyboard whose return key reads "search". It keeps
// a number for its screen (the id of a chosen entry, 0 when none).
//
// The find button and the clear button are actions named "<objectName>Find" and
// "<objectName>Clear" once the field has its name (setButtonNames), so tests can trigger them.
class TSearchEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TSearchEdit(QWidget *parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Names the two buttons after the field.
    void setButtonNames();
    QAction *findAction() const { return m_find; }
    QAction *clearAction() const { return m_clear; }
    // The texts of the find and clear icons, read out by screen readers (the icons show none).
    void setActionTexts(const QString &find, const QString &clear);

    // Corner radius follows the height; the frame is redrawn by the style sheet.
    void setFieldHeight(int height);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void findClicked();
    void clearClicked();
    void focusEntered();

protected:
    void focusInEvent(QFocusEvent *e) override;

private:
    void updateClearButton();

    QAction *m_find = nullptr;
    QAction *m_clear = nullptr;
    int m_tag = 0;
};
