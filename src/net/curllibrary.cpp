/*
 * Opens libcurl at run time, fills one shared table with its functions and hands out a pointer to
 * that table. The state sits in a single Loader, whose mutex the public functions hold while they
 * use it. Get() loads under that lock, so a second caller waits for the first, and WarmUp() just
 * runs Get() on a thread. The outcome is remembered in `tried`, and only SetLibraryNameForTest()
 * resets it.
 */
#include "net/curllibrary.h"

#include "common/uCommon.h"

#include <dlfcn.h>

#include <mutex>
#include <thread>

namespace curllibrary {

namespace {

// The name the dynamic loader knows libcurl by (its soname since version 7.16).
constexpr char kLibraryName[] = "libcurl.so.4";

struct Loader {
    std::mutex mutex; // a std::mutex, unlike QMutex visible to ThreadSanitizer
    bool tried = false;
    bool loaded = false;
    Functions functions;
    QString error;
    QByteArray fileName = kLibraryName;
    std::thread warmUp;

    // The program may end while the warm-up still loads; the thread must not outlive this.
    ~Loader()
    {
        // Destroying a std::thread that is still joinable ends the program, so even a warm-up that
        // has finished must be joined.
        if (warmUp.joinable())
            warmUp.join();
    }
};

Loader &loader()
{
    static Loader l;
    return l;
}

template <typename F> bool resolve(void *handle, const char *symbol, F &function)
{
    function = reinterpret_cast<F>(dlsym(handle, symbol));
    return function != nullptr;
}

// The library is never closed again: curl keeps global state once initialised, and a later
// exchange needs it anyway.
QString loadInto(const QByteArray &fileName, Functions &f)
{
    const QString name = QString::fromLocal8Bit(fileName);
    void *handle = dlopen(fileName.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return QStringLiteral("HTTP library %1 could not be loaded: %2").arg(name, QString::fromLocal8Bit(dlerror()));
    const bool complete =
        resolve(handle, "curl_global_init", f.global_init) && resolve(handle, "curl_easy_init", f.easy_init)
        && resolve(handle, "curl_easy_setopt", f.easy_setopt) && resolve(handle, "curl_easy_perform", f.easy_perform)
        && resolve(handle, "curl_easy_getinfo", f.easy_getinfo) && resolve(handle, "curl_easy_cleanup", f.easy_cleanup)
        && resolve(handle, "curl_easy_strerror", f.easy_strerror)
        && resolve(handle, "curl_slist_append", f.slist_append)
        && resolve(handle, "curl_slist_free_all", f.slist_free_all);
    // The && chain stops at the first missing symbol, so dlerror() still describes that one.
    if (!complete)
        return QStringLiteral("HTTP library %1 lacks a function: %2").arg(name, QString::fromLocal8Bit(dlerror()));
    if (f.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return QStringLiteral("HTTP library %1 could not be initialised").arg(name);
    return QString();
}

// Under the loader's lock.
void loadOnce(Loader &l)
{
    if (l.tried)
        return;
    l.tried = true;
    // Filled locally first, so a load that fails halfway leaves no partly filled table in
    // l.functions.
    Functions f;
    l.error = loadInto(l.fileName, f);
    l.loaded = l.error.isEmpty();
    if (l.loaded) {
        l.functions = f;
        Log(QStringLiteral("HTTP library %1 loaded").arg(QString::fromLocal8Bit(l.fileName)));
    } else {
        Log(l.error);
    }
}

} // namespace

const Functions *Get(QString *error)
{
    Loader &l = loader();
    std::lock_guard lock(l.mutex);
    loadOnce(l);
    if (error)
        *error = l.error;
    return l.loaded ? &l.functions : nullptr;
}

void WarmUp()
{
    Loader &l = loader();
    std::lock_guard lock(l.mutex);
    // joinable() stays true after the thread has finished, which also keeps the assignment below
    // from overwriting a joinable thread; that would end the program.
    if (l.tried || l.warmUp.joinable())
        return;
    l.warmUp = std::thread([] { Get(); });
}

bool IsLoaded()
{
    Loader &l = loader();
    std::lock_guard lock(l.mutex);
    return l.loaded;
}

void SetLibraryNameForTest(const QString &fileName)
{
    Loader &l = loader();
    std::thread running;
    {
        std::lock_guard lock(l.mutex);
        // Moved out and joined without the lock: the warm-up takes the same mutex in Get(), so
        // waiting for it under the lock would deadlock.
        running = std::move(l.warmUp);
    }
    if (running.joinable())
        running.join();
    std::lock_guard lock(l.mutex);
    l.fileName = fileName.isEmpty() ? QByteArray(kLibraryName) : fileName.toLocal8Bit();
    l.tried = false;
    l.loaded = false;
    // Pointers from earlier Get() calls refer to this very table, so no exchange may be using one
    // now.
    l.functions = Functions{};
    l.error.clear();
}

} // namespace curllibrary
