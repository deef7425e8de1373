// Replies of the geocoder: address searches and reverse look-ups.
#include "net/geocoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TGeocoder::ParseSearchReply(bytes);
    TGeocoder::ParseReverseReply(bytes);
    return 0;
}
