// TCP frames as they arrive, cut into pieces at every position the input's first byte names.
#include "protocol/wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    wire::FrameReader reader;
    const size_t step = size ? (data[0] % 7) + 1 : 1;
    for (size_t at = 0; at < size; at += step) {
        reader.append(QByteArrayView(reinterpret_cast<const char *>(data) + at, qsizetype(std::min(step, size - at))));
        for (QByteArray payload; reader.next(&payload) == wire::FrameReader::State::Frame;)
            wire::unscrambleBytes(payload);
    }
    return 0;
}
