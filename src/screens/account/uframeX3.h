#pragma once

#include "screens/account/accountform.h"
#include "ui/pageframe.h"

class QLabel;
class QLineEdit;
class TTapButton;

// Page "X3": confirms a new account with the 7-character code the server mailed.
class TFrameX3 : public TPageFrame {
    Q_OBJECT
public:
    TFrameX3(IShell &shell, QWidget *owner = nullptr);

    void initFrame() override;
    void SetLan() override;
    void ShowData() override;
    void Edit2Typing();
    void CornerButton6Click();
    void FrameResized();

    QWidget *HeaderRect = nullptr;
    QLabel *Label3 = nullptr; // title
    QLineEdit *Edit2 = nullptr;
    QLabel *Label2 = nullptr;
    TTapButton *CornerButton6 = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    accountform::Form m_form;
    QLabel *m_codeCaption = nullptr;
};
