#pragma once

#include "screens/account/accountform.h"

class QLabel;
class QLineEdit;
class TTapButton;

// Page "X3": confirms a new account with the 7-character code the server mailed.
class TFrameX3 : public TAccountFrame {
    Q_OBJECT
public:
    TFrameX3(IShell &shell, QWidget *owner = nullptr);

    void initFrame() override;
    void SetLan() override;
    void ShowData() override;
    void Edit2Typing();
    void CornerButton6Click();

    QLabel *Label3 = nullptr; // title
    QLineEdit *Edit2 = nullptr;
    QLabel *Label2 = nullptr;
    TTapButton *CornerButton6 = nullptr;

private:
    QLabel *m_codeCaption = nullptr;
};
