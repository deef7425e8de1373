#pragma once

#include "screens/advertiser/pictureeditorkit.h"

// Page "M2A1", the crop editor: cuts a picture to the fixed frame of its target (logo, banner,
// small-ad picture or gallery slot, `picturetarget`) and writes it at the target's size as PNG
// to the data folder when the user goes Back. The screen that opened it uploads the file.
class TFrameM2A1 : public TPictureEditorFrame {
    Q_OBJECT
public:
    TFrameM2A1(IShell &shell, QWidget *owner = nullptr);

    void SetLan() override;
    void ShowData() override;
    void Savedata() override;

    // Writes what the frame shows, at the target's size, under the target's file name.
    void ReduceSizeAndSave(int atarget);
    // Stores a file name into the target's field.
    void SetNewFilename(const QString &fn);
    void ChangSizeByKeyboard(int key);
    void RotateTap() override;
    void DeleteTap() override;

protected:
    void NewPicture(const QImage &picture) override;
    QString CurrentFilename() const override;
    bool Removable() const override;

private:
    void MarkChanged();
    QString TitleText() const;
};
