/*
 * Carries the client's traffic to the server over UDP, relayed HTTP posts and framed TCP, and
 * reports each outcome to the UI. A call takes a snapshot of the connection settings; background
 * calls then start a worker thread that blocks on the network, stores the reply in a shared slot,
 * raises that slot's marker and wakes the UI. The slot must be filled before its marker is stored,
 * because the marker tells the reader that the slot is ready. Completion steps run on the module's
 * own thread after the worker was joined. Busy flags keep exchanges of one kind from overlapping,
 * and a refused claim sends nothing.
 */
#include "net/udmhttp.h"

#include "common/threadhandoff.h"
#include "common/uLanguage.h"
#include "net/dataqueries.h"
#include "net/httppost.h"
#include "net/serverreach.h"
#include "net/sessionfields.h"
#include "net/tcpexchange.h"
#include "protocol/jsonmembers.h"
#include "protocol/wire.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QSettings>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>

#include <exception>
#include <limits>

namespace {

// Zero means no override, so URLs carry no port and the scheme's default applies. Atomic because
// workers read it while building their URLs.
std::atomic<int> g_httpPort{0};
QString g_developmentServer; // written once from main before any task starts

// The first TCP limit covers connecting and each silent gap, the second the whole exchange. A
// reply that keeps trickling in with gaps under 4 seconds is still cut off once 30 seconds have
// passed.
constexpr int kTcpTimeoutMs = 4000;
constexpr int kTcpTotalMs = 30000;
constexpr int kTlsTimeoutMs = 2000;
constexpr int kPlainTimeoutMs = 3000;

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// A time fixed by a test (milliseconds since the epoch), or none.
constexpr qint64 kClockTime = std::numeric_limits<qint64>::min();
std::atomic<qint64> g_fixedPostTime{kClockTime};

// The cache breaker of direct posts: local time "mmddhhnnss".
QString timeStamp()
{
    // The value is loaded once, so a change made meanwhile cannot fall between the comparison and
    // the conversion. A post on 5 March at 14:07:09 gets "0305140709"; two posts within the same
    // second get the same stamp.
    const qint64 fixed = g_fixedPostTime.load(std::memory_order_acquire);
    const QDateTime time = fixed == kClockTime ? QDateTime::currentDateTime() : QDateTime::fromMSecsSinceEpoch(fixed);
    return time.toString(QStringLiteral("MMddhhmmss"));
}

// A URL alone cannot say which IP version a host name should be reached over, so that choice
// travels beside it as a flag.
struct HttpTarget {
    QString url;
    bool ipv6Only = false;
};

// Brackets go only around an IPv6 literal, where the colons would otherwise be read as a port
// separator. A host name keeps its plain form and, for unencrypted requests with ipv other than 4,
// sets ipv6Only instead. An https request to a name never sets the flag.
HttpTarget serverTarget(const tComm &c, const QString &path, bool https)
{
    const QString host = c.httphost;
    const QHostAddress literal(host);
    const bool v6Literal = literal.protocol() == QAbstractSocket::IPv6Protocol;
    const bool v4Literal = literal.protocol() == QAbstractSocket::IPv4Protocol;
    HttpTarget t;
    QString shown = host;
    if (v6Literal)
        shown = bracketed(host);
    else if (!https && c.ipv != 4 && !v4Literal)
        t.ipv6Only = true; // a bracketed name: reach it over IPv6
    // The override applies to http and https alike: 8080 puts ":8080" after the host, while 0 adds
    // nothing.
    const int port = HttpPortOverride();
    t.url = (https ? QStringLiteral("https://") : QStringLiteral("http://")) + shown
            + (port > 0 ? QStringLiteral(":%1").arg(port) : QString()) + path;
    return t;
}

// Encrypted and plain requests differ in their time-outs, redirect limits and connection handling.
// The size cap and total time come from the caller, so a large download can widen them without
// touching the rest.
httppost::Options relayOptions(const tComm &c, qint64 maxBytes = kMaxHttpBodyBytes, int totalMs = kHttpTotalMs)
{
    httppost::Options o;
    o.totalTimeoutMs = totalMs;
    if (c.only_https == 1) {
        o.connectTimeoutMs = kTlsTimeoutMs;
        o.readTimeoutMs = kTlsTimeoutMs;
        o.maxRedirects = 5;
        o.connectionClose = true;
    } else {
        o.connectTimeoutMs = kPlainTimeoutMs;
        o.readTimeoutMs = kPlainTimeoutMs;
        o.maxRedirects = 35;
    }
    o.maxBodyBytes = maxBytes;
    return o;
}

httppost::Result postLines(const tComm &c, const QStringList &lines, const httppost::Options &options)
{
    // The target is worked out again for each post from the snapshot, and its ipv6Only replaces
    // whatever the caller's options held. The session field is added here too, so callers pass
    // their lines without it.
    const HttpTarget target = serverTarget(c, QString::fromLatin1(kRelayPath), c.only_https == 1);
    httppost::Options o = options;
    o.ipv6Only = target.ipv6Only;
    return httppost::post(target.url, wire::formBody(sessionfields::relayLines(lines)), o);
}

// Takes a busy flag if it is free.
bool claim(std::atomic<bool> &flag)
{
    bool expected = false;
    // Test and set are one atomic step: when two threads try together, exactly one gets true. The
    // winner must store false when it is done, or later calls on that flag are refused.
    return flag.compare_exchange_strong(expected, true, std::memory_order_acq_rel);
}

// The request number of a scrambled numbered request; empty when it carries none.
QString requestNumber(const QString &scrambled)
{
    // Text that does not parse as a JSON object yields an empty object and so no number, which
    // makes replyMatches accept whatever comes back.
    const QString json = wire::unwrapRequest(scrambled.toLatin1());
    return jsonmember::Text(QJsonDocument::fromJson(json.toUtf8()).object(), "q");
}

// A channel-2 reply belongs to the request in flight only when it echoes its number.
bool replyMatches(const QByteArray &scrambledReply, const QString &wantedNumber)
{
    // Without a number there is nothing to compare, so the reply is accepted. With one, a late
    // answer to request 7 is rejected while request 8 is waiting.
    if (wantedNumber.isEmpty())
        return true;
    const QString json = wire::unwrapReply(scrambledReply);
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    return jsonmember::Text(o, "z") == wantedNumber;
}

// Blocks on the name lookup and returns the first address of the wanted IP version. A null address
// means failure, and only then is the error text written.
QHostAddress resolve(const QString &host, int ipv, QString *error)
{
    const auto protocol = ipv == 6 ? QAbstractSocket::IPv6Protocol : QAbstractSocket::IPv4Protocol;
    QHostAddress literal(host);
    // A literal address is returned as it stands, without comparing its IP version with ipv.
    if (!literal.isNull())
        return literal;
    const QHostInfo info = QHostInfo::fromName(host);
    for (const QHostAddress &a : info.addresses())
        if (a.protocol() == protocol)
            return a;
    if (error)
        *error = info.error() != QHostInfo::NoError ? info.errorString()
                                                    : QStringLiteral("no IPv%1 address for %2").arg(ipv).arg(host);
    return {};
}

} // namespace

// ---- addresses and options ---------------------------------------------------------------

QString bracketed(const QString &s) { return QLatin1Char('[') + s + QLatin1Char(']'); }

QString ServerHttpUrl(const tComm &c, const QString &path, bool https) { return serverTarget(c, path, https).url; }

// The path can be left empty because the flag depends only on the host, the IP setting and the
// scheme.
bool ServerHttpIpv6Only(const tComm &c, bool https) { return serverTarget(c, QString(), https).ipv6Only; }

QString RelayUrl(const tComm &c) { return ServerHttpUrl(c, QString::fromLatin1(kRelayPath), c.only_https == 1); }

int HttpPortOverride() { return g_httpPort.load(std::memory_order_acquire); }

void SetHttpPortOverride(int port) { g_httpPort.store(port, std::memory_order_release); }

void SetPostTimeForTest(const QDateTime &localTime)
{
    // An invalid time stores the sentinel and thereby returns timeStamp to the real clock.
    g_fixedPostTime.store(localTime.isValid() ? localTime.toMSecsSinceEpoch() : kClockTime, std::memory_order_release);
}

namespace {
// Ports from the command line wait here, with 0 for "not given", until ApplyDevelopmentPorts
// copies them into comm. Parsing the options alone leaves the TCP ports in comm unchanged.
int g_startupTcpPort = 0;
int g_startupTcp6Port = 0;
} // namespace

void ApplyDevelopmentPorts()
{
    if (g_startupTcpPort > 0)
        comm.porttcp = g_startupTcpPort;
    if (g_startupTcp6Port > 0)
        comm.porttcp6 = g_startupTcp6Port;
}

QString DevelopmentServer() { return g_developmentServer; }

// Options are applied one by one while parsing, so those ahead of a bad one stay in effect when
// this returns false. Arguments it does not know are skipped without an error.
bool ApplyDevelopmentOptions(const QStringList &arguments, QString *error)
{
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // Index 0 holds the program name. An option also consumes the argument after it: for
    // "--http-port 8080" at index 1, the value is read at index 2 and the loop goes on at 3.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        static const QStringList kOptions{QStringLiteral("--server"), QStringLiteral("--http-port"),
                                          QStringLiteral("--tcp-port"), QStringLiteral("--tcp6-port")};
        if (!kOptions.contains(arg))
            continue;
        if (i + 1 >= arguments.size())
            return fail(QStringLiteral("%1 needs a value").arg(arg));
        const QString value = arguments.at(++i).trimmed();
        if (arg == QLatin1String("--server")) {
            if (value.isEmpty() || value.contains(QLatin1Char('/')) || value.contains(QLatin1Char(' ')))
                return fail(QStringLiteral("--server needs a host name or address, not \"%1\"").arg(value));
            // The name goes to three places: the value DevelopmentServer reports, the built-in
            // service host and the live settings that the requests use.
            g_developmentServer = value;
            builtinservicehost = value;
            comm.httphost = value;
        } else {
            bool ok = false;
            const int port = value.toInt(&ok);
            // Besides rejecting text that is no number, the range keeps the value within the 16
            // bits of a port and keeps 0 out, which elsewhere means "no override".
            if (!ok || port < 1 || port > 65535)
                return fail(QStringLiteral("%1 needs a port number from 1 to 65535, not \"%2\"").arg(arg, value));
            if (arg == QLatin1String("--http-port"))
                SetHttpPortOverride(port);
            else if (arg == QLatin1String("--tcp-port"))
                g_startupTcpPort = port;
            else
                g_startupTcp6Port = port;
        }
    }
    return true;
}

void ApplyWireSettings(const QString &settingsPath)
{
    // Without a settings file the wire keys and the CA file stay as they are; going on would
    // replace the keys with whatever fromSettings makes of empty settings.
    if (settingsPath.isEmpty() || !QFile::exists(settingsPath))
        return;
    QSettings settings(settingsPath, QSettings::IniFormat);
    wire::setKeys(wire::WireKeys::fromSettings(settings));
    const QString ca = settings.value(QStringLiteral("wire/cafile")).toString();
    if (!ca.isEmpty())
        httppost::setCaFile(ca);
}

QString PlatformName()
{
#if defined(Q_OS_ANDROID)
    return QStringLiteral("ANDROID");
#elif defined(Q_OS_IOS)
    return QStringLiteral("IOS");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("MAC");
#elif defined(Q_OS_WIN)
    return QStringLiteral("WINDOWS");
#else
    return QStringLiteral("LINUX");
#endif
}

// ---- the module --------------------------------------------------------------------------

Tdmhttp *dmhttp = nullptr;

// The settings are published before the hooks are installed, so a worker started through a hook
// finds a filled snapshot. Both hooks capture this object, which is why the destructor has to take
// them back.
Tdmhttp::Tdmhttp(QObject *parent) : QObject(parent)
{
    httpbusy.store(false, std::memory_order_release);
    ApplyWireSettings(cfgfile);
    publishComm(comm);
    // Language files come over the relay, in the caller's thread, capped at their own size.
    SetLanguagePoster(
        [this](const QStringList &lines) { return doHttp(lines, kMaxLanguageFileBytes, kLanguageDownloadTotalMs); });
    serverreach::SetProbe([this](std::function<void(bool)> done) { Probe(std::move(done)); });
}

Tdmhttp::~Tdmhttp()
{
    // The hooks go first, so that neither can start a new request on an object that is being taken
    // down.
    SetLanguagePoster(nullptr);
    serverreach::SetProbe({});
    QSet<QThread *> tasks;
    {
        std::lock_guard lock(m_mutex);
        // Swapping the set out makes this function the owner of the threads: a finishTask that
        // still ran would not find its thread and would return. The joins happen after the lock is
        // released, because a running task may need the same mutex in commForThisThread.
        // Completion steps of these tasks are not run.
        tasks.swap(m_tasks);
    }
    for (QThread *t : tasks) {
        threadhandoff::Join(t);
        delete t;
    }
}

int Tdmhttp::runningTasks() const
{
    std::lock_guard lock(m_mutex);
    return int(m_tasks.size());
}

// Call it on this object's thread, since delivering its posted events is what runs finishTask and
// empties the set. The loop takes a fresh copy each round because a completion step may start
// another task. False means tasks were still registered at the deadline.
bool Tdmhttp::waitForTasks(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (runningTasks() > 0 && !deadline.hasExpired()) {
        QSet<QThread *> tasks;
        {
            std::lock_guard lock(m_mutex);
            tasks = m_tasks;
        }
        for (QThread *t : tasks)
            threadhandoff::Join(t, deadline);
        // Runs the completion steps already queued for this object.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
    return runningTasks() == 0;
}

Tdmhttp::UdpChannel Tdmhttp::channel(int which) const
{
    std::lock_guard lock(m_mutex);
    // Callers count channels from 1 while the array counts from 0: 2 selects index 1, and other
    // values select index 0. setupChannel, in contrast, takes the array index itself.
    return m_channels[which == 2 ? 1 : 0];
}

// Only the object's own thread reads the live comm, and each such call refreshes the shared copy.
// Workers get the copy last published, so a changed setting reaches them once this thread has made
// another request or set up a channel.
tComm Tdmhttp::commForThisThread()
{
    if (QThread::currentThread() == thread()) {
        publishComm(comm);
        return comm;
    }
    std::lock_guard lock(m_mutex);
    return m_comm;
}

void Tdmhttp::publishComm(const tComm &c)
{
    std::lock_guard lock(m_mutex);
    m_comm = c;
}

void Tdmhttp::wakeUi()
{
    // By name, so that nothing this task built crosses to the other thread: the reply itself
    // went through its slot and marker.
    QMetaObject::invokeMethod(this, "markerRaised", Qt::QueuedConnection);
}

// Runs work on a new thread and done on this object's thread after the join. Since done never
// overlaps its work, it may read what the work wrote without a lock.
void Tdmhttp::startTask(std::function<void()> work, std::function<void()> done)
{
    QThread *t = threadhandoff::CreateThread([work = std::move(work)] {
        try {
            // An exception that left the thread function would end the whole process. Caught here,
            // it is logged, the thread finishes normally and the completion step still runs.
            work();
        } catch (const std::exception &e) {
            Log(QStringLiteral("task error: ") + QString::fromUtf8(e.what()));
        }
    });
    {
        std::lock_guard lock(m_mutex);
        // Registration and the connection both come before start: a very short task could
        // otherwise finish unseen, and finishTask would ignore a thread missing from the set.
        m_tasks.insert(t);
    }
    connect(
        t, &QThread::finished, this, [this, t, done = std::move(done)] { finishTask(t, done); }, Qt::QueuedConnection);
    t->start();
}

// Adds to startTask a report of whether the server answered. The result starts as false, so work
// that ends by an exception counts as unanswered. The caller's step runs before the report, so its
// busy flag is already free when serverreach hears the outcome.
void Tdmhttp::startExchange(std::function<bool()> work, std::function<void()> done)
{
    // Written by the task, read after it was joined.
    auto answered = std::make_shared<bool>(false);
    startTask([answered, work = std::move(work)] { *answered = work(); },
              [answered, done = std::move(done)] {
                  if (done)
                      done();
                  serverreach::ExchangeEnded(*answered);
              });
}

void Tdmhttp::reportExchange(bool answered)
{
    // On this object's thread the report is direct; from a worker it is posted to the main inbox,
    // so serverreach is not called on the worker.
    if (QThread::currentThread() == thread())
        serverreach::ExchangeEnded(answered);
    else
        threadhandoff::MainInbox().post(this, [answered] { serverreach::ExchangeEnded(answered); });
}

void Tdmhttp::finishTask(QThread *thread, const std::function<void()> &done)
{
    {
        std::lock_guard lock(m_mutex);
        // Being in the set is what gives the right to clean up. Whoever removes the thread joins
        // and disposes of it, so it cannot be deleted twice.
        if (!m_tasks.remove(thread))
            return;
    }
    threadhandoff::Join(thread);
    thread->deleteLater();
    if (done)
        done();
}

// ---- UDP sockets -------------------------------------------------------------------------

Tdmhttp::UdpChannel Tdmhttp::setupChannel(int which, quint16 port4, quint16 port6, int timeoutMs, const char *label)
{
    UdpChannel ch;
    ch.ready = true;
    ch.host = comm.httphost;
    ch.ipv = comm.ipv;
    // An ipv other than 4 or 6 gives port 0, which udpExchange refuses as a channel that is not
    // set up.
    ch.port = comm.ipv == 4 ? port4 : comm.ipv == 6 ? port6 : 0;
    ch.timeoutMs = timeoutMs;
    Log(QString::fromLatin1(label) + QString::number(comm.ipv) + QStringLiteral(", host=") + ch.host
        + QStringLiteral(", port=") + QString::number(ch.port));
    // Must stay ahead of the lock below, because publishComm locks the same mutex itself.
    publishComm(comm);
    // Each exchange opens its own socket from this description, so a running exchange never
    // sees its socket replaced.
    std::lock_guard lock(m_mutex);
    m_channels[which] = ch;
    return ch;
}

void Tdmhttp::setupudp()
{
    if (comm.useudp == 0)
        return;
    setupChannel(0, comm.portudp, comm.portudp6, 2000, "setupudp to ip");
    udpbusy.store(false, std::memory_order_release);
}

void Tdmhttp::setupudp2()
{
    if (comm.useudp == 0)
        return;
    setupChannel(1, comm.portudp2, comm.portudp62, 1000, "setupudp2 to ip");
    udp2busy.store(false, std::memory_order_release);
}

// There are three outcomes: failed with an error when nothing could be sent, a reply, or neither
// when the server stayed silent or sent an empty datagram. Callers depend on the difference
// between failure and silence. The reply holds one character per byte, so toLatin1 gives the exact
// bytes back.
Tdmhttp::UdpOutcome Tdmhttp::udpExchange(const UdpChannel &ch, const QByteArray &datagram,
                                         const std::function<bool(const QByteArray &)> &accept)
{
    UdpOutcome out;
    if (!ch.ready || ch.port == 0) {
        out.failed = true;
        out.error = QStringLiteral("UDP channel not set up");
        return out;
    }
    const QHostAddress address = resolve(ch.host, ch.ipv, &out.error);
    if (address.isNull()) {
        out.failed = true;
        return out;
    }
    QUdpSocket socket;
    // Connected: the kernel drops datagrams from anyone but the server's address and port.
    socket.connectToHost(address, ch.port);
    if (!socket.waitForConnected(1000) || socket.write(datagram) != datagram.size()) {
        out.failed = true;
        out.error = socket.errorString();
        return out;
    }
    // One deadline covers the whole wait. A datagram that accept rejects is discarded and
    // listening goes on for the time left, so stray replies cannot prolong the exchange.
    const QDeadlineTimer deadline(ch.timeoutMs);
    while (!deadline.hasExpired()) {
        if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(int(deadline.remainingTime())))
            break; // time-out, or the port is closed: no reply
        while (socket.hasPendingDatagrams()) {
            const QByteArray data = socket.receiveDatagram(ch.bufferBytes).data();
            // The server's empty reply ends the wait: the caller relays at once.
            if (data.isEmpty())
                return out;
            if (accept(data)) {
                out.reply = QString::fromLatin1(data);
                return out;
            }
        }
    }
    return out;
}

// ---- channel 1 ---------------------------------------------------------------------------

int Tdmhttp::NewGetData(TCommKind CommKind, bool encrypted, int whoasked, const QStringList &parms)
{
    if (CommKind != ckUDP || encrypted) {
        Log(QStringLiteral("NewGetData: transport %1 (encrypted %2) is not offered; nothing sent")
                .arg(int(CommKind))
                .arg(encrypted));
        return 0;
    }
    // After a UDP lookup went unanswered the request goes straight to the relay, in the calling
    // thread, which is blocked until the post ends. Otherwise doUDP queues it and returns at once.
    // Either way the result arrives through udpreply and a marker, and the return value is 0.
    if (voortaanhttp.load(std::memory_order_acquire) > 0) {
        QString joined;
        // Each line gets a leading ampersand, the first included: "a=1" and "b=2" become
        // "&a=1&b=2". doUDP builds the same form.
        for (const QString &line : parms)
            joined += QLatin1Char('&') + line;
        udpreply = doHttpUDP(joined);
        const bool answered = !udpreply.isEmpty();
        // No answer is no list: the screen hears that the lookup failed, not that it found nothing.
        (answered ? idle.have_udp : idle.udp_failed).store(whoasked, std::memory_order_release);
        wakeUi();
        reportExchange(answered);
    } else {
        doUDP(parms, whoasked);
    }
    return 0;
}

// The returned string is empty in every case; the reply comes later through udpreply and
// idle.have_udp, or idle.udp_failed when there was none.
QString Tdmhttp::doUDP(const QStringList &paramlist, int whoasked)
{
    if (udpbusy.load(std::memory_order_acquire))
        Log(QStringLiteral("udpbusy!!"));
    udpbusy.store(true, std::memory_order_release);
    m_lastUdp.store(nowMs());
    QString text;
    for (const QString &line : paramlist)
        text += QLatin1Char('&') + line;
    if (!claim(m_udpproc))
        return QString(); // one queued exchange at a time; this call sends nothing
    // Settings and channel are copied before the thread starts, so changes made during the
    // exchange do not affect its retries.
    const tComm c = commForThisThread();
    const UdpChannel ch = channel(1);
    emit activity(1);
    startExchange([this, text, whoasked, c, ch] { return runUdpTask(text, whoasked, c, ch); },
                  [this] {
                      m_udpproc.store(false, std::memory_order_release);
                      emit activity(-1);
                  });
    return QString();
}

// voortaanhttp counts UDP silences and a UDP reply resets it. Starting from 0 with a dead UDP path
// and an empty relay, attempt 0 raises it to 1, attempt 1 to 2, and attempt 2 skips UDP and uses
// the relay alone. Each UDP silence is followed by a relay post within the same attempt.
bool Tdmhttp::runUdpTask(const QString &text, int whoasked, const tComm &c, const UdpChannel &ch)
{
    QString used = QStringLiteral("udp");
    try {
        // A reply left from an earlier lookup must not pass for this one.
        udpreply.clear();
        for (int attempt = 0; attempt < 3 && udpreply.isEmpty(); ++attempt) {
            Log(QStringLiteral("UDP retry = ") + QString::number(attempt));
            if (c.useudp != 1 || voortaanhttp.load(std::memory_order_acquire) > 1) {
                used = QStringLiteral("httpt");
                udpreply = relay1(c, text);
            } else {
                used = QStringLiteral("udpt");
                Log(QStringLiteral("start met gewoon UDP ") + text);
                const UdpOutcome r = udpExchange(ch, text.toUtf8(), [](const QByteArray &) { return true; });
                // A failure to send is not counted as silence: voortaanhttp keeps its value, the
                // relay is not asked in this attempt, and the failure bit stays set unless a later
                // attempt completes.
                if (r.failed) {
                    Log(QStringLiteral("UDP exception: ") + r.error);
                    localerror.fetch_or(kUdpFailed);
                    udpreply.clear();
                    udpbusy.store(false, std::memory_order_release);
                    continue;
                }
                if (!r.reply.isEmpty()) {
                    // udpExchange returned one character per byte, so the bytes are restored first
                    // and then read as UTF-8. Without this step a two-byte letter would show as
                    // two wrong ones.
                    const QString reply = QString::fromUtf8(r.reply.toLatin1());
                    udpreply = reply;
                    Log(QStringLiteral("RX=") + reply);
                    voortaanhttp.store(0, std::memory_order_release);
                } else {
                    Log(QStringLiteral("udp leeg..."));
                    used = QStringLiteral("httpt");
                    udpreply = relay1(c, text);
                    voortaanhttp.fetch_add(1, std::memory_order_acq_rel);
                }
            }
            udpbusy.store(false, std::memory_order_release);
            if (!udpreply.isEmpty()) {
                idle.have_udp.store(whoasked, std::memory_order_release);
                wakeUi();
            }
            localerror.fetch_and(~kUdpFailed);
        }
    } catch (const std::exception &e) {
        Log(QStringLiteral("DOUDP error (used=") + used + QLatin1Char(':') + QString::fromUtf8(e.what()));
    }
    if (!udpreply.isEmpty())
        return true;
    // Every attempt and relay went unanswered: the screen that asked must not wait for good.
    idle.udp_failed.store(whoasked, std::memory_order_release);
    wakeUi();
    return false;
}

QString Tdmhttp::relay1(const tComm &c, const QString &joined)
{
    // The flag is shared with relay2 and doHttp, so one of these posts runs at a time. A refused
    // call looks to the caller like an empty reply. doHttpTask has a flag of its own and can run
    // beside them.
    if (!claim(httpbusy))
        return QString();
    const QStringList lines{QStringLiteral("z=doudp"), QStringLiteral("json=") + joined, QStringLiteral("client=app"),
                            QStringLiteral("nc=") + QString::number(nocache.fetch_add(1))};
    const httppost::Result r = postLines(c, lines, relayOptions(c));
    const QString reply = QString::fromUtf8(r.body);
    if (!r.ok)
        Log(QStringLiteral("A2: ") + r.error);
    else if (c.only_https != 1)
        Log(QStringLiteral("result1=") + reply);
    httpbusy.store(false, std::memory_order_release);
    return reply;
}

QString Tdmhttp::doHttpUDP(const QString &parms) { return relay1(commForThisThread(), parms); }

// ---- channel 2 ---------------------------------------------------------------------------

QString Tdmhttp::relay2(const tComm &c, const QString &scrambled)
{
    if (!claim(httpbusy))
        return QString();
    // The scrambled text is wrapped in Base64 for the form field, whereas relay1 sends its text as
    // it is.
    const QStringList lines{
        QStringLiteral("z=doudp2"), QStringLiteral("json=") + QString::fromLatin1(scrambled.toUtf8().toBase64()),
        QStringLiteral("client=app"), QStringLiteral("nc=") + QString::number(nocache.fetch_add(1))};
    const httppost::Result r = postLines(c, lines, relayOptions(c));
    if (!r.ok)
        Log(QStringLiteral("DoHttpUDP2Error:") + r.error + QLatin1Char('\n'));
    httpbusy.store(false, std::memory_order_release);
    return wire::percentDecode(r.body);
}

QString Tdmhttp::doHttpUDP2(const QString &parms) { return relay2(commForThisThread(), parms); }

// Blocks until there is a matching reply or both attempts are used up, so it belongs on a worker,
// as startRequestTask does. An empty result means either no answer or that channel 2 was busy and
// nothing was sent.
QString Tdmhttp::doUDP2(const QString &s)
{
    if (!claim(udp2busy))
        return QString();
    m_lastUdp2.store(nowMs());
    nocache.fetch_add(1);
    const tComm c = commForThisThread();
    const UdpChannel ch = channel(2);
    const QString wanted = requestNumber(s);
    auto matches = [&wanted](const QByteArray &reply) { return replyMatches(reply, wanted); };
    // The relay is held to the same number check as UDP. A reply to another request becomes an
    // empty one, which lets the loop try again.
    auto relayed = [&] {
        const QString reply = relay2(c, s);
        if (reply.isEmpty() || matches(reply.toLatin1()))
            return reply;
        Log(QStringLiteral("relay reply for another request dropped"));
        return QString();
    };

    QString reply;
    for (int attempt = 0; attempt < 2 && reply.isEmpty(); ++attempt) {
        // With voortaanhttp2 at 0 and no replies, both attempts try UDP and then the relay,
        // leaving the counter at 2. The next call finds it above 1 and uses the relay only.
        if (c.useudp != 1 || voortaanhttp2.load(std::memory_order_acquire) > 1) {
            reply = relayed();
        } else {
            const UdpOutcome r = udpExchange(ch, s.toLatin1(), matches);
            if (r.failed)
                Log(QStringLiteral("UDP2: ") + r.error);
            reply = r.reply;
            if (!reply.isEmpty()) {
                voortaanhttp2.store(0, std::memory_order_release);
            } else {
                Log(QStringLiteral("Result=empty"));
                voortaanhttp2.fetch_add(1, std::memory_order_acq_rel);
                reply = relayed();
            }
        }
        localerror.fetch_and(~kUdpFailed);
    }
    if (reply.isEmpty())
        localerror.fetch_or(kUdpFailed);
    udp2busy.store(false, std::memory_order_release);
    return reply;
}

void Tdmhttp::startRequestTask(const QString &s, std::function<void()> done)
{
    startExchange(
        [this, s] {
            const QString answer = doUDP2(s);
            udp2reply = answer.isEmpty() ? QString() : wire::unwrapReply(answer.toLatin1());
            // The marker is raised for a missing answer too. An empty udp2reply is then the only
            // sign of failure the waiting reader gets, and it must be in place before the marker.
            idle.have_udp2.store(true, std::memory_order_release);
            wakeUi();
            return !answer.isEmpty();
        },
        std::move(done));
}

void Tdmhttp::getSQL(int sqlnr, Tdbkind dbkind) { GetdataTCPTask(dbkind, dataqueries::BuildQuery(sqlnr)); }

// ---- HTTP posts --------------------------------------------------------------------------

QString Tdmhttp::doHttp(QStringList &paramlist, qint64 maxBodyBytes, int totalMs)
{
    if (!claim(httpbusy)) {
        m_lastHttpOk.store(false);
        return QString();
    }
    // The two extra lines are added to the caller's own list, so passing the same list again would
    // add them twice. The const overload works on a copy and leaves its argument alone.
    paramlist << QStringLiteral("client=app") << QStringLiteral("nc=") + timeStamp();
    const tComm c = commForThisThread();
    const httppost::Result r = postLines(c, paramlist, relayOptions(c, maxBodyBytes, totalMs));
    m_lastHttpOk.store(r.ok);
    if (!r.ok)
        Log(QStringLiteral("doHttp error: ") + r.error);
    httpbusy.store(false, std::memory_order_release);
    reportExchange(r.ok);
    return QString::fromUtf8(r.body);
}

QString Tdmhttp::doHttp(const QStringList &paramlist, qint64 maxBodyBytes, int totalMs)
{
    QStringList lines = paramlist;
    return doHttp(lines, maxBodyBytes, totalMs);
}

// The order matters: the post still needs the session that relayLines puts into it, so the local
// copy is forgotten afterwards. It is forgotten whatever the post returned.
void Tdmhttp::EndSession()
{
    doHttp(QStringList{QStringLiteral("z=endsession")});
    sessionfields::endLocally();
}

void Tdmhttp::doHttpTask(const QStringList &s, int whoasked)
{
    // The stamp is made once, before the thread starts, so a repeated attempt carries the same nc
    // as the first.
    const QStringList lines = QStringList(s) << QStringLiteral("client=app") << QStringLiteral("nc=") + timeStamp();
    if (!claim(m_httpproc))
        return; // one background post at a time; this call has no effect
    const tComm c = commForThisThread();
    emit activity(1);
    startExchange(
        [this, lines, whoasked, c] {
            httppost::Options o = relayOptions(c);
            if (c.only_https != 1)
                o.readTimeoutMs = 15000; // the background client sets only a connect time-out
            QThread::msleep(100);
            bool answered = false;
            for (int attempt = 0; attempt < 2; ++attempt) {
                lasterror.clear();
                const httppost::Result r = postLines(c, lines, o);
                if (r.ok) {
                    answered = true;
                    // A successful post stores its body and raises the marker even when the body
                    // is empty. A failed one raises no marker and leaves its text in lasterror.
                    httpreply = QString::fromUtf8(r.body);
                    httpwhoasked.store(whoasked, std::memory_order_release);
                    wakeUi();
                    if (!r.body.isEmpty())
                        break;
                } else {
                    lasterror =
                        (c.only_https == 1 ? QStringLiteral("ErrorrrrB: ") : QStringLiteral("ErrorrrrA: ")) + r.error;
                }
                // A command the server may already have carried out is not sent twice.
                if (r.bodySent)
                    break;
            }
            return answered;
        },
        [this] {
            m_httpproc.store(false, std::memory_order_release);
            emit activity(-1);
        });
}

// ---- TCP ---------------------------------------------------------------------------------

QString Tdmhttp::GetdataTCP(int soort, const QString &parms, QJsonArray *rxobj)
{
    const tComm c = commForThisThread();
    const QString host = c.httphost;
    for (int attempt = 1; attempt <= 4; ++attempt) {
        QTcpSocket socket;
        Log(QStringLiteral("Trying host=") + host);
        const bool ip4 = attempt % 2 == 1;
        if (ip4)
            Log(QString::number(attempt) + QStringLiteral(" poog ip4 port=") + QString::number(c.porttcp));
        else
            Log(QString::number(attempt) + QStringLiteral("poog ip6 port=") + QString::number(c.porttcp6));
        QString error;
        if (!tcpexchange::connectTo(socket, host, ip4 ? c.porttcp : c.porttcp6,
                                    ip4 ? QAbstractSocket::IPv4Protocol : QAbstractSocket::IPv6Protocol, kTcpTimeoutMs,
                                    &error)) {
            Log(QStringLiteral("Fout in connect: ") + error + QLatin1Char('\n') + host);
            continue;
        }
        // Any soort other than 1 only tests whether a connection can be made: no request is sent,
        // no outcome is reported and the result is empty.
        if (soort != 1) {
            socket.disconnectFromHost();
            return QString();
        }
        QByteArray reply;
        if (!tcpexchange::exchange(socket, wire::scrambleBytes(parms), &reply, kTcpTimeoutMs, kTcpTotalMs, &error)) {
            Log(QStringLiteral("TCP: ") + error);
            socket.abort();
            continue;
        }
        socket.disconnectFromHost();
        // The server answered, even when it had nothing to say.
        reportExchange(true);
        if (reply.size() <= wire::kEmptyReplyBytes)
            return QString();
        const QString text = wire::unscrambleBytes(reply);
        if (rxobj)
            *rxobj = QJsonDocument::fromJson(text.toUtf8()).array();
        return text;
    }
    reportExchange(false);
    return QString();
}

// Tries IPv4 once and then IPv6 once. Unlike GetdataTCP, it treats an empty reply as a failed try
// and moves on, so an empty result means neither address gave any text. It reports nothing to
// serverreach itself; that is left to the caller.
QString Tdmhttp::tcpAttempts(const tComm &c, const QString &parms)
{
    auto fail = [](const QString &message) {
        lasterror = message;
        Log(message);
    };
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const bool ip4 = attempt == 1;
        const quint16 port = ip4 ? c.porttcp : c.porttcp6;
        Log(QStringLiteral("Try %1, host: %2, ip%3 port=%4").arg(attempt).arg(c.httphost).arg(ip4 ? 4 : 6).arg(port));
        QTcpSocket socket;
        QString error;
        if (!tcpexchange::connectTo(socket, c.httphost, port,
                                    ip4 ? QAbstractSocket::IPv4Protocol : QAbstractSocket::IPv6Protocol, kTcpTimeoutMs,
                                    &error)) {
            Log(QStringLiteral("Fout in connect: ") + error + QLatin1Char('\n') + c.httphost);
            continue;
        }
        QByteArray reply;
        if (!tcpexchange::exchange(socket, wire::scrambleBytes(parms), &reply, kTcpTimeoutMs, kTcpTotalMs, &error)) {
            socket.abort();
            fail(QStringLiteral("Error TCP task: ") + error);
            continue;
        }
        socket.disconnectFromHost();
        const QString text = reply.size() > wire::kEmptyReplyBytes ? wire::unscrambleBytes(reply) : QString();
        if (text.isEmpty()) {
            fail(QStringLiteral("Error TCP: empty response"));
            continue;
        }
        return text;
    }
    return QString();
}

QString Tdmhttp::GetdataTCPTask(Tdbkind dbkind, const QString &parms)
{
    // The kind is used as an index into dbrecs, so values outside the array are turned away before
    // a thread is started.
    if (dbkind < 0 || dbkind >= kDbkindCount)
        return QString();
    const tComm c = commForThisThread();
    emit activity(1);
    startExchange(
        [this, dbkind, parms, c] {
            QThread::msleep(100);
            const QString text = tcpAttempts(c, parms);
            if (text.isEmpty()) {
                // Neither address answered: the screen waiting for this kind must not wait forever.
                dbrecs[dbkind].failed.store(true, std::memory_order_release);
                wakeUi();
                return false;
            }
            // The text goes in before the release store on changed, so a reader that sees the
            // marker with an acquiring load also sees the finished text.
            dbrecs[dbkind].json = text;
            dbrecs[dbkind].changed.store(true, std::memory_order_release);
            wakeUi();
            return true;
        },
        [this] { emit activity(-1); });
    return QString();
}

// Uses startTask rather than startExchange, so the result goes only to the callback and is not
// also reported as an ordinary exchange. The callback runs on this object's thread. Text that is
// not a JSON array gives false, as does no answer.
void Tdmhttp::Probe(std::function<void(bool)> done)
{
    const tComm c = commForThisThread();
    const QString query = dataqueries::BuildQuery(8);
    auto answered = std::make_shared<bool>(false);
    // Only a list counts: a server that answers garbage is not back.
    startTask(
        [this, c, query, answered] { *answered = QJsonDocument::fromJson(tcpAttempts(c, query).toUtf8()).isArray(); },
        [answered, done = std::move(done)] {
            if (done)
                done(*answered);
        });
}
