// Fetched picture files, checked before they enter the cache.
#include "net/udmpictures.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

// Writes each input to one reused temporary file and runs the check on its path, ignoring the
// verdict.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz", *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("picture.part"));
    QFile file(path);
    // Truncating keeps a shorter input from ending in the previous run's bytes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    // Closing flushes the buffered bytes before the check opens the path.
    file.close();
    IsCompletePictureFile(path);
    return 0;
}
