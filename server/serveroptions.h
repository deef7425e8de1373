#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

namespace ormsvale::server {

// Everything the server can be told on its command line. Port 0 asks for a free port.
struct ServerOptions {
    quint16 tcpPort = 0;
    int tcp6Port = -1; // -1: the same port as tcpPort where possible
    quint16 udp1Port = 0;
    quint16 udp2Port = 0;
    quint16 httpPort = 0;
    int httpsPort = -1; // -1: no HTTPS listener
    QString certFile;
    QString keyFile;
    QString dataDir;
    QString lanDir;                             // folder with lan_*.txt; empty: <dataDir> only
    QString host = QStringLiteral("127.0.0.1"); // what the startup reply announces
    int ipv = 0;                                // 0: 6 when host is an IPv6 literal, else 4
    bool onlyHttps = false;                     // announce only_https=1
    QList<QHostAddress> extraAddresses;
    bool showCodes = false; // print the open confirmation codes and exit
    bool dropUdp = false;
    int slowMs = 0;
    bool cutTcp = false;    // every TCP answer stops halfway and the connection is dropped
    bool garbage = false;   // every answer is bytes that hold no reply (TCP, both UDP channels, HTTP)
    int maxConnections = 0; // open TCP and HTTP connections at once; 0: the default
};

// Parses the program's arguments (arguments.first() is the program name). On failure returns
// false and explains why in error.
bool parseServerOptions(const QStringList &arguments, ServerOptions &options, QString &error);

} // namespace ormsvale::server
