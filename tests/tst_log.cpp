/*
 * Checks the log: the form of its lines, start and finish marks, timings, the masking of secrets,
 * writing from several threads, and what happens when the file is removed or its path changes.
 * Before each test init runs InitCommon and then deletes the log, so a test counts only lines it
 * caused itself. Tests write through Log and read the result back with logLines, which follows the
 * global logfile. A test that changes a global such as loggingon or logfile puts it back itself.
 */
#include "common/uCommon.h"

#include <QtTest>

#include <thread>
#include <vector>

namespace {

// An absent log gives an empty list, so no file and no lines look the same to the tests.
QStringList logLines()
{
    QFile f(logfile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // The log ends with a line feed, which leaves an empty last part after the split. Without it
    // the list size is the number of lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The text of a log line, after "hh:mm:ss > ".
// Test JSON written with single quotes, for readability.
QString J(const char *text) { return QString::fromUtf8(text).replace(QLatin1Char('\''), QLatin1Char('"')); }

// The time takes 8 characters and " > " takes 3, which makes 11. A line with nothing after that
// gives an empty string.
QString textOf(const QString &line) { return line.mid(11); }

} // namespace

class TstLog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Has to follow the switch to test mode, because before it the path would be the user's
        // real data folder.
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    }

    void init()
    {
        InitCommon();
        // InitCommon writes start lines of its own, so the log is removed after it and not before.
        DeleteLogFile();
    }

    void lineFormat()
    {
        Log(QStringLiteral("Onshow 0.1"));
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d > Onshow 0\\.1$")).match(lines[0]).hasMatch());
    }

    void startBeginsWithSeparator()
    {
        Log(QStringLiteral("left from the previous run"));
        InitCommon();
        const QStringList lines = logLines();
        // Were the earlier line kept there would be more than these three, so a start begins a new
        // log.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(textOf(lines[0]), QString());
        QCOMPARE(textOf(lines[1]), QStringLiteral("---------------"));
        FinishCommon();
        QCOMPARE(textOf(logLines().last()), QStringLiteral("-----finished, WIN only-----"));
    }

    void timingEntries()
    {
        LogTime(QStringLiteral("FormCreate"));
        LogTime(QStringLiteral("LoadLanguage"));
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 2);
        // Checks the form and not the length of time, which differs from run to run.
        const QRegularExpression timing(QStringLiteral("^LoadLanguage=\\d+ ms$"));
        QVERIFY2(timing.match(textOf(lines[1])).hasMatch(), qPrintable(lines[1]));
    }

    void switchedOffWritesNothing()
    {
        loggingon = false;
        Log(QStringLiteral("hidden"));
        // Switched on again before the check, because a failing QVERIFY leaves the function at
        // once and later tests would then log nothing.
        loggingon = true;
        QVERIFY(logLines().isEmpty());
    }

    void concurrentWritersKeepWholeLines()
    {
        const int threads = 8;
        const int perThread = 200;
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            // The thread number is captured by value, since the loop changes t while the threads
            // are running.
            workers.emplace_back([t] {
                // Each thread has its own letter, a for 0 up to h for 7. Long lines make a mix of
                // two writers likely to show.
                const QString filler(300, QLatin1Char('a' + t));
                for (int i = 0; i < perThread; ++i)
                    Log(QStringLiteral("T%1 #%2 %3").arg(t).arg(i).arg(filler));
            });
        }
        for (std::thread &w : workers)
            w.join();

        const QStringList lines = logLines();
        QCOMPARE(lines.size(), threads * perThread);
        QSet<QString> seen;
        // One letter and 299 repeats of it make up the 300 of the filler, so a line cut short or
        // mixed with another does not match.
        const QRegularExpression whole(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d > T(\\d) #(\\d+) ([a-h])\\3{299}$"));
        for (const QString &line : lines) {
            const QRegularExpressionMatch m = whole.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line.left(80)));
            // Ties the letter to the thread number: a line from T2 must be filled with c.
            QCOMPARE(m.captured(3), QString(QLatin1Char('a' + m.captured(1).toInt())));
            seen.insert(m.captured(1) + QLatin1Char('/') + m.captured(2));
        }
        // The line count alone would miss a line written twice in place of a lost one. Counting
        // distinct pairs of thread and number, 8 * 200 = 1600, does not.
        QCOMPARE(seen.size(), threads * perThread);
    }

    void secretsAreMasked_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("logged");
        // Which keys are secret depends on the kind of request in "q": here "b" stays readable,
        // while in the password change below it is masked.
        QTest::newRow("log-in request: password and push token")
            << J("{'a':'1','u':'ann@x.org','p':'pw 1','b':'0.1','n':'Ann','f':'tok','q':'1'}")
            << J("{'a':'1','u':'ann@x.org','p':'***','b':'0.1','n':'Ann','f':'***','q':'1'}");
        QTest::newRow("password change: old and new")
            << J("{'u':'ann@x.org','p':'old','b':'new','q':'4'}") << J("{'u':'ann@x.org','p':'***','b':'***','q':'4'}");
        QTest::newRow("sign-up confirmation") << J("{'a':'ann@x.org','b':'pw','c':'1234567','q':'44'}")
                                              << J("{'a':'ann@x.org','b':'***','c':'1234567','q':'44'}");
        // "q" has no quotes in this row, and the request must still be recognised.
        QTest::newRow("account deletion, number as JSON number")
            << J("{'a':'ann@x.org','b':'ABCDEF','i':'3','q':46}") << J("{'a':'ann@x.org','b':'***','i':'3','q':46}");
        QTest::newRow("promo request keeps its code")
            << J("{'u':'7','p':'PROMO','q':'5'}") << J("{'u':'7','p':'PROMO','q':'5'}");
        // A reply has no "q", and the roles turn round: "n" is now the token and "f" stays
        // readable.
        QTest::newRow("log-in reply: server device token") << J("{'z':'1','w':'1','a':'77','f':'Jan','n':'srvtok'}")
                                                           << J("{'z':'1','w':'1','a':'77','f':'Jan','n':'***'}");
        // After J the token reads x\"y. Masking must go past the escaped quote, or the y would be
        // left in the log.
        QTest::newRow("startup request: digest and token, escaped quote")
            << J("start {'passwordmd5':'D41D8','devicetoken':'x\\\'y','os':'LINUX'}")
            << J("start {'passwordmd5':'***','devicetoken':'***','os':'LINUX'}");
        QTest::newRow("name=value lines") << "z=login\npassword=pw\nemail=a@b"
                                          << "z=login\npassword=***\nemail=a@b";
        // A session is 32 hexadecimal digits in either case, and both objects in the one text must
        // be masked.
        QTest::newRow("session in a request and in a log-in reply")
            << J("{'i':'7','s':'0123456789abcdef0123456789ABCDEF','q':'9'} "
                 "{'z':'1','a':'7','s':'00112233445566778899aabbccddeeff'}")
            << J("{'i':'7','s':'***','q':'9'} {'z':'1','a':'7','s':'***'}");
        // The key alone does not decide: a value of one digit is left as it is.
        QTest::newRow("a short \"s\" is no session") << J("{'s':'1','q':'22'}") << J("{'s':'1','q':'22'}");
        QTest::newRow("session in a relay post") << "z=doudp2&json=abc&sid=0123456789abcdef0123456789abcdef&client=app"
                                                 << "z=doudp2&json=abc&sid=***&client=app";
        QTest::newRow("plain text untouched") << "Change Password"
                                              << "Change Password";
    }

    void secretsAreMasked()
    {
        QFETCH(QString, payload);
        QFETCH(QString, logged);
        QCOMPARE(MaskSecrets(payload), logged);
        Log(payload); // the log masks by itself
        // Only the first line of an entry has a time before it, so the lines are joined again and
        // the time is cut off once.
        QCOMPARE(textOf(logLines().join(QLatin1Char('\n'))), logged);
    }

    void deletionRemovesBothLogs()
    {
        Log(QStringLiteral("x"));
        // Log does not write to this second file here, so the test makes it by hand to have
        // something to delete.
        QFile t(tlogfile);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.close();
        DeleteLogFile();
        DeleteSecondLogFile();
        QVERIFY(!QFile::exists(logfile));
        QVERIFY(!QFile::exists(tlogfile));
    }

    // The log stays open between lines; it must still follow a removed file and a new path.
    void followsRemovedFileAndNewPath()
    {
        Log(QStringLiteral("first"));
        QVERIFY(QFile::remove(logfile)); // as a user clearing the folder would
        Log(QStringLiteral("second"));
        // One line means that a new file was made. Writing on into the removed one would leave
        // nothing to read at this path.
        QCOMPARE(logLines().size(), 1);
        QCOMPARE(textOf(logLines().at(0)), QStringLiteral("second"));

        const QString old = logfile;
        QTemporaryDir other;
        // logLines reads the same global, so the count below is that of the new file.
        logfile = other.filePath(QStringLiteral("other.log"));
        Log(QStringLiteral("third"));
        QCOMPARE(logLines().size(), 1);
        QCOMPARE(textOf(logLines().at(0)), QStringLiteral("third"));
        // Put back before the temporary folder goes away at the end of the function.
        logfile = old;
        Log(QStringLiteral("fourth"));
        QCOMPARE(textOf(logLines().constLast()), QStringLiteral("fourth"));
        // The log file must give other users of the machine neither read nor write access.
        QCOMPARE(QFile(logfile).permissions() & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
    }
};

QTEST_MAIN(TstLog)
#include "tst_log.moc"
