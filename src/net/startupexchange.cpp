// The startup exchange of Tdmhttp: who the client is goes out, the server to talk to, the
// account as the server knows it and the UI languages come back.

#include "net/udmhttp.h"

#include "common/texthelpers.h"
#include "net/numberformat.h"
#include "net/sessionfields.h"
#include "protocol/jsonmembers.h"
#include "protocol/wire.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtMath>

#include <stdexcept>

namespace {

// Reads the members of one reply object as text; a missing member stops the whole parse.
class ReplyReader {
public:
    // The object is held by reference and must outlive the reader; ParseStartupTCP declares both
    // in the same loop pass, the object first.
    explicit ReplyReader(const QJsonObject &o) : m_o(o) {}

    QString text(const QString &key) const
    {
        // Absence is told apart from an empty value: a key holding "" passes, while an absent key
        // throws and ends in the catch of ParseStartupTCP.
        const auto it = m_o.constFind(key);
        if (it == m_o.constEnd())
            throw std::runtime_error("missing key \"" + key.toStdString() + "\"");
        return jsonmember::Text(*it);
    }
    // Text that is not a number reads as 0.
    int number(const QString &key) const { return jsonmember::IntOfText(text(key)); }
    quint16 port(const QString &key) const
    {
        // The range is tested before the cast, since quint16 would wrap 70000 to 4464, a plausible
        // but wrong port. Out of range becomes 0, which udpExchange refuses.
        const int n = number(key);
        return n >= 0 && n <= 65535 ? quint16(n) : 0;
    }
    bool isOne(const QString &key) const { return text(key) == QLatin1String("1"); }

private:
    const QJsonObject &m_o;
};

// Changes a to z and nothing else, whatever the locale: "josé" becomes "JOSé", where
// QString::toUpper would also change the é.
QString asciiUpper(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

QString degreesText(double radians) { return numberformat::FormatNumberN(qRadiansToDegrees(radians), 10, 6); }

// The index i counts from 0 while the members count from 1, so 0 fills abbr1 and language1. It
// must lie in 0 to 7: nothing is checked here, and the loop in buildStartup keeps that bound.
void setLanguagePair(TStartup &st, int i, const TLan &lang)
{
    QString *const abbrs[] = {&st.abbr1, &st.abbr2, &st.abbr3, &st.abbr4, &st.abbr5, &st.abbr6, &st.abbr7, &st.abbr8};
    QString *const names[] = {&st.language1, &st.language2, &st.language3, &st.language4,
                              &st.language5, &st.language6, &st.language7, &st.language8};
    *abbrs[i] = lang.abbr;
    *names[i] = lang.language;
}

struct ServerAddresses {
    QString serverip4;
    QString serverip6;
    int udpport = 0;
};

tComm readComm(const ReplyReader &r)
{
    // The flags stay numbers because they are compared in different ways: setupudp skips when
    // useudp is 0, while sending by UDP needs exactly 1. An ipv other than 4 or 6 gives the
    // channels port 0.
    tComm c;
    c.httphost = r.text(QStringLiteral("servername"));
    c.ipv = r.number(QStringLiteral("ipv"));
    c.portudp = r.port(QStringLiteral("portudp"));
    c.portudp2 = r.port(QStringLiteral("portudp2"));
    c.portudp6 = r.port(QStringLiteral("portudp6"));
    c.portudp62 = r.port(QStringLiteral("portudp62"));
    c.useudp = r.number(QStringLiteral("useudp"));
    c.only_https = r.number(QStringLiteral("only_https"));
    c.porttcp = r.port(QStringLiteral("porttcp"));
    c.porttcp6 = r.port(QStringLiteral("porttcp6"));
    return c;
}

// The account keys go straight into the globals, one by one, as they are read.
int readAccount(const ReplyReader &r)
{
    mobile.serverdevicetoken = r.text(QStringLiteral("serverdevtoken"));
    profile.credits = r.number(QStringLiteral("credits"));
    profile.zipcode = r.text(QStringLiteral("zipcode"));
    profile.db_id = r.number(QStringLiteral("user_id"));
    profile.is_team = r.isOne(QStringLiteral("is_team"));
    profile.is_trans = r.isOne(QStringLiteral("is_trans"));
    profile.cityname = r.text(QStringLiteral("cityname"));
    profile.city_id = r.number(QStringLiteral("city_id"));
    profile.server_notifications = r.number(QStringLiteral("notifications"));
    profile.is_advertiser = r.isOne(QStringLiteral("is_advertiser"));
    profile.country = r.text(QStringLiteral("country"));
    profile.displayname = r.text(QStringLiteral("displayname"));
    profile.pushtime = r.number(QStringLiteral("pushtime"));
    showrandomads = r.number(QStringLiteral("showrandomads")) == 1;
    hightip = r.number(QStringLiteral("hightip"));
    // Read before latestversion but used after it, so a reply without latestversion stops before
    // readLanguages clears the old list.
    const int count = r.number(QStringLiteral("lancount"));
    latestversion = r.text(QStringLiteral("latestversion"));
    return count;
}

// The keys count from 1: a count of 2 reads abbr1, language1, abbr2 and language2. A count of 0 or
// less leaves the list empty. If a key is missing, the pairs read so far stay in languages.
void readLanguages(const ReplyReader &r, int count)
{
    languages.clear(); // rebuilt from each reply
    for (int i = 1; i <= count; ++i) {
        TLan lang;
        lang.abbr = r.text(QStringLiteral("abbr%1").arg(i));
        lang.language = r.text(QStringLiteral("language%1").arg(i));
        lang.available = 1;
        languages.append(lang);
    }
}

// Copies from the globals, so comm, the account and the languages must have been read first.
TStartup buildStartup(const ServerAddresses &addresses)
{
    TStartup st;
    // The count is the full one though the record has room for eight pairs: ten languages give
    // lancount 10 and fill abbr1 to abbr8.
    st.lancount = int(languages.size());
    for (int i = 0; i < 8 && i < languages.size(); ++i)
        setLanguagePair(st, i, languages.at(i));
    st.user_id = profile.db_id;
    st.is_team = profile.is_team ? 1 : 0;
    st.is_trans = profile.is_trans ? 1 : 0;
    st.credits = profile.credits;
    st.notifications = profile.notifications;
    st.displayname = profile.displayname;
    st.is_advertiser = profile.is_advertiser ? 1 : 0;
    st.city_id = profile.city_id;
    st.cityname = profile.cityname;
    st.zipcode = profile.zipcode;
    st.pushtime = profile.pushtime;
    st.country = profile.country;
    st.servername = comm.httphost;
    st.serverip4 = addresses.serverip4;
    st.serverip6 = addresses.serverip6;
    st.udpport = addresses.udpport;
    st.portudp = comm.portudp;
    st.portudp2 = comm.portudp2;
    st.portudp6 = comm.portudp6;
    st.portudp62 = comm.portudp62;
    st.useudp = comm.useudp;
    st.only_https = comm.only_https;
    st.ipv = comm.ipv;
    st.hightip = hightip;
    st.latestversion = latestversion;
    st.serverdevtoken = mobile.serverdevicetoken;
    return st;
}

} // namespace

QString Tdmhttp::StartupRequest()
{
    // Seconds east of UTC become hours, negative to the west: 19800 seconds is 5.5, a half that
    // RoundHalfEven settles before the number is sent.
    const double offsetHours = QDateTime::currentDateTime().offsetFromUtc() / 3600.0;
    return wire::OrderedJson()
        .add(QStringLiteral("z"), QStringLiteral("1"))
        .add(QStringLiteral("devicetoken"), mobile.devicetoken)
        .add(QStringLiteral("last_lat"), degreesText(searchfor.lat))
        .add(QStringLiteral("last_long"), degreesText(searchfor.long_))
        .add(QStringLiteral("emailupper"), asciiUpper(profile.email))
        .add(QStringLiteral("passwordmd5"), PasswordMD5(profile.password))
        .add(QStringLiteral("uniquedeviceid"), profile.device_id)
        .add(QStringLiteral("tzoffset"), QString::number(RoundHalfEven(offsetHours)))
        .add(QStringLiteral("in_language"), profile.language)
        .add(QStringLiteral("platform"), PlatformName())
        .toString();
}

// An empty result covers both no reply and a reply that failed to parse. Without a reply
// ParseStartupTCP does not run, so comm and the UDP channels stay as they were.
QString Tdmhttp::getStartuptcp()
{
    const QString reply = GetdataTCP(1, StartupRequest(), nullptr);
    if (reply.isEmpty())
        return QString();
    if (ParseStartupTCP(reply) != 0)
        return QString();
    return QStringLiteral("ok");
}

// Returns 0 or -1, and a failure does not undo what was already stored: if a single-object reply
// lacks cityname, comm and the earlier account fields are new while languages and startup are
// still the old ones.
int Tdmhttp::ParseStartupTCP(const QString &s)
{
    // Letters mark the steps passed, for the log: "ab" after a failure means the server record was
    // stored and the account keys broke off; a complete single object gives "abcdef".
    QString trace;
    int result = 0;
    try {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(s.toUtf8(), &parseError);
        // Text that is not JSON gives a null document, so this one test catches both bad syntax
        // and valid JSON of another shape.
        if (!doc.isArray())
            throw std::runtime_error(parseError.error != QJsonParseError::NoError
                                         ? parseError.errorString().toStdString()
                                         : std::string("the reply is not a JSON array"));
        const QJsonArray objects = doc.array();
        // A reply without any server data is no successful contact.
        if (objects.isEmpty())
            throw std::runtime_error("the reply holds no server data");
        trace += QLatin1Char('a');
        for (const QJsonValue &value : objects) {
            // An element that is not an object becomes an empty one, so its first key lookup
            // throws.
            const QJsonObject object = value.toObject();
            const ReplyReader r(object);
            comm = readComm(r); // replaced as one record, only once its last key was read
            trace += QLatin1Char('b');
            const int count = readAccount(r);
            trace += QLatin1Char('c');
            readLanguages(r, count);
            sessionfields::takeFromStartupReply(object);
            trace += QLatin1Char('d');
            ServerAddresses addresses;
            addresses.serverip4 = r.text(QStringLiteral("serverip4"));
            addresses.serverip6 = r.text(QStringLiteral("serverip6"));
            addresses.udpport = r.number(QStringLiteral("udpport"));
            startup = buildStartup(addresses);
            trace += QLatin1Char('e');
            Log(QStringLiteral("Ipversion =") + QString::number(comm.ipv));
            SaveSettings();
            trace += QLatin1Char('f');
        }
    } catch (const std::exception &e) {
        Log(QStringLiteral("ParseStartup error: \n") + trace + QLatin1Char('\n') + QString::fromStdString(e.what()));
        result = -1;
    }
    // From here on the steps also run after a failure, with whatever comm holds by then.
    Log(QStringLiteral("setupudp2"));
    setupudp();
    setupudp2();
    // Background tasks take their host and scheme from the published copy; the UDP set-up
    // publishes only when UDP is in use, so a relay-only server must be published here.
    publishComm(comm);
    Log(QStringLiteral("t=") + trace);
    return result;
}
