#pragma once

#include <QString>

namespace testsupport {
// Folder with the project's sources, for fixtures under data/ and tests/fixtures/.
QString sourcePath(const QString &relative);
}
