#pragma once

// What the crop editor and the photo editor share: the buttons under the editing area, where a
// picture comes from (a file, the clipboard, and on phones the photo library and the camera,
// each behind its permission page), reading a picture file safely, and showing a picture of the
// cache or the server in the editor.

#include <QImage>
#include <QString>

#include <functional>

class IShell;
class QBoxLayout;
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
// the picture is in the area, also when it comes later.
void ShowStoredPicture(TCropArea *area, int welke, const QString &name, const std::function<void()> &shown);

// The area's label that explains what to do when no picture is there yet; it keeps within the
// area's crop frame, where there is one.
QLabel *EmptyHint(TCropArea *area, const QString &name);

} // namespace pictureeditor
