// Numbered requests about the account beyond log in: sign up and its confirmation, a new or
// changed password, profile, notification preference, e-mail address, verification code and
// deleting the account.
#include "numberedrequests.h"
#include "requestsupport.h"
#include "servercontext.h"
#include "serverdatabase.h"
#include "sessions.h"
#include "sqlhelpers.h"

#include "protocol/session.h"
#include "protocol/wire.h"

#include <QRandomGenerator>

namespace ormsvale::server {
namespace {

using req::answer;

bool passwordLengthOk(const QString &password) { return password.size() >= 6 && password.size() <= 12; }

QString confirmationCode(ServerContext &context, qint64 account)
{
    const QString code = req::newCode();
    sql::change(context.db.database(), QStringLiteral("UPDATE accounts SET confirm_code = ? WHERE id = ?"),
                {code, account});
    return code;
}

void sendConfirmation(ServerContext &context, qint64 account, const QString &email)
{
    const QString code = confirmationCode(context, account);
    req::mail(context, email, QStringLiteral("Ormsvale: your confirmation code"),
              QStringLiteral("Your confirmation code is %1.").arg(code));
    // There is no mail: the server's log is where the person signing up finds the code.
    qInfo("ormsvale-server: confirmation code for %s: %s", qPrintable(email), qPrintable(code));
}

// Request 2: "u" e-mail, "p" password, "n" display name, "l" language, "h" phone. "w": 4 signed
// up (code sent), 2 already signed up, 3 unusable e-mail, 6 password not 6 to 12 characters.
void signUp(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const QString email = req::text(request, "u");
    const QString password = requestText(request, "p");
    if (!req::looksLikeEmail(email))
        return answer(reply, QStringLiteral("3"));
    if (!passwordLengthOk(password))
        return answer(reply, QStringLiteral("6"));
    if (const auto existing = context.db.accountByEmail(email)) {
        // Signing up again before confirming sends a new code, with the same password only.
        const bool samePerson = context.db.passwordMatches(existing->id, ServerDatabase::passwordMd5(password));
        if (!existing->confirmed && samePerson) {
            sendConfirmation(context, existing->id, existing->email);
            return answer(reply, QStringLiteral("4"));
        }
        return answer(reply, QStringLiteral("2"));
    }
    Account a;
    a.email = email;
    a.confirmed = false;
    a.displayname = req::text(request, "n").left(50);
    if (a.displayname.isEmpty())
        a.displayname = email.section(QLatin1Char('@'), 0, 0).left(50);
    a.language = req::languageCode(req::text(request, "l"));
    a.phone = req::text(request, "h").left(20);
    const qint64 id = context.db.createAccount(a, password);
    if (id <= 0)
        return answer(reply, QStringLiteral("3"));
    sendConfirmation(context, id, email);
    answer(reply, QStringLiteral("4"));
}

// Request 44: "a" e-mail, "b" password, "c" the code. "w" 1 confirmed, else 0 (also after too
// many failed attempts for that e-mail in the last minute).
void confirmSignUp(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const QString email = req::text(request, "a");
    const QSqlDatabase db = context.db.database();
    const QString kind = QStringLiteral("confirm");
    if (attempts::blocked(db, kind, email)) {
        qInfo("ormsvale-server: confirmation refused: too many failed attempts for one e-mail address");
        return answer(reply, QStringLiteral("0"));
    }
    const auto refuse = [&] {
        attempts::recordFailure(db, kind, email);
        answer(reply, QStringLiteral("0"));
    };
    const auto account = context.db.accountByEmail(email);
    const QString code = req::text(request, "c").toUpper();
    if (!account || !context.db.passwordMatches(account->id, ServerDatabase::passwordMd5(requestText(request, "b"))))
        return refuse();
    if (account->confirmed)
        return answer(reply, QStringLiteral("1"));
    const QString stored = sql::scalar(context.db.database(),
                                       QStringLiteral("SELECT confirm_code FROM accounts WHERE id = ?"), {account->id})
                               .toString();
    if (code.isEmpty() || stored.isEmpty() || code != stored)
        return refuse();
    sql::change(context.db.database(),
                QStringLiteral("UPDATE accounts SET confirmed = 1, confirm_code = '' WHERE id = ?"), {account->id});
    answer(reply, QStringLiteral("1"));
}

// Request 3: "u" e-mail. A new password goes to the account's mail (the outbox); "w" 4 sent,
// 1 no such account.
void newPassword(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto account = context.db.accountByEmail(req::text(request, "u"));
    if (!account)
        return answer(reply, QStringLiteral("1"));
    static const QString chars = QStringLiteral("abcdefghjkmnpqrstuvwxyz23456789");
    QString password;
    for (int i = 0; i < 10; ++i)
        password += chars.at(QRandomGenerator::system()->bounded(int(chars.size())));
    if (!context.db.setPassword(account->id, password))
        return answer(reply, QStringLiteral("1"));
    sessions::closeAll(context.db.database(), account->id);
    // There is no mail, and the new password is kept nowhere else: the server's log shows the
    // mail it would send.
    qInfo("ormsvale-server: mail to %s: Ormsvale: your new password: Your new password is %s.",
          qPrintable(account->email), qPrintable(password));
    answer(reply, QStringLiteral("4"));
}

// Request 4: "u" e-mail, "p" old password, "b" new password. "w" 1 changed (with the new session
// "s"), else 0.
void changePassword(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto account = context.db.accountByEmail(req::text(request, "u"));
    const QString fresh = requestText(request, "b");
    if (!account || !passwordLengthOk(fresh)
        || !context.db.passwordMatches(account->id, ServerDatabase::passwordMd5(requestText(request, "p"))))
        return answer(reply, QStringLiteral("0"));
    if (!context.db.setPassword(account->id, fresh))
        return answer(reply, QStringLiteral("0"));
    // A new password ends every session; the one asking goes on with a fresh one.
    sessions::closeAll(context.db.database(), account->id);
    answer(reply, QStringLiteral("1"));
    reply.add(QLatin1String(session::kJsonKey), sessions::open(context.db.database(), account->id));
}

// Request 26: "a" user, "b" notifications (0-2), "d" device token, "e" push time, "f" device.
void notificationPreference(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto user = req::id(request, "a");
    const auto kind = req::number(request, "b");
    const auto pushtime = req::number(request, "e");
    if (!user || !kind || *kind < 0 || *kind > 2 || !req::accountExists(context, *user))
        return answer(reply, QStringLiteral("-1"));
    sql::change(context.db.database(),
                QStringLiteral("UPDATE accounts SET notifications = ?, pushtime = ?, server_devtoken = ? WHERE id = ?"),
                {*kind, pushtime.value_or(0), req::text(request, "d").left(200), *user});
    answer(reply, QStringLiteral("1"));
}

// Request 30: "u" user, "a" language, "b" display name (URL-encoded), "c" advertiser, "d" city,
// "e" postcode, "f" country.
void updateProfile(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto user = req::id(request, "u");
    if (!user || !req::accountExists(context, *user))
        return answer(reply, QStringLiteral("-1"));
    const QString name = wire::percentDecode(req::text(request, "b").toUtf8()).trimmed().left(50);
    const qint64 city = req::number(request, "d").value_or(0);
    const QString cityName =
        sql::scalar(context.db.database(), QStringLiteral("SELECT name FROM cities WHERE id = ?"), {city}).toString();
    const QString language = req::languageCode(req::text(request, "a"));
    sql::change(context.db.database(),
                QStringLiteral("UPDATE accounts SET language = CASE WHEN ? = '' THEN language ELSE ? END,"
                               " displayname = CASE WHEN ? = '' THEN displayname ELSE ? END, is_advertiser = ?,"
                               " city_id = ?, cityname = ?, zipcode = ?, country = ? WHERE id = ?"),
                {language, language, name, name, req::text(request, "c") == QLatin1String("1") ? 1 : 0,
                 cityName.isEmpty() ? 0 : city, cityName, req::text(request, "e").left(10),
                 req::text(request, "f").left(3).toUpper(), *user});
    answer(reply, QStringLiteral("1"));
}

// Request 36: "i" user, "a" new address. "w" 0 changed, 2 unusable or taken, -1 no such user.
void newEmail(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto user = req::id(request, "i");
    const QString address = req::text(request, "a");
    if (!user || !req::accountExists(context, *user))
        return answer(reply, QStringLiteral("-1"));
    const auto holder = context.db.accountByEmail(address);
    if (!req::looksLikeEmail(address) || (holder && holder->id != *user))
        return answer(reply, QStringLiteral("2"));
    sql::change(context.db.database(), QStringLiteral("UPDATE accounts SET email = ? WHERE id = ?"), {address, *user});
    answer(reply, QStringLiteral("0"));
}

// Request 42: "u" user. "a" is the account's verification code (made once, then kept).
void verificationCode(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto user = req::id(request, "u");
    if (!user || !req::accountExists(context, *user)) {
        answer(reply, QStringLiteral("0"));
        reply.add(QStringLiteral("a"), QString());
        return;
    }
    const QSqlDatabase db = context.db.database();
    QString code =
        sql::scalar(db, QStringLiteral("SELECT code FROM verification_codes WHERE account_id = ?"), {*user}).toString();
    if (code.isEmpty()) {
        code = QString::number(100000 + QRandomGenerator::system()->bounded(900000));
        sql::insert(db, QStringLiteral("INSERT INTO verification_codes (account_id, code) VALUES (?, ?)"),
                    {*user, code});
    }
    answer(reply, QStringLiteral("1"));
    reply.add(QStringLiteral("a"), code);
}

// Request 46: "a" e-mail, "b" password MD5, "i" user. The account and everything it owns go.
void deleteAccount(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const auto account = context.db.accountByEmail(req::text(request, "a"));
    const auto user = req::id(request, "i");
    if (!account || !user || account->id != *user || !context.db.passwordMatches(account->id, req::text(request, "b")))
        return answer(reply, QStringLiteral("0"));
    const QSqlDatabase db = context.db.database();
    QSqlDatabase(db).transaction();
    for (const char *statement :
         {"DELETE FROM items WHERE user_id = ?", "DELETE FROM stories WHERE user_id = ?",
          "DELETE FROM smallitems WHERE user_id = ?", "DELETE FROM interest_links WHERE mode = 'RX' AND owner_id = ?",
          "DELETE FROM tip_receivers WHERE user_id = ?", "DELETE FROM hide_prefs WHERE user_id = ?",
          "DELETE FROM sessions WHERE account_id = ?", "DELETE FROM accounts WHERE id = ?"})
        sql::change(db, QLatin1String(statement), {*user});
    QSqlDatabase(db).commit();
    answer(reply, QStringLiteral("1"));
}

} // namespace

void registerProfileRequests(NumberedTable &table)
{
    table[2] = &signUp;
    table[3] = &newPassword;
    table[4] = &changePassword;
    table[26] = &notificationPreference;
    table[30] = &updateProfile;
    table[36] = &newEmail;
    table[42] = &verificationCode;
    table[44] = &confirmSignUp;
    table[46] = &deleteAccount;
}

} // namespace ormsvale::server
