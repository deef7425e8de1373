#pragma once
// Reading the system's font configuration and list of fonts takes several milliseconds, and the
// first text the window lays out waits for it. FontDatabaseWarmUp does it on a thread of its own
// while the start goes on; the first text then finds it done or waits, under Qt's own lock, for
// the rest of it (QFontDatabase's functions are thread-safe). The thread ends before the object
// does.
#include <thread>

namespace ui {
class FontDatabaseWarmUp {
public:
    FontDatabaseWarmUp(); // needs the application object
    ~FontDatabaseWarmUp();
    FontDatabaseWarmUp(const FontDatabaseWarmUp &) = delete;
    FontDatabaseWarmUp &operator=(const FontDatabaseWarmUp &) = delete;

private:
    std::thread m_thread;
};
} // namespace ui
