// Scrambled datagrams, TCP payloads and relay replies from the network.
#include "protocol/wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    wire::unscrambleBytes(bytes);
    wire::unwrapReply(bytes);
    wire::unwrapRelayReply(bytes);
    wire::formLines(bytes);
    return 0;
}
