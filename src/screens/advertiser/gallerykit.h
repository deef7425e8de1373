#pragma once

// The gallery of an ad (its shop window): ten slots with a photo and a caption each, the
// requests that read it and change a caption, and the change flags of the owner's edits. The
// gallery page and the crop editor that prepares a slot's photo share these.

#include "common/uCommon.h"

#include <QString>
#include <QStringList>

namespace gallery {

inline constexpr int kSlots = 10;

// Change flags of a slot (`TEtalage::gewijzigd`).
inline constexpr int kNewPicture = 1;
inline constexpr int kCaptionChanged = 2;
inline constexpr int kDeletePicture = 4;

// The picture number of slot `slot` (0..9) for uploads, deletions and fetches of the editor.
inline int PictureNumber(int slot) { return 101 + slot; }
// The file the crop editor writes for the slot, in the data folder: "etalage1.png".."etalage10.png".
QString LocalFile(int slot);

// The caption shown for an empty one (UI text 883).
QString EmptyCaption();

// Every slot empty: no entry, no photo, the empty caption, no change.
void ClearSlots();
// The name of the slot's picture on the server as last read, empty when it holds none. A
// deletion names it: `photo_fn` may meanwhile name a picture prepared on the device.
QString ServerName(int slot);
// Reads a reply of "z=getetalage" into the slots (cleared first). False when the reply is not
// a gallery at all (the slots stay empty); "", "0" and "[]" are an empty gallery.
bool ReadGallery(const QString &reply);

// A new picture was prepared for the slot: it is to be uploaded, and no longer deleted.
void MarkNewPicture(int slot);
// The slot's picture is to go: a prepared picture is dropped with its file, so it is not sent
// again, and the server is asked to delete the one it holds.
void MarkDeleted(int slot);
// The server took the slot's new picture under the name the slot now holds.
void Uploaded(int slot);
// The server dropped the slot's picture: it is not shown again.
void Deleted(int slot);
// Whether any slot has an unsent change.
bool HasChanges();
// Slots that show a photo: one that has one and is not marked for deletion.
bool ShowsPhoto(int slot);

// "z=getetalage" for the ad.
QStringList GalleryRequest(int itemId);
// "z=update_etalage_descr": the slot's caption, empty for the empty caption.
QStringList CaptionRequest(int itemId, int slot, const QString &caption);

} // namespace gallery
