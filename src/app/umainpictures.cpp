// Picture upload and deletion for the screens: the exchange runs off the user-interface thread
// (the window keeps painting its busy indicator and ignores taps), page changes wait until it
// is over, and a returned name goes where the picture number's picture is kept.
#include "app/UMain.h"
#include "listing/listingstate.h"
#include "net/pictureupload.h"
#include "net/requestglobals.h"
#include "screens/advertiser/uframeM2A1.h"
#include "screens/advertiser/uframeM2A2.h"

namespace {

// Where the name the server gave picture `welke` is kept.
void StoreReturnedName(int welke, const QString &name)
{
    if (welke == 1) {
        pieceitem.fn_logo = name;
        selecteditem.fn_logo = name;
    } else if (welke == 2) {
        pieceitem.title_picture_fn = name;
        selecteditem.title_picture_fn = name;
    } else if (welke >= 11 && welke <= 13) {
        QString tItem::*const photos[] = {&tItem::photo1, &tItem::photo2, &tItem::photo3};
        pieceitem.*photos[welke - 11] = name;
        selecteditem.*photos[welke - 11] = name;
    } else if (welke == 20) {
        smallad.fn_logo = name;
    } else if (welke == 31) {
        currentcl.photo1 = name;
    } else if (welke == 32) {
        currentcl.photo2 = name;
    } else if (welke >= 101 && welke <= 110) {
        etalage[welke - 101].photo_fn = name;
    }
}

} // namespace

int TForm1::Save_Picture(int item_id, int welke, const QString &atext)
{
    Log(QStringLiteral("upload picture, welke=%1, atext=").arg(welke) + atext);
    const bool wasBusy = pagebusy;
    pagebusy = true;
    AniAan(1);
    const tComm c = comm;
    pictureupload::UploadReply reply;
    pictureupload::RunOffThisThread([&] { reply = pictureupload::Upload(c, item_id, welke, atext); });
    AniAan(-1);
    if (reply.result == pictureupload::kUploaded) {
        StoreReturnedName(welke, reply.newName);
        // An editor on screen keeps its target's field in step with the server's name.
        if (auto *crop = qobject_cast<TFrameM2A1 *>(FrameOf(currentpage)))
            crop->SetNewFilename(reply.newName);
        if (auto *photo = qobject_cast<TFrameM2A2 *>(FrameOf(currentpage)))
            photo->SetNewFilename(reply.newName);
    } else {
        Log(QStringLiteral("Error upload2: ") + reply.why);
    }
    pagebusy = wasBusy;
    return reply.result;
}

int TForm1::Delete_Picture(int item_id, int welke, const QString &atext)
{
    const bool wasBusy = pagebusy;
    pagebusy = true;
    AniAan(1);
    const tComm c = comm;
    const qint64 user = profile.db_id;
    int result = pictureupload::kDeleteFailed;
    pictureupload::RunOffThisThread([&] { result = pictureupload::Delete(c, item_id, welke, atext, user); });
    AniAan(-1);
    pagebusy = wasBusy;
    return result;
}
