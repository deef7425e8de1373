#include "ormsvaleserver.h"
#include "serverdatabase.h"
#include "serveroptions.h"

#include <QDir>

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTextStream>

using namespace ormsvale::server;

namespace {

// The server sends no mail: this is how the person who signed up learns the code.
int showConfirmationCodes(const ServerOptions &options)
{
    ServerDatabase db;
    QString error;
    if (!db.open(QDir(options.dataDir).filePath(QLatin1String(kDatabaseFileName)), error)) {
        QTextStream(stderr) << "ormsvale-server: " << error << '\n';
        return 1;
    }
    QTextStream out(stdout);
    for (const QString &line : db.openConfirmationCodes())
        out << line << '\n';
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // A GUI application only for its fonts (the demo pictures carry lettering); the server shows
    // no window, so it needs no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ormsvale-server"));

    ServerOptions options;
    QString error;
    if (!parseServerOptions(app.arguments(), options, error)) {
        QTextStream(stderr) << error << '\n';
        return error.startsWith(QLatin1String("Usage")) ? 0 : 2;
    }
    if (options.dataDir.isEmpty())
        options.dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);

    if (options.showCodes)
        return showConfirmationCodes(options);

    OrmsvaleServer server(options);
    if (!server.start(error)) {
        QTextStream(stderr) << "ormsvale-server: " << error << '\n';
        return 1;
    }
    QTextStream(stdout) << server.readyLine() << Qt::endl;
    return app.exec();
}
