#pragma once

#include "screens/account/accountform.h"

class QLabel;
class QLineEdit;
class QToolButton;
class TTapButton;

// Page "X2": sign up a new account with e-mail address, password, nickname and, if the user
// likes, a phone number.
class TFrameX2 : public TAccountFrame {
    Q_OBJECT
public:
    TFrameX2(IShell &shell, QWidget *owner = nullptr);

    void SetLan() override;
    void ShowData() override;
    void CornerButton6Tap();

    QLabel *Label3 = nullptr; // title
    QLabel *Label2 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *edit3 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *Label8 = nullptr;
    TTapButton *CornerButton6 = nullptr;

private:
    QLabel *m_emailCaption = nullptr;
    QLabel *m_passwordCaption = nullptr;
    QLabel *m_nicknameCaption = nullptr;
    QLabel *m_phoneCaption = nullptr;
    QLabel *m_reason = nullptr;
};
