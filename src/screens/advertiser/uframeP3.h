#pragma once

// Page "P3": the contact editor of the piece editor. It edits one contact field of the ad
// (`contactpiece`: 1 street, 2 phone, 3 website, 4 e-mail, 5 the extra website's text, 6 its
// address, 7 the social-media address) in its own copy `contactitem`, with the field's length and
// keyboard; the row as it looks follows every keystroke. For the street, "Location on map" places
// the ad. Back hands the copy to the working copy of the piece editor.

#include "common/uCommon.h"
#include "screens/advertiser/pieceeditorkit.h"
#include "ui/pageframe.h"

#include <Qt>

class QLabel;
class QLineEdit;
class TTapButton;

class TFrameP3 : public TPageFrame {
    Q_OBJECT
public:
    TFrameP3(IShell &shell, QWidget *owner = nullptr);

    void SetLan() override;
    void PreShowData() override;
    void ShowData() override;
    void Savedata() override;
    void HideData();
    // The help of the piece edited.
    QString HelpMode() const override;

    void EditdataTyping();
    void CornerButton3Click(); // location on map

    // What each contact piece edits: its field, header, longest text and keyboard.
    struct Piece {
        QString tItem::*field = nullptr;
        int header = 0;
        int maxLength = 0;
        Qt::InputMethodHints keyboard = Qt::ImhNone;
    };
    // The piece of a number; a piece without a field for a number that names none.
    static Piece PieceOf(int contactpiece);

    QLabel *Label1 = nullptr;            // header: which field
    QWidget *Rectangle1 = nullptr;       // the row as it looks
    QLineEdit *Editdata = nullptr;       // the field
    QLabel *Label5 = nullptr;            // the longest text
    TTapButton *CornerButton3 = nullptr; // "Location on map"

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void DrawPreview();
    void SizeParts();

    pieceeditor::Layout m_layout;
    bool m_loading = false;
};
