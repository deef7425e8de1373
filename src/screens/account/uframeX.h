#pragma once

#include "screens/account/accountform.h"

class QLabel;
class QLineEdit;
class QToolButton;
class TCornerButton;
class TTapButton;

// Page "X": log in with e-mail address and password; links to a new password and to sign up.
class TFrameX : public TAccountFrame {
    Q_OBJECT
public:
    TFrameX(IShell &shell, QWidget *owner = nullptr);

    void SetLan() override;
    void ShowData() override;
    void Login();

    QLabel *Label1 = nullptr; // title
    QLineEdit *Edit2 = nullptr;
    QLineEdit *edit3 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    TTapButton *CornerButton6 = nullptr;
    TCornerButton *CornerButton2 = nullptr;
    TCornerButton *CornerButton3 = nullptr;

private:
    QLabel *m_emailCaption = nullptr;
    QLabel *m_passwordCaption = nullptr;
    QLabel *m_reason = nullptr;
};
