#pragma once

// Handing work and results between threads through Qt, in ways ThreadSanitizer can follow.
//
// Qt orders what it hands from one thread to another (a thread pool's queue, events posted to a
// thread, the end of a QThread) with its own locks. Qt is not built with ThreadSanitizer, so a
// ThreadSanitizer build sees none of those locks and takes every such hand-over for a race.
// The pieces here hand work over the same ways, with memory the program builds itself before
// Qt takes it, and in a ThreadSanitizer build they mark each hand-over (HandOver on the sending
// side, TakeOver on the receiving side). In other builds the marks are empty.
//
// The rule that keeps the marks true: whatever the receiving side reads was written before the
// HandOver of its key.

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>

#include <functional>

class QThread;
class QThreadPool;

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORMSVALE_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define ORMSVALE_THREAD_SANITIZER 1
#endif

namespace threadhandoff {

#ifdef ORMSVALE_THREAD_SANITIZER
inline constexpr bool kThreadSanitizerBuild = true;
#else
inline constexpr bool kThreadSanitizerBuild = false;
#endif

// Everything this thread wrote before HandOver(key) is visible to a thread after its
// TakeOver(key) (ThreadSanitizer builds; nothing in others).
void HandOver(const void *key);
void TakeOver(const void *key);

// A QObject that runs the functions posted to it on its own thread, from that thread's event
// loop. Move it to the thread it serves before posting.
class Inbox : public QObject {
public:
    explicit Inbox(QObject *parent = nullptr) : QObject(parent) {}

    // Runs `call` on this inbox's thread. Any thread may post.
    void post(std::function<void()> call);
    // The same, but the call is dropped when `guard` is gone by then. Take the guard on the
    // thread the guarded object lives on.
    void post(QPointer<QObject> guard, std::function<void()> call);
    // Posts `call` and waits until it has run. Never from the inbox's own thread.
    void postAndWait(std::function<void()> call);

protected:
    bool event(QEvent *e) override;
};

// The inbox of the thread the application object lives on (the user-interface thread). It is
// made on that thread when the application object is created.
Inbox &MainInbox();

// Runs `work` on `pool`. It sees everything the caller wrote before; WaitForPool makes what it
// wrote visible to the caller.
void RunOnPool(QThreadPool &pool, std::function<void()> work);
void WaitForPool(QThreadPool &pool);

// A thread that runs `work` once (not started yet). Join waits for it (up to `deadline`) and
// then makes what it wrote visible; true when it has ended.
QThread *CreateThread(std::function<void()> work);
bool Join(QThread *thread, QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

} // namespace threadhandoff
