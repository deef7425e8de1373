// The HTTP library is opened when the first post needs it, or by the warm-up after the first
// screen, never with the program; when it cannot be opened, posts fail and say why.
#include "common/statereset.h"
#include "fakepeers.h"
#include "net/httppost.h"
#include "net/udmhttp.h"
#include "testsupport.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>
#include <vector>

using namespace fakepeers;
using testsupport::kV4;

namespace {
HttpPeer::Answer fixedHttp(const QByteArray &body)
{
    return [body](const QByteArray &, const QByteArray &) { return HttpPeer::Reply{200, body}; };
}

QString urlOf(const HttpPeer &peer)
{
    return QStringLiteral("http://127.0.0.1:%1/inc/aj_upload_data.php").arg(peer.port());
}

// Whether a library whose file name contains `name` is mapped into this process.
bool mapped(const char *name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}
} // namespace

class TstHttpLibrary : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
    }
    void init()
    {
        ResetAllState();
        logfile = m_dir.filePath(QStringLiteral("test.log"));
        QFile::remove(logfile);
        SetHttpPortOverride(0);
    }
    void cleanup() { httppost::SetLibraryForTest(QString()); }

    // First in this program: nothing before it has posted.
    void openedByTheFirstPostNotWithTheProgram()
    {
        if (!QFile::exists(QStringLiteral("/proc/self/maps")))
            QSKIP("no /proc/self/maps here");
        QVERIFY2(!mapped("/libcurl"), "libcurl is loaded with the program");
        QVERIFY(!httppost::LibraryLoaded());
        HttpPeer server(kV4, fixedHttp("answer"));
        const httppost::Result r = httppost::post(urlOf(server), "z=getitem", {});
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.body, QByteArray("answer"));
        QVERIFY(httppost::LibraryLoaded());
        QVERIFY(mapped("/libcurl"));
        QVERIFY(testsupport::logText().contains("HTTP library libcurl.so.4 loaded"));
    }

    // Posts from several threads while the warm-up loads: each waits for the one load and gets
    // its answer.
    void warmUpAndPostsAtOnce()
    {
        httppost::SetLibraryForTest(QString()); // the next use loads afresh
        HttpPeer server(kV4, fixedHttp("answer"));
        const QString url = urlOf(server);
        httppost::WarmUp();
        constexpr int kPosts = 4;
        std::vector<httppost::Result> results(kPosts);
        std::vector<std::thread> posts;
        for (int i = 0; i < kPosts; ++i)
            posts.emplace_back([&results, i, url] { results[size_t(i)] = httppost::post(url, "z=getitem", {}); });
        for (std::thread &t : posts)
            t.join();
        for (const httppost::Result &r : results) {
            QVERIFY2(r.ok, qPrintable(r.error));
            QCOMPARE(r.body, QByteArray("answer"));
        }
        QVERIFY(httppost::LibraryLoaded());
        QCOMPARE(testsupport::logText().count("HTTP library libcurl.so.4 loaded"), 1);
    }

    void libraryThatCannotServe_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << "libcurl-missing.so.4"
                                 << "HTTP library libcurl-missing.so.4 could not be loaded: ";
        QTest::newRow("another library") << "libc.so.6"
                                         << "HTTP library libc.so.6 lacks a function: ";
    }
    // The program goes on; every post fails before anything is sent, and says why where an
    // HTTP failure is reported. With the library back, posts work again.
    void libraryThatCannotServe()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, why);
        httppost::SetLibraryForTest(fileName);
        HttpPeer server(kV4, fixedHttp("answer"));
        const httppost::Result r = httppost::post(urlOf(server), "z=getitem", {});
        QVERIFY(!r.ok);
        QVERIFY(!r.bodySent);
        QVERIFY2(r.error.startsWith(why), qPrintable(r.error));
        QVERIFY(!httppost::LibraryLoaded());

        comm.httphost = QStringLiteral("127.0.0.1");
        comm.ipv = 4;
        comm.only_https = 0;
        SetHttpPortOverride(server.port());
        Tdmhttp dm;
        QCOMPARE(dm.doHttp(QStringList{"z=getitem"}), QString());
        QVERIFY2(testsupport::logText().contains("doHttp error: " + why), qPrintable(testsupport::logText()));
        QCOMPARE(server.receivedCount(), 0);

        httppost::SetLibraryForTest(QString());
        QCOMPARE(dm.doHttp(QStringList{"z=getitem"}), QString("answer"));
    }
};

QTEST_MAIN(TstHttpLibrary)
#include "tst_httplibrary.moc"
