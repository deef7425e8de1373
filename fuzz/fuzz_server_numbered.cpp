// Numbered requests as the server reads them from channel 2 and the relay.
#include "fuzz/serverfixture.h"
#include "numberedrequests.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto &server = fuzzServerWithSessions();
    ormsvale::server::answerNumberedRequest(server,
                                            QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
