// Replies of the place lookup ("q=2" on channel 1): the places a city field offers.
#include "screens/shared/citysearch.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString reply = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const TCityChoice &place : citysearch::ParseReply(reply)) {
        // A place is listed by its text and may become the search centre.
        if (place.zoekstring.isEmpty() || !std::isfinite(place.lat) || !std::isfinite(place.long_))
            std::abort();
    }
    return 0;
}
