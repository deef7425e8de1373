#pragma once

#include "screens/advertiser/pictureeditorkit.h"
#include "ui/pageframe.h"

class QLabel;
class TCropArea;

// Page "M2A2", the photo editor: a photo of the ad (`phototarget` 1..3) or of a story (31, 32),
// turned as the user wants and written on Back as PNG with its longer side 800 pixels. The
// screen that opened it uploads the file.
class TFrameM2A2 : public TPageFrame {
    Q_OBJECT
public:
    TFrameM2A2(IShell &shell, QWidget *owner = nullptr);

    void initFrame() override;
    void SetLan() override;
    void PreShowData() override;
    void ShowData() override;
    void Savedata() override;

    void ReduceSizeAndSave(int atarget);
    void SetNewFilename(const QString &fn);
    double getscreenscale() const;

    void OpenFileTap();
    bool OpenFile(const QString &path);
    void PasteTap();
    void LibraryTap();
    void CameraTap();
    void RotateTap();
    void DeleteTap();

    bool Changed() const { return m_changed; }
    // The kind the picture cache fetches a photo of this target with: always a photo.
    static int FetchKind(int target);
    static QString OutputFileName(int target);

    QWidget *Rectangle2 = nullptr;
    QLabel *Label7 = nullptr;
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
    void ShowHint();
    QString CurrentFilename() const;

    bool m_changed = false;
};
