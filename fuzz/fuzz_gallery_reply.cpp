// Replies of the gallery read ("z=getetalage"): the ten slots of an ad's shop window.
#include "screens/advertiser/gallerykit.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    loggingon = false; // the log would only slow each run down
    gallery::ReadGallery(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (int slot = 0; slot < gallery::kSlots; ++slot) {
        // A slot holds only its own entry, and nothing is left to upload from a read.
        if ((etalage[slot].volgnr != 0 && etalage[slot].volgnr != slot + 1) || etalage[slot].gewijzigd != 0)
            std::abort();
    }
    return 0;
}
