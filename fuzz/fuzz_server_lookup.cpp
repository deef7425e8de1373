// Channel-1 lookups ("&q=..&a=..") as the server reads them.
#include "fuzz/serverfixture.h"
#include "lookups.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto &server = fuzzServer();
    ormsvale::server::answerLookup(server, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
