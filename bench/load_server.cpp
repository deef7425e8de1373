// Load driver of the local server: many simulated clients over loopback against a real
// ormsvale-server process for a bounded time, each doing what a client does (start-up exchange,
// channel-1 lookups, numbered requests on channel 2, data queries and picture fetches over TCP,
// relay posts over HTTP), optionally with hostile traffic alongside (random frames, oversized
// lengths, connections that never send, slow senders, random datagrams and HTTP). It reports
// requests per second, latency percentiles and errors per kind, what the hostile side did, and
// the server's peak memory and open files. Run by scripts/load.sh, not by CTest.
//
//   load_server [--clients N] [--seconds S] [--hostile N] [--half-open N] [--slow N]
//               [--server-fd-limit N] [--think-ms N] [-- SERVER OPTIONS...]
//
// The exit status is 1 when a well-behaved request went unanswered or the server stopped.

#include "testsupport.h"

#include "protocol/wire.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTextStream>
#include <QtEndian>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::ServerPorts;

// ---- options -------------------------------------------------------------------------------

struct Options {
    int clients = 50;
    int seconds = 60;
    int hostile = 0;        // threads sending bad input; 0: none, and no held connections either
    int halfOpen = 1500;    // connections held open without a byte, with --hostile
    int slow = 64;          // connections that send one byte every 250 ms, with --hostile
    int serverFdLimit = 0;  // RLIMIT_NOFILE of the server process; 0: inherited
    int thinkMs = 0;        // pause of a client between two requests
    QStringList serverArgs; // after "--"
};

bool parseOptions(const QStringList &args, Options &o, QString &error)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--")) {
            o.serverArgs = args.mid(i + 1);
            return true;
        }
        const std::map<QString, int *> numbers = {
            {QStringLiteral("--clients"), &o.clients},  {QStringLiteral("--seconds"), &o.seconds},
            {QStringLiteral("--hostile"), &o.hostile},  {QStringLiteral("--half-open"), &o.halfOpen},
            {QStringLiteral("--slow"), &o.slow},        {QStringLiteral("--server-fd-limit"), &o.serverFdLimit},
            {QStringLiteral("--think-ms"), &o.thinkMs},
        };
        const auto it = numbers.find(a);
        bool ok = false;
        if (it == numbers.end() || i + 1 >= args.size() || (*it->second = args[++i].toInt(&ok), !ok)
            || *it->second < 0) {
            error = QStringLiteral("usage: load_server [--clients N] [--seconds S] [--hostile N] [--half-open N] "
                                   "[--slow N] [--server-fd-limit N] [--think-ms N] [-- SERVER OPTIONS]");
            return false;
        }
    }
    return true;
}

// ---- sockets (blocking calls over non-blocking descriptors, each with a deadline) -----------

int msUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return int(std::max<long long>(0, left));
}

bool waitFor(int fd, short events, Clock::time_point deadline)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, msUntil(deadline));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

class Socket {
public:
    Socket() = default;
    explicit Socket(int fd) : m_fd(fd) {}
    Socket(Socket &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Socket &operator=(Socket &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    Socket(const Socket &) = delete;
    ~Socket() { close(); }
    int fd() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void close()
    {
        if (m_fd >= 0)
            ::close(std::exchange(m_fd, -1));
    }
    // Closing with a reset instead of an orderly end.
    void reset()
    {
        const linger l{1, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        close();
    }

private:
    int m_fd = -1;
};

sockaddr_in loopback(quint16 port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Starts a connection; with a deadline, waits until it is made.
Socket connectTcp(quint16 port, std::optional<Clock::time_point> deadline)
{
    Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!s.valid())
        return s;
    const sockaddr_in a = loopback(port);
    if (::connect(s.fd(), reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0)
        return s;
    if (errno != EINPROGRESS)
        return Socket();
    if (!deadline)
        return s;
    if (!waitFor(s.fd(), POLLOUT, *deadline))
        return Socket();
    int error = 0;
    socklen_t length = sizeof error;
    ::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &error, &length);
    return error == 0 ? std::move(s) : Socket();
}

bool sendAll(const Socket &s, QByteArrayView bytes, Clock::time_point deadline)
{
    qsizetype at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::send(s.fd(), bytes.data() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
        if (n > 0) {
            at += n;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(s.fd(), POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// Everything the peer sends until it closes; false on a time-out or error, or past `max` bytes.
bool readToEnd(const Socket &s, QByteArray &out, Clock::time_point deadline, qsizetype max = 32 << 20)
{
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::recv(s.fd(), buffer, sizeof buffer, 0);
        if (n == 0)
            return true;
        if (n > 0) {
            out.append(buffer, n);
            if (out.size() > max)
                return false;
        } else if (errno == EAGAIN || errno == EINTR) {
            if (!waitFor(s.fd(), POLLIN, deadline))
                return false;
        } else {
            return !out.isEmpty(); // a reset after the answer still leaves the answer
        }
    }
}

QByteArray udpExchange(quint16 port, const QByteArray &datagram, int timeoutMs)
{
    Socket s(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    const sockaddr_in a = loopback(port);
    if (!s.valid() || ::connect(s.fd(), reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0
        || ::send(s.fd(), datagram.constData(), size_t(datagram.size()), 0) != datagram.size())
        return {};
    if (!waitFor(s.fd(), POLLIN, Clock::now() + std::chrono::milliseconds(timeoutMs)))
        return {};
    QByteArray reply(65536, Qt::Uninitialized);
    const ssize_t n = ::recv(s.fd(), reply.data(), size_t(reply.size()), 0);
    reply.resize(std::max<ssize_t>(0, n));
    return reply;
}

void sendDatagram(quint16 port, const QByteArray &datagram)
{
    Socket s(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    const sockaddr_in a = loopback(port);
    if (s.valid())
        ::sendto(s.fd(), datagram.constData(), size_t(datagram.size()), 0, reinterpret_cast<const sockaddr *>(&a),
                 sizeof a);
}

// ---- what the clients send --------------------------------------------------------------------

enum Kind { Startup, Lookup, Numbered, Query, Picture, Relay, KindCount };
const std::array<const char *, KindCount> kKindNames = {"startup (TCP)",    "lookup (UDP 1)", "numbered (UDP 2)",
                                                        "data query (TCP)", "picture (TCP)",  "relay post (HTTP)"};

// Latencies and failures of one kind, gathered by one thread and merged at the end.
struct KindStats {
    std::vector<float> ms;
    qint64 errors = 0;
    std::map<QString, qint64> why;
};
using Stats = std::array<KindStats, KindCount>;

// The session the recorded requests carry, replaced by each client's own.
const QString kRecordedSession = QStringLiteral("5e55105e55105e55105e55105e551057");

QByteArray fixtureBytes(const QString &relative)
{
    QFile f(testsupport::sourcePath(QStringLiteral("tests/fixtures/wire/") + relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A decoded request (*.request.txt): JSON text on one line.
QString fixtureText(const QString &relative) { return QString::fromUtf8(fixtureBytes(relative)).trimmed(); }

// The recorded requests of the real client, read once.
struct Requests {
    QString startup = fixtureText(QStringLiteral("startup/advertiser.request.txt"));
    QList<QByteArray> lookups = {fixtureBytes(QStringLiteral("lookup/keywords.request.bin")),
                                 fixtureBytes(QStringLiteral("lookup/city.request.bin"))};
    QStringList numbered = {fixtureText(QStringLiteral("numbered/credits.request.txt")),
                            fixtureText(QStringLiteral("numbered/views-and-likes.request.txt")),
                            fixtureText(QStringLiteral("numbered/free-ads-count.request.txt"))};
    QStringList queries = {fixtureText(QStringLiteral("dataquery/main-categories.request.txt")),
                           fixtureText(QStringLiteral("dataquery/stories-in-box.request.txt")),
                           fixtureText(QStringLiteral("dataquery/agenda-day.request.txt")),
                           fixtureText(QStringLiteral("dataquery/agenda-month.request.txt"))};
    QString picture = fixtureText(QStringLiteral("picture/logo.request.txt"));
    // Form bodies as posted (*.request.bin).
    QList<QByteArray> relay = {fixtureBytes(QStringLiteral("relay/getitem.request.bin")),
                               fixtureBytes(QStringLiteral("relay/getetalage.request.bin")),
                               fixtureBytes(QStringLiteral("relay/doudp-keywords.request.bin"))};

    bool complete() const
    {
        return !startup.isEmpty() && !picture.isEmpty() && !lookups.contains(QByteArray())
               && !numbered.contains(QString()) && !queries.contains(QString()) && !relay.contains(QByteArray());
    }
};

QByteArray httpPost(const QByteArray &body)
{
    return "POST /inc/aj_upload_data.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The status and body of an HTTP answer; status 0 when there is none.
std::pair<int, QByteArray> httpAnswer(const QByteArray &bytes)
{
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (!bytes.startsWith("HTTP/1.") || end < 0)
        return {0, {}};
    return {bytes.mid(9, 3).toInt(), bytes.mid(end + 4)};
}

// One simulated client: the start-up exchange, then every kind of request in turn.
class Client {
public:
    Client(const ServerPorts &ports, const Requests &requests, int thinkMs)
        : m_ports(ports), m_requests(requests), m_thinkMs(thinkMs)
    {
    }

    void run(const std::atomic<bool> &stop)
    {
        for (int n = 0; !stop.load(); ++n)
            round(n);
    }

    // Round n: every kind once, each with the n-th of its recorded requests; now and then a
    // start-up exchange first, as after five minutes in the background.
    void round(int n)
    {
        if (n % 20 == 0)
            timed(Startup, [this] { return startup(); });
        const auto step = [this](Kind kind, auto &&exchange) {
            timed(kind, exchange);
            if (m_thinkMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(m_thinkMs));
        };
        step(Lookup, [&] { return lookup(m_requests.lookups[n % m_requests.lookups.size()]); });
        step(Numbered, [&] { return numbered(m_requests.numbered[n % m_requests.numbered.size()]); });
        step(Query, [&] { return query(m_requests.queries[n % m_requests.queries.size()]); });
        step(Picture, [&] { return picture(); });
        step(Relay, [&] { return relay(m_requests.relay[n % m_requests.relay.size()]); });
    }

    Stats stats;

private:
    // Runs one exchange and files its time, or its failure with the reason.
    template <typename Exchange> void timed(Kind kind, Exchange &&exchange)
    {
        const auto start = Clock::now();
        const QString failure = exchange();
        KindStats &k = stats[kind];
        if (failure.isEmpty()) {
            k.ms.push_back(std::chrono::duration<float, std::milli>(Clock::now() - start).count());
        } else {
            ++k.errors;
            ++k.why[failure];
        }
    }

    QString withSession(const QString &recorded) const
    {
        QString text = recorded;
        return text.replace(kRecordedSession, m_session);
    }

    // A framed, scrambled TCP request; the reply frame's text.
    QString tcpFrame(const QString &json, QString &text) const
    {
        const auto deadline = Clock::now() + std::chrono::seconds(4);
        const Socket s = connectTcp(m_ports.tcp, deadline);
        if (!s.valid())
            return QStringLiteral("no connection");
        QByteArray reply;
        if (!sendAll(s, wire::frame(wire::scrambleBytes(json)), deadline) || !readToEnd(s, reply, deadline))
            return QStringLiteral("no answer in time");
        if (reply.size() < 4 || wire::frameLength(reply.constData()) != reply.size() - 4)
            return QStringLiteral("no whole frame");
        text = wire::unscrambleBytes(reply.mid(4));
        return {};
    }

    QString startup()
    {
        QString text;
        const QString failure = tcpFrame(m_requests.startup, text);
        if (!failure.isEmpty())
            return failure;
        const QJsonObject server = QJsonDocument::fromJson(text.toUtf8()).array().at(0).toObject();
        m_session = server.value(QStringLiteral("s")).toString();
        return m_session.size() == 32 ? QString() : QStringLiteral("no session");
    }

    QString lookup(const QByteArray &request) const
    {
        const QByteArray reply = udpExchange(m_ports.udp1, request, 2000);
        if (reply.isEmpty())
            return QStringLiteral("no answer in time");
        return QJsonDocument::fromJson(reply).isArray() ? QString() : QStringLiteral("not a list");
    }

    QString numbered(const QString &recorded) const
    {
        const QString json = withSession(recorded);
        const QByteArray reply = udpExchange(m_ports.udp2, wire::wrapRequest(json), 1000);
        if (reply.isEmpty())
            return QStringLiteral("no answer in time");
        const QJsonObject o = QJsonDocument::fromJson(wire::unwrapReply(reply).toUtf8()).object();
        const QString asked = QJsonDocument::fromJson(json.toUtf8()).object().value(QStringLiteral("q")).toString();
        return o.value(QStringLiteral("z")).toString() == asked ? QString() : QStringLiteral("another reply");
    }

    QString query(const QString &json) const
    {
        QString text;
        const QString failure = tcpFrame(json, text);
        if (!failure.isEmpty())
            return failure;
        return QJsonDocument::fromJson(text.toUtf8()).isArray() ? QString() : QStringLiteral("not a list");
    }

    QString picture() const
    {
        const auto deadline = Clock::now() + std::chrono::seconds(4);
        const Socket s = connectTcp(m_ports.tcp, deadline);
        if (!s.valid())
            return QStringLiteral("no connection");
        QByteArray reply;
        if (!sendAll(s, wire::frame(wire::scrambleBytes(m_requests.picture)), deadline)
            || !readToEnd(s, reply, deadline))
            return QStringLiteral("no answer in time");
        return reply.startsWith("\x89PNG") ? QString() : QStringLiteral("not a picture");
    }

    QString relay(const QByteArray &body) const
    {
        const auto deadline = Clock::now() + std::chrono::seconds(4);
        const Socket s = connectTcp(m_ports.http, deadline);
        if (!s.valid())
            return QStringLiteral("no connection");
        QByteArray reply;
        if (!sendAll(s, httpPost(body), deadline) || !readToEnd(s, reply, deadline))
            return QStringLiteral("no answer in time");
        const auto [status, content] = httpAnswer(reply);
        if (status != 200)
            return QStringLiteral("HTTP status %1").arg(status);
        return content.isEmpty() ? QStringLiteral("empty answer") : QString();
    }

    const ServerPorts &m_ports;
    const Requests &m_requests;
    int m_thinkMs;
    QString m_session;
};

// ---- hostile traffic ----------------------------------------------------------------------

struct HostileCounts {
    std::atomic<qint64> randomFrames{0}, oversizedLengths{0}, resets{0}, randomHttp{0}, oversizedBodies{0},
        chunkedBodies{0}, junkForms{0}, datagrams{0}, heldOpened{0}, heldClosedByServer{0}, slowOpened{0},
        slowClosedByServer{0}, slowCompleted{0};
    std::atomic<int> heldNow{0}, heldPeak{0};
};

QByteArray randomBytes(QRandomGenerator &random, int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// Sends, then reads whatever comes back until the server closes or a second passes.
void sendAndDrain(const Socket &s, const QByteArray &bytes)
{
    const auto deadline = Clock::now() + std::chrono::seconds(1);
    QByteArray ignored;
    if (sendAll(s, bytes, deadline))
        readToEnd(s, ignored, deadline);
}

// One thread of bad input in a loop, a different kind at each turn.
void sprayBadInput(const ServerPorts &ports, const std::atomic<bool> &stop, HostileCounts &counts)
{
    QRandomGenerator random(QRandomGenerator::global()->generate());
    const auto soon = [] { return Clock::now() + std::chrono::seconds(1); };
    for (int turn = 0; !stop.load(); ++turn) {
        switch (turn % 8) {
        case 0: { // a frame of random bytes with a plausible length
            const Socket s = connectTcp(ports.tcp, soon());
            const QByteArray payload = randomBytes(random, int(random.bounded(2000)));
            if (s.valid())
                sendAndDrain(s, wire::frame(payload));
            ++counts.randomFrames;
            break;
        }
        case 1: { // a length no request has: negative, or hundreds of megabytes
            const Socket s = connectTcp(ports.tcp, soon());
            const qint32 lengths[] = {-1, 0x7fffffff, 400 << 20, 17 << 20, 1 << 20};
            const qint32 length = qToBigEndian(lengths[turn / 8 % 5]);
            if (s.valid())
                sendAndDrain(s, QByteArray(reinterpret_cast<const char *>(&length), 4) + randomBytes(random, 64));
            ++counts.oversizedLengths;
            break;
        }
        case 2: { // a few bytes, then a reset instead of a goodbye
            Socket s = connectTcp(random.bounded(2) ? ports.tcp : ports.http, soon());
            if (s.valid()) {
                sendAll(s, randomBytes(random, 3), soon());
                s.reset();
            }
            ++counts.resets;
            break;
        }
        case 3: { // random bytes where an HTTP request belongs
            const Socket s = connectTcp(ports.http, soon());
            if (s.valid())
                sendAndDrain(s, randomBytes(random, 1 + int(random.bounded(3000))) + "\r\n\r\n");
            ++counts.randomHttp;
            break;
        }
        case 4: { // a body far above every limit, announced up front
            const Socket s = connectTcp(ports.http, soon());
            if (s.valid())
                sendAndDrain(s, "POST /inc/app_upload.php HTTP/1.1\r\nContent-Length: 1073741824\r\n\r\nxxxx");
            ++counts.oversizedBodies;
            break;
        }
        case 5: { // a chunked body
            const Socket s = connectTcp(ports.http, soon());
            if (s.valid())
                sendAndDrain(s, "POST /inc/aj_upload_data.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                                "5\r\nz=get\r\n0\r\n\r\n");
            ++counts.chunkedBodies;
            break;
        }
        case 6: { // a well-formed post whose form is noise
            const Socket s = connectTcp(ports.http, soon());
            if (s.valid())
                sendAndDrain(s, httpPost("z=" + randomBytes(random, 200).toPercentEncoding()));
            ++counts.junkForms;
            break;
        }
        case 7: // a burst of random datagrams on both channels
            for (int i = 0; i < 20; ++i) {
                const QByteArray d = randomBytes(random, 1 + int(random.bounded(1400)));
                sendDatagram(i % 2 ? ports.udp1 : ports.udp2, d);
                ++counts.datagrams;
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Whether the server has closed a held connection (or refused it outright).
bool closedByServer(const Socket &s)
{
    char byte;
    const ssize_t n = ::recv(s.fd(), &byte, 1, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN);
}

// Keeps `target` connections open that never send a byte, half to TCP and half to HTTP, and
// opens a new one for each the server closes.
void holdConnections(const ServerPorts &ports, int target, const std::atomic<bool> &stop, HostileCounts &counts)
{
    std::vector<Socket> held;
    while (!stop.load()) {
        // At most 200 new ones a turn: a flood of connects, not a busy loop.
        for (int i = 0; i < 200 && int(held.size()) < target; ++i) {
            Socket s = connectTcp(held.size() % 2 ? ports.tcp : ports.http, std::nullopt);
            if (!s.valid())
                break;
            held.push_back(std::move(s));
            ++counts.heldOpened;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto gone = std::remove_if(held.begin(), held.end(), [&counts](const Socket &s) {
            if (!closedByServer(s))
                return false;
            ++counts.heldClosedByServer;
            return true;
        });
        held.erase(gone, held.end());
        counts.heldNow = int(held.size());
        counts.heldPeak = std::max(counts.heldPeak.load(), int(held.size()));
    }
}

// Keeps `target` connections that send slowly: most a valid request one byte every 250 ms,
// every fourth a picture upload of 10 MiB in pieces of 64 KiB (its body waits in the server).
void trickle(const ServerPorts &ports, const Requests &requests, int target, const std::atomic<bool> &stop,
             HostileCounts &counts)
{
    const QByteArray tcpRequest = wire::frame(wire::scrambleBytes(requests.startup));
    const QByteArray httpRequest = httpPost(requests.relay.first());
    const qint64 uploadBytes = 10 << 20;
    const QByteArray upload = "POST /inc/app_upload.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=x\r\n"
                              "Content-Length: "
                              + QByteArray::number(uploadBytes) + "\r\n\r\n" + QByteArray(uploadBytes, 'p');
    struct Slow {
        Socket socket;
        QByteArray rest;
        qsizetype step;
    };
    std::vector<Slow> slow;
    for (quint64 opened = 0; !stop.load();) {
        while (int(slow.size()) < target) {
            const int kind = int(opened++ % 4);
            Socket s = connectTcp(kind % 2 ? ports.http : ports.tcp, Clock::now() + std::chrono::seconds(1));
            if (!s.valid())
                break;
            if (kind == 3)
                slow.push_back({std::move(s), upload, 64 * 1024});
            else
                slow.push_back({std::move(s), kind == 1 ? httpRequest : tcpRequest, 1});
            ++counts.slowOpened;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const auto done = std::remove_if(slow.begin(), slow.end(), [&counts](Slow &s) {
            if (closedByServer(s.socket)) {
                ++counts.slowClosedByServer;
                return true;
            }
            if (s.rest.isEmpty()) {
                ++counts.slowCompleted;
                return true;
            }
            const ssize_t n = ::send(s.socket.fd(), s.rest.constData(), size_t(std::min(s.step, s.rest.size())),
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0)
                s.rest.remove(0, n);
            return false;
        });
        slow.erase(done, slow.end());
    }
}

// ---- the server's side --------------------------------------------------------------------

// A line of /proc/PID/status in kB ("VmHWM", "VmRSS"); -1 when unreadable.
qint64 statusKb(qint64 pid, const char *field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field)) + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

int openFiles(qint64 pid)
{
    return int(QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

void raiseOwnFileLimit()
{
    rlimit l{};
    if (::getrlimit(RLIMIT_NOFILE, &l) == 0 && l.rlim_cur < l.rlim_max) {
        l.rlim_cur = l.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &l);
    }
}

// ---- report -------------------------------------------------------------------------------

float percentile(std::vector<float> &sorted, double p)
{
    if (sorted.empty())
        return 0;
    const size_t at = std::min(sorted.size() - 1, size_t(p * double(sorted.size())));
    return sorted[at];
}

qint64 report(QTextStream &out, std::vector<Stats> perClient, double seconds)
{
    Stats all;
    for (Stats &s : perClient) {
        for (int k = 0; k < KindCount; ++k) {
            all[k].ms.insert(all[k].ms.end(), s[k].ms.begin(), s[k].ms.end());
            all[k].errors += s[k].errors;
            for (const auto &[why, n] : s[k].why)
                all[k].why[why] += n;
        }
    }
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
               .arg(QStringLiteral("kind"), -18)
               .arg(QStringLiteral("answered"), 9)
               .arg(QStringLiteral("errors"), 7)
               .arg(QStringLiteral("per s"), 8)
               .arg(QStringLiteral("p50 ms"), 8)
               .arg(QStringLiteral("p95 ms"), 8)
               .arg(QStringLiteral("p99 ms"), 8)
               .arg(QStringLiteral("max ms"), 8);
    qint64 answered = 0, errors = 0;
    for (int k = 0; k < KindCount; ++k) {
        std::vector<float> &ms = all[k].ms;
        std::sort(ms.begin(), ms.end());
        answered += qint64(ms.size());
        errors += all[k].errors;
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                   .arg(QLatin1String(kKindNames[k]), -18)
                   .arg(qint64(ms.size()), 9)
                   .arg(all[k].errors, 7)
                   .arg(double(ms.size()) / seconds, 8, 'f', 1)
                   .arg(double(percentile(ms, 0.50)), 8, 'f', 2)
                   .arg(double(percentile(ms, 0.95)), 8, 'f', 2)
                   .arg(double(percentile(ms, 0.99)), 8, 'f', 2)
                   .arg(double(ms.empty() ? 0 : ms.back()), 8, 'f', 2);
        for (const auto &[why, n] : all[k].why)
            out << "    " << n << " x " << why << '\n';
    }
    out << QStringLiteral("all: %1 answered (%2 per s), %3 errors\n")
               .arg(answered)
               .arg(double(answered) / seconds, 0, 'f', 1)
               .arg(errors);
    return errors;
}

void reportHostile(QTextStream &out, const HostileCounts &c)
{
    out << "hostile: " << c.randomFrames.load() << " random frames, " << c.oversizedLengths.load()
        << " oversized lengths, " << c.resets.load() << " resets, " << c.randomHttp.load() << " random HTTP, "
        << c.oversizedBodies.load() << " oversized bodies, " << c.chunkedBodies.load() << " chunked bodies, "
        << c.junkForms.load() << " junk forms, " << c.datagrams.load() << " random datagrams\n";
    out << "held open without a byte: " << c.heldOpened.load() << " opened, " << c.heldClosedByServer.load()
        << " closed by the server, at most " << c.heldPeak.load() << " at once\n";
    out << "slow senders (a byte, or 64 KiB of an upload, every 250 ms): " << c.slowOpened.load() << " opened, "
        << c.slowClosedByServer.load() << " closed by the server, " << c.slowCompleted.load() << " sent whole\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    Options options;
    QString error;
    if (!parseOptions(app.arguments(), options, error)) {
        QTextStream(stderr) << error << '\n';
        return 2;
    }
    const Requests requests;
    if (!requests.complete()) {
        QTextStream(stderr) << "load_server: the recorded requests under tests/fixtures/wire are missing\n";
        return 2;
    }
    raiseOwnFileLimit();
    testsupport::LocalServerProcess server(options.serverArgs);
    if (options.serverFdLimit > 0) {
        const rlim_t limit = rlim_t(options.serverFdLimit);
        server.process().setChildProcessModifier([limit] {
            const rlimit l{limit, limit};
            ::setrlimit(RLIMIT_NOFILE, &l);
        });
    }
    if (!server.start()) {
        QTextStream(stderr) << "load_server: " << server.errorString() << '\n';
        return 2;
    }
    const qint64 pid = server.process().processId();
    const ServerPorts ports = server.ports();
    out << "ormsvale-server pid " << pid << ", " << options.clients << " clients for " << options.seconds << " s"
        << (options.hostile > 0 ? QStringLiteral(", %1 hostile threads, %2 held and %3 slow connections")
                                      .arg(options.hostile)
                                      .arg(options.halfOpen)
                                      .arg(options.slow)
                                : QString())
        << (options.serverFdLimit > 0 ? QStringLiteral(", server file limit %1").arg(options.serverFdLimit) : QString())
        << Qt::endl;

    std::atomic<bool> stop{false};
    std::vector<std::unique_ptr<Client>> clients;
    std::vector<std::thread> threads;
    HostileCounts hostile;
    for (int i = 0; i < options.clients; ++i) {
        clients.push_back(std::make_unique<Client>(ports, requests, options.thinkMs));
        threads.emplace_back([&stop, c = clients.back().get()] { c->run(stop); });
    }
    if (options.hostile > 0) {
        for (int i = 0; i < options.hostile; ++i)
            threads.emplace_back([&] { sprayBadInput(ports, stop, hostile); });
        threads.emplace_back([&] { holdConnections(ports, options.halfOpen, stop, hostile); });
        threads.emplace_back([&] { trickle(ports, requests, options.slow, stop, hostile); });
    }
    const auto start = Clock::now();
    int peakFiles = 0;
    qint64 peakRssKb = 0;
    while (Clock::now() - start < std::chrono::seconds(options.seconds)
           && server.process().state() == QProcess::Running) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        peakFiles = std::max(peakFiles, openFiles(pid));
        peakRssKb = std::max(peakRssKb, statusKb(pid, "VmRSS"));
    }
    stop = true;
    for (std::thread &t : threads)
        t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    // After the load: is it still there, and does a fresh client get its answers?
    const bool running = server.process().state() == QProcess::Running;
    Client after(ports, requests, 0);
    for (int n = 0; running && n < 4; ++n)
        after.round(n);
    const qint64 hwmKb = statusKb(pid, "VmHWM");

    std::vector<Stats> perClient;
    for (const auto &c : clients)
        perClient.push_back(c->stats);
    const qint64 errors = report(out, perClient, seconds);
    if (options.hostile > 0)
        reportHostile(out, hostile);
    qint64 afterErrors = 0;
    for (const KindStats &k : after.stats)
        afterErrors += k.errors;
    out << "server: " << (running ? "running" : "STOPPED") << ", peak memory (VmHWM) " << hwmKb / 1024
        << " MiB, peak resident seen " << peakRssKb / 1024 << " MiB, at most " << peakFiles << " open files\n";
    out << "a fresh client after the load: " << (running && afterErrors == 0 ? "answered" : "NOT ANSWERED") << '\n';
    return errors == 0 && running && afterErrors == 0 ? 0 : 1;
}
