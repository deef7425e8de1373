/*
 * Checks how numbered interface texts are parsed, looked up, cached on disk, downloaded and
 * replaced by the shipped default table. A test puts files in a temporary data folder and installs
 * a poster function that plays the server, then calls the parser, the downloader or the whole
 * loader. The outcome is judged by the texts that lan() gives, the files left behind and the lines
 * in the log. The data folder, log path, text list and poster are global state shared with the
 * code under test, so they are set up again before each data row and the poster is dropped after
 * it.
 */
#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "testsupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using testsupport::writeFile;

// A language file whose texts 1 and 2 carry the given tag.
QString table(const QString &tag)
{
    // The second line is not JSON, so a table loads only if the reader stops at the first newline.
    // The size depends on the tag's length alone: tags AA and BB give files of equal size.
    return QStringLiteral("{\"1\":\"%1 one\",\"2\":\"%1 two\"}\nsecond line is not read\n").arg(tag);
}

QString readText(const QString &path)
{
    // A file that cannot be opened reads as a null string, which compares equal to an empty one.
    // The cache checks below use this to mean that no table is there.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Text number n of the default table shipped in data/.
QString shippedText(int n)
{
    // Only the first line is parsed, by Qt's own JSON reader and not by ParseLanguage, so the
    // expected text does not depend on the code under test. A missing file or number gives an
    // empty string.
    const QString content = readText(testsupport::sourcePath("data/lan_DEF.txt"));
    const QJsonObject texts = QJsonDocument::fromJson(content.section('\n', 0, 0).toUtf8()).object();
    return texts.value(QString::number(n)).toString();
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows of a test from the slot of the same
// name ending in _data. init() and cleanup() run around each row, not just around each test.
class TstLanguage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lanLooksUpNumbers_data();
    void lanLooksUpNumbers();
    void parseLanguage_data();
    void parseLanguage();
    void languageFileCode_data();
    void languageFileCode();
    void loadLanguageFallbackChain_data();
    void loadLanguageFallbackChain();
    void getLanSendsRequestLines();
    void oversizedDownloadIsRefused();
    void showNumbersWithShippedTable();
    void staleDefaultIsReplaced();
    void noTableAtAllFails();
    void loadAgainFollowsTheFile_data();
    void loadAgainFollowsTheFile();

private:
    // Kept out of the slots section, or Qt Test would treat it as a test of its own.
    QString logText() const { return readText(logfile); }

    // Owned here: made in init() and deleted in cleanup(), which also removes the folder with its
    // contents.
    QTemporaryDir *dir = nullptr;
    // Codes the poster was asked for, in order of the requests.
    QStringList requested;
};

// Runs once before the first test and points the standard paths at test locations, away from the
// user's own files.
void TstLanguage::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

void TstLanguage::init()
{
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
    QVERIFY(QDir(dir->path()).mkdir("data"));
    // The slash at the end matters, because file names are appended to datadir by plain
    // concatenation.
    datadir = dir->filePath("data") + '/';
    logfile = dir->filePath("test.log");
    // Texts left by the previous row could otherwise make a failed load look like a good one.
    uitexts.clear();
    requested.clear();
}

void TstLanguage::cleanup()
{
    // Posters set by the tests capture local variables by reference, and those are gone once the
    // test returns. Dropping the poster here keeps a later load from calling it.
    SetLanguagePoster({});
    delete dir;
    dir = nullptr;
}

void TstLanguage::lanLooksUpNumbers_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first") << 1 << "Yes";
    QTest::newRow("last") << 2 << "No";
    // Entry 0 is an empty filler that lets text n stand at index n. Numbers past the end come back
    // as digits, while a negative number gets its own marker.
    QTest::newRow("entry zero") << 0 << "";
    QTest::newRow("beyond the table") << 3 << "3";
    QTest::newRow("far beyond") << 1000 << "1000";
    QTest::newRow("negative") << -5 << "tt-5??";
}

void TstLanguage::lanLooksUpNumbers()
{
    QFETCH(int, number);
    QFETCH(QString, expected);
    QVERIFY(ParseLanguage(R"({"1":"Yes","2":"No"})", false));
    QCOMPARE(lan(number), expected);
}

void TstLanguage::parseLanguage_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("showNumbers");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("plain") << R"({"1":"Yes","2":"No"})" << false << true << QStringList{"", "Yes", "No"};
    QTest::newRow("show numbers") << R"({"1":"Yes","2":"No"})" << true << true << QStringList{"", "1-Yes", "2-No"};
    QTest::newRow("member order") << R"({"2":"No","1":"Yes"})" << false << true << QStringList{"", "Yes", "No"};
    // In the raw string, \r\n is a JSON escape that the parser turns into two characters; the
    // carriage return must be dropped and the newline kept.
    QTest::newRow("carriage returns") << R"({"1":"a\r\nb"})" << false << true << QStringList{"", "a\nb"};
    QTest::newRow("unicode") << R"({"1":"Caf\u00e9 \u20ac"})" << false << true
                             << QStringList{"", QString::fromUtf8("Café €")};
    QTest::newRow("empty object") << "{}" << false << true << QStringList{""};
    // Reading goes 1, 2, 3 and stops at the first number without a string. Here 2 is missing, so
    // "a" stays, 3 and 4 are lost and the result is false. Input that is no JSON object fails
    // before the old table is touched.
    QTest::newRow("gap stops") << R"({"1":"a","3":"c","4":"d"})" << false << false << QStringList{"", "a"};
    QTest::newRow("number stops") << R"({"1":"a","2":5})" << false << false << QStringList{"", "a"};
    QTest::newRow("not json keeps table") << "<html>" << false << false << QStringList{"", "old"};
    QTest::newRow("array keeps table") << R"(["a"])" << false << false << QStringList{"", "old"};
}

void TstLanguage::parseLanguage()
{
    QFETCH(QString, json);
    QFETCH(bool, showNumbers);
    QFETCH(bool, ok);
    QFETCH(QStringList, texts);
    // The old entry shows whether a failed parse kept the former table or began a new one.
    uitexts = QStringList{"", "old"};
    QCOMPARE(ParseLanguage(json, showNumbers), ok);
    QCOMPARE(uitexts, texts);
    // The log is new for each row, so this checks both ways: a failure is logged and a success is
    // not.
    QCOMPARE(logText().contains("Error parsing lan:\n"), !ok);
}

void TstLanguage::languageFileCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two letters") << "NL"
                                 << "NL";
    QTest::newRow("three letters") << "pap"
                                   << "pap";
    QTest::newRow("empty") << ""
                           << "EN";
    QTest::newRow("one letter") << "N"
                                << "EN";
    QTest::newRow("four letters") << "NEDE"
                                  << "EN";
    QTest::newRow("path") << "../x"
                          << "EN";
    // Two characters long, so a check on length alone would let it through; the code becomes part
    // of a file name.
    QTest::newRow("separator") << "N/"
                               << "EN";
    QTest::newRow("digits") << "12"
                            << "EN";
    // Three characters with the blank, which is not trimmed away.
    QTest::newRow("blank around") << " NL"
                                  << "EN";
}

void TstLanguage::languageFileCode()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(LanguageFileCode(code), expected);
}

void TstLanguage::loadLanguageFallbackChain_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("cached");         // lan_<code>.txt holds table("cached") beforehand
    QTest::addColumn<QVariantMap>("replies"); // download reply per code; missing means ""
    QTest::addColumn<QStringList>("expectedRequests");
    QTest::addColumn<QString>("expectedText1"); // "DEF": text 1 of the shipped table
    QTest::addColumn<QString>("cacheAfter");    // tag of the table in lan_<code>.txt, "" none

    const QString html = "<html><body>502 Bad Gateway</body></html>";
    const QVariantMap none;
    QTest::newRow("cached, no download") << "NL" << false << true << QVariantMap{{"NL", table("NL")}} << QStringList{}
                                         << "cached one"
                                         << "cached";
    QTest::newRow("forced refresh") << "NL" << true << true << QVariantMap{{"NL", table("NL")}} << QStringList{"NL"}
                                    << "NL one"
                                    << "NL";
    // English could be downloaded here but is not asked for: an older table in the wanted language
    // goes before a new one in English.
    QTest::newRow("forced refresh fails, cache kept")
        << "NL" << true << true << QVariantMap{{"EN", table("EN")}} << QStringList{"NL"} << "cached one"
        << "cached";
    QTest::newRow("corrupt refresh, cache kept")
        << "NL" << true << true << QVariantMap{{"NL", html}} << QStringList{"NL"} << "cached one"
        << "cached";
    QTest::newRow("first download") << "NL" << false << false << QVariantMap{{"NL", table("NL")}} << QStringList{"NL"}
                                    << "NL one"
                                    << "NL";
    // The empty last column is about lan_NL.txt: the English table must not be stored under the
    // Dutch code.
    QTest::newRow("falls back to English")
        << "NL" << false << false << QVariantMap{{"EN", table("EN")}} << QStringList{"NL", "EN"} << "EN one"
        << "";
    QTest::newRow("short reply fails") << "NL" << false << false << QVariantMap{{"NL", "[]"}, {"EN", table("EN")}}
                                       << QStringList{"NL", "EN"} << "EN one"
                                       << "";
    QTest::newRow("corrupt download not written")
        << "NL" << false << false << QVariantMap{{"NL", html}, {"EN", table("EN")}} << QStringList{"NL", "EN"}
        << "EN one"
        << "";
    QTest::newRow("all fail, shipped table") << "NL" << false << false << none << QStringList{"NL", "EN"} << "DEF"
                                             << "";
    // English is both the wanted language and the fallback, and must still be requested just once.
    QTest::newRow("English fails once") << "EN" << false << false << none << QStringList{"EN"} << "DEF"
                                        << "";
    QTest::newRow("bad code asks English")
        << "../../x" << false << false << QVariantMap{{"EN", table("EN")}} << QStringList{"EN"} << "EN one"
        << "";
    QTest::newRow("three-letter code") << "PAP" << false << false << QVariantMap{{"PAP", table("PAP")}}
                                       << QStringList{"PAP"} << "PAP one"
                                       << "PAP";
}

void TstLanguage::loadLanguageFallbackChain()
{
    QFETCH(QString, code);
    QFETCH(bool, force);
    QFETCH(bool, cached);
    QFETCH(QVariantMap, replies);
    QFETCH(QStringList, expectedRequests);
    QFETCH(QString, expectedText1);
    QFETCH(QString, cacheAfter);

    const QString cacheFile = datadir + "lan_" + code + ".txt";
    if (cached)
        QVERIFY(writeFile(cacheFile, table("cached").toUtf8()));
    SetLanguagePoster([&](const QStringList &lines) {
        // The second request line reads like "lan=NL"; skipping four characters leaves "NL".
        const QString asked = lines.value(1).mid(4);
        requested.append(asked);
        return replies.value(asked).toString();
    });

    QVERIFY(LoadLanguage(code, force, false));
    QCOMPARE(requested, expectedRequests);
    QCOMPARE(lan(1), expectedText1 == "DEF" ? shippedText(1) : expectedText1);
    QCOMPARE(readText(cacheFile), cacheAfter.isEmpty() ? QString() : table(cacheAfter));
    // Holds for each row, also when a cached or downloaded table is used: loading puts the shipped
    // default in the data folder.
    QCOMPARE(readText(datadir + "lan_DEF.txt"), readText(testsupport::sourcePath("data/lan_DEF.txt")));
    // Every download that did not give a table says so in the log.
    const bool anyFailed = std::any_of(requested.begin(), requested.end(), [&](const QString &asked) {
        // A good reply in the rows is table() of its own code, so a missing reply, "[]" and the
        // HTML page all count as failed.
        return replies.value(asked).toString() != table(asked);
    });
    QCOMPARE(logText().contains("Taal NIET geladen "), anyFailed);
}

void TstLanguage::getLanSendsRequestLines()
{
    QStringList sent;
    SetLanguagePoster([&](const QStringList &lines) {
        sent = lines;
        return table("DE");
    });
    QVERIFY(get_lan("DE"));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(sent, (QStringList{"z=getlan", "lan=DE", "base=230000"}));
    QCOMPARE(readText(datadir + "lan_DE.txt"), table("DE"));
    QVERIFY(logText().contains("get_lan:" + table("DE").left(20)));
}

void TstLanguage::oversizedDownloadIsRefused()
{
    // Valid JSON that is 8 bytes over the limit (6 before the x's and 2 after), so size is the one
    // reason to refuse it.
    const QString huge = R"({"1":")" + QString(kMaxLanguageFileBytes, 'x') + R"("})";
    SetLanguagePoster([&](const QStringList &) { return huge; });
    QVERIFY(!get_lan("DE"));
    QVERIFY(!QFile::exists(datadir + "lan_DE.txt"));
    // The log holds the OK line as well as the refusal.
    QVERIFY(logText().contains("get_lan: OK"));
    QVERIFY(logText().contains("Taal NIET geladen DE"));
}

void TstLanguage::showNumbersWithShippedTable()
{
    QVERIFY(LoadLanguage("EN", false, true));
    QCOMPARE(lan(12), "12-" + shippedText(12));
}

void TstLanguage::staleDefaultIsReplaced()
{
    // This table parses well, so being readable is not enough for an existing default to be kept;
    // it must match the shipped one.
    QVERIFY(writeFile(datadir + "lan_DEF.txt", table("stale").toUtf8()));
    QVERIFY(LoadLanguage("EN", false, false));
    QCOMPARE(lan(1), shippedText(1));
    QCOMPARE(readText(datadir + "lan_DEF.txt"), readText(testsupport::sourcePath("data/lan_DEF.txt")));
}

void TstLanguage::noTableAtAllFails()
{
    // The data folder cannot take the shipped table, and nothing can be downloaded.
    datadir = dir->filePath("missing") + '/';
    QVERIFY(!LoadLanguage("NL", false, false));
    QVERIFY(logText().contains("lan_DEF.txt not found"));
    // init() emptied the texts, so lan() falls back to the number itself.
    QCOMPARE(lan(1), "1");
}

// A second load of the same language is served from the table parsed last only while the file
// holds the same text; a file rewritten at once with as many bytes is still read again.
void TstLanguage::loadAgainFollowsTheFile_data()
{
    QTest::addColumn<QString>("secondFile");
    QTest::addColumn<bool>("secondNumbers");
    QTest::addColumn<QString>("parsedBetween");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unchanged") << table("AA") << false << QString() << "AA one";
    // Equal size and nearly equal write time: only the contents tell the two files apart.
    QTest::newRow("new texts of the same size") << table("BB") << false << QString() << "BB one";
    QTest::newRow("numbers switched on") << table("AA") << true << QString() << "1-AA one";
    // The file is unchanged, but the texts in memory now belong to another table and have to be
    // restored.
    QTest::newRow("another table parsed in between") << table("AA") << false << R"({"1":"other"})"
                                                     << "AA one";
    // A file that is no table leaves the texts as they were, as a first load of it does.
    QTest::newRow("file no table any more") << QString("not a table\n") << false << QString() << "AA one";
}

void TstLanguage::loadAgainFollowsTheFile()
{
    QFETCH(QString, secondFile);
    QFETCH(bool, secondNumbers);
    QFETCH(QString, parsedBetween);
    QFETCH(QString, expected);
    QVERIFY(writeFile(datadir + "lan_DE.txt", table("AA").toUtf8()));
    QVERIFY(LoadLanguage("DE", false, false));
    QCOMPARE(lan(1), "AA one");
    QVERIFY(writeFile(datadir + "lan_DE.txt", secondFile.toUtf8()));
    if (!parsedBetween.isEmpty())
        QVERIFY(ParseLanguage(parsedBetween, false));
    // The result is not checked, as one row's file is no table; the texts decide.
    LoadLanguage("DE", false, secondNumbers);
    QCOMPARE(lan(1), expected);
    // Shows that the whole table is back: the one parsed in between has no text 2, so lan(2) would
    // give "2".
    QVERIFY(lan(2).endsWith("two"));
}

// The test class is declared in this source file, so its moc output has to be included below.
QTEST_MAIN(TstLanguage)
#include "tst_language.moc"
