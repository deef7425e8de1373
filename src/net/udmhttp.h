#pragma once

// All traffic with the Ormsvale server: the queued UDP lookup (channel 1), the numbered-request
// channel (channel 2), framed TCP exchanges and HTTP(S) form posts to the relay script, with
// the relay as fallback of both UDP channels. Callers hand in lines "name=value" or ready
// texts and get texts back; nothing here knows what a request means.
//
// Threads: the object lives on the UI thread. Background tasks run in their own threads with
// their own sockets and a copy of `comm` taken when they start; they store a reply first and
// raise its marker after it (release), then wake the UI thread through markerRaised().

#include "common/uCommon.h"

#include <QJsonArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>

class QDateTime;
class QThread;

// The relay script on the server.
inline constexpr const char *kRelayPath = "/inc/aj_upload_data.php";
inline constexpr qint64 kMaxHttpBodyBytes = 16 * 1024 * 1024;
// Time a whole HTTP post may take, so a server that never finishes cannot hold the busy flag.
inline constexpr int kHttpTotalMs = 20000;
// A language file (up to 2 MiB) in the caller's thread: room for a slow mobile link of about
// 35 KiB/s; a stalled transfer still fails after the read time-out.
inline constexpr int kLanguageDownloadTotalMs = 60000;

// "[" + s + "]".
QString bracketed(const QString &s);

// Address of a path on the Ormsvale server's web side. Plain HTTP writes the host bracketed
// unless `comm.ipv` is 4; an IPv6 literal is bracketed always (a URL needs it). The
// development port (--http-port) is applied.
QString ServerHttpUrl(const tComm &c, const QString &path, bool https);
// Whether that address must be reached over IPv6 only (a bracketed host name).
bool ServerHttpIpv6Only(const tComm &c, bool https);
// The relay address: https when `only_https` is 1, else plain http.
QString RelayUrl(const tComm &c);

// Development options: "--server HOST" replaces the built-in service host, "--http-port N"
// makes every HTTP(S) address of the Ormsvale server use port N. Returns false with a message
// for a malformed option; unknown arguments are left to others.
bool ApplyDevelopmentOptions(const QStringList &arguments, QString *error = nullptr);
// The host given with --server, empty when the program was started without it.
QString DevelopmentServer();
int HttpPortOverride(); // 0 when none
void SetHttpPortOverride(int port);
// Direct posts carry the local time as their cache breaker. A test that compares a post byte
// for byte fixes that time; an invalid time goes back to the clock.
void SetPostTimeForTest(const QDateTime &localTime);
// "--tcp-port N" and "--tcp6-port N": the ports of the first exchange instead of 55104 and 55106
// (tests run a server on free ports). Applied to `comm` by ApplyDevelopmentPorts, after the
// settings are read.
void ApplyDevelopmentPorts();

// Reads the section "wire" of the settings file: the scrambler keys, the upload token numbers
// and "cafile", a CA bundle trusted for https instead of the system store. Missing values keep
// their defaults. Tdmhttp does this when it is created.
void ApplyWireSettings(const QString &settingsPath);

// Platform name sent in the startup request.
QString PlatformName();

class Tdmhttp : public QObject {
    Q_OBJECT
public:
    explicit Tdmhttp(QObject *parent = nullptr);
    ~Tdmhttp() override; // waits for the tasks still running

    // ---- channel 1 and the entry used by screens -------------------------------------
    int NewGetData(TCommKind CommKind, bool encrypted, int whoasked, const QStringList &parms);
    QString doUDP(const QStringList &paramlist, int whoasked);
    // ---- channel 2 (called from the numbered-request task) ---------------------------
    QString doUDP2(const QString &s);
    // The numbered-request task: exchanges one scrambled request in the background, stores
    // the decoded reply (empty when none) in udp2reply, raises idle.have_udp2, and calls
    // `done` on the user-interface thread when the task has ended.
    void startRequestTask(const QString &s, std::function<void()> done);
    // Builds data query `sqlnr` and starts its TCP task; the reply lands in dbrecs[dbkind].
    void getSQL(int sqlnr, Tdbkind dbkind);
    // ---- relays -----------------------------------------------------------------------
    QString doHttpUDP(const QString &parms);
    QString doHttpUDP2(const QString &parms);
    // ---- HTTP posts --------------------------------------------------------------------
    QString doHttp(QStringList &paramlist, qint64 maxBodyBytes = kMaxHttpBodyBytes, int totalMs = kHttpTotalMs);
    QString doHttp(const QStringList &paramlist, qint64 maxBodyBytes = kMaxHttpBodyBytes, int totalMs = kHttpTotalMs);
    void doHttpTask(const QStringList &s, int whoasked);
    // Whether the last doHttp got a whole reply from the server (an empty body can be an
    // answer or a failure; screens that say which ask this).
    bool LastHttpOk() const { return m_lastHttpOk.load(); }
    // Log out: the server ends the session, and the device forgets it. Blocks for the post.
    void EndSession();
    // ---- TCP ---------------------------------------------------------------------------
    QString GetdataTCP(int soort, const QString &parms, QJsonArray *rxobj);
    QString GetdataTCPTask(Tdbkind dbkind, const QString &parms);
    // A small data query (the main categories) whose reply is only looked at: `done` hears on
    // the user-interface thread whether the server answered with a list. The watcher of the
    // server (net/serverreach.h) sends it while a screen waits for the server to come back.
    void Probe(std::function<void(bool answered)> done);
    // ---- sockets -----------------------------------------------------------------------
    void setupudp();
    void setupudp2();
    // ---- startup exchange --------------------------------------------------------------
    QString getStartuptcp();
    int ParseStartupTCP(const QString &s);
    // The startup request as sent (masked only in the log).
    static QString StartupRequest();

    // Consecutive empty UDP replies per channel; above 1 the channel uses the relay.
    std::atomic<int> voortaanhttp{0};
    std::atomic<int> voortaanhttp2{0};
    // Status bits; kUdpFailed while the last UDP exchange failed.
    std::atomic<int> localerror{0};
    static constexpr int kUdpFailed = 2;

    bool udpTaskRunning() const { return m_udpproc.load(std::memory_order_acquire); }
    bool httpTaskRunning() const { return m_httpproc.load(std::memory_order_acquire); }
    int runningTasks() const;
    // Blocks until every task has ended or the time is up; true when none is left.
    bool waitForTasks(int timeoutMs);
    qint64 lastUdpMs() const { return m_lastUdp.load(); }
    qint64 lastUdp2Ms() const { return m_lastUdp2.load(); }

    // Receive time-outs of the two channels (set by setupudp/setupudp2).
    struct UdpChannel {
        bool ready = false;
        QString host;
        quint16 port = 0;
        int ipv = 0;
        int timeoutMs = 2000;
        int bufferBytes = 16384;
    };
    UdpChannel channel(int which) const;

signals:
    // Busy indicator: +1 when a background exchange starts, -1 when it ends (UI thread).
    void activity(int delta);
    // A background task raised a marker (reply stored); the UI thread wakes for its idle pass.
    void markerRaised();

private:
    struct UdpOutcome {
        QString reply;
        bool failed = false;
        QString error;
    };

    tComm commForThisThread();
    void publishComm(const tComm &c);
    UdpChannel setupChannel(int which, quint16 port4, quint16 port6, int timeoutMs, const char *label);
    void startTask(std::function<void()> work, std::function<void()> done);
    // A task that exchanges with the server: `work` returns whether the server answered, which
    // the watcher of the server hears after `done` ran.
    void startExchange(std::function<bool()> work, std::function<void()> done);
    // Tells the watcher of the server how an exchange in the caller's thread ended.
    void reportExchange(bool answered);
    void finishTask(QThread *thread, const std::function<void()> &done);
    void wakeUi();

    // True when a reply arrived; otherwise the lookup is marked failed for its screen.
    bool runUdpTask(const QString &text, int whoasked, const tComm &c, const UdpChannel &ch);
    QString relay1(const tComm &c, const QString &joined);
    QString relay2(const tComm &c, const QString &scrambled);
    static UdpOutcome udpExchange(const UdpChannel &ch, const QByteArray &datagram,
                                  const std::function<bool(const QByteArray &)> &accept);
    // A data query over IPv4 and then IPv6: the unscrambled reply, empty when neither answered.
    QString tcpAttempts(const tComm &c, const QString &parms);

    // Guards m_comm, m_channels, m_tasks. A std::mutex: ThreadSanitizer sees its locking,
    // which it cannot for QMutex.
    mutable std::mutex m_mutex;
    tComm m_comm;
    UdpChannel m_channels[2];
    QSet<QThread *> m_tasks;

    std::atomic<bool> m_udpproc{false};
    std::atomic<bool> m_httpproc{false};
    std::atomic<qint64> m_lastUdp{0};
    std::atomic<qint64> m_lastUdp2{0};
    std::atomic<bool> m_lastHttpOk{true};
};

// The communication module of the program, created by the main window (nullptr before and after it).
extern Tdmhttp *dmhttp;
