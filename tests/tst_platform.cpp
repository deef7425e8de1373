/*
 * Tests which links OpenURL passes on and in what form, how TX turns text into a JSON object or
 * array, and that a desktop build takes clicks for taps. SetUrlOpener puts a lambda in the place
 * of the system's opener, so an accepted link lands in a list the test can inspect. Refusals and
 * parse attempts are checked through the log file as well, which is why initTestCase has to point
 * logfile into the temporary directory before the first test runs. Rows come from the slot with
 * the same name plus _data.
 */
#include "common/uCommon.h"
#include "common/uOpenViewURL.h"
#include "common/udmxplatform.h"

#include <QTemporaryDir>
#include <QtTest>

class TstPlatform : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void openUrlSchemeFilter_data();
    void openUrlSchemeFilter();
    void makeJson_data();
    void makeJson();
    void desktopClicksStandInForTaps();

private:
    // Reads the whole log anew at each call. A log that cannot be opened gives an empty string, so
    // a check for a message fails rather than passes.
    QString logText() const
    {
        QFile file(logfile);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Holds the log file and is removed with the test object, so logfile is valid for the whole
    // run.
    QTemporaryDir dir;
};

void TstPlatform::initTestCase()
{
    // Moves the QStandardPaths locations to test folders, so a run stays away from the user's own
    // settings and data.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dir.isValid());
    logfile = dir.filePath("test.log");
}

// The opener set by the last row captures that row's local list by reference, so it is dropped
// here and cannot be called once the list is gone.
void TstPlatform::cleanupTestCase() { SetUrlOpener({}); }

void TstPlatform::openUrlSchemeFilter_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("opened"); // "" when refused
    QTest::newRow("https") << "https://www.example.org/a?b=c"
                           << "https://www.example.org/a?b=c";
    QTest::newRow("http") << "http://example.org"
                          << "http://example.org";
    // Scheme and host are compared in lower case, but the path keeps its case.
    QTest::newRow("capital scheme") << "HTTP://Example.ORG/x"
                                    << "http://example.org/x";
    QTest::newRow("blanks around") << "  https://example.org  "
                                   << "https://example.org";
    QTest::newRow("mailto") << "mailto:info@example.org"
                            << "mailto:info@example.org";
    // Everything from the question mark on is dropped, so a link can name a recipient but cannot
    // add an attachment or a subject.
    QTest::newRow("mailto headers dropped") << "mailto:info@example.org?attach=/etc/passwd&subject=x"
                                            << "mailto:info@example.org";
    QTest::newRow("mailto capitals") << "MAILTO:info@example.org"
                                     << "mailto:info@example.org";
    // Slashes and blanks go and the leading plus stays, leaving a number that can be dialled.
    QTest::newRow("tel with blanks") << "tel://+31 6 1234 5678"
                                     << "tel:+31612345678";
    QTest::newRow("tel with dash") << "tel:0118-123456"
                                   << "tel:0118123456";
    QTest::newRow("javascript") << "javascript:alert(1)"
                                << "";
    QTest::newRow("file") << "file:///etc/passwd"
                          << "";
    QTest::newRow("smb") << "smb://host/share"
                         << "";
    QTest::newRow("ftp") << "ftp://example.org"
                         << "";
    QTest::newRow("custom scheme") << "x-handler://run?cmd=rm"
                                   << "";
    QTest::newRow("no scheme") << "www.example.org"
                               << "";
    QTest::newRow("no host") << "http://"
                             << "";
    // The link is refused as a whole, not cut back to the part that looks like an address.
    QTest::newRow("shell text") << "http://example.org; rm -rf ~"
                                << "";
    QTest::newRow("mailto without address") << "mailto:not an address"
                                            << "";
    QTest::newRow("mailto two addresses") << "mailto:a@example.org,b@example.org"
                                          << "";
    // Without the letters and the dash there is no digit left to dial.
    QTest::newRow("tel without digits") << "tel://call-me"
                                        << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TstPlatform::openUrlSchemeFilter()
{
    QFETCH(QString, link);
    QFETCH(QString, opened);
    QList<QUrl> handed;
    SetUrlOpener([&](const QUrl &url) {
        handed.append(url);
        return true;
    });
    // The return value has to agree with what happened: true with one URL handed over, false with
    // none.
    QCOMPARE(OpenURL(link), !opened.isEmpty());
    if (opened.isEmpty()) {
        QVERIFY(handed.isEmpty());
        QVERIFY(logText().contains("OpenURL refused: " + link));
    } else {
        QCOMPARE(handed.size(), 1);
        QCOMPARE(handed.first().toString(), opened);
    }
}

void TstPlatform::makeJson_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isObject");
    QTest::addColumn<bool>("isArray");
    QTest::newRow("object") << R"({"a":"é","b":"2"})" << true << false;
    QTest::newRow("array") << R"([{"a":"1"},{"a":"2"}])" << false << true;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("zero") << "0" << false << false;
    QTest::newRow("cut off") << R"({"a":")" << false << false;
}

void TstPlatform::makeJson()
{
    QFETCH(QString, text);
    QFETCH(bool, isObject);
    QFETCH(bool, isArray);
    // Starts as the opposite of the expected value, so the test fails if MakeJson leaves ok
    // untouched.
    bool ok = !isObject;
    const QJsonObject object = TX::MakeJson(text, &ok);
    QCOMPARE(ok, isObject);
    QCOMPARE(object.isEmpty(), !isObject);
    if (isObject)
        QCOMPARE(object.value("a").toString(), QString::fromUtf8("é"));
    // Here ok still holds the result of the object parse. For the array row that is false and has
    // to become true, for the object row the reverse.
    const QJsonArray array = TX::MakeJsonArray(text, &ok);
    QCOMPARE(ok, isArray);
    QCOMPARE(array.size(), isArray ? 2 : 0);
    // Both attempts are logged for each row, the successful ones too. The line break in the
    // expected text shows that nothing follows the logged input.
    QVERIFY(logText().contains("parsing to jsonobj: " + text + "\n"));
    QVERIFY(logText().contains("parsing to jsonarray: " + text + "\n"));
}

void TstPlatform::desktopClicksStandInForTaps() { QVERIFY(TX::MustClick2Tap()); }

QTEST_MAIN(TstPlatform)
#include "tst_platform.moc"
