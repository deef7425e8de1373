/*
 * Tracks the ten gallery slots in the shared etalage array, together with a separate list of the
 * picture names the server holds. ReadGallery fills both, the Mark functions record what is still
 * to be sent, and Uploaded and Deleted settle the flags once the server has agreed. Slot arguments
 * run from 0 to 9 and are not checked here, whereas the server counts from 1.
 */
#include "screens/advertiser/gallerykit.h"

#include "common/uLanguage.h"
#include "listing/detailstate.h"
#include "protocol/jsonmembers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>

namespace gallery {

namespace {

std::array<QString, kSlots> &serverNames()
{
    static std::array<QString, kSlots> names;
    return names;
}

} // namespace

QString ServerName(int slot) { return serverNames()[slot]; }

QString LocalFile(int slot) { return QStringLiteral("etalage%1.png").arg(slot + 1); }

QString EmptyCaption() { return lan(883); }

void ClearSlots()
{
    for (TEtalage &e : etalage)
        e = TEtalage{0, 0, QString(), EmptyCaption(), 0};
    serverNames().fill(QString());
}

bool ReadGallery(const QString &reply)
{
    // Cleared before the reply is looked at, so a bad reply leaves no entries of an earlier ad.
    ClearSlots();
    const QString text = reply.trimmed();
    if (text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("[]"))
        return true;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isArray())
        return false;
    for (const QJsonValue &v : doc.array()) {
        const QJsonObject o = v.toObject();
        const int volgnr = jsonmember::Int(o, "volgnr");
        // Number 3 fills index 2. Entries outside 1 to 10 are skipped, and a repeated number
        // overwrites the earlier entry.
        if (volgnr < 1 || volgnr > kSlots)
            continue;
        TEtalage &e = etalage[volgnr - 1];
        e.id = jsonmember::Int(o, "id");
        e.volgnr = volgnr;
        e.photo_fn = jsonmember::Text(o, "photo_fn").trimmed();
        serverNames()[volgnr - 1] = e.photo_fn;
        const QString descr = jsonmember::Text(o, "descr").trimmed();
        e.descr = descr.isEmpty() ? EmptyCaption() : descr;
    }
    return true;
}

void MarkNewPicture(int slot)
{
    TEtalage &e = etalage[slot];
    // The caption flag survives: 6 (caption changed, delete) becomes 3 (caption changed, new
    // picture).
    e.gewijzigd = (e.gewijzigd | kNewPicture) & ~kDeletePicture;
}

void MarkDeleted(int slot)
{
    TEtalage &e = etalage[slot];
    e.gewijzigd &= ~kNewPicture;
    QFile::remove(datadir + LocalFile(slot));
    // A picture that was only prepared here is gone with its file; the server is asked only to
    // drop one it holds.
    if (ServerName(slot).isEmpty()) {
        e.photo_fn.clear();
        e.gewijzigd &= ~kDeletePicture;
        return;
    }
    e.gewijzigd |= kDeletePicture;
}

void Uploaded(int slot)
{
    etalage[slot].gewijzigd &= ~kNewPicture;
    // Relies on photo_fn already being the uploaded name, since a later deletion is decided by
    // this copy.
    serverNames()[slot] = etalage[slot].photo_fn;
}

void Deleted(int slot)
{
    // The caption and its change flag are left as they are.
    etalage[slot].gewijzigd &= ~kDeletePicture;
    etalage[slot].photo_fn.clear();
    serverNames()[slot].clear();
}

bool HasChanges()
{
    for (const TEtalage &e : etalage)
        if (e.gewijzigd != 0)
            return true;
    return false;
}

bool ShowsPhoto(int slot)
{
    const TEtalage &e = etalage[slot];
    return !e.photo_fn.isEmpty() && !(e.gewijzigd & kDeletePicture);
}

QStringList GalleryRequest(int itemId)
{
    return {QStringLiteral("z=getetalage"), QStringLiteral("item_id=") + QString::number(itemId)};
}

QStringList CaptionRequest(int itemId, int slot, const QString &caption)
{
    const QString text = caption == EmptyCaption() ? QString() : caption;
    return {QStringLiteral("z=update_etalage_descr"), QStringLiteral("item_id=") + QString::number(itemId),
            QStringLiteral("volgnr=") + QString::number(slot + 1), QStringLiteral("text=") + text};
}

} // namespace gallery
