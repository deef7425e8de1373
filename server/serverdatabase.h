#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace ormsvale::server {

// The store's file in the data folder.
inline constexpr const char *kDatabaseFileName = "ormsvale-server.sqlite";

// An account as the server keeps it. Passwords are never held here: only a salted hash of the
// password's MD5 (the form in which the startup exchange carries it).
struct Account {
    qint64 id = 0;
    QString email;
    bool confirmed = false;
    QString displayname;
    bool isTeam = false;
    bool isTrans = false;
    bool isAdvertiser = false;
    qint64 credits = 0;
    qint64 cityId = 0;
    QString cityname;
    QString zipcode;
    QString country;
    QString language;
    int notifications = 0;
    qint64 pushtime = 0;
    QString serverDeviceToken;
    QString phone;
    qint64 highTip = 0;
};

// What a client tells about itself when it logs in or starts.
struct LoginInfo {
    QString deviceId;
    QString language;
    QString platform;
    QString deviceToken;
};

// The server's SQLite store. One object per server; it must be used from the thread that opened it.
class ServerDatabase {
public:
    ServerDatabase();
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase &) = delete;
    ServerDatabase &operator=(const ServerDatabase &) = delete;

    // Opens (or creates) the database file, brings the schema up to date and, on a fresh file,
    // fills in the demo data.
    bool open(const QString &file, QString &error);
    QSqlDatabase database() const;
    int schemaVersion() const;

    std::optional<Account> accountByEmail(const QString &email) const;
    std::optional<Account> accountById(qint64 id) const;
    // passwordMd5 is 32 hexadecimal digits (either case), as the client sends it.
    bool passwordMatches(qint64 accountId, const QString &passwordMd5) const;
    bool setPassword(qint64 accountId, const QString &password);
    qint64 createAccount(const Account &account, const QString &password);
    void recordLogin(qint64 accountId, const LoginInfo &info);
    // "e-mail code" per account that signed up and is not confirmed yet, oldest first.
    QStringList openConfirmationCodes() const;

    // Upper-case hexadecimal MD5 of the UTF-8 bytes, as the client computes it.
    static QString passwordMd5(const QString &password);

private:
    bool migrate(QString &error);
    QString m_connection;
};

} // namespace ormsvale::server
