// The UI text tables (data/uitexts/*.tsv) and the language files generated from them.
//
// Code refers to a UI text as lan(N) with a literal number N, or as uitext(N) where it keeps
// the number in a table (src/common/uitextref.h). This test finds both forms in src/ and
// server/ and fails when a number is missing from a table; docs/uitexts.md says how to add it.

#include "common/uCommon.h"
#include "common/uLanguage.h"
#include "testsupport.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using TextTable = QMap<int, QString>;

QString unescapeTableText(const QString &text, bool *ok)
{
    QString out;
    *ok = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (next == u'n')
            out += u'\n';
        else if (next == u't')
            out += u'\t';
        else if (next == u'\\')
            out += u'\\';
        else
            *ok = false;
        ++i;
    }
    return out;
}

// Reads one table; any line that is neither a comment nor NUMBER<TAB>TEXT is an error.
TextTable readTable(const QString &relative, QString *error)
{
    QFile file(testsupport::sourcePath(relative));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = relative + ": cannot open";
        return {};
    }
    TextTable table;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    static const QRegularExpression row(QStringLiteral("^([1-9][0-9]*)\t(.*)$"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QString where = QStringLiteral("%1:%2").arg(relative).arg(i + 1);
        const auto match = row.match(line);
        bool escapesOk = false;
        const int number = match.hasMatch() ? match.captured(1).toInt() : 0;
        const QString text = unescapeTableText(match.captured(2), &escapesOk);
        if (!match.hasMatch() || !escapesOk || line.contains(u'\r') || table.contains(number)) {
            *error = where + ": bad line";
            return {};
        }
        table.insert(number, text);
    }
    return table;
}

// The texts of a language file as the client reads them: ParseLanguage on the first line.
// The file itself is that one line and a line feed, without carriage returns.
TextTable readLanguageFile(const QString &relative, QString *error)
{
    QFile file(testsupport::sourcePath(relative));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = relative + ": cannot open";
        return {};
    }
    const QByteArray content = file.readAll();
    if (content.contains('\r') || content.count('\n') != 1 || !content.endsWith('\n')) {
        *error = relative + ": not a single line ending in a line feed";
        return {};
    }
    uitexts.clear();
    if (!ParseLanguage(QString::fromUtf8(content.chopped(1)), false)) {
        *error = relative + ": the client does not parse it";
        return {};
    }
    TextTable texts;
    for (int n = 1; n < uitexts.size(); ++n)
        texts.insert(n, uitexts[n]);
    return texts;
}

// Text numbers named in code: lan(N) and uitext(N) with a decimal literal.
QSet<int> textNumbersIn(const QString &code)
{
    static const QRegularExpression use(QStringLiteral(R"(\b(?:lan|uitext)\(\s*([0-9]+)\s*\))"));
    QSet<int> numbers;
    for (auto it = use.globalMatch(code); it.hasNext();)
        numbers.insert(it.next().captured(1).toInt());
    return numbers;
}

QMap<int, QStringList> textNumbersInSources()
{
    QMap<int, QStringList> where;
    for (const QString &folder : {QStringLiteral("src"), QStringLiteral("server")}) {
        QDirIterator it(testsupport::sourcePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            for (int n : textNumbersIn(QString::fromUtf8(file.readAll())))
                where[n] << it.fileInfo().fileName();
        }
    }
    return where;
}

// What the client replaces inside a text; a translation must keep every one of them.
QStringList placeholders(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral(R"(%[0-9]|\(\*\)|\*titel\*|\*)"));
    QStringList found;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found << it.next().captured(0);
    found.sort();
    return found;
}

const QStringList kTables = {QStringLiteral("en"), QStringLiteral("nl")};

QString tablePath(const QString &language) { return QStringLiteral("data/uitexts/%1.tsv").arg(language); }

} // namespace

class TstUiTexts : public QObject {
    Q_OBJECT

    QMap<QString, TextTable> tables;
    QTemporaryDir scratch; // the client's data folder and log while parsing

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(scratch.isValid());
        datadir = scratch.path() + u'/';
        logfile = scratch.filePath(QStringLiteral("test.log"));
        for (const QString &language : kTables) {
            QString error;
            tables.insert(language, readTable(tablePath(language), &error));
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QVERIFY(!tables[language].isEmpty());
        }
    }

    void tablesHoldTheSameNumbers()
    {
        const auto en = tables[QStringLiteral("en")].keys();
        const auto nl = tables[QStringLiteral("nl")].keys();
        const QSet<int> onlyEn = QSet<int>(en.begin(), en.end()) - QSet<int>(nl.begin(), nl.end());
        const QSet<int> onlyNl = QSet<int>(nl.begin(), nl.end()) - QSet<int>(en.begin(), en.end());
        QVERIFY2(onlyEn.isEmpty() && onlyNl.isEmpty(),
                 qPrintable(QStringLiteral("only in en: %1 entries, only in nl: %2 entries (first %3)")
                                .arg(onlyEn.size())
                                .arg(onlyNl.size())
                                .arg(onlyEn.isEmpty() ? (onlyNl.isEmpty() ? 0 : *onlyNl.begin()) : *onlyEn.begin())));
    }

    void translationsKeepPlaceholders()
    {
        QStringList broken;
        const TextTable &en = tables[QStringLiteral("en")];
        const TextTable &nl = tables[QStringLiteral("nl")];
        for (auto it = en.begin(); it != en.end(); ++it) {
            if (nl.contains(it.key()) && placeholders(it.value()) != placeholders(nl[it.key()]))
                broken << QString::number(it.key());
        }
        QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("placeholders differ: ") + broken.join(u' ')));
    }

    // The question dialog shows a button text after its first "-"; these must read whole.
    void questionButtonsHaveNoDash_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("number");
        for (const QString &language : kTables) {
            for (int number : {166, 167})
                QTest::addRow("%s %d", qPrintable(language), number) << language << number;
        }
    }
    void questionButtonsHaveNoDash()
    {
        QFETCH(QString, language);
        QFETCH(int, number);
        const QString text = tables[language].value(number);
        QVERIFY(!text.isEmpty());
        QVERIFY2(!text.contains(u'-'), qPrintable(text));
    }

    void sourceScanFindsLiteralUses_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("plain") << "label->setText(lan(123));" << QList<int>{123};
        QTest::newRow("spaces and scope") << "x = ormsvale::lan( 12 ) + lan(9);" << QList<int>{9, 12};
        QTest::newRow("table marker") << "{uitext(360), uitext(361)}" << QList<int>{360, 361};
        QTest::newRow("not a literal") << "lan(n); lan(kTitle); lan(-1);" << QList<int>{};
        QTest::newRow("other names") << "plan(3); clan(4); uitexts(5); lan_id(6)" << QList<int>{};
    }
    void sourceScanFindsLiteralUses()
    {
        QFETCH(QString, code);
        QFETCH(QList<int>, numbers);
        QCOMPARE(textNumbersIn(code), QSet<int>(numbers.begin(), numbers.end()));
    }

    void everyNumberUsedInCodeHasTexts()
    {
        QStringList missing;
        const auto used = textNumbersInSources();
        for (auto it = used.begin(); it != used.end(); ++it) {
            for (const QString &language : kTables) {
                if (!tables[language].contains(it.key()))
                    missing << QStringLiteral("%1 (%2, used in %3)").arg(it.key()).arg(language, it.value().join(u','));
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no text for: ") + missing.join(u' ')));
    }

    // A generated file that no longer matches its table fails here: regenerate it.
    void languageFilesMatchTables_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("language");
        QTest::newRow("EN") << "data/lan_EN.txt"
                            << "en";
        QTest::newRow("NL") << "data/lan_NL.txt"
                            << "nl";
        QTest::newRow("DEF is English") << "data/lan_DEF.txt"
                                        << "en";
    }
    void languageFilesMatchTables()
    {
        QFETCH(QString, file);
        QFETCH(QString, language);
        QString error;
        const TextTable texts = readLanguageFile(file, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const TextTable &table = tables[language];
        QCOMPARE(texts.size(), table.lastKey());
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            // A number the table leaves out shows as itself, just as a missing text does.
            const QString expected = table.value(it.key(), QString::number(it.key()));
            QVERIFY2(
                it.value() == expected,
                qPrintable(QStringLiteral("%1 text %2 is stale; run scripts/gen_uitexts.py").arg(file).arg(it.key())));
        }
    }
};

QTEST_MAIN(TstUiTexts)
#include "tst_uitexts.moc"
