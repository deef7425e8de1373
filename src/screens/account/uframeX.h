#pragma once

#include "screens/account/accountform.h"
#include "ui/pageframe.h"

class QLabel;
class QLineEdit;
class QToolButton;
class TCornerButton;
class TTapButton;

// Page "X": log in with e-mail address and password; links to a new password and to sign up.
class TFrameX : public TPageFrame {
    Q_OBJECT
public:
    TFrameX(IShell &shell, QWidget *owner = nullptr);

    void SetLan() override;
    void ShowData() override;
    void Login();
    void FrameResized();

    QWidget *HeaderRect = nullptr;
    QLabel *Label1 = nullptr; // title
    QLineEdit *Edit2 = nullptr;
    QLineEdit *edit3 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    TTapButton *CornerButton6 = nullptr;
    TCornerButton *CornerButton2 = nullptr;
    TCornerButton *CornerButton3 = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    accountform::Form m_form;
    QLabel *m_emailCaption = nullptr;
    QLabel *m_passwordCaption = nullptr;
    QLabel *m_reason = nullptr;
};
