/*
 * Supplies what the picture editors share: the button bar, the ways to obtain a picture, the
 * loading of a stored one, and a base frame that ties them to a crop area. A picture from a file,
 * the clipboard or the library ends in one callback, which the base frame turns into NewPicture. A
 * stored picture takes another path: it is read from the data folder or else requested through
 * dmpictures, and placed straight into the area. Whatever changes the picture has to be followed
 * by ShowHint, as the hint and the buttons do not follow the area by themselves.
 */
#include "screens/advertiser/pictureeditorkit.h"

#include "common/logfile.h"
#include "common/uLanguage.h"
#include "net/udmpictures.h"
#include "protocol/pictures.h"
#include "screens/advertiser/croparea.h"
#include "screens/discovery/discoverykit.h"
#include "ui/shell.h"
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>
#include <QSaveFile>
#include <QScreen>
#include <QVBoxLayout>

using namespace discovery;

namespace pictureeditor {
namespace {

const QColor kSourceFill(0xFF, 0xFF, 0xFF);
const QColor kDeleteRed(0xB7, 0x1C, 0x1C);

// A main button is filled blue with white text; the others are white with a blue outline and blue
// text.
TTapButton *Button(QWidget *parent, const QString &name, bool main)
{
    auto *b = new TTapButton(parent);
    b->setObjectName(name);
    b->setCornerRadius(6);
    if (main) {
        b->setFill(ui::kButtonBlue);
        b->setTextColor(Qt::white);
    } else {
        b->setFill(kSourceFill);
        b->setStroke(ui::kButtonBlue, 1);
        b->setTextColor(ui::kButtonBlue);
    }
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

void Caption(TTapButton *b, const QString &text)
{
    b->setText(text);
    b->setAccessibleName(text);
}

} // namespace

// Builds the bar as two rows, the sources above the edits, and adds it at the end of the page.
// Captions, heights and spacing are not set here: SetButtonTexts and SizeButtons have to be called
// as well.
Buttons AddButtons(QWidget *frame, QBoxLayout *page)
{
    Buttons b;
    b.holder = new QWidget(frame);
    b.holder->setObjectName(QStringLiteral("ButtonBar"));
    auto *rows = new QVBoxLayout(b.holder);
    auto *sources = new QHBoxLayout;
    auto *edits = new QHBoxLayout;
    rows->addLayout(sources);
    rows->addLayout(edits);
    b.file = Button(b.holder, QStringLiteral("btnOpenFile"), true);
    b.paste = Button(b.holder, QStringLiteral("btnPaste"), false);
    b.library = Button(b.holder, QStringLiteral("btnLibrary"), true);
    b.camera = Button(b.holder, QStringLiteral("btnCamera"), true);
    b.rotate = Button(b.holder, QStringLiteral("btnRotate"), false);
    b.remove = Button(b.holder, QStringLiteral("btnDelete"), false);
    // Replaces the blue outline and text that Button has just given it.
    b.remove->setStroke(kDeleteRed, 1);
    b.remove->setTextColor(kDeleteRed);
    for (TTapButton *s : {b.file, b.paste, b.library, b.camera})
        sources->addWidget(s, 1);
    edits->addWidget(b.rotate, 1);
    edits->addWidget(b.remove, 1);
    const bool device = DeviceSourcesAvailable();
    // Hidden buttons take no room in the row, so on a desktop the file and paste buttons share its
    // full width.
    b.library->setVisible(device);
    b.camera->setVisible(device);
    page->addWidget(b.holder);
    return b;
}

void SetButtonTexts(const Buttons &b)
{
    Caption(b.file, lan(866));
    Caption(b.paste, lan(865));
    Caption(b.library, lan(186));
    Caption(b.camera, lan(187));
    Caption(b.rotate, lan(1260));
    Caption(b.remove, lan(1261));
}

void SizeButtons(const Buttons &b)
{
    const double sc = Scale();
    // The cast is unchecked and relies on AddButtons having given the holder a vertical layout.
    auto *rows = static_cast<QVBoxLayout *>(b.holder->layout());
    const int side = LandscapeInset(b.holder->parentWidget()) + px(10);
    rows->setContentsMargins(side, px(8), side, px(10));
    rows->setSpacing(px(8));
    for (int i = 0; i < rows->count(); ++i)
        if (auto *row = qobject_cast<QHBoxLayout *>(rows->itemAt(i)->layout()))
            row->setSpacing(px(8));
    for (TTapButton *button : {b.file, b.paste, b.library, b.camera, b.rotate, b.remove}) {
        button->setFixedHeight(px(40));
        ui::SetScaledFont(button, 13, sc);
    }
}

bool DeviceSourcesAvailable()
{
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    return true;
#else
    return false;
#endif
}

// An empty result means that the permission is there and no page has to be shown first.
QString PermissionPageForLibrary() { return permissions.Write_external_storage ? QString() : QStringLiteral("Y1"); }

QString PermissionPageForCamera()
{
    // The camera needs both permissions. With both missing Y2 comes first, and Y1 is named only
    // once the camera is allowed.
    if (!permissions.Camera)
        return QStringLiteral("Y2");
    return PermissionPageForLibrary();
}

void PickFromFile(IShell &shell, const PictureTaken &onPicture)
{
    const QString path = QFileDialog::getOpenFileName(shell.mainArea(), lan(866), QString(), PictureFileFilter());
    // A cancelled dialog returns an empty path and leaves the current picture alone, without a
    // message.
    if (!path.isEmpty())
        OpenFile(shell, path, onPicture);
}

bool OpenFile(IShell &shell, const QString &path, const PictureTaken &onPicture)
{
    QString why;
    const QImage picture = ReadPictureFile(path, &why);
    // ReadPictureFile sets the reason on each path that returns a null image, so the message is
    // never blank for want of one.
    if (picture.isNull()) {
        shell.Toast(why, 3);
        return false;
    }
    onPicture(picture);
    return true;
}

void PickFromClipboard(IShell &shell, const PictureTaken &onPicture)
{
    const QImage picture = ClipboardPicture();
    if (picture.isNull()) {
        shell.Toast(lan(1268));
        return;
    }
    Log(QStringLiteral("have bitmap"));
    onPicture(picture);
}

void OpenLibrary(IShell &shell, const QString &returnPage, const PictureTaken &onPicture)
{
    const QString page = PermissionPageForLibrary();
    // While the permission is missing only the permission page opens, with returnPage passed
    // along; the callback is not called on this path.
    if (!page.isEmpty())
        shell.ShowPage(page, true, returnPage);
    else
        PickFromFile(shell, onPicture);
}

void OpenCamera(IShell &shell, const QString &returnPage)
{
    const QString page = PermissionPageForCamera();
    if (!page.isEmpty())
        shell.ShowPage(page, true, returnPage);
}

double ScreenScale(const QWidget *w)
{
    // Falls back from the widget's own screen to the primary one, and to a ratio of 1 when there
    // is no screen at all.
    const QScreen *screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

// Returns a null image on failure and then writes the reason through `why`, which must not be
// null. On success `why` is left untouched.
QImage ReadPictureFile(const QString &path, QString *why)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        *why = lan(1262);
        return {};
    }
    // Checked before decoding, so an oversized file is turned away without being read.
    if (info.size() > kMaxPictureBytes) {
        *why = lan(1263);
        return {};
    }
    QImageReader reader(path);
    // Applies the orientation stored in the file, so a photo taken with the device on its side
    // comes out upright.
    reader.setAutoTransform(true);
    // This is a static setting of QImageReader, so it also holds for readers elsewhere in the
    // program. A picture over the limit comes back null and is reported like an unreadable file.
    reader.setAllocationLimit(512); // MiB of decoded pixels: a 10 MiB file may not inflate further
    const QImage image = reader.read();
    if (image.isNull())
        *why = lan(1262);
    return image;
}

QImage ClipboardPicture()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasImage())
        return {};
    return qvariant_cast<QImage>(data->imageData());
}

QString PictureFileFilter() { return QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"); }

void ShowStoredPicture(TCropArea *area, int welke, const QString &name, const std::function<void()> &shown)
{
    // Tested before the name is joined to the data folder, so a name that fails the test neither
    // opens a file nor starts a request.
    if (!IsPlainFileName(name))
        return;
    QImage local;
    // A file that exists but cannot be loaded falls through to the request below.
    if (QFile::exists(datadir + name) && local.load(datadir + name)) {
        area->setPictureInFrame(local);
        shown();
        return;
    }
    if (!dmpictures)
        return;
    TPictureTarget target;
    target.receiver = area;
    // The editor may have been opened anew for another picture meanwhile, or the user picked one.
    const int asked = area->pictureChanges();
    // The count is taken before the request goes out. If it was 5 then and the user picks a
    // picture meanwhile, it is 6 when the answer arrives, and the answer is dropped without
    // calling `shown`.
    target.show = [area, shown, asked](int, const QString &, const QImage &image, QSize) {
        if (area->pictureChanges() != asked)
            return;
        area->setPictureInFrame(image);
        shown();
    };
    dmpictures->Get_picture2(welke, name, target);
}

namespace {
// Keeps the hint's text inside the crop frame.
void FitHint(TCropArea *area)
{
    const QRectF frame = area->frameRect();
    // Without a crop frame the width is 0 and a fixed side margin is used instead.
    const int side = frame.width() > 0 ? int(frame.left()) + px(10) : px(30);
    area->layout()->setContentsMargins(side, px(10), side, px(10));
}
} // namespace

QLabel *EmptyHint(TCropArea *area, const QString &name)
{
    auto *hint = new QLabel(area);
    hint->setObjectName(name);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setTextFormat(Qt::PlainText);
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    hint->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    auto *layout = new QVBoxLayout(area);
    layout->addWidget(hint);
    // The layout is already in place, as FitHint uses it unchecked. Naming the label as context
    // ends the connection when the label is destroyed.
    QObject::connect(area, &TCropArea::frameChanged, hint, [area] { FitHint(area); });
    return hint;
}

} // namespace pictureeditor

TPictureEditorFrame::TPictureEditorFrame(IShell &shell, QWidget *owner, const QString &frameName,
                                         const QString &pageCode)
    : TPageFrame(shell, owner), m_pageCode(pageCode)
{
    setObjectName(frameName);
    QVBoxLayout *page = PageColumn(this, QStringLiteral("Rectangle2"), QStringLiteral("Label7"), &Rectangle2, &Label7);
    Rectangle1 = new TCropArea(this);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    // The stretch of 1 gives the area the height left over by the header and the button bar.
    page->addWidget(Rectangle1, 1);
    // Has to come after the area is made, since the hint is laid out inside it.
    LabelHint = pictureeditor::EmptyHint(Rectangle1, QStringLiteral("LabelHint"));
    buttons = pictureeditor::AddButtons(this, page);
    connect(buttons.file, &TTapButton::tapped, this, &TPictureEditorFrame::OpenFileTap);
    connect(buttons.paste, &TTapButton::tapped, this, &TPictureEditorFrame::PasteTap);
    connect(buttons.library, &TTapButton::tapped, this, &TPictureEditorFrame::LibraryTap);
    connect(buttons.camera, &TTapButton::tapped, this, &TPictureEditorFrame::CameraTap);
    connect(buttons.rotate, &TTapButton::tapped, this, [this] { RotateTap(); });
    connect(buttons.remove, &TTapButton::tapped, this, [this] { DeleteTap(); });
}

void TPictureEditorFrame::PreShowData()
{
    // Clearing also raises the area's change count, so a picture still on its way for the previous
    // showing is ignored. ShowHint comes last because it reads the emptied area.
    Rectangle1->clearPicture();
    m_changed = false;
    ShowHint();
}

double TPictureEditorFrame::getscreenscale() const { return pictureeditor::ScreenScale(this); }

void TPictureEditorFrame::OpenFileTap() { pictureeditor::PickFromFile(shell(), TakePicture()); }

bool TPictureEditorFrame::OpenFile(const QString &path)
{
    return pictureeditor::OpenFile(shell(), path, TakePicture());
}

void TPictureEditorFrame::PasteTap() { pictureeditor::PickFromClipboard(shell(), TakePicture()); }

void TPictureEditorFrame::LibraryTap() { pictureeditor::OpenLibrary(shell(), m_pageCode, TakePicture()); }

void TPictureEditorFrame::CameraTap() { pictureeditor::OpenCamera(shell(), m_pageCode); }

// The returned function holds a plain pointer to this frame, so it must not be kept longer than
// the frame lives.
pictureeditor::PictureTaken TPictureEditorFrame::TakePicture()
{
    return [this](const QImage &picture) { NewPicture(picture); };
}

// A file name is enough, so a stored picture can be deleted even when it could not be loaded and
// the area is empty.
bool TPictureEditorFrame::Removable() const { return Rectangle1->hasPicture() || !CurrentFilename().isEmpty(); }

void TPictureEditorFrame::ShowHint()
{
    LabelHint->setVisible(!Rectangle1->hasPicture());
    buttons.rotate->setEnabled(Rectangle1->hasPicture());
    buttons.remove->setEnabled(Removable());
}

void TPictureEditorFrame::ShowStored(int welke)
{
    // ShowHint runs only once a picture has been placed; until then the buttons keep the state
    // they had.
    pictureeditor::ShowStoredPicture(Rectangle1, welke, CurrentFilename(), [this] { ShowHint(); });
}

bool TPictureEditorFrame::WritePicture(const QImage &picture, const QString &name)
{
    // The log names the editor as "M2a1" or "M2a2".
    const QString editor = m_pageCode.left(2) + m_pageCode.mid(2).toLower();
    // QSaveFile writes to a temporary file and replaces the old picture only at commit. The
    // conditions stop at the first failure, so a failed encode is never committed and the earlier
    // file stays as it was.
    QSaveFile file(datadir + name);
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit()) {
        Log(editor + QStringLiteral(" could not save picture ") + name);
        shell().Toast(lan(1267), 3);
        return false;
    }
    Log(editor + QStringLiteral(" save picture ") + name);
    return true;
}

// Sizes are taken anew from the current scale each time, so repeated calls do not add up.
void TPictureEditorFrame::FrameResized()
{
    SizeHeaderBar(Rectangle2, Label7);
    pictureeditor::SizeButtons(buttons);
    ui::SetScaledFont(LabelHint, 14, Scale());
}

void TPictureEditorFrame::resizeEvent(QResizeEvent *e)
{
    // The base class handles the resize first, so the sizes set afterwards are the ones that
    // remain.
    TPageFrame::resizeEvent(e);
    FrameResized();
}
