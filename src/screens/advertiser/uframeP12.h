#pragma once

#include "ui/pageframe.h"

#include <QList>
#include <QPoint>

class QLabel;
class QPlainTextEdit;
class QTimer;
class TBlockList;
class TImage;
class TRectangle;
class TTapButton;
struct TPictureTarget;

// Page "P12": an ad's gallery ("Etalage"), up to ten captioned photos. Opened from the detail
// page it is a shop window: one photo large with its caption, arrows, swipes and a strip of all
// photos. Opened by the owner from the hub it edits the ten slots: a tap on a photo prepares a new
// one in the crop editor, a tap on a caption edits it, a photo can be removed, and the blinking
// bar at the bottom uploads the changes.
class TFrameP12 : public TPageFrame {
    Q_OBJECT
public:
    TFrameP12(IShell &shell, QWidget *owner = nullptr);

    void initFrame() override;
    void SetLan() override;
    void PreShowData() override;
    void ShowData() override;
    void LeavePage() override;
    QString HelpMode() const override;

    void ShowList();
    void HideData();
    // Whether any slot holds a change: the upload bar, its blinking and the leave question follow.
    void ToonGewijzigd();
    // Sends the changes: deletions and new pictures slot by slot, then each changed caption.
    void UploadContents();

    void Image1Tap(int slot);
    void caption1Tap(int slot);
    void RemoveTap(int slot);
    void Rectangle3Tap();
    void Timer1Timer();
    void Memo1KeyUp();
    void CommitMemo();

    // View mode: the photo shown (index into the shown photos) and moving between them.
    void ShowPhoto(int index);
    void NextPhoto();
    void PreviousPhoto();
    int currentPhoto() const { return m_current; }
    // The slots shown in view mode, in order.
    const QList<int> &shownSlots() const { return m_shown; }
    bool kanuploaden() const { return m_kanuploaden; }
    int editSlot() const { return m_editSlot; }

    QWidget *Rectangle2 = nullptr;        // header
    QLabel *Label7 = nullptr;             // title
    QLabel *Label3 = nullptr;             // instructions (edit mode)
    TBlockList *VertScrollBox1 = nullptr; // the ten slots (edit mode)
    QWidget *Memo1Panel = nullptr;
    QLabel *Memo1Title = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    TTapButton *Memo1Done = nullptr;
    TRectangle *Rectangle3 = nullptr; // upload bar
    QLabel *Label4 = nullptr;         // its text
    QTimer *Timer1 = nullptr;

    // View mode: the shop window.
    QWidget *ShopWindow = nullptr;
    TImage *ViewImage = nullptr;
    QLabel *ViewCaption = nullptr;
    QLabel *ViewCounter = nullptr;
    TTapButton *PrevButton = nullptr;
    TTapButton *NextButton = nullptr;
    QWidget *ThumbStrip = nullptr;
    QLabel *ViewState = nullptr;
    TTapButton *ViewRetry = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void BuildShopWindow();
    void BuildEditor();
    void AskGallery();
    void FillEditList();
    void RefillForColumns();
    int SlotInView() const;
    int BuildSlotRow(QWidget *page, int top, int row);
    QWidget *BuildSlotCard(QWidget *page, int slot, int left, int top, int width);
    void FillShopWindow();
    TPictureTarget CurrentPhotoTarget();
    int ShownPictureKind() const;
    void LayoutShopWindow();
    void LayoutFrame();
    void ShowViewState(const QString &text, bool retry);
    int Columns() const;
    void OpenMemo(int slot);
    void RefreshSlots();
    void Report(int pictureErrors, int captionErrors);
    int SavePicture(int welke, const QString &file);
    int DeletePicture(int welke, const QString &file);

    bool m_kanuploaden = false;
    bool m_blinkDark = false;
    bool m_loaded = false;
    bool m_failed = false;
    bool m_refreshQueued = false;
    int m_editSlot = -1;   // the slot whose caption the memo edits
    int m_refillSlot = -1; // the slot to show when the list is filled for new columns
    int m_current = 0;
    int m_columns = 1;
    QList<int> m_shown;
    QList<TImage *> m_thumbs;
    QWidget *m_thumbMark = nullptr; // the frame behind the current photo's thumbnail
    QWidget *m_listHolder = nullptr;
    QPoint m_pressAt;
};
