#pragma once

#include "screens/advertiser/pictureeditorkit.h"
#include "ui/pageframe.h"

class QLabel;
class TCropArea;

// Page "M2A1", the crop editor: cuts a picture to the fixed frame of its target (logo, banner,
// small-ad picture or gallery slot, `picturetarget`) and writes it at the target's size as PNG
// to the data folder when the user goes Back. The screen that opened it uploads the file.
class TFrameM2A1 : public TPageFrame {
    Q_OBJECT
public:
    TFrameM2A1(IShell &shell, QWidget *owner = nullptr);

    void initFrame() override;
    void SetLan() override;
    void PreShowData() override;
    void ShowData() override;
    void Savedata() override;

    // Writes what the frame shows, at the target's size, under the target's file name.
    void ReduceSizeAndSave(int atarget);
    // Stores a file name into the target's field.
    void SetNewFilename(const QString &fn);
    void ChangSizeByKeyboard(int key);
    // The display's pixel scale (1.0 where unknown).
    double getscreenscale() const;

    // The picture sources; the file dialog's choice arrives in OpenFile.
    void OpenFileTap();
    bool OpenFile(const QString &path);
    void PasteTap();
    void LibraryTap();
    void CameraTap();
    void RotateTap();
    void DeleteTap();

    bool Changed() const { return m_changed; }

    QWidget *Rectangle2 = nullptr; // header bar
    QLabel *Label7 = nullptr;      // title
    TCropArea *Rectangle1 = nullptr;
    QLabel *LabelHint = nullptr;
    pictureeditor::Buttons buttons;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void FrameResized();
    void NewPicture(const QImage &picture);
    // The sources hand their picture to NewPicture.
    pictureeditor::PictureTaken TakePicture();
    void MarkChanged();
    void ShowHint();
    QString TitleText() const;
    // The target's field: where its current file name is kept.
    QString CurrentFilename() const;

    bool m_changed = false;
};
