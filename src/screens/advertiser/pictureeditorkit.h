#pragma once

// What the crop editor and the photo editor share: the buttons under the editing area, where a
// picture comes from (a file, the clipboard, and on phones the photo library and the camera,
// each behind its permission page), reading a picture file safely, and showing a picture of the
// cache or the server in the editor.

#include "ui/pageframe.h"

#include <QImage>
#include <QString>

#include <functional>

class IShell;
class QBoxLayout;
class QResizeEvent;
class QLabel;
class QWidget;
class TCropArea;
class TTapButton;

namespace pictureeditor {

struct Buttons {
    QWidget *holder = nullptr;
    TTapButton *file = nullptr;    // "Open an image file..."
    TTapButton *paste = nullptr;   // "Paste Image"
    TTapButton *library = nullptr; // photo library (phones)
    TTapButton *camera = nullptr;  // camera (phones)
    TTapButton *rotate = nullptr;
    TTapButton *remove = nullptr;
};

// The two rows of buttons under the editing area, named as the editors' designs name them.
Buttons AddButtons(QWidget *frame, QBoxLayout *page);
void SetButtonTexts(const Buttons &b);
void SizeButtons(const Buttons &b);

// The photo library and the camera exist on phones only; this desktop build hides their buttons.
bool DeviceSourcesAvailable();
// The permission page a source needs before it may be used: "Y1" (storage) for the library,
// "Y2" (camera) or "Y1" for the camera; empty when the permissions are there.
QString PermissionPageForLibrary();
QString PermissionPageForCamera();

// What an editor does with a picture from one of its sources.
using PictureTaken = std::function<void(const QImage &picture)>;
// "Open an image file...": the file dialog over the shell's main area, then OpenFile.
void PickFromFile(IShell &shell, const PictureTaken &onPicture);
// Reads the file at `path` and hands its picture on; a file that is no whole picture is refused
// with a toast that says why. True when the picture was taken.
bool OpenFile(IShell &shell, const QString &path, const PictureTaken &onPicture);
// "Paste Image": the clipboard's picture, or a toast that it holds none.
void PickFromClipboard(IShell &shell, const PictureTaken &onPicture);
// The photo library: its permission page (returning to `returnPage`) while the permission is
// missing, otherwise the platform's picker, which is the file dialog here.
void OpenLibrary(IShell &shell, const QString &returnPage, const PictureTaken &onPicture);
// The camera: its permission pages while a permission is missing (this build has no camera).
void OpenCamera(IShell &shell, const QString &returnPage);
// The display's pixel scale of the screen `w` is on (1.0 where unknown).
double ScreenScale(const QWidget *w);

// The picture in a file: one whole picture of at most 10 MiB, turned as its maker meant it.
// A null image and `why` (a UI text for the user) otherwise.
QImage ReadPictureFile(const QString &path, QString *why);
// The clipboard's picture; null when it holds none.
QImage ClipboardPicture();
// The file dialog's filter of the picture types the editors read.
QString PictureFileFilter();

// Shows the picture `name` in the area: from the data folder at once when it is there, else
// through the picture cache (kind `welke`), which fetches it from the server. `shown` runs once
// the picture is in the area, also when it comes later; a picture that comes after the area was
// cleared or given another stays out of it.
void ShowStoredPicture(TCropArea *area, int welke, const QString &name, const std::function<void()> &shown);

// The area's label that explains what to do when no picture is there yet; it keeps within the
// area's crop frame, where there is one.
QLabel *EmptyHint(TCropArea *area, const QString &name);

} // namespace pictureeditor

// The frame both picture editors stand on: the title strip, the editing area with its hint, the
// buttons under it and the sources of a picture. An editor gives what a new picture, Rotate and
// Delete do, and the file name its target holds now.
class TPictureEditorFrame : public TPageFrame {
    Q_OBJECT
public:
    // `pageCode` is the editor's page, the return page of the permission pages.
    TPictureEditorFrame(IShell &shell, QWidget *owner, const QString &frameName, const QString &pageCode);

    void initFrame() override {}
    void PreShowData() override;

    // The display's pixel scale (1.0 where unknown).
    double getscreenscale() const;
    // The picture sources; the file dialog's choice arrives in OpenFile.
    void OpenFileTap();
    bool OpenFile(const QString &path);
    void PasteTap();
    void LibraryTap();
    void CameraTap();
    virtual void RotateTap() = 0;
    virtual void DeleteTap() = 0;
    bool Changed() const { return m_changed; }

    QWidget *Rectangle2 = nullptr; // header bar
    QLabel *Label7 = nullptr;      // title
    TCropArea *Rectangle1 = nullptr;
    QLabel *LabelHint = nullptr;
    pictureeditor::Buttons buttons;

protected:
    virtual void NewPicture(const QImage &picture) = 0;
    // The target's field: where its current file name is kept.
    virtual QString CurrentFilename() const = 0;
    // Whether a picture is there to delete: one shown, or one the target holds.
    virtual bool Removable() const;
    // The hint while no picture is shown, and the buttons that need one.
    void ShowHint();
    // Shows the target's stored picture (fetched as kind `welke` when it is not here yet).
    void ShowStored(int welke);
    // Writes `picture` as PNG under `name` in the data folder; says so to the user when it cannot.
    bool WritePicture(const QImage &picture, const QString &name);
    void FrameResized();
    void resizeEvent(QResizeEvent *e) override;

    bool m_changed = false;

private:
    pictureeditor::PictureTaken TakePicture();

    QString m_pageCode;
};
