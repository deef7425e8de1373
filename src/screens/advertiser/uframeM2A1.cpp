/*
 * Edits one picture of an ad, with the global picturetarget choosing which: 1 to 3 are single
 * pictures, and gallery slots count from 100. ShowData loads the stored picture into the crop
 * area, every change there sets m_changed, and Savedata writes the cut-out to a file and records
 * its name with the target. For gallery slots the change flags in etalage are kept in step, so the
 * next upload knows whether to send or remove the picture.
 */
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

#include <QLabel>

using namespace discovery;
using namespace cropgeometry;

TFrameM2A1::TFrameM2A1(IShell &shell, QWidget *owner)
    : TPictureEditorFrame(shell, owner, QStringLiteral("TFrameM2A1"), QStringLiteral("M2A1"))
{
    connect(Rectangle1, &TCropArea::changed, this, &TFrameM2A1::MarkChanged);
    SetLan();
}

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
    // Slots are numbered from 1 for the user: target 100 is #1, although its index in etalage is
    // 0.
    if (IsGallery(picturetarget))
        return QStringLiteral("Etalage image #%1").arg(picturetarget - 99);
    return QString();
}

void TFrameM2A1::ShowData()
{
    Rectangle1->setTarget(picturetarget);
    // Set again here because picturetarget may have changed since SetLan last ran.
    Label7->setText(TitleText());
    buttons.remove->setVisible(picturetarget == 3 || IsGallery(picturetarget));
    m_changed = false;
    // Gallery kinds start at 200, so target 103 becomes kind 203.
    const int kind = picturetarget == 1   ? 1
                     : picturetarget == 2 ? 2
                     : picturetarget == 3 ? 20
                                          : 200 + picturetarget - 100;
    const bool deleted = IsGallery(picturetarget) && (etalage[picturetarget - 100].gewijzigd & gallery::kDeletePicture);
    if (!deleted)
        ShowStored(kind);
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

// Mirrors CurrentFilename branch by branch; a new target has to be added to both.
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
    // An untouched or emptied picture writes no file, so the stored name stays valid.
    if (!m_changed || !Rectangle1->hasPicture())
        return;
    ReduceSizeAndSave(picturetarget);
}

// The atarget passed in must equal picturetarget, since SetNewFilename files the name under the
// latter. Name and flag change only after the file is written; if writing fails, m_changed stays
// set and the next Savedata tries again.
void TFrameM2A1::ReduceSizeAndSave(int atarget)
{
    const QString name = OutputFileName(atarget);
    if (name.isEmpty())
        return;
    if (!WritePicture(Rectangle1->cut(OutputSize(atarget)), name))
        return;
    SetNewFilename(name);
    m_changed = false;
}

void TFrameM2A1::ChangSizeByKeyboard(int key) { Rectangle1->ChangSizeByKeyboard(key); }

void TFrameM2A1::RotateTap() { Rectangle1->rotate(); }

void TFrameM2A1::DeleteTap()
{
    Rectangle1->clearPicture();
    // Keeps Savedata from writing a file for the removed picture.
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

bool TFrameM2A1::Removable() const
{
    // A gallery picture marked for deletion is gone already.
    const bool deleted = IsGallery(picturetarget) && (etalage[picturetarget - 100].gewijzigd & gallery::kDeletePicture);
    // A picture in the crop area counts even before it has a file name.
    return Rectangle1->hasPicture() || (!CurrentFilename().isEmpty() && !deleted);
}
