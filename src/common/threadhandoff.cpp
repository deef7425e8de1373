#include "common/threadhandoff.h"

#include <QCoreApplication>
#include <QEvent>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <future>

#ifdef ORMSVALE_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace threadhandoff {

#ifdef ORMSVALE_THREAD_SANITIZER
void HandOver(const void *key) { __tsan_release(const_cast<void *>(key)); }
void TakeOver(const void *key) { __tsan_acquire(const_cast<void *>(key)); }
#else
void HandOver(const void *) {}
void TakeOver(const void *) {}
#endif

namespace {

const QEvent::Type kCallEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Built completely by the posting thread before it is handed over; Qt only passes the pointer.
class CallEvent : public QEvent {
public:
    CallEvent(std::function<void()> call, QPointer<QObject> guard, bool guarded)
        : QEvent(kCallEvent), call(std::move(call)), guard(std::move(guard)), guarded(guarded)
    {
    }
    std::function<void()> call;
    QPointer<QObject> guard;
    bool guarded;
};

class PoolTask : public QRunnable {
public:
    PoolTask(QThreadPool &pool, std::function<void()> work) : m_pool(pool), m_work(std::move(work)) {}
    void run() override
    {
        TakeOver(this);
        m_work();
        HandOver(&m_pool); // for WaitForPool
    }

private:
    QThreadPool &m_pool;
    std::function<void()> m_work;
};

void send(Inbox *inbox, CallEvent *event)
{
    HandOver(event);
    QCoreApplication::postEvent(inbox, event);
}

} // namespace

void Inbox::post(std::function<void()> call) { send(this, new CallEvent(std::move(call), {}, false)); }

void Inbox::post(QPointer<QObject> guard, std::function<void()> call)
{
    send(this, new CallEvent(std::move(call), std::move(guard), true));
}

void Inbox::postAndWait(std::function<void()> call)
{
    // The future's own synchronisation carries what the call wrote back to the waiting thread.
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    post([&call, &done] {
        call();
        done.set_value();
    });
    finished.wait();
}

bool Inbox::event(QEvent *e)
{
    TakeOver(e); // before anything of the event is read; no effect on events not posted by send()
    if (e->type() != kCallEvent)
        return QObject::event(e);
    auto *call = static_cast<CallEvent *>(e);
    if (!call->guarded || call->guard)
        call->call();
    return true;
}

Inbox &MainInbox()
{
    static Inbox *inbox = [] {
        auto *created = new Inbox;
        created->moveToThread(QCoreApplication::instance()->thread());
        return created;
    }();
    return *inbox;
}

namespace {
// Made with the application object, so that a worker's first post does not make it.
void makeMainInbox() { MainInbox(); }
} // namespace
Q_COREAPP_STARTUP_FUNCTION(makeMainInbox)

void RunOnPool(QThreadPool &pool, std::function<void()> work)
{
    auto *task = new PoolTask(pool, std::move(work));
    HandOver(task);
    pool.start(task);
}

void WaitForPool(QThreadPool &pool)
{
    pool.waitForDone();
    TakeOver(&pool);
}

QThread *CreateThread(std::function<void()> work)
{
    return QThread::create([work = std::move(work)] {
        work();
        HandOver(QThread::currentThread()); // for Join
    });
}

bool Join(QThread *thread, QDeadlineTimer deadline)
{
    if (!thread->wait(deadline))
        return false;
    TakeOver(thread);
    return true;
}

} // namespace threadhandoff
