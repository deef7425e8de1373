// The startup exchange (TCP request "z":"1"): where the client must talk from now on, the
// account behind the e-mail and password MD5 it sends, and the UI languages on offer.
#include "languagefiles.h"
#include "servercontext.h"
#include "serverdatabase.h"
#include "sessions.h"
#include "tcprequests.h"

#include "protocol/jsonmembers.h"
#include "protocol/session.h"
#include "protocol/wire.h"

#include <QHostAddress>

namespace ormsvale::server {
namespace {

// Numbers and flags go out as JSON strings, like the other values of the reply.
QString text(qint64 number) { return QString::number(number); }
QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

int announcedIpVersion(const ServerOptions &options)
{
    if (options.ipv == 4 || options.ipv == 6)
        return options.ipv;
    return QHostAddress(options.host).protocol() == QAbstractSocket::IPv6Protocol ? 6 : 4;
}

// The account whose e-mail and password MD5 the request carries; none for anything else.
std::optional<Account> startupAccount(ServerContext &context, const QJsonObject &request)
{
    const QString email = jsonmember::Text(request, "emailupper").trimmed();
    const QString md5 = jsonmember::Text(request, "passwordmd5");
    if (email.isEmpty())
        return std::nullopt;
    std::optional<Account> account = context.db.accountByEmail(email);
    // An unknown e-mail, an unconfirmed account and a wrong password all end the same way, so the
    // reply does not tell them apart. The test for a missing account has to come first, as the
    // other two dereference it.
    if (!account || !account->confirmed || !context.db.passwordMatches(account->id, md5))
        return std::nullopt;
    return account;
}

// The IPv6 UDP keys repeat the IPv4 port numbers, whereas TCP has a port of its own for IPv6.
void addConnection(wire::OrderedJson &reply, const ServerContext &context)
{
    const ServerPorts &p = context.ports;
    reply.add(QStringLiteral("servername"), context.options.host)
        .add(QStringLiteral("ipv"), text(announcedIpVersion(context.options)))
        .add(QStringLiteral("portudp"), text(p.udp1))
        .add(QStringLiteral("portudp2"), text(p.udp2))
        .add(QStringLiteral("portudp6"), text(p.udp1))
        .add(QStringLiteral("portudp62"), text(p.udp2))
        .add(QStringLiteral("useudp"), QStringLiteral("1"))
        .add(QStringLiteral("only_https"), flag(context.options.onlyHttps))
        .add(QStringLiteral("porttcp"), text(p.tcp))
        .add(QStringLiteral("porttcp6"), text(p.tcp6));
}

// Also called with a default Account when nobody matched, so it must not rely on a stored account.
void addAccount(wire::OrderedJson &reply, const Account &a)
{
    reply.add(QStringLiteral("serverdevtoken"), a.serverDeviceToken)
        .add(QStringLiteral("credits"), text(a.credits))
        .add(QStringLiteral("zipcode"), a.zipcode)
        .add(QStringLiteral("user_id"), text(a.id))
        .add(QStringLiteral("is_team"), flag(a.isTeam))
        .add(QStringLiteral("is_trans"), flag(a.isTrans))
        .add(QStringLiteral("cityname"), a.cityname)
        .add(QStringLiteral("city_id"), text(a.cityId))
        .add(QStringLiteral("notifications"), text(a.notifications))
        .add(QStringLiteral("is_advertiser"), flag(a.isAdvertiser))
        .add(QStringLiteral("country"), a.country)
        .add(QStringLiteral("displayname"), a.displayname)
        .add(QStringLiteral("pushtime"), text(a.pushtime));
}

// Keys are numbered from 1 while the list is indexed from 0: two languages give lancount "2" with
// abbr1, language1, abbr2 and language2. An empty list gives lancount "0" and no numbered keys.
void addLanguages(wire::OrderedJson &reply, const QList<UiLanguage> &languages)
{
    reply.add(QStringLiteral("lancount"), text(languages.size())).add(QStringLiteral("latestversion"), QString());
    for (qsizetype i = 0; i < languages.size(); ++i) {
        reply.add(QStringLiteral("abbr%1").arg(i + 1), languages[i].code)
            .add(QStringLiteral("language%1").arg(i + 1), languages[i].name);
    }
}

} // namespace

TcpAnswer answerStartup(ServerContext &context, const QJsonObject &request)
{
    const std::optional<Account> account = startupAccount(context, request);
    // A login is recorded for a matched account alone. The account's fields were read before this,
    // so the reply shows them as they stood then.
    if (account) {
        context.db.recordLogin(account->id,
                               {jsonmember::Text(request, "uniquedeviceid"), jsonmember::Text(request, "in_language"),
                                jsonmember::Text(request, "platform"), jsonmember::Text(request, "devicetoken")});
    }
    // No account: the same keys with the values of nobody (user id 0), as every key must be there.
    const Account shown = account.value_or(Account{});

    wire::OrderedJson reply;
    addConnection(reply, context);
    addAccount(reply, shown);
    reply.add(QStringLiteral("showrandomads"), QStringLiteral("1")).add(QStringLiteral("hightip"), text(shown.highTip));
    addLanguages(reply, availableLanguages(context.lanFolder()));
    // A host given as a name is of neither family, so both address keys below then carry loopback
    // addresses. A host that is an address fills the key of its own family and leaves the other at
    // loopback.
    const bool hostIsV4 = QHostAddress(context.options.host).protocol() == QAbstractSocket::IPv4Protocol;
    const bool hostIsV6 = QHostAddress(context.options.host).protocol() == QAbstractSocket::IPv6Protocol;
    reply.add(QStringLiteral("serverip4"), hostIsV4 ? context.options.host : QStringLiteral("127.0.0.1"))
        .add(QStringLiteral("serverip6"), hostIsV6 ? context.options.host : QStringLiteral("::1"))
        .add(QStringLiteral("udpport"), text(context.ports.udp1));
    // Matching credentials open a session, as a log in does.
    if (account)
        reply.add(QLatin1String(session::kJsonKey), sessions::open(context.db.database(), account->id));
    // The object goes out as the single element of an array. The session key is the one key that
    // appears just for a matched account.
    return TcpAnswer::json(QLatin1Char('[') + reply.toString() + QLatin1Char(']'));
}

} // namespace ormsvale::server
