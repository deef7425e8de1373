/*
 * Keeps the accounts in an SQLite file: opens it, brings its schema up to date, and creates, finds
 * and checks accounts there. open has to succeed before the other calls, since it registers the
 * named connection that they look up again through database(). New passwords arrive as plain text
 * and are stored as a salted hash of their MD5, while a log-in check takes the MD5 itself and
 * repeats the derivation with the stored salt.
 */
#include "serverdatabase.h"

#include "serverdemodata.h"
#include "serverschema.h"
#include "sqlhelpers.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace ormsvale::server {
namespace {

// Applies to new hashes only. It must not exceed the 1000000 that storedHashMatches accepts, or
// new passwords would never match.
constexpr int kHashRounds = 4096;
constexpr int kHashBytes = 32;
const QLatin1String kHashScheme("pbkdf2-sha256");

// The stored form: scheme$rounds$salt$hash (salt and hash in Base64). What is hashed is the
// upper-case MD5 of the password, because that is all the startup exchange ever carries.
QString hashPasswordMd5(const QString &md5Upper)
{
    // generate overwrites all 16 bytes, so they need no initial value. A fresh salt gives two
    // accounts with the same password different stored strings.
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray hash = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, md5Upper.toLatin1(), salt,
                                                               kHashRounds, kHashBytes);
    // Base64 contains no $, so storedHashMatches can split the string into exactly four parts.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kHashScheme)
        .arg(kHashRounds)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool storedHashMatches(const QString &stored, const QString &md5Upper)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kHashScheme)
        return false;
    bool ok = false;
    const int rounds = parts[1].toInt(&ok);
    if (!ok || rounds < 1 || rounds > 1000000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    // Rounds and length come from the stored string, not from the constants, so hashes made with
    // other settings still verify.
    const QByteArray actual = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, md5Upper.toLatin1(), salt,
                                                                 rounds, expected.size());
    // An empty expected hash has to fail here: the loop below would not run and diff would stay 0,
    // which means a match.
    if (actual.size() != expected.size() || expected.isEmpty())
        return false;
    // Compare in constant time so the answer's timing tells nothing about the hash.
    unsigned char diff = 0;
    // OR keeps every differing bit: 0x41 against 0x43 leaves 0x02, and no later byte can clear it.
    for (qsizetype i = 0; i < actual.size(); ++i)
        diff |= static_cast<unsigned char>(actual[i] ^ expected[i]);
    return diff == 0;
}

// A null QString would be stored as NULL; the text columns hold "" instead.
QString textValue(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }

// Screens the text before a query or a costly derivation is spent on it. Both letter cases pass,
// because passwordMatches upper-cases the value afterwards.
bool isMd5Hex(const QString &text)
{
    if (text.size() != 32)
        return false;
    for (QChar c : text) {
        if (!c.isDigit() && !(c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F')))
            return false;
    }
    return true;
}

// readAccount takes values by their position in this list, so a column added or moved here needs
// the same change to the indexes there.
const char *kAccountColumns = "id, email, confirmed, displayname, is_team, is_trans, is_advertiser, credits, "
                              "city_id, cityname, zipcode, country, language, notifications, pushtime, "
                              "server_devtoken, phone, hightip";

// The query must already stand on a row; both callers make sure of that with next().
Account readAccount(const QSqlQuery &q)
{
    Account a;
    a.id = q.value(0).toLongLong();
    a.email = q.value(1).toString();
    a.confirmed = q.value(2).toInt() != 0;
    a.displayname = q.value(3).toString();
    a.isTeam = q.value(4).toInt() != 0;
    a.isTrans = q.value(5).toInt() != 0;
    a.isAdvertiser = q.value(6).toInt() != 0;
    a.credits = q.value(7).toLongLong();
    a.cityId = q.value(8).toLongLong();
    a.cityname = q.value(9).toString();
    a.zipcode = q.value(10).toString();
    a.country = q.value(11).toString();
    a.language = q.value(12).toString();
    a.notifications = q.value(13).toInt();
    a.pushtime = q.value(14).toLongLong();
    a.serverDeviceToken = q.value(15).toString();
    a.phone = q.value(16).toString();
    a.highTip = q.value(17).toLongLong();
    return a;
}

} // namespace

// Qt's connection names are global to the process, so the random part keeps two instances from
// sharing a connection.
ServerDatabase::ServerDatabase()
    : m_connection(QStringLiteral("ormsvale-server-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

ServerDatabase::~ServerDatabase()
{
    {
        // The inner scope ends this handle before removeDatabase, which expects no QSqlDatabase
        // object to be using the connection any more.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

// The false stops Qt from opening the connection on lookup, so before open() has run the result is
// an invalid database.
QSqlDatabase ServerDatabase::database() const { return QSqlDatabase::database(m_connection, false); }

bool ServerDatabase::open(const QString &file, QString &error)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(file);
    if (!db.open()) {
        error = QStringLiteral("cannot open database %1: %2").arg(file, db.lastError().text());
        return false;
    }
    {
        QSqlQuery pragma(db);
        // SQLite holds this setting per connection and ignores the statement inside a transaction,
        // so it runs at every open and before migrate starts one.
        pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        pragma.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    }
    return migrate(error);
}

// A new SQLite file reports 0, which leaves -1 free to mean that the version could not be read.
int ServerDatabase::schemaVersion() const
{
    QSqlQuery q(database());
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// Version n means that the first n entries of schemaSteps have been applied. With 3 stored and 5
// entries, the loop runs indexes 3 and 4 and records 4, then 5. New steps therefore belong at the
// end, and existing ones must keep their places.
bool ServerDatabase::migrate(QString &error)
{
    QSqlDatabase db = database();
    const int from = schemaVersion();
    if (from < 0) {
        error = QStringLiteral("cannot read the schema version");
        return false;
    }
    const QList<QStringList> &steps = schemaSteps();
    if (from > steps.size()) {
        error = QStringLiteral("database schema %1 is newer than this server (%2)").arg(from).arg(steps.size());
        return false;
    }
    for (int step = from; step < steps.size(); ++step) {
        // The step and its version number share one transaction, so a failed step leaves the file
        // at the last completed version and the next start resumes there.
        db.transaction();
        {
            // The query is finished before the commit or rollback, because a statement still
            // active can keep SQLite from ending the transaction.
            QSqlQuery q(db);
            for (const QString &statement : steps[step]) {
                if (!q.exec(statement)) {
                    error = QStringLiteral("schema step %1 failed: %2").arg(step + 1).arg(q.lastError().text());
                    q.finish();
                    db.rollback();
                    return false;
                }
            }
            // PRAGMA takes no bound values; the number is ours, not outside input.
            q.exec(QStringLiteral("PRAGMA user_version = %1").arg(step + 1));
            q.finish();
        }
        if (!db.commit()) {
            error = QStringLiteral("schema step %1 could not be committed").arg(step + 1);
            return false;
        }
    }
    // Seeding runs only when a step was applied, and gets the old version, where 0 means a new
    // file. If it fails, its own rows are rolled back but the schema steps stay committed.
    if (from < steps.size()) {
        db.transaction();
        if (!seedDemoData(*this, from, error)) {
            db.rollback();
            return false;
        }
        db.commit();
    }
    return true;
}

std::optional<Account> ServerDatabase::accountByEmail(const QString &email) const
{
    if (email.trimmed().isEmpty())
        return std::nullopt;
    QSqlQuery q(database());
    q.prepare(
        QStringLiteral("SELECT %1 FROM accounts WHERE email = ? COLLATE NOCASE").arg(QLatin1String(kAccountColumns)));
    q.addBindValue(email.trimmed());
    if (!q.exec() || !q.next())
        return std::nullopt;
    return readAccount(q);
}

std::optional<Account> ServerDatabase::accountById(qint64 id) const
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("SELECT %1 FROM accounts WHERE id = ?").arg(QLatin1String(kAccountColumns)));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return readAccount(q);
}

// A malformed digest, an unknown account and a wrong password all give the same false.
bool ServerDatabase::passwordMatches(qint64 accountId, const QString &passwordMd5) const
{
    if (!isMd5Hex(passwordMd5))
        return false;
    QSqlQuery q(database());
    q.prepare(QStringLiteral("SELECT password_hash FROM accounts WHERE id = ?"));
    q.addBindValue(accountId);
    if (!q.exec() || !q.next())
        return false;
    // The stored hash was derived from upper-case hex, so the same digest in lower case would give
    // a different key.
    return storedHashMatches(q.value(0).toString(), passwordMd5.toUpper());
}

bool ServerDatabase::setPassword(qint64 accountId, const QString &password)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("UPDATE accounts SET password_hash = ? WHERE id = ?"));
    q.addBindValue(hashPasswordMd5(passwordMd5(password)));
    q.addBindValue(accountId);
    // An UPDATE that matches no row still succeeds, so the row count is what makes an unknown id
    // return false.
    return q.exec() && q.numRowsAffected() == 1;
}

// Returns the new id, or 0 when the insert fails. The placeholders are positional, so the values
// must be bound in the order of the column list.
qint64 ServerDatabase::createAccount(const Account &a, const QString &password)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "INSERT INTO accounts (id, email, password_hash, confirmed, displayname, is_team, is_trans, "
        "is_advertiser, credits, city_id, cityname, zipcode, country, language, notifications, pushtime, "
        "server_devtoken, phone, hightip) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Without a positive id a NULL is bound, leaving the number to SQLite.
    q.addBindValue(a.id > 0 ? QVariant(a.id) : QVariant(QMetaType::fromType<qint64>()));
    q.addBindValue(a.email.trimmed());
    q.addBindValue(hashPasswordMd5(passwordMd5(password)));
    q.addBindValue(a.confirmed ? 1 : 0);
    q.addBindValue(textValue(a.displayname));
    q.addBindValue(a.isTeam ? 1 : 0);
    q.addBindValue(a.isTrans ? 1 : 0);
    q.addBindValue(a.isAdvertiser ? 1 : 0);
    q.addBindValue(a.credits);
    q.addBindValue(a.cityId);
    q.addBindValue(textValue(a.cityname));
    q.addBindValue(textValue(a.zipcode));
    q.addBindValue(textValue(a.country));
    // languageCode gives an empty string for an unusable code, so a sign-up with one ends up with
    // EN.
    q.addBindValue(a.language.isEmpty() ? QStringLiteral("EN") : a.language);
    q.addBindValue(a.notifications);
    q.addBindValue(a.pushtime);
    q.addBindValue(textValue(a.serverDeviceToken));
    q.addBindValue(textValue(a.phone));
    q.addBindValue(a.highTip);
    if (!q.exec()) {
        qWarning("ormsvale-server: account not created: %s", qPrintable(q.lastError().text()));
        return 0;
    }
    return q.lastInsertId().toLongLong();
}

// Longer values are cut, not refused. A failed insert goes unreported, so callers can't count on
// the row being there.
void ServerDatabase::recordLogin(qint64 accountId, const LoginInfo &info)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("INSERT INTO logins (account_id, device_id, language, platform) VALUES (?, ?, ?, ?)"));
    q.addBindValue(accountId);
    q.addBindValue(textValue(info.deviceId.left(64)));
    q.addBindValue(textValue(info.language.left(8)));
    q.addBindValue(textValue(info.platform.left(16)));
    q.exec();
}

// Stored hashes are derived from exactly this text, so another encoding or letter case would stop
// every saved password from matching.
QString ServerDatabase::passwordMd5(const QString &password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

// Each line is the address, a space and the code, oldest id first. Confirming an account also
// empties its code, which takes it off this list.
QStringList ServerDatabase::openConfirmationCodes() const
{
    QStringList lines;
    QSqlQuery q = sql::run(database(), QStringLiteral("SELECT email, confirm_code FROM accounts"
                                                      " WHERE confirmed = 0 AND confirm_code <> '' ORDER BY id"));
    while (q.next())
        lines << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    return lines;
}

} // namespace ormsvale::server
