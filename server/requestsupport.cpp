/*
 * Backs the request handlers with lookups on accounts and ads, the outbox insert, and checks that
 * turn free text into a usable value or an empty one. The lookups keep nothing between calls, so a
 * change in the database counts from the next call on. The permission check for ads builds on the
 * owner and team lookups.
 */
#include "requestsupport.h"

#include "servercontext.h"
#include "serverdatabase.h"
#include "sqlhelpers.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace ormsvale::server::req {

// COUNT(*) yields a row even when nothing matches, so an unknown id reads as 0 and gives false.
bool accountExists(ServerContext &context, qint64 user)
{
    return sql::scalar(context.db.database(), QStringLiteral("SELECT COUNT(*) FROM accounts WHERE id = ?"), {user})
               .toInt()
           > 0;
}

bool isTeam(ServerContext &context, qint64 user)
{
    return sql::scalar(context.db.database(), QStringLiteral("SELECT is_team FROM accounts WHERE id = ?"), {user})
               .toInt()
           == 1;
}

std::optional<qint64> adOwner(ServerContext &context, qint64 item)
{
    const QVariant owner =
        sql::scalar(context.db.database(), QStringLiteral("SELECT user_id FROM items WHERE id = ?"), {item});
    if (!owner.isValid())
        return std::nullopt;
    return owner.toLongLong();
}

bool mayChangeAd(ServerContext &context, qint64 user, qint64 item)
{
    const auto owner = adOwner(context, item);
    // The owner test comes first, so isTeam's query runs only for somebody else's ad. A missing ad
    // is refused even for a team member.
    return owner && user > 0 && (*owner == user || isTeam(context, user));
}

QString now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

void mail(ServerContext &context, const QString &to, const QString &subject, const QString &body)
{
    sql::insert(context.db.database(),
                QStringLiteral("INSERT INTO outbox (naar, onderwerp, body, created) VALUES (?, ?, ?, ?)"),
                {to, subject, body, now()});
}

bool looksLikeEmail(const QString &address)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return address.size() <= 100 && pattern.match(address).hasMatch();
}

QString languageCode(const QString &text)
{
    const QString code = text.trimmed().toUpper();
    // The limit of 128 keeps out letters such as É, which isLetter accepts. " nl " gives NL, "nld"
    // and "n1" give an empty string.
    return code.size() == 2 && code[0].isLetter() && code[1].isLetter() && code[0].unicode() < 128
                   && code[1].unicode() < 128
               ? code
               : QString();
}

QString newCode()
{
    static const QString letters = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ");
    static const QString digits = QStringLiteral("123456789");
    auto *rng = QRandomGenerator::system();
    QString code;
    for (int i = 0; i < 7; ++i) {
        // bounded excludes its argument, so the index stays inside the string.
        const QString &from = (i >= 2 && i <= 4) ? digits : letters;
        code += from.at(rng->bounded(int(from.size())));
    }
    return code;
}

} // namespace ormsvale::server::req
