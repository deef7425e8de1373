// The program's self-test: every page of the page table is shown once and photographed.
#include "app/pagetable.h"
#include "app/selftest.h"
#include "shellfixture.h"
#include "testsupport.h"

#include <QDir>
#include <QImage>

using namespace shelltest;

namespace {
// The program against the local server, in a home folder of its own.
void startProgram(QProcess &program, const QTemporaryDir &home, const testsupport::ServerPorts &ports,
                  const QStringList &options)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ORMSVALE_BINARY_DIR "/src/ormsvale"),
                  QStringList{"--server", "127.0.0.1", "--tcp-port", QString::number(ports.tcp), "--tcp6-port",
                              QString::number(ports.tcp6), "--http-port", QString::number(ports.http)}
                      + options);
}

QString dataDirOf(const QTemporaryDir &home) { return home.filePath("data/ormsvale/ormsvale"); }

QByteArray logOf(const QTemporaryDir &home)
{
    QFile log(dataDirOf(home) + "/Ormsvale.log");
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}
} // namespace

class TstSelfTest : public QObject {
    Q_OBJECT
private slots:
    // The report must hold exactly one line per page code, ending in "ok" or "placeholder". The
    // space in the pattern matters: without it a code that begins another code would match both
    // lines and the count would be 2.
    void everyPageShowsAndIsPhotographed()
    {
        Shell shell{QString()}; // no server: the self-test closes question 8 and goes on
        QTemporaryDir shots;
        QString report;
        QTextStream out(&report);
        const int failed = RunSelfTest(*shell.form, shots.path(), out);
        QVERIFY2(failed == 0, qPrintable(report));
        const QStringList lines = report.split('\n', Qt::SkipEmptyParts);
        for (const QString &code : pagetable::Codes()) {
            const QStringList line = lines.filter(QRegularExpression('^' + code + ' '));
            QCOMPARE(line.size(), 1);
            QVERIFY2(line.first().endsWith(" ok") || line.first().endsWith(" placeholder"), qPrintable(line.first()));
            const QImage shot(QDir(shots.path()).filePath(code + ".png"));
            QCOMPARE(shot.size(), shell.form->size());
        }
    }

    // The program itself against the local server: startup exchange, language download, every
    // page and the feedback surfaces, in a home folder of its own.
    void programRunsAgainstTheLocalServer()
    {
        if (const char *why = testsupport::programStartUnsupported())
            QSKIP(why);
        testsupport::LocalServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QTemporaryDir home;
        QTemporaryDir shots;
        QProcess program;
        startProgram(program, home, server.ports(), {"--self-test", shots.path()});
        QVERIFY(program.waitForFinished(120000));
        const QString report = QString::fromUtf8(program.readAllStandardOutput());
        QVERIFY2(program.exitCode() == 0, qPrintable(report + program.readAllStandardError()));
        QVERIFY2(!report.contains("startup exchange failed"), qPrintable(report));
        for (const char *line : {"menu ok", "toast ok", "question8 ok", "help ok", "self-test passed"})
            QVERIFY2(report.contains(QLatin1String(line)), qPrintable(report));
        QVERIFY(QFile::exists(QDir(shots.path()).filePath("A.png")));
        QVERIFY2(QFile::exists(dataDirOf(home) + "/lan_EN.txt"), qPrintable(dataDirOf(home)));
        const QByteArray logText = logOf(home);
        QVERIFY2(logText.contains("start docreate") && logText.contains("get_lan: OK"), logText.constData());
    }

    // A start with the language file cached makes no HTTP exchange before its first screen: the
    // HTTP library is opened only after it. The first start, which downloads the language file,
    // opens it on the spot.
    void httpLibraryOpensAfterTheFirstScreen()
    {
        if (const char *why = testsupport::programStartUnsupported())
            QSKIP(why);
        testsupport::LocalServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QTemporaryDir home;
        for (const bool first : {true, false}) {
            QProcess program;
            startProgram(program, home, server.ports(), {"--quit-after-paint"});
            QVERIFY(program.waitForFinished(60000));
            QCOMPARE(program.readAllStandardOutput(), QByteArray("painted\n"));
            QCOMPARE(program.exitCode(), 0);
            const QByteArray log = logOf(home);
            const qsizetype firstScreen = log.indexOf("ShowPage A\n");
            const qsizetype opened = log.indexOf("HTTP library libcurl.so.4 loaded");
            QVERIFY2(firstScreen >= 0 && opened >= 0, log.constData());
            QCOMPARE(log.contains("get_lan: OK"), first);
            QVERIFY2(first ? opened < firstScreen : opened > firstScreen, log.constData());
        }
    }
};

QTEST_MAIN(TstSelfTest)
#include "tst_selftest.moc"
