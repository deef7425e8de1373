#pragma once

// Page "P2": the text editor of the piece editor. It edits one text of the ad (`textpiece`: 1
// the alert text, 2 the free text, 11 to 13 the captions of photos 1 to 3) in its own copy
// `textitem`: the piece as it looks on top, the text in a memo that grows with it, "update" to
// take the text and "X - Clear" to empty it. Text typed but not taken with "update" is not kept;
// Back hands the copy to the working copy of the piece editor.

#include "common/uCommon.h"
#include "screens/advertiser/pieceeditorkit.h"
#include "ui/pageframe.h"

class QLabel;
class QPlainTextEdit;
class QTimer;
class TTapButton;

class TFrameP2 : public TPageFrame {
    Q_OBJECT
public:
    TFrameP2(IShell &shell, QWidget *owner = nullptr);

    void SetLan() override;
    void PreShowData() override;
    void ShowData() override;
    void Savedata() override;
    void HideData();
    // The help of the piece edited.
    QString HelpMode() const override;

    void Button1Click(); // update
    void Label3Tap();    // clear
    void Memo2Enter();
    void Memo2Exit();
    void Timer1Timer();

    // The longest text of a piece: 500 for the alert and free text, 300 for a caption.
    static int MaxLength(int piece);
    // The piece's text of an ad; nullptr for a number that names no text.
    static QString *PieceText(tItem &item, int piece);

    QLabel *Label1 = nullptr;        // header: which text
    QWidget *Rectangle1 = nullptr;   // the piece as it looks
    QPlainTextEdit *Memo2 = nullptr; // the text
    TTapButton *Label3 = nullptr;    // "X - Clear"
    TTapButton *Button1 = nullptr;   // "update"
    QLabel *Label5 = nullptr;        // the longest text
    QTimer *Timer1 = nullptr;        // the memo's height while it has the focus

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void DrawPreview();
    void KeepWithinLength();
    void FitMemo();
    void SizeParts();
    void Take(const QString &text);

    pieceeditor::Layout m_layout;
    int m_max = 500;
};
