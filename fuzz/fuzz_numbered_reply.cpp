// Replies of numbered requests, from channel 2 or the relay, unscrambled and applied as the
// client applies them (no window: the actions that need one are skipped).
#include "common/passwordstore.h"
#include "common/uCommon.h"
#include "net/replydispatch.h"
#include "protocol/wire.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz", *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    // A log-in reply's session is kept in the keyring: a store in memory, not the desktop's.
    static const bool inMemory = (setPasswordStore(std::make_unique<MemoryPasswordStore>()), true);
    (void)inMemory;
    loggingon = false; // the log would only slow each run down
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    replyDispatch().HandleReply(size % 2 ? wire::unwrapReply(bytes) : wire::unwrapRelayReply(bytes));
    replyDispatch().HandleReply(QString::fromUtf8(bytes));
    return 0;
}
