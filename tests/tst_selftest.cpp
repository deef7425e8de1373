// The program's self-test: every page of the page table is shown once and photographed.
#include "app/pagetable.h"
#include "app/selftest.h"
#include "shellfixture.h"
#include "testsupport.h"

#include <QDir>
#include <QImage>

using namespace shelltest;

// Both tests judge the self-test by what it leaves behind: the report text and one picture per
// page. The first calls RunSelfTest on a shell in this process; the second starts the built
// program as a process of its own and also reads its exit code, language file and log.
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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The XDG variables are set next to HOME because inherited values would take precedence
        // over it and lead the program to the user's own folders.
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_CACHE_HOME", home.filePath("cache"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess program;
        program.setProcessEnvironment(env);
        const auto &ports = server.ports();
        program.start(QStringLiteral(ORMSVALE_BINARY_DIR "/src/ormsvale"),
                      {"--server", "127.0.0.1", "--tcp-port", QString::number(ports.tcp), "--tcp6-port",
                       QString::number(ports.tcp6), "--http-port", QString::number(ports.http), "--self-test",
                       shots.path()});
        // The wait is also false when the program could not be started, so the checks below run
        // only for a program that ended within two minutes.
        QVERIFY(program.waitForFinished(120000));
        const QString report = QString::fromUtf8(program.readAllStandardOutput());
        QVERIFY2(program.exitCode() == 0, qPrintable(report + program.readAllStandardError()));
        QVERIFY2(!report.contains("startup exchange failed"), qPrintable(report));
        for (const char *line : {"menu ok", "toast ok", "question8 ok", "help ok", "self-test passed"})
            QVERIFY2(report.contains(QLatin1String(line)), qPrintable(report));
        QVERIFY(QFile::exists(QDir(shots.path()).filePath("A.png")));
        // Qt builds the data folder as XDG_DATA_HOME, then organisation, then application, hence
        // the name twice.
        const QString dataDir = home.filePath("data/ormsvale/ormsvale");
        QVERIFY2(QFile::exists(dataDir + "/lan_EN.txt"), qPrintable(dataDir));
        QFile log(dataDir + "/Ormsvale.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray logText = log.readAll();
        QVERIFY2(logText.contains("start docreate") && logText.contains("get_lan: OK"), logText.constData());
    }
};

QTEST_MAIN(TstSelfTest)
#include "tst_selftest.moc"
