/*
 * Lists the system's font families once on a thread that the destructor joins.
 */
#include "ui/fontwarmup.h"

#include <QFontDatabase>
#include <QStringList>

namespace ui {
FontDatabaseWarmUp::FontDatabaseWarmUp() : m_thread([] { QFontDatabase::families(); }) {}

FontDatabaseWarmUp::~FontDatabaseWarmUp() { m_thread.join(); }
} // namespace ui
