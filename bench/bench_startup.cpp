// Start-up: from process start to page "A" painted, with the startup exchange against the local
// server on loopback, against the floor: a bare Qt window that only paints plus one bare TCP
// round trip of the startup request to the same server.
#include "benchsupport.h"
#include "net/tcpexchange.h"
#include "net/udmhttp.h"
#include "protocol/wire.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace {
constexpr int kRuns = 7;

// From starting the program to its line "painted" (the first paint of its window).
double runProgramMs(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    const double ms = bench::timeMs([&] {
        process.start(program, args);
        while (!process.canReadLine() && process.waitForReadyRead(30000)) {}
    });
    process.waitForFinished(60000);
    return ms;
}

QProcessEnvironment homeIn(const QTemporaryDir &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    if (env.value("QT_QPA_PLATFORM").isEmpty())
        env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// One startup request over a fresh TCP connection, as the client's first exchange does it.
double tcpRoundTripMs(quint16 port)
{
    const QByteArray request = wire::scrambleBytes(Tdmhttp::StartupRequest());
    return bench::timeMs([&] {
        QTcpSocket socket;
        QByteArray reply;
        QString error;
        if (tcpexchange::connectTo(socket, QStringLiteral("127.0.0.1"), port, QAbstractSocket::IPv4Protocol, 3000,
                                   &error))
            tcpexchange::exchange(socket, request, &reply, 3000, 5000, &error);
    });
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    testsupport::LocalServerProcess server;
    if (!server.start()) {
        qWarning("server did not start: %s", qPrintable(server.errorString()));
        return 1;
    }
    const auto &ports = server.ports();
    QTemporaryDir home;
    const QProcessEnvironment env = homeIn(home);
    const QString client = QStringLiteral(ORMSVALE_BENCH_DIR "/../src/ormsvale");
    const QStringList args{"--server",          "127.0.0.1",
                           "--tcp-port",        QString::number(ports.tcp),
                           "--tcp6-port",       QString::number(ports.tcp6),
                           "--http-port",       QString::number(ports.http),
                           "--quit-after-paint"};
    const QString bare = QStringLiteral(ORMSVALE_BENCH_DIR "/tool_barewindow");

    runProgramMs(client, args, env); // first start: data folder, language download
    QList<double> clientTimes, floorTimes;
    for (int i = 0; i < kRuns; ++i) {
        clientTimes.append(runProgramMs(client, args, env));
        floorTimes.append(runProgramMs(bare, {}, env) + tcpRoundTripMs(ports.tcp));
    }
    bench::report({"start-up to page A painted", bench::median(clientTimes), "ms", "bare window + 1 TCP round trip",
                   bench::median(floorTimes), "<= 1.5x floor", 1.5, true});
    bench::Row roundTrip;
    roundTrip.what = "bare TCP startup round trip";
    roundTrip.value = bench::medianMs(kRuns, [&] { tcpRoundTripMs(ports.tcp); });
    bench::report(roundTrip);
    return 0;
}
