#pragma once

#include "screens/advertiser/pictureeditorkit.h"

// Page "M2A2", the photo editor: a photo of the ad (`phototarget` 1..3) or of a story (31, 32),
// turned as the user wants and written on Back as PNG with its longer side 800 pixels. The
// screen that opened it uploads the file.
class TFrameM2A2 : public TPictureEditorFrame {
    Q_OBJECT
public:
    TFrameM2A2(IShell &shell, QWidget *owner = nullptr);

    void SetLan() override;
    void ShowData() override;
    void Savedata() override;

    void ReduceSizeAndSave(int atarget);
    void SetNewFilename(const QString &fn);
    void RotateTap() override;
    void DeleteTap() override;

    // The kind the picture cache fetches a photo of this target with: always a photo.
    static int FetchKind(int target);
    static QString OutputFileName(int target);

protected:
    void NewPicture(const QImage &picture) override;
    QString CurrentFilename() const override;
};
