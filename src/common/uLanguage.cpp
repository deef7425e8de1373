#include "common/uLanguage.h"

#include "common/uCommon.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

QStringList uitexts;

// The shipped default table lives in a resource of this static library; registering it from
// here makes the linker keep it.
static void registerLanguageResources()
{
    // Q_INIT_RESOURCE has to be expanded outside any namespace, so this function stands before the
    // anonymous one. The initialiser of the static runs it once, however often the function is
    // called.
    static const bool registered = [] {
        Q_INIT_RESOURCE(languagedefaults);
        return true;
    }();
    (void)registered;
}

namespace {

const QString kDefaultFileName = QStringLiteral("lan_DEF.txt");
const QString kShippedDefault = QStringLiteral(":/lan_DEF.txt");

LanguagePoster &languagePoster()
{
    // Built at the first call, so the poster can be set during static initialisation of another
    // source file as well.
    static LanguagePoster poster;
    return poster;
}

QString languageFilePath(const QString &fileCode)
{
    return datadir + QStringLiteral("lan_") + fileCode + QStringLiteral(".txt");
}

QString defaultFilePath() { return datadir + kDefaultFileName; }

QString firstLineOf(QString text)
{
    // A byte order mark followed by {"1":"A"}, a line break and more text gives just {"1":"A"}.
    // Without a line break the whole text is the first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    static const QRegularExpression lineEnd(QStringLiteral("[\r\n]"));
    const qsizetype end = text.indexOf(lineEnd);
    return end < 0 ? text : text.left(end);
}

// A language file starts with a JSON object whose member "1" holds the first text.
bool looksLikeLanguageTable(const QString &content)
{
    const QJsonDocument document = QJsonDocument::fromJson(firstLineOf(content).toUtf8());
    return document.isObject() && document.object().value(QStringLiteral("1")).isString();
}

bool writeAtomically(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and puts it in place of the target only in commit(), so
    // every early return leaves the old file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool readFirstLine(const QString &path, QString &line)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The first line is the whole table; a line longer than a language file can be is not one.
    line = firstLineOf(QString::fromUtf8(file.read(kMaxLanguageFileBytes)));
    return true;
}

// The table parsed last and the text it came from. The start loads the language twice (before
// and after the startup exchange), and a language switch loads it again; parsing the 30 KB
// object is most of that. The file is still read each time, so a table that changed on disk
// (a download, another language) is parsed again.
struct ParsedTable {
    QString line;
    bool showNumbers = false;
    QStringList texts;
};

ParsedTable &lastParsed()
{
    static ParsedTable parsed;
    return parsed;
}

bool parseUnlessSame(const QString &line, bool showNumbers)
{
    ParsedTable &last = lastParsed();
    if (!last.line.isEmpty() && last.showNumbers == showNumbers && last.line == line) {
        uitexts = last.texts;
        return true;
    }
    if (!ParseLanguage(line, showNumbers)) {
        last = {};
        return false;
    }
    last = {line, showNumbers, uitexts};
    return true;
}

} // namespace

QString lan(int n)
{
    if (n < 0)
        return QStringLiteral("tt") + QString::number(n) + QStringLiteral("??");
    // With three texts loaded the list has four entries: lan(3) gives the last text and lan(4)
    // gives "4". Before the first load the list is empty, so even lan(0) gives its number.
    if (n < uitexts.size())
        return uitexts.at(n);
    return QString::number(n);
}

bool ParseLanguage(const QString &s, bool showNumbers)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(s.toUtf8(), &error);
    // Valid JSON that is an array also ends here, with no parse error set, hence the separate
    // message. The table in use is not touched.
    if (!document.isObject()) {
        const QString message =
            error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not a JSON object");
        Log(QStringLiteral("Error parsing lan:\n") + message);
        return false;
    }
    const QJsonObject texts = document.object();
    // The member count serves as the highest number expected, so numbering must run from 1 without
    // gaps. With members "1", "2" and "4" the count is 3, "3" is not found, and "4" is never read.
    // An empty object gives a table holding only entry 0 and counts as success.
    const qsizetype count = texts.size();
    QStringList table;
    table.reserve(count + 1);
    table.append(QString());
    for (qsizetype i = 1; i <= count; ++i) {
        const QString number = QString::number(i);
        const QJsonValue value = texts.value(number);
        if (!value.isString()) {
            // Texts from here on are lacking: they show as their numbers.
            Log(QStringLiteral("Error parsing lan:\n") + QStringLiteral("no text ") + number);
            uitexts = table;
            return false;
        }
        QString text = value.toString();
        text.remove(QLatin1Char('\r'));
        table.append(showNumbers ? number + QLatin1Char('-') + text : text);
    }
    uitexts = table;
    return true;
}

void SetLanguagePoster(LanguagePoster poster) { languagePoster() = std::move(poster); }

QString LanguageFileCode(const QString &code)
{
    static const QRegularExpression letters(QStringLiteral("^[A-Za-z]{2,3}$"));
    return letters.match(code).hasMatch() ? code : QStringLiteral("EN");
}

bool get_lan(const QString &code)
{
    const QString fileCode = LanguageFileCode(code);
    const LanguagePoster &poster = languagePoster();
    // Without a poster the reply is empty and fails the length test below, so it takes the same
    // path as a failed download.
    const QString reply =
        poster ? poster({QStringLiteral("z=getlan"), QStringLiteral("lan=") + fileCode, QStringLiteral("base=230000")})
               : QString();
    Log(reply.size() < 10001 ? QStringLiteral("get_lan:") + reply : QStringLiteral("get_lan: OK"));

    // The limit is checked on the UTF-8 bytes, because that is the size readFirstLine will meet on
    // disk.
    const QByteArray bytes = reply.toUtf8();
    // Only a real table replaces the cached file: an error page or a cut-off reply would
    // otherwise wipe out a good one.
    if (reply.size() > 9 && bytes.size() <= kMaxLanguageFileBytes && looksLikeLanguageTable(reply)
        && writeAtomically(languageFilePath(fileCode), bytes))
        return true;
    Log(QStringLiteral("Taal NIET geladen ") + fileCode);
    return false;
}

bool EnsureDefaultLanguageFile()
{
    registerLanguageResources();
    QFile shipped(kShippedDefault);
    if (!shipped.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = shipped.readAll();
    QFile current(defaultFilePath());
    if (current.open(QIODevice::ReadOnly) && current.readAll() == content)
        return true;
    // Closed before the replacement, since Windows does not let an open file be replaced.
    current.close();
    return writeAtomically(defaultFilePath(), content);
}

bool LoadLanguage(const QString &code, bool force, bool showNumbers)
{
    EnsureDefaultLanguageFile();
    const QString fileCode = LanguageFileCode(code);
    QString path = languageFilePath(fileCode);
    const bool cached = QFileInfo::exists(path);
    if (!cached || force) {
        // A failed refresh keeps the cached table of the chosen language.
        if (!get_lan(fileCode) && !cached) {
            if (fileCode != QLatin1String("EN") && get_lan(QStringLiteral("EN")))
                path = languageFilePath(QStringLiteral("EN"));
            else
                path = defaultFilePath();
        }
    }
    if (!QFileInfo::exists(path))
        path = defaultFilePath();

    QString firstLine;
    if (!readFirstLine(path, firstLine)) {
        Log(QStringLiteral("lan_DEF.txt not found"));
        return false;
    }
    if (firstLine.isEmpty())
        return false;
    return parseUnlessSame(firstLine, showNumbers);
}
