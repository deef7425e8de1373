#include "screens/advertiser/uframeM2A2.h"

#include "common/uLanguage.h"
#include "listing/listingstate.h"
#include "screens/advertiser/croparea.h"
#include "screens/advertiser/cropgeometry.h"
#include "screens/discovery/discoverykit.h"
#include "screens/screenstate.h"
#include "ui/shell.h"
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QLabel>
#include <QLayout>
#include <QSaveFile>
#include <QVBoxLayout>

using namespace discovery;

namespace {

// The field of a photo target; nullptr for an unknown target.
QString *PhotoField(int target)
{
    switch (target) {
    case 1: return &pieceitem.photo1;
    case 2: return &pieceitem.photo2;
    case 3: return &pieceitem.photo3;
    case 31: return &currentcl.photo1;
    case 32: return &currentcl.photo2;
    default: return nullptr;
    }
}

} // namespace

TFrameM2A2::TFrameM2A2(IShell &shell, QWidget *owner) : TPageFrame(shell, owner)
{
    setObjectName(QStringLiteral("TFrameM2A2"));
    QVBoxLayout *page = PageColumn(this, QStringLiteral("Rectangle2"), QStringLiteral("Label7"), &Rectangle2, &Label7);
    Rectangle1 = new TCropArea(this);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    page->addWidget(Rectangle1, 1);
    LabelHint = pictureeditor::EmptyHint(Rectangle1, QStringLiteral("LabelHint"));
    buttons = pictureeditor::AddButtons(this, page);
    connect(buttons.file, &TTapButton::tapped, this, &TFrameM2A2::OpenFileTap);
    connect(buttons.paste, &TTapButton::tapped, this, &TFrameM2A2::PasteTap);
    connect(buttons.library, &TTapButton::tapped, this, &TFrameM2A2::LibraryTap);
    connect(buttons.camera, &TTapButton::tapped, this, &TFrameM2A2::CameraTap);
    connect(buttons.rotate, &TTapButton::tapped, this, &TFrameM2A2::RotateTap);
    connect(buttons.remove, &TTapButton::tapped, this, &TFrameM2A2::DeleteTap);
    SetLan();
}

int TFrameM2A2::FetchKind(int target) { return 10 + target; }

QString TFrameM2A2::OutputFileName(int target) { return QStringLiteral("aphoto%1.png").arg(target); }

void TFrameM2A2::initFrame() {}

void TFrameM2A2::SetLan()
{
    Label7->setText(lan(193) + QStringLiteral(" #%1").arg(phototarget));
    pictureeditor::SetButtonTexts(buttons);
    LabelHint->setText(lan(1264));
    Rectangle1->setAccessibleName(lan(1269));
}

void TFrameM2A2::PreShowData()
{
    Rectangle1->clearPicture();
    m_changed = false;
    ShowHint();
}

void TFrameM2A2::ShowData()
{
    Label7->setText(lan(193) + QStringLiteral(" #%1").arg(phototarget));
    m_changed = false;
    pictureeditor::ShowStoredPicture(Rectangle1, FetchKind(phototarget), CurrentFilename(), [this] { ShowHint(); });
    ShowHint();
    FrameResized();
}

QString TFrameM2A2::CurrentFilename() const
{
    const QString *field = PhotoField(phototarget);
    return field ? *field : QString();
}

void TFrameM2A2::SetNewFilename(const QString &fn)
{
    if (QString *field = PhotoField(phototarget))
        *field = fn;
}

void TFrameM2A2::Savedata()
{
    if (!m_changed || !Rectangle1->hasPicture())
        return;
    ReduceSizeAndSave(phototarget);
}

void TFrameM2A2::ReduceSizeAndSave(int atarget)
{
    const QString name = OutputFileName(atarget);
    const QImage &picture = Rectangle1->picture();
    const QSize size = cropgeometry::PhotoSize(picture.size());
    const QImage out =
        size == picture.size() ? picture : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QSaveFile file(datadir + name);
    if (!file.open(QIODevice::WriteOnly) || !out.save(&file, "PNG") || !file.commit()) {
        Log(QStringLiteral("M2a2 could not save picture ") + name);
        shell().Toast(lan(1267), 3);
        return;
    }
    Log(QStringLiteral("M2a2 save picture ") + name);
    SetNewFilename(name);
    m_changed = false;
}

double TFrameM2A2::getscreenscale() const { return pictureeditor::ScreenScale(this); }

void TFrameM2A2::OpenFileTap() { pictureeditor::PickFromFile(shell(), TakePicture()); }

bool TFrameM2A2::OpenFile(const QString &path) { return pictureeditor::OpenFile(shell(), path, TakePicture()); }

void TFrameM2A2::PasteTap() { pictureeditor::PickFromClipboard(shell(), TakePicture()); }

void TFrameM2A2::LibraryTap() { pictureeditor::OpenLibrary(shell(), QStringLiteral("M2A2"), TakePicture()); }

void TFrameM2A2::CameraTap() { pictureeditor::OpenCamera(shell(), QStringLiteral("M2A2")); }

pictureeditor::PictureTaken TFrameM2A2::TakePicture()
{
    return [this](const QImage &picture) { NewPicture(picture); };
}

void TFrameM2A2::RotateTap()
{
    if (!Rectangle1->hasPicture())
        return;
    Rectangle1->rotate();
    m_changed = true;
}

void TFrameM2A2::DeleteTap()
{
    SetNewFilename(QString());
    Rectangle1->clearPicture();
    m_changed = false;
    ShowHint();
}

void TFrameM2A2::NewPicture(const QImage &picture)
{
    Rectangle1->setPicture(picture);
    m_changed = true;
    ShowHint();
}

void TFrameM2A2::ShowHint()
{
    LabelHint->setVisible(!Rectangle1->hasPicture());
    buttons.rotate->setEnabled(Rectangle1->hasPicture());
    // Deleting asks something only of a photo that is shown or stored.
    buttons.remove->setEnabled(Rectangle1->hasPicture() || !CurrentFilename().isEmpty());
}

void TFrameM2A2::FrameResized()
{
    SizeHeaderBar(Rectangle2, Label7);
    pictureeditor::SizeButtons(buttons);
    ui::SetScaledFont(LabelHint, 14, Scale());
}

void TFrameM2A2::resizeEvent(QResizeEvent *e)
{
    TPageFrame::resizeEvent(e);
    FrameResized();
}
