#pragma once

#include "ui/pageframe.h"

class QCheckBox;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// Page "H", the terms of use, as paragraphs under the title strip. Opened from the meta data
// editor "F" or the guided step "Q11" it shows a bottom bar with the consent box: ticking it
// returns to that page at once, and leaving the page stores the box as the profile's acceptance.
class TFrameH : public TPageFrame {
    Q_OBJECT
public:
    TFrameH(IShell &shell, QWidget *owner = nullptr);

    void initFrame() override;
    void SetLan() override;
    void ShowData() override;
    void LeavePage() override;

    // Builds the terms text anew in the scroll box.
    void PrepareTerms();
    // The pages the consent bar is shown for.
    static bool AsksConsent(const QString &returnpage);

    QWidget *Rectangle2 = nullptr; // title strip
    QLabel *Label7 = nullptr;
    QScrollArea *VertScrollBox1 = nullptr;
    QWidget *Rectangle1 = nullptr; // consent bar
    QCheckBox *CheckBox1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void FrameResized();
    void CheckBox1Change(bool ticked);

    QWidget *m_column = nullptr;
    QVBoxLayout *m_paragraphs = nullptr;
    QWidget *m_holder = nullptr;
};
