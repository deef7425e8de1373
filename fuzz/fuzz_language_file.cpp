// The first line of a downloaded language file.
#include "common/uCommon.h"
#include "common/uLanguage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    loggingon = false; // the log would only slow each run down
    ParseLanguage(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)), size % 2 == 1);
    return 0;
}
