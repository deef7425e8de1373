// TCP requests (startup, data queries, picture fetches) as the server reads them after unscrambling.
#include "fuzz/serverfixture.h"
#include "tcprequests.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto &server = fuzzServerWithSessions();
    ormsvale::server::answerTcpRequest(server,
                                       QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
