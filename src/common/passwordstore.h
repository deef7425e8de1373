#pragma once

// Where the password of an automatic log-in is kept between runs: the desktop keyring,
// never the settings file. Calls block the caller for a short, bounded time.

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class PasswordStore {
public:
    virtual ~PasswordStore() = default;
    // The stored secret, or nothing when none is stored or the store cannot be reached.
    virtual std::optional<QString> read(const QString &key) = 0;
    virtual bool write(const QString &key, const QString &secret) = 0;
    virtual bool remove(const QString &key) = 0;
};

// Keeps secrets for the run only: used by tests and wherever no keyring runs.
class MemoryPasswordStore : public PasswordStore {
public:
    std::optional<QString> read(const QString &key) override;
    bool write(const QString &key, const QString &secret) override;
    bool remove(const QString &key) override;

private:
    struct Entry {
        QString key;
        QString secret;
    };
    std::optional<QString> find(const QString &key) const;
    QList<Entry> entries_;
};

// The desktop keyring (Secret Service, KWallet, ...) through QtKeychain. Each operation
// runs on the store's own thread and is given up after a few seconds. When no keyring
// answers, secrets are kept in memory for the run instead.
class KeychainPasswordStore : public PasswordStore {
public:
    explicit KeychainPasswordStore(const QString &service, int timeoutMs = 5000);
    ~KeychainPasswordStore() override;
    std::optional<QString> read(const QString &key) override;
    bool write(const QString &key, const QString &secret) override;
    bool remove(const QString &key) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The store in use. By default the keyring; in Qt's test mode the in-memory store.
PasswordStore &passwordStore();
// Replaces the store (tests, or a platform with its own keyring).
void setPasswordStore(std::unique_ptr<PasswordStore> store);
