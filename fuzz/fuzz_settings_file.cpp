// The settings file as found on disk; what is written back must read back the same.
#include "common/settingsfile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SettingsFile file;
    file.parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const QString &section : file.sectionNames()) {
        file.readString(section, QStringLiteral("Name"));
        file.readInteger(section, QStringLiteral("Width"), 0);
        file.readFloat(section, QStringLiteral("Lat"), 0);
    }
    const QByteArray written = file.toText();
    SettingsFile again;
    again.parse(written);
    if (again.toText() != written)
        std::abort();
    return 0;
}
