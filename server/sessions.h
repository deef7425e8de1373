#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace ormsvale::server {

// Who a session belongs to: the account and whether it is a team member's.
struct SessionUser {
    qint64 id = 0;
    bool isTeam = false;
};

// The session table: a token per log in, naming the acting user in every later message.
namespace sessions {

inline constexpr int kDaysUnused = 30;

// A fresh token (32 hexadecimal digits from the system's cryptographic source) for the account.
QString open(const QSqlDatabase &db, qint64 account, const QDateTime &now = QDateTime::currentDateTimeUtc());
// The session's user, or nothing for an unknown token or one unused for kDaysUnused days (which
// is then removed). A session in use stays alive: its last use becomes now.
std::optional<SessionUser> user(const QSqlDatabase &db, const QString &token,
                                const QDateTime &now = QDateTime::currentDateTimeUtc());
void close(const QSqlDatabase &db, const QString &token);
// Every session of the account ends (password change, account deletion).
void closeAll(const QSqlDatabase &db, qint64 account);

// Recorded exchanges must come out the same byte for byte: from this call on, every session
// opened gets this token instead of a random one (an earlier one with it is replaced). An empty
// token goes back to random ones.
void setFixedToken(const QString &token);

} // namespace sessions

// Failed attempts at logging in and confirming, counted per e-mail address so that a password
// or a code cannot be guessed at speed. A successful attempt is not counted.
namespace attempts {

inline constexpr int kPerMinute = 10;

// Whether the address had kPerMinute failed attempts of this kind in the last minute; the next
// attempt is then refused without being checked.
bool blocked(const QSqlDatabase &db, const QString &kind, const QString &email,
             const QDateTime &now = QDateTime::currentDateTimeUtc());
void recordFailure(const QSqlDatabase &db, const QString &kind, const QString &email,
                   const QDateTime &now = QDateTime::currentDateTimeUtc());

} // namespace attempts

} // namespace ormsvale::server
