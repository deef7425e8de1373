/*
 * Stores secrets by key behind one global accessor, passwordStore(), which builds a store on first
 * use. With the keyring store, each call posts a job to that store's own thread and waits on a
 * future until the job reports or the time limit passes. The first result that means the keyring
 * cannot be reached sets a flag that is never cleared; from then on reads and writes go to an
 * in-memory list, so later calls no longer wait. When the application quits, the keyring store is
 * replaced, which ends its thread.
 */
#include "common/passwordstore.h"

#include "common/threadhandoff.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QThread>
#include <qt6keychain/keychain.h>

#include <chrono>
#include <future>

// --- In memory --------------------------------------------------------------------------

std::optional<QString> MemoryPasswordStore::find(const QString &key) const
{
    for (const Entry &e : entries_)
        if (e.key == key)
            return e.secret;
    return std::nullopt;
}

std::optional<QString> MemoryPasswordStore::read(const QString &key) { return find(key); }

bool MemoryPasswordStore::write(const QString &key, const QString &secret)
{
    // Overwriting in place keeps one entry per key, so find() can stop at its first match.
    for (Entry &e : entries_) {
        if (e.key == key) {
            e.secret = secret;
            return true;
        }
    }
    entries_.append(Entry{key, secret});
    return true;
}

bool MemoryPasswordStore::remove(const QString &key)
{
    // Removing a key that is not there also succeeds.
    entries_.removeIf([&](const Entry &e) { return e.key == key; });
    return true;
}

// --- Desktop keyring --------------------------------------------------------------------

namespace {

enum class Operation { Read, Write, Remove };

struct Outcome {
    // The default matters: an Outcome that no job filled in, as after a timeout, counts as an
    // unreachable keyring.
    QKeychain::Error error = QKeychain::OtherError;
    QString secret;
};

// Tells a keyring that cannot be used at all from one that answered with a refusal or a missing
// entry. Only the first kind moves the store to memory.
bool keyringUnreachable(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
           || error == QKeychain::OtherError;
}

} // namespace

struct KeychainPasswordStore::Private {
    QString service;
    int timeoutMs = 5000;
    // The keyring is spoken to from this thread only: its jobs need an event loop, and the
    // user-interface thread must not run a nested one.
    QThread thread;
    // Lives in `thread`, so whatever is posted to it runs there; it is deleted when that thread
    // finishes.
    threadhandoff::Inbox *context = nullptr;
    bool unreachable = false;
    MemoryPasswordStore fallback;

    Outcome run(Operation op, const QString &key, const QString &secret);
};

Outcome KeychainPasswordStore::Private::run(Operation op, const QString &key, const QString &secret)
{
    // Shared with the job, because the caller may give up first. A late answer then still has a
    // promise to fill instead of a destroyed local.
    auto promise = std::make_shared<std::promise<Outcome>>();
    std::future<Outcome> future = promise->get_future();
    const QString svc = service;
    context->post([promise, op, key, secret, svc] {
        QKeychain::Job *job = nullptr;
        if (op == Operation::Read) {
            job = new QKeychain::ReadPasswordJob(svc);
        } else if (op == Operation::Write) {
            auto *w = new QKeychain::WritePasswordJob(svc);
            w->setTextData(secret);
            job = w;
        } else {
            job = new QKeychain::DeletePasswordJob(svc);
        }
        job->setInsecureFallback(false); // never a plain-text file
        job->setAutoDelete(true);
        job->setKey(key);
        QObject::connect(job, &QKeychain::Job::finished, [promise, op](QKeychain::Job *done) {
            Outcome out;
            out.error = done->error();
            if (op == Operation::Read && out.error == QKeychain::NoError)
                out.secret = static_cast<QKeychain::ReadPasswordJob *>(done)->textData();
            promise->set_value(out);
        });
        job->start();
    });
    // Giving up does not cancel the job: it may still complete in the keyring after this call has
    // reported OtherError.
    if (future.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready)
        return Outcome{};
    return future.get();
}

KeychainPasswordStore::KeychainPasswordStore(const QString &service, int timeoutMs) : d(std::make_unique<Private>())
{
    d->service = service;
    d->timeoutMs = timeoutMs;
    d->thread.setObjectName(QStringLiteral("keyring"));
    d->context = new threadhandoff::Inbox;
    d->context->moveToThread(&d->thread);
    QObject::connect(&d->thread, &QThread::finished, d->context, &QObject::deleteLater);
    d->thread.start();
}

KeychainPasswordStore::~KeychainPasswordStore()
{
    // The thread must have stopped before the members are destroyed, since a QThread may not be
    // destroyed while it runs.
    d->thread.quit();
    d->thread.wait();
}

std::optional<QString> KeychainPasswordStore::read(const QString &key)
{
    if (d->unreachable)
        return d->fallback.read(key);
    const Outcome out = d->run(Operation::Read, key, QString());
    if (out.error == QKeychain::NoError)
        return out.secret;
    // Nothing is looked up in the fallback here: it is filled only once the keyring is known to be
    // unreachable, so it is still empty.
    if (keyringUnreachable(out.error))
        d->unreachable = true;
    return std::nullopt;
}

bool KeychainPasswordStore::write(const QString &key, const QString &secret)
{
    if (!d->unreachable) {
        const Outcome out = d->run(Operation::Write, key, secret);
        if (out.error == QKeychain::NoError)
            return true;
        // A keyring that answers but refuses is reported as a failure; the secret is not quietly
        // kept in memory instead.
        if (!keyringUnreachable(out.error))
            return false;
        d->unreachable = true;
    }
    return d->fallback.write(key, secret);
}

bool KeychainPasswordStore::remove(const QString &key)
{
    d->fallback.remove(key);
    if (d->unreachable)
        return true;
    const Outcome out = d->run(Operation::Remove, key, QString());
    if (keyringUnreachable(out.error) && out.error != QKeychain::NoError) {
        d->unreachable = true;
        return true; // the in-memory store stands in, and the entry is gone from it
    }
    // A missing entry is the wanted end state, so it counts as success.
    return out.error == QKeychain::NoError || out.error == QKeychain::EntryNotFound;
}

// --- The store in use -------------------------------------------------------------------

namespace {

std::unique_ptr<PasswordStore> &currentStore()
{
    static std::unique_ptr<PasswordStore> store;
    return store;
}

} // namespace

PasswordStore &passwordStore()
{
    std::unique_ptr<PasswordStore> &store = currentStore();
    if (!store) {
        // Without an application object there is no aboutToQuit signal to end the keyring thread,
        // so memory is used then too.
        if (QStandardPaths::isTestModeEnabled() || !QCoreApplication::instance()) {
            store = std::make_unique<MemoryPasswordStore>();
        } else {
            store = std::make_unique<KeychainPasswordStore>(QStringLiteral("ormsvale"));
            // Its thread must end while the application still exists.
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                             [] { currentStore() = std::make_unique<MemoryPasswordStore>(); });
        }
    }
    return *store;
}

// Destroys the previous store, so references obtained earlier from passwordStore() must not be
// used afterwards. Passing nullptr makes the next passwordStore() call build the default again.
void setPasswordStore(std::unique_ptr<PasswordStore> store) { currentStore() = std::move(store); }
