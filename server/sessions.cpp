/*
 * Keeps log-in sessions and failed attempts in two database tables. open() stores a token that
 * user() later turns back into an account, moving its last use on or removing the session once it
 * has lapsed. Lookups lower the token's case, so tokens must be stored in lower case too. Failures
 * are stored by recordFailure() and counted by blocked() over a sliding minute.
 */
#include "sessions.h"

#include "sqlhelpers.h"

#include <QRandomGenerator>

namespace ormsvale::server {
namespace {

QString moment(const QDateTime &t) { return t.toUTC().toString(Qt::ISODate); }

// A static shared by open() and setFixedToken(); it starts empty, which means random tokens.
QString &fixedToken()
{
    static QString token;
    return token;
}

QString randomToken()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString token;
    // Padding to eight digits keeps the length at 4 x 8 = 32: the word 0x1f adds 0000001f, not two
    // digits.
    for (const quint32 w : words)
        token += QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0'));
    return token;
}

} // namespace

namespace sessions {

QString open(const QSqlDatabase &db, qint64 account, const QDateTime &now)
{
    const QString token = fixedToken().isEmpty() ? randomToken() : fixedToken();
    sql::insert(
        db,
        QStringLiteral("INSERT OR REPLACE INTO sessions (token, account_id, created, last_used) VALUES (?, ?, ?, ?)"),
        {token, account, moment(now), moment(now)});
    return token;
}

std::optional<SessionUser> user(const QSqlDatabase &db, const QString &token, const QDateTime &now)
{
    if (token.isEmpty())
        return std::nullopt;
    QSqlQuery q = sql::run(db,
                           QStringLiteral("SELECT s.account_id, s.last_used, a.is_team FROM sessions s"
                                          " JOIN accounts a ON a.id = s.account_id WHERE s.token = ?"),
                           {token.toLower()});
    if (!q.next())
        return std::nullopt;
    const SessionUser found{q.value(0).toLongLong(), q.value(2).toInt() == 1};
    const QDateTime lastUsed = QDateTime::fromString(q.value(1).toString(), Qt::ISODate);
    // Ends the SELECT before the DELETE or UPDATE below writes to the table it was reading.
    q.finish();
    // A last use that cannot be read counts as lapsed. A session last used on 1 March at 12:00
    // still works on 31 March at 12:00 and lapses after that.
    if (!lastUsed.isValid() || lastUsed.addDays(kDaysUnused) < now) {
        close(db, token);
        return std::nullopt;
    }
    sql::change(db, QStringLiteral("UPDATE sessions SET last_used = ? WHERE token = ?"),
                {moment(now), token.toLower()});
    return found;
}

void close(const QSqlDatabase &db, const QString &token)
{
    sql::change(db, QStringLiteral("DELETE FROM sessions WHERE token = ?"), {token.toLower()});
}

void setFixedToken(const QString &token) { fixedToken() = token.toLower(); }

void closeAll(const QSqlDatabase &db, qint64 account)
{
    sql::change(db, QStringLiteral("DELETE FROM sessions WHERE account_id = ?"), {account});
}

} // namespace sessions

namespace attempts {

bool blocked(const QSqlDatabase &db, const QString &kind, const QString &email, const QDateTime &now)
{
    const qint64 at = now.toSecsSinceEpoch();
    // A failure at second 100 counts through second 159 and is removed at 160, whatever its kind
    // or address.
    sql::change(db, QStringLiteral("DELETE FROM attempts WHERE at <= ?"), {at - 60});
    return sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM attempts WHERE kind = ? AND email = ?"),
                       {kind, email.trimmed()})
               .toInt()
           >= kPerMinute;
}

void recordFailure(const QSqlDatabase &db, const QString &kind, const QString &email, const QDateTime &now)
{
    sql::insert(db, QStringLiteral("INSERT INTO attempts (kind, email, at) VALUES (?, ?, ?)"),
                {kind, email.trimmed(), now.toSecsSinceEpoch()});
}

} // namespace attempts

} // namespace ormsvale::server
