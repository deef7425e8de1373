#pragma once

#include "screens/account/accountform.h"

class QLabel;
class QLineEdit;
class TTapButton;

// Page "X1": asks the server to mail a new password to an e-mail address.
class TFrameX1 : public TAccountFrame {
    Q_OBJECT
public:
    TFrameX1(IShell &shell, QWidget *owner = nullptr);

    void SetLan() override;
    void ShowData() override;
    void CornerButton6Click();

    QLabel *Label3 = nullptr; // title
    QLineEdit *Edit2 = nullptr;
    QLabel *Label2 = nullptr;
    TTapButton *CornerButton6 = nullptr;

private:
    QLabel *m_emailCaption = nullptr;
};
