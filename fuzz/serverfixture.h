#pragma once
// One demo store for the server's targets, made once in a temporary folder: the answering code
// reads and writes it as it does behind the listeners.
#include "servercontext.h"
#include "serverdatabase.h"
#include "sessions.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

// Sessions the seeds carry: the advertiser's (the recorded relay posts, the upload forms) and a
// team member's.
inline constexpr struct {
    const char *token;
    qint64 account;
} kFuzzSessions[] = {
    {"5e55105e55105e55105e55105e551057", 102},
    {"0123456789abcdef0123456789abcdef", 102},
    {"7ea307ea307ea307ea307ea307ea3070", 103},
};

inline ormsvale::server::ServerContext &fuzzServer()
{
    static int argc = 1;
    static char name[] = "fuzz", *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir folder;
    static ormsvale::server::ServerOptions options = [] {
        ormsvale::server::ServerOptions o;
        o.dataDir = folder.path();
        o.lanDir = QStringLiteral(ORMSVALE_FUZZ_LAN_DIR);
        return o;
    }();
    // Never freed: Qt's table of connections goes before a static store would, at exit.
    static auto *db = new ormsvale::server::ServerDatabase;
    static ormsvale::server::ServerContext context = [] {
        QString error;
        if (!db->open(folder.filePath(QStringLiteral("store.sqlite")), error))
            qFatal("no demo store: %s", qPrintable(error));
        // A store that lives for one run needs no flush to disk after every write.
        QSqlQuery(db->database()).exec(QStringLiteral("PRAGMA synchronous = OFF"));
        return ormsvale::server::ServerContext{*db, options, {}};
    }();
    return context;
}

// The store with the seeds' sessions open: an input that logged out, changed a password or
// deleted an account before must not close them for every input after it.
inline ormsvale::server::ServerContext &fuzzServerWithSessions()
{
    auto &context = fuzzServer();
    for (const auto &s : kFuzzSessions) {
        ormsvale::server::sessions::setFixedToken(QLatin1String(s.token));
        ormsvale::server::sessions::open(context.db.database(), s.account);
    }
    ormsvale::server::sessions::setFixedToken(QString());
    return context;
}
