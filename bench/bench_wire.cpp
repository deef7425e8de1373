// Wire: scrambling and framing throughput against a plain copy of the same bytes, and the
// numbered-request round trip on loopback against a bare UDP echo.
#include "benchsupport.h"
#include "protocol/wire.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QThread>
#include <QUdpSocket>

#include <atomic>

namespace {
// An odd count makes bench::median() return a time that was really measured, not the mean of two.
// With the warm-up call of medianMs() each figure costs ten passes.
constexpr int kRuns = 9;

// A request of the size the client sends most: a data query with its box and texts.
QString sampleRequest()
{
    QString text = QStringLiteral("{\"z\":\"12\",\"lat1\":\"51.401560\",\"lat2\":\"51.481560\",\"lon1\":\"3.517860\","
                                  "\"lon2\":\"3.629860\",\"q\":\"");
    text += QString(600, QLatin1Char('x'));
    return text + QStringLiteral("\"}");
}

// Decimal megabytes: 1382000 bytes in 2 ms is 1.382 MB in 0.002 s, or 691 MB/s. A time of zero
// gives 0 instead of a division by zero.
double megabytesPerSecond(qint64 bytes, double ms) { return ms > 0 ? bytes / 1e6 / (ms / 1e3) : 0; }

// Echoes every datagram back to its sender, on a thread of its own.
class UdpEcho : public QThread {
public:
    // Stays 0 until run() has bound its socket; the atomic lets another thread poll it.
    quint16 port() const { return m_port.load(); }
    void stop() { m_stop = true; }

protected:
    void run() override
    {
        // Created inside run() so that the socket belongs to the thread that uses it.
        QUdpSocket socket;
        socket.bind(QHostAddress::LocalHost, 0);
        m_port = socket.localPort();
        while (!m_stop) {
            // The 50 ms limit bounds how long a quiet socket can keep the loop from seeing m_stop.
            if (!socket.waitForReadyRead(50))
                continue;
            while (socket.hasPendingDatagrams()) {
                QHostAddress from;
                quint16 fromPort = 0;
                QByteArray data(int(socket.pendingDatagramSize()), Qt::Uninitialized);
                socket.readDatagram(data.data(), data.size(), &from, &fromPort);
                socket.writeDatagram(data, from, fromPort);
            }
        }
    }

private:
    std::atomic<quint16> m_port{0};
    std::atomic<bool> m_stop{false};
};
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString request = sampleRequest();
    constexpr int kRepeats = 2000;
    const qint64 bytes = qint64(request.size()) * kRepeats;

    const double scrambleMs = bench::medianMs(kRuns, [&] {
        for (int i = 0; i < kRepeats; ++i)
            wire::frame(wire::scrambleBytes(request));
    });
    const QByteArray latin = request.toLatin1();
    volatile char sink = 0;
    const double copyMs = bench::medianMs(kRuns, [&] {
        for (int i = 0; i < kRepeats; ++i) {
            QByteArray copy = latin;
            // QByteArray shares its data on assignment, so without detach() no bytes would be
            // copied. The volatile sink keeps the result in use.
            copy.detach();
            sink = sink + copy.at(i % copy.size());
        }
    });
    bench::report({"scramble + frame",
                   megabytesPerSecond(bytes, scrambleMs),
                   "MB/s",
                   "plain copy",
                   megabytesPerSecond(bytes, copyMs),
                   {},
                   0,
                   false});
    const QByteArray scrambled = wire::scrambleBytes(request);
    const double unscrambleMs = bench::medianMs(kRuns, [&] {
        for (int i = 0; i < kRepeats; ++i)
            wire::unscrambleBytes(scrambled);
    });
    bench::report({"unscramble",
                   megabytesPerSecond(bytes, unscrambleMs),
                   "MB/s",
                   "plain copy",
                   megabytesPerSecond(bytes, copyMs),
                   {},
                   0,
                   false});

    testsupport::LocalServer server;
    if (!server.start()) {
        qWarning("server did not start: %s", qPrintable(server.errorString()));
        return 1;
    }
    UdpEcho echo;
    echo.start();
    // The port is known only after the thread has bound its socket.
    while (echo.port() == 0)
        QThread::msleep(1);
    // Wrapped once, outside the timing, so both round trips send identical bytes.
    const QByteArray login =
        wire::wrapRequest(QStringLiteral("{\"z\":\"1\",\"e\":\"nobody@example.org\",\"p\":\"x\",\"q\":\"1\"}"));
    const double requestMs = bench::medianMs(
        kRuns * 3, [&] { testsupport::udpExchange(QHostAddress::LocalHost, server.ports().udp2, login, 2000); });
    const double echoMs = bench::medianMs(
        kRuns * 3, [&] { testsupport::udpExchange(QHostAddress::LocalHost, echo.port(), login, 2000); });
    // The flag must be set before wait(), which otherwise never returns; the thread has to end
    // before echo is destroyed.
    echo.stop();
    echo.wait();
    bench::report({"numbered request round trip (log in)", requestMs, "ms", "bare UDP echo", echoMs, {}, 0, false});
    return 0;
}
