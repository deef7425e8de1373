#include "screens/advertiser/uframeM2A1.h"

#include "common/uLanguage.h"
#include "listing/listingstate.h"
#include "net/requestglobals.h"
#include "screens/advertiser/croparea.h"
#include "screens/advertiser/cropgeometry.h"
#include "screens/advertiser/gallerykit.h"
#include "screens/discovery/discoverykit.h"
#include "screens/screenstate.h"
#include "ui/shell.h"
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QSaveFile>
#include <QScreen>
#include <QVBoxLayout>

using namespace discovery;
using namespace cropgeometry;

TFrameM2A1::TFrameM2A1(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    setObjectName(QStringLiteral("TFrameM2A1"));
    QVBoxLayout *page = PageColumn(this, QStringLiteral("Rectangle2"), QStringLiteral("Label7"), &Rectangle2, &Label7);
    Rectangle1 = new TCropArea(this);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    page->addWidget(Rectangle1, 1);
    LabelHint = pictureeditor::EmptyHint(Rectangle1, QStringLiteral("LabelHint"));
    buttons = pictureeditor::AddButtons(this, page);
    connect(Rectangle1, &TCropArea::changed, this, &TFrameM2A1::MarkChanged);
    connect(buttons.file, &TTapButton::tapped, this, &TFrameM2A1::OpenFileTap);
    connect(buttons.paste, &TTapButton::tapped, this, &TFrameM2A1::PasteTap);
    connect(buttons.library, &TTapButton::tapped, this, &TFrameM2A1::LibraryTap);
    connect(buttons.camera, &TTapButton::tapped, this, &TFrameM2A1::CameraTap);
    connect(buttons.rotate, &TTapButton::tapped, this, &TFrameM2A1::RotateTap);
    connect(buttons.remove, &TTapButton::tapped, this, &TFrameM2A1::DeleteTap);
    SetLan();
}

void TFrameM2A1::initFrame() {}

void TFrameM2A1::SetLan()
{
    Label7->setText(TitleText());
    pictureeditor::SetButtonTexts(buttons);
    LabelHint->setText(lan(1264));
    Rectangle1->setAccessibleName(lan(1265));
    Rectangle1->setAccessibleDescription(lan(1266));
}

QString TFrameM2A1::TitleText() const
{
    if (picturetarget == 1)
        return lan(184);
    if (picturetarget == 2)
        return lan(185);
    if (picturetarget == 3)
        return QStringLiteral("Foto bij kleine ad");
    if (IsGallery(picturetarget))
        return QStringLiteral("Etalage image #%1").arg(picturetarget - 99);
    return QString();
}

void TFrameM2A1::PreShowData()
{
    Rectangle1->clearPicture();
    m_changed = false;
    ShowHint();
}

void TFrameM2A1::ShowData()
{
    Rectangle1->setTarget(picturetarget);
    Label7->setText(TitleText());
    buttons.remove->setVisible(picturetarget == 3 || IsGallery(picturetarget));
    m_changed = false;
    const int kind = picturetarget == 1   ? 1
                     : picturetarget == 2 ? 2
                     : picturetarget == 3 ? 20
                                          : 200 + picturetarget - 100;
    const bool deleted = IsGallery(picturetarget) && (etalage[picturetarget - 100].gewijzigd & 4);
    if (!deleted)
        pictureeditor::ShowStoredPicture(Rectangle1, kind, CurrentFilename());
    ShowHint();
    FrameResized();
    Rectangle1->setFocus(Qt::OtherFocusReason);
}

QString TFrameM2A1::CurrentFilename() const
{
    if (picturetarget == 1)
        return titleitem.fn_logo;
    if (picturetarget == 2)
        return titleitem.title_picture_fn;
    if (picturetarget == 3)
        return smallad.fn_logo;
    if (IsGallery(picturetarget))
        return etalage[picturetarget - 100].photo_fn;
    return QString();
}

void TFrameM2A1::SetNewFilename(const QString &fn)
{
    if (picturetarget == 1)
        titleitem.fn_logo = fn;
    else if (picturetarget == 2)
        titleitem.title_picture_fn = fn;
    else if (picturetarget == 3)
        smallad.fn_logo = fn;
    else if (IsGallery(picturetarget))
        etalage[picturetarget - 100].photo_fn = fn;
}

void TFrameM2A1::Savedata()
{
    if (!m_changed || !Rectangle1->hasPicture())
        return;
    ReduceSizeAndSave(picturetarget);
}

void TFrameM2A1::ReduceSizeAndSave(int atarget)
{
    const QString name = OutputFileName(atarget);
    if (name.isEmpty())
        return;
    const QImage cut = Rectangle1->cut(OutputSize(atarget));
    QSaveFile file(datadir + name);
    if (!file.open(QIODevice::WriteOnly) || !cut.save(&file, "PNG") || !file.commit()) {
        Log(QStringLiteral("M2a1 could not save picture ") + name);
        shell().Toast(lan(1267), 3);
        return;
    }
    Log(QStringLiteral("M2a1 save picture ") + name);
    SetNewFilename(name);
    m_changed = false;
}

void TFrameM2A1::ChangSizeByKeyboard(int key) { Rectangle1->ChangSizeByKeyboard(key); }

double TFrameM2A1::getscreenscale() const
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

void TFrameM2A1::OpenFileTap()
{
    const QString path = QFileDialog::getOpenFileName(this, lan(866), QString(), pictureeditor::PictureFileFilter());
    if (!path.isEmpty())
        OpenFile(path);
}

bool TFrameM2A1::OpenFile(const QString &path)
{
    QString why;
    const QImage picture = pictureeditor::ReadPictureFile(path, &why);
    if (picture.isNull()) {
        shell().Toast(why, 3);
        return false;
    }
    NewPicture(picture);
    return true;
}

void TFrameM2A1::PasteTap()
{
    const QImage picture = pictureeditor::ClipboardPicture();
    if (picture.isNull()) {
        shell().Toast(lan(1268));
        return;
    }
    Log(QStringLiteral("have bitmap"));
    NewPicture(picture);
}

void TFrameM2A1::LibraryTap()
{
    const QString page = pictureeditor::PermissionPageForLibrary();
    if (!page.isEmpty()) {
        shell().ShowPage(page, true, QStringLiteral("M2A1"));
        return;
    }
    OpenFileTap(); // the platform's picker serves as the library
}

void TFrameM2A1::CameraTap()
{
    const QString page = pictureeditor::PermissionPageForCamera();
    if (!page.isEmpty())
        shell().ShowPage(page, true, QStringLiteral("M2A1"));
}

void TFrameM2A1::RotateTap() { Rectangle1->rotate(); }

void TFrameM2A1::DeleteTap()
{
    Rectangle1->clearPicture();
    m_changed = false;
    // The slot's picture goes at the next upload and nothing of it is sent again; one that was
    // only prepared here is simply gone, with nothing to ask of the server.
    if (IsGallery(picturetarget))
        gallery::MarkDeleted(picturetarget - 100);
    ShowHint();
}

void TFrameM2A1::NewPicture(const QImage &picture)
{
    Rectangle1->setPicture(picture);
    MarkChanged();
    ShowHint();
    Rectangle1->setFocus(Qt::OtherFocusReason);
}

void TFrameM2A1::MarkChanged()
{
    m_changed = true;
    // A gallery slot's picture goes up with the next upload, in place of a removal.
    if (IsGallery(picturetarget))
        gallery::MarkNewPicture(picturetarget - 100);
}

void TFrameM2A1::ShowHint()
{
    LabelHint->setVisible(!Rectangle1->hasPicture());
    buttons.rotate->setEnabled(Rectangle1->hasPicture());
}

void TFrameM2A1::FrameResized()
{
    SizeHeaderBar(Rectangle2, Label7);
    pictureeditor::SizeButtons(buttons);
    ui::SetScaledFont(LabelHint, 14, Scale());
    Rectangle1->layout()->setContentsMargins(px(30), px(10), px(30), px(10));
}

void TFrameM2A1::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    FrameResized();
}
