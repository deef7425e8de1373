/*
 * Turns the command line into a ServerOptions. parseServerOptions declares the options, parses the
 * arguments, then copies the values over and returns at the first bad one with the reason in
 * error; readPort does this for the ports. Fields set before a bad value keep their new contents,
 * so after a failure the struct is only partly filled.
 */
#include "serveroptions.h"

#include <QCommandLineParser>

namespace ormsvale::server {
namespace {

// An absent option counts as success and leaves port alone, so the caller's default survives. 0
// and 65535 pass, while 70000, -1 and abc fail with the option named in error; the -1 that marks
// an unset port therefore cannot be typed. port is written only after the check.
bool readPort(const QCommandLineParser &parser, const QString &name, int &port, QString &error)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < 0 || value > 65535) {
        error = QStringLiteral("--%1 needs a port number from 0 to 65535").arg(name);
        return false;
    }
    port = value;
    return true;
}

} // namespace

bool parseServerOptions(const QStringList &arguments, ServerOptions &options, QString &error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local Ormsvale server with demo data"));
    const QList<QCommandLineOption> all = {
        {QStringLiteral("tcp-port"), QStringLiteral("TCP port (IPv4, and IPv6 unless --tcp6-port)"),
         QStringLiteral("port")},
        {QStringLiteral("tcp6-port"), QStringLiteral("TCP port for IPv6"), QStringLiteral("port")},
        {QStringLiteral("udp1-port"), QStringLiteral("UDP port of the lookup channel"), QStringLiteral("port")},
        {QStringLiteral("udp2-port"), QStringLiteral("UDP port of the request channel"), QStringLiteral("port")},
        {QStringLiteral("http-port"), QStringLiteral("HTTP port"), QStringLiteral("port")},
        {QStringLiteral("https-port"), QStringLiteral("HTTPS port (needs --cert and --key)"), QStringLiteral("port")},
        {QStringLiteral("cert"), QStringLiteral("PEM certificate for HTTPS"), QStringLiteral("file")},
        {QStringLiteral("key"), QStringLiteral("PEM private key for HTTPS"), QStringLiteral("file")},
        {QStringLiteral("data"), QStringLiteral("data folder (database, pictures)"), QStringLiteral("dir")},
        {QStringLiteral("lan-dir"), QStringLiteral("folder with the language files lan_*.txt"), QStringLiteral("dir")},
        {QStringLiteral("host"), QStringLiteral("host name the startup reply announces"), QStringLiteral("name")},
        {QStringLiteral("ipv"), QStringLiteral("IP version the startup reply announces (4 or 6)"), QStringLiteral("n")},
        {QStringLiteral("only-https"), QStringLiteral("announce that the relay must be reached over HTTPS")},
        {QStringLiteral("listen"), QStringLiteral("also listen on this address (repeatable)"),
         QStringLiteral("address")},
        {QStringLiteral("show-codes"),
         QStringLiteral("print the confirmation codes of the accounts not yet confirmed, then exit")},
        {QStringLiteral("max-connections"),
         QStringLiteral("open TCP and HTTP connections at once (default 512, less when the file limit is low)"),
         QStringLiteral("n")},
        {QStringLiteral("drop-udp"), QStringLiteral("fault switch: never answer UDP")},
        {QStringLiteral("slow-ms"), QStringLiteral("fault switch: answer every request this late"),
         QStringLiteral("ms")},
        {QStringLiteral("cut-tcp"),
         QStringLiteral("fault switch: drop every TCP connection halfway through its answer")},
        {QStringLiteral("garbage"),
         QStringLiteral("fault switch: answer every request with bytes that hold no reply (TCP, UDP, HTTP)")},
    };
    parser.addOptions(all);
    parser.addHelpOption();
    // Unlike process, parse neither prints nor exits, so errors come back to the caller.
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return false;
    }
    // Help also returns false, with its text in error. main tells it from a failure by the leading
    // word Usage and exits with 0 instead of 2, so no other message here may begin with that word.
    if (parser.isSet(QStringLiteral("help"))) {
        error = parser.helpText();
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first());
        return false;
    }

    // These four fields are quint16 but readPort writes an int, so they go through int copies and
    // are narrowed once all ports have passed; the range check keeps the casts lossless. tcp6Port
    // and httpsPort are int already, to hold -1, and are filled directly.
    int tcp = options.tcpPort, udp1 = options.udp1Port, udp2 = options.udp2Port, http = options.httpPort;
    if (!readPort(parser, QStringLiteral("tcp-port"), tcp, error)
        || !readPort(parser, QStringLiteral("tcp6-port"), options.tcp6Port, error)
        || !readPort(parser, QStringLiteral("udp1-port"), udp1, error)
        || !readPort(parser, QStringLiteral("udp2-port"), udp2, error)
        || !readPort(parser, QStringLiteral("http-port"), http, error)
        || !readPort(parser, QStringLiteral("https-port"), options.httpsPort, error))
        return false;
    options.tcpPort = quint16(tcp);
    options.udp1Port = quint16(udp1);
    options.udp2Port = quint16(udp2);
    options.httpPort = quint16(http);

    // Unlike the folders and the host below, these two are overwritten even when the option is
    // absent, since value then gives an empty string.
    options.certFile = parser.value(QStringLiteral("cert"));
    options.keyFile = parser.value(QStringLiteral("key"));
    if (options.httpsPort >= 0 && (options.certFile.isEmpty() || options.keyFile.isEmpty())) {
        error = QStringLiteral("--https-port needs --cert and --key");
        return false;
    }
    if (options.httpsPort < 0 && !options.certFile.isEmpty())
        options.httpsPort = 0;

    if (parser.isSet(QStringLiteral("data")))
        options.dataDir = parser.value(QStringLiteral("data"));
    if (parser.isSet(QStringLiteral("lan-dir")))
        options.lanDir = parser.value(QStringLiteral("lan-dir"));
    if (parser.isSet(QStringLiteral("host")))
        options.host = parser.value(QStringLiteral("host"));
    // Tested whether or not --host was given, so an empty default from the caller is refused too,
    // as is a name of blanks.
    if (options.host.trimmed().isEmpty()) {
        error = QStringLiteral("--host needs a name");
        return false;
    }
    if (parser.isSet(QStringLiteral("ipv"))) {
        // Text that is no number becomes 0 and fails the test below, so 0, which means choosing by
        // host, remains only when the option is left out.
        options.ipv = parser.value(QStringLiteral("ipv")).toInt();
        if (options.ipv != 4 && options.ipv != 6) {
            error = QStringLiteral("--ipv must be 4 or 6");
            return false;
        }
    }
    options.onlyHttps = parser.isSet(QStringLiteral("only-https"));
    for (const QString &text : parser.values(QStringLiteral("listen"))) {
        QHostAddress address;
        // setAddress takes address literals only, so a host name is refused here and not looked
        // up.
        if (!address.setAddress(text)) {
            error = QStringLiteral("--listen needs an IP address, not %1").arg(text);
            return false;
        }
        options.extraAddresses.append(address);
    }
    if (parser.isSet(QStringLiteral("max-connections"))) {
        bool ok = false;
        options.maxConnections = parser.value(QStringLiteral("max-connections")).toInt(&ok);
        // 0 is the field's mark for the default, so it is refused when typed.
        if (!ok || options.maxConnections < 1) {
            error = QStringLiteral("--max-connections needs a number from 1");
            return false;
        }
    }
    options.showCodes = parser.isSet(QStringLiteral("show-codes"));
    options.dropUdp = parser.isSet(QStringLiteral("drop-udp"));
    options.cutTcp = parser.isSet(QStringLiteral("cut-tcp"));
    options.garbage = parser.isSet(QStringLiteral("garbage"));
    if (parser.isSet(QStringLiteral("slow-ms"))) {
        bool ok = false;
        options.slowMs = parser.value(QStringLiteral("slow-ms")).toInt(&ok);
        // The cap of ten minutes also keeps the sum of this and the idle time in TcpService well
        // inside an int.
        if (!ok || options.slowMs < 0 || options.slowMs > 600000) {
            error = QStringLiteral("--slow-ms needs a number of milliseconds up to 600000");
            return false;
        }
    }
    return true;
}

} // namespace ormsvale::server
