// Numbered requests about the account: log in (and later sign-up, password, profile).
#include "numberedrequests.h"
#include "servercontext.h"
#include "serverdatabase.h"
#include "sessions.h"

#include "protocol/session.h"
#include "protocol/wire.h"

namespace ormsvale::server {
namespace {

QString text(qint64 number) { return QString::number(number); }

const QString kAttemptKind = QStringLiteral("login");

// Request 1: "u" e-mail, "p" password. "a" answers -1 (not confirmed yet), 0 (unknown e-mail or
// wrong password, or too many failed attempts for that e-mail in the last minute) or the user id
// followed by the account's data and, last, the new session "s".
void logIn(ServerContext &context, const QJsonObject &request, wire::OrderedJson &reply)
{
    const QString email = requestText(request, "u");
    if (attempts::blocked(context.db.database(), kAttemptKind, email)) {
        qInfo("ormsvale-server: log in refused: too many failed attempts for one e-mail address");
        reply.add(QStringLiteral("w"), QStringLiteral("0")).add(QStringLiteral("a"), QStringLiteral("0"));
        return;
    }
    const QString md5 = ServerDatabase::passwordMd5(requestText(request, "p"));
    const std::optional<Account> account = context.db.accountByEmail(email);
    if (!account || !context.db.passwordMatches(account->id, md5)) {
        attempts::recordFailure(context.db.database(), kAttemptKind, email);
        reply.add(QStringLiteral("w"), QStringLiteral("0")).add(QStringLiteral("a"), QStringLiteral("0"));
        return;
    }
    if (!account->confirmed) {
        reply.add(QStringLiteral("w"), QStringLiteral("0")).add(QStringLiteral("a"), QStringLiteral("-1"));
        return;
    }
    context.db.recordLogin(
        account->id, {requestText(request, "d"), requestText(request, "l"), QString(), requestText(request, "f")});
    const Account &a = *account;
    reply.add(QStringLiteral("w"), QStringLiteral("1"))
        .add(QStringLiteral("a"), text(a.id))
        .add(QStringLiteral("b"), text((a.isTeam ? 1 : 0) | (a.isTrans ? 2 : 0)))
        .add(QStringLiteral("c"), text(a.credits))
        .add(QStringLiteral("d"), text(a.notifications))
        .add(QStringLiteral("f"), a.displayname)
        .add(QStringLiteral("g"), a.isAdvertiser ? QStringLiteral("1") : QStringLiteral("0"))
        .add(QStringLiteral("h"), text(a.cityId))
        .add(QStringLiteral("i"), a.zipcode)
        .add(QStringLiteral("j"), a.cityname)
        .add(QStringLiteral("k"), text(a.pushtime))
        .add(QStringLiteral("l"), a.country)
        .add(QStringLiteral("n"), a.serverDeviceToken)
        .add(QLatin1String(session::kJsonKey), sessions::open(context.db.database(), a.id));
}

} // namespace

void registerAccountRequests(NumberedTable &table) { table[1] = &logIn; }

} // namespace ormsvale::server
