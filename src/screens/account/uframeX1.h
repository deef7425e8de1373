#pragma once

#include "screens/account/accountform.h"
#include "ui/pageframe.h"

class QLabel;
class QLineEdit;
class TTapButton;

// Page "X1": asks the server to mail a new password to an e-mail address.
class TFrameX1 : public TPageFrame {
    Q_OBJECT
public:
    TFrameX1(IShell &shell, QWidget *owner = nullptr);

    void SetLan() override;
    void ShowData() override;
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
    QLabel *m_emailCaption = nullptr;
};
