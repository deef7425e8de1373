#pragma once

#include "retryanswers.h"
#include "serveroptions.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

namespace ormsvale::server {

class ServerDatabase;

// The ports the server really listens on (0 where a listener is off).
struct ServerPorts {
    quint16 tcp = 0;
    quint16 tcp6 = 0;
    quint16 udp1 = 0;
    quint16 udp2 = 0;
    quint16 http = 0;
    quint16 https = 0;
};

// What every request handler may use: the store, the options and the real ports.
struct ServerContext {
    ServerDatabase &db;
    const ServerOptions &options;
    ServerPorts ports;
    // Answers of the last minute to requests that a client may send again (shared by the UDP
    // channel and the relay, which both answer numbered requests).
    std::shared_ptr<RetryAnswers> retryAnswers = std::make_shared<RetryAnswers>();

    // Where the language files lan_*.txt are: --lan-dir, else the data folder.
    QString lanFolder() const { return options.lanDir.isEmpty() ? options.dataDir : options.lanDir; }

    // What --garbage answers in place of a reply: the same bytes every time, neither JSON nor
    // text, that no reader of the protocol takes for a reply.
    static QByteArray garbage()
    {
        QByteArray bytes;
        for (int i = 0; i < 96; ++i)
            bytes.append(char((i * 73 + 0x9d) & 0xff));
        return bytes;
    }

    // Runs send now, or --slow-ms later; skipped when guard is gone by then.
    void deliver(QObject *guard, std::function<void()> send) const
    {
        if (options.slowMs <= 0) {
            send();
            return;
        }
        QTimer::singleShot(options.slowMs, guard, std::move(send));
    }
};

} // namespace ormsvale::server
