#pragma once

// Page "P": the piece editor of one of the user's ads. The ad is drawn as on its detail page with
// every piece shown (an empty one invites a tap), and a tap on a piece opens its small editor:
// the title ("P1"), a text ("P2"), a contact field ("P3"), the dates ("C") or a photo ("M2A2").
// The small editors work on copies and hand them back to the working copy `pieceitem` on Back.
// Nothing reaches the server until the blinking upload bar is tapped: then the changed pictures
// go first and the content follows in one "z=item_iu_c".

#include "common/uCommon.h"
#include "ui/pageframe.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QScrollArea;
class QTimer;
class TBlockStack;
class TRectangle;

class TFrameP : public TPageFrame {
    Q_OBJECT
public:
    TFrameP(IShell &shell, QWidget *owner = nullptr);

    void initFrame() override;
    void SetLan() override;
    void PreShowData() override;
    void ShowData() override;
    void HideData();

    // Uploads what differs from the stored ad: the pictures, then the content.
    void UploadContents();
    // Uploads the changed pictures and deletes the removed photos; returns the picture numbers
    // that failed (their fields of `selecteditem` stay as they were, so the next upload retries).
    QList<int> updateImages();
    void Rectangle3Tap();
    void Timer1Timer();

    // Whether two ads hold the same content: the fields the piece editor changes, pictures
    // included. Language, categories, keywords, city and kind belong to the meta data editor.
    static bool SameContent(const tItem &a, const tItem &b);

    // Where the content list goes; the default posts it with Tdmhttp::doHttp. Tests note it on
    // its way (an empty function goes back to the default).
    using ContentPost = std::function<QString(const QStringList &lines)>;
    static void SetContentPostForTest(ContentPost post);

    // The working copy differs from the stored ad: the upload bar is active.
    bool kanuploaden = false;

    QWidget *HeaderRect = nullptr;
    QLabel *Label1 = nullptr; // header
    QLabel *Label2 = nullptr; // what to do
    QScrollArea *VertScrollBox1 = nullptr;
    QWidget *ScrollContent = nullptr;
    TRectangle *Rectangle3 = nullptr; // the upload bar
    QLabel *Label4 = nullptr;         // its text
    QTimer *Timer1 = nullptr;         // its blink

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void BuildBlocks();
    void NameBlocks();
    void Compare();
    void SetLabelInk(bool black);
    QString PostContent();
    void AdChanged();
    void Finish(const tItem &stored);
    void LayoutFrame();
    int ContentWidth() const;

    TBlockStack *m_stack = nullptr;
    QWidget *m_holder = nullptr;
    int m_builtWidth = 0;
    bool m_inkBlack = false;
};
