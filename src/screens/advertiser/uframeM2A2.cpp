/*
 * Edits one photo at a time: it shows the stored picture of the target, lets the user turn,
 * replace or remove it, and writes the result under a file name made from the target number. The
 * global `phototarget` picks the field that is read and written, so it has to be set before
 * ShowData runs. `m_changed` links the taps to Savedata, which writes nothing while it is false.
 */
#include "screens/advertiser/uframeM2A2.h"

#include "common/uLanguage.h"
#include "listing/detailstate.h"
#include "listing/listingstate.h"
#include "screens/advertiser/croparea.h"
#include "screens/advertiser/cropgeometry.h"
#include "screens/discovery/discoverykit.h"
#include "ui/shell.h"
#include "ui/tapbutton.h"
#include "ui/uistyle.h"

#include <QLabel>

using namespace discovery;

namespace {

// The field of a photo target; nullptr for an unknown target.
QString *PhotoField(int target)
{
    // Targets 1 to 3 lie in the ad's working copy, 31 and 32 in `currentcl`. The pointer leads
    // straight into that global, so writing through it changes the record itself.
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

TFrameM2A2::TFrameM2A2(IShell &shell, QWidget *owner)
    : TPictureEditorFrame(shell, owner, QStringLiteral("TFrameM2A2"), QStringLiteral("M2A2"))
{
    SetLan();
}

// Target 2 gives 12, the number under which the piece editor uploads photo2.
int TFrameM2A2::FetchKind(int target) { return 10 + target; }

QString TFrameM2A2::OutputFileName(int target) { return QStringLiteral("aphoto%1.png").arg(target); }

void TFrameM2A2::SetLan()
{
    Label7->setText(lan(193) + QStringLiteral(" #%1").arg(phototarget));
    pictureeditor::SetButtonTexts(buttons);
    LabelHint->setText(lan(1264));
    Rectangle1->setAccessibleName(lan(1269));
}

void TFrameM2A2::ShowData()
{
    Label7->setText(lan(193) + QStringLiteral(" #%1").arg(phototarget));
    m_changed = false;
    ShowStored(FetchKind(phototarget));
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
    // A failed write leaves the field and `m_changed` as they were, so a later Savedata tries
    // again.
    if (!WritePicture(out, name))
        return;
    SetNewFilename(name);
    m_changed = false;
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
    // With the field emptied and `m_changed` false, Savedata has nothing to write and cannot put a
    // file name back.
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
