#include "ormsvaleserver.h"
#include "serveroptions.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTextStream>

using namespace ormsvale::server;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ormsvale-server"));

    ServerOptions options;
    QString error;
    if (!parseServerOptions(app.arguments(), options, error)) {
        QTextStream(stderr) << error << '\n';
        return error.startsWith(QLatin1String("Usage")) ? 0 : 2;
    }
    if (options.dataDir.isEmpty())
        options.dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);

    OrmsvaleServer server(options);
    if (!server.start(error)) {
        QTextStream(stderr) << "ormsvale-server: " << error << '\n';
        return 1;
    }
    QTextStream(stdout) << server.readyLine() << Qt::endl;
    return app.exec();
}
