#include "testsupport.h"

namespace testsupport {
QString sourcePath(const QString &relative)
{
    return QStringLiteral(ORMSVALE_SOURCE_DIR "/") + relative;
}
}
