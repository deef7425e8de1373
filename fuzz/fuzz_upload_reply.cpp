// Replies of the picture upload: the name the server keeps the picture under, which the local
// copy then takes.
#include "net/pictureupload.h"
#include "protocol/pictures.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const pictureupload::UploadReply reply = pictureupload::ReadUploadReply(true, body);
    // Only a plain base name may become a file name in the data folder.
    if (reply.result == pictureupload::kUploaded
        && (!IsPlainFileName(reply.newName) || reply.newName.size() > pictureupload::kNameLength))
        std::abort();
    return 0;
}
