/*
 * Holds one session token in memory behind a mutex and mirrors changes to the keyring, from which
 * a later run can restore it.
 */
#include "common/sessiontoken.h"

#include "common/passwordstore.h"
#include "protocol/session.h"

#include <mutex>

namespace {

const QString kKeyringKey = QStringLiteral("session");

// Request builders read the token on worker threads as well.
struct Kept {
    std::mutex mutex;
    QString token;
};
Kept &kept()
{
    static Kept k;
    return k;
}

} // namespace

QString SessionToken()
{
    std::lock_guard<std::mutex> lock(kept().mutex);
    return kept().token;
}

void SetSessionToken(const QString &token)
{
    // A malformed token becomes the empty string, so it takes the same path as clearing.
    const QString wanted = session::isToken(token) ? token : QString();
    {
        // The lock ends before the keyring call, which can block for seconds; readers on other
        // threads need not wait for it.
        std::lock_guard<std::mutex> lock(kept().mutex);
        if (kept().token == wanted)
            return;
        kept().token = wanted;
    }
    if (wanted.isEmpty())
        passwordStore().remove(kKeyringKey);
    else
        passwordStore().write(kKeyringKey, wanted);
}

void RestoreSessionToken()
{
    // Read before locking, for the same reason.
    const std::optional<QString> stored = passwordStore().read(kKeyringKey);
    std::lock_guard<std::mutex> lock(kept().mutex);
    kept().token = stored && session::isToken(*stored) ? *stored : QString();
}
