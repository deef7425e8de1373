#pragma once
// One demo store for the server's targets, made once in a temporary folder: the answering code
// reads and writes it as it does behind the listeners.
#include "servercontext.h"
#include "serverdatabase.h"

#include <QCoreApplication>
#include <QTemporaryDir>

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
        return ormsvale::server::ServerContext{*db, options, {}};
    }();
    return context;
}
