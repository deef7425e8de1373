/*
 * Finds and reads the translation files of one folder, where a file name carries an upper-case
 * language code. A code has to pass isLanguageCode before it becomes part of a path, and the
 * listing puts file names through the same test. Nothing read is cached, so a file added to the
 * folder counts from the next call on.
 */
#include "languagefiles.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace ormsvale::server {
namespace {

// Files above this size are not language files; the client refuses them as well.
constexpr qint64 kMaxLanguageFileBytes = 2 * 1024 * 1024;

QString languageName(const QString &code)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("EN"), QStringLiteral("English")},   {QStringLiteral("NL"), QStringLiteral("Nederlands")},
        {QStringLiteral("DE"), QStringLiteral("Deutsch")},   {QStringLiteral("FR"), QStringLiteral("Français")},
        {QStringLiteral("ES"), QStringLiteral("Español")},   {QStringLiteral("IT"), QStringLiteral("Italiano")},
        {QStringLiteral("PT"), QStringLiteral("Português")}, {QStringLiteral("PL"), QStringLiteral("Polski")},
        {QStringLiteral("DA"), QStringLiteral("Dansk")},     {QStringLiteral("SV"), QStringLiteral("Svenska")},
        {QStringLiteral("NO"), QStringLiteral("Norsk")},     {QStringLiteral("FI"), QStringLiteral("Suomi")},
        {QStringLiteral("TR"), QStringLiteral("Türkçe")},    {QStringLiteral("FY"), QStringLiteral("Frysk")},
        {QStringLiteral("ZEE"), QStringLiteral("Zeêuws")},
    };
    // A code without an entry is shown as itself, so a new file needs no change here to be listed.
    return names.value(code, code);
}

QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    // The size is checked before reading, so an oversized file is not loaded. It looks the same to
    // callers as a missing one.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxLanguageFileBytes)
        return {};
    return file.readAll();
}

} // namespace

bool isLanguageCode(const QString &code)
{
    if (code.size() < 2 || code.size() > 3)
        return false;
    for (QChar c : code) {
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
            return false;
    }
    return true;
}

QByteArray languageFileContent(const QString &folder, const QString &code)
{
    if (folder.isEmpty() || !isLanguageCode(code))
        return {};
    const QString upper = code.toUpper();
    const QDir dir(folder);
    QByteArray content = readSmallFile(dir.filePath(QStringLiteral("lan_%1.txt").arg(upper)));
    if (content.isEmpty() && upper == QLatin1String("EN"))
        content = readSmallFile(dir.filePath(QStringLiteral("lan_DEF.txt")));
    return content;
}

QList<UiLanguage> availableLanguages(const QString &folder)
{
    QList<UiLanguage> result{{QStringLiteral("EN"), languageName(QStringLiteral("EN"))}};
    if (folder.isEmpty())
        return result;
    const QStringList files = QDir(folder).entryList({QStringLiteral("lan_*.txt")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        // Cuts off "lan_" and ".txt", four characters each: "lan_NL.txt" has 10, so 2 are kept,
        // "NL".
        const QString code = file.mid(4, file.size() - 8);
        // languageFileContent asks for upper-case names, so others are not offered. DEF would pass
        // as a code, and EN is already first.
        if (!isLanguageCode(code) || code != code.toUpper() || code == QLatin1String("DEF")
            || code == QLatin1String("EN"))
            continue;
        result.append({code, languageName(code)});
    }
    return result;
}

} // namespace ormsvale::server
