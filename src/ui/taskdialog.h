#pragma once

#include "ui/roundrect.h"

#include <QList>

class QLabel;
class QHBoxLayout;
class TTapButton;

// A question card: title, instruction, content (simple HTML built by the caller with outside
// values escaped), an optional footer, and custom buttons numbered from 100.
class TTaskDialog : public TRoundRect {
    Q_OBJECT
public:
    static constexpr int kFirstButtonId = 100;

    explicit TTaskDialog(QWidget *parent = nullptr);

    void setTitle(const QString &s);
    void setInstruction(const QString &s);
    void setContent(const QString &html);
    void setFooter(const QString &s);
    void setExpandedText(const QString &s);
    QString title() const;
    QString instruction() const;
    QString content() const;
    QString footer() const;

    void ClearCustomButtons();
    // Adds a button; its id is 100 for the first, 101 for the second...
    TTapButton *AddCustomButton(const QString &caption);
    QList<TTapButton *> customButtons() const { return m_buttons; }

    // Sizes and centres the card in its parent for the given scale.
    void Layout(double scale);

signals:
    void DialogButtonClick(int buttonId);

private:
    QLabel *m_title;
    QLabel *m_instruction;
    QLabel *m_content;
    QLabel *m_expanded;
    QLabel *m_footer;
    QHBoxLayout *m_buttonRow;
    QList<TTapButton *> m_buttons;
    double m_scale = 1.0;
};
