// The startup reply, applied as the client applies it.
#include "common/passwordstore.h"
#include "common/uCommon.h"
#include "net/udmhttp.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz", *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Tdmhttp dm;
    // A session in the reply is kept in the keyring: a store in memory, not the desktop's, whose
    // thread would outlive the run with the platform's buffers.
    static const bool inMemory = (setPasswordStore(std::make_unique<MemoryPasswordStore>()), true);
    (void)inMemory;
    loggingon = false; // the log would only slow each run down
    dm.ParseStartupTCP(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
