#pragma once

#include "screens/account/accountform.h"

class QLabel;
class TTapButton;

// Base of the notices that a permission is missing ("Y1" storage, "Y2" camera): the title, a
// fixed explanation, the "Set permission" button and a red status line. The user leaves with Back.
class TPermissionNotice : public TAccountFrame {
    Q_OBJECT
public:
    TPermissionNotice(IShell &shell, QWidget *owner, const QString &frameName, int titleText,
                      const QString &explanation);

    void SetLan() override;

    QLabel *Label7 = nullptr; // title
    QLabel *Label1 = nullptr; // explanation
    TTapButton *CornerButton1 = nullptr;
    QLabel *Label2 = nullptr; // status

private:
    int m_titleText;
};
