#pragma once

// The UI language table: every caption is a numbered text, loaded from a language file that
// the server supplies and that is cached in the data folder as "lan_" + code + ".txt".

#include <QString>
#include <QStringList>

#include <functional>

// Entry n is the text numbered n; entry 0 stays empty.
extern QStringList uitexts;

// The text numbered n; its number when the table lacks it; "tt" + n + "??" for a negative n.
QString lan(int n);

// Fills uitexts from the JSON object {"1": text, "2": text, ...} of a language file's first
// line; with showNumbers every text reads "n-text". Parsing stops at the first missing or
// unreadable member; the texts read so far stay and the rest show as their numbers.
bool ParseLanguage(const QString &s, bool showNumbers);

// Loads the language file of `code`, downloading it when it is not cached or `force` is set,
// with English and then the shipped default table as fall-backs. True when a table was loaded.
// The file is read every time; a table that is the same as the one parsed last is taken from
// memory instead of being parsed again.
bool LoadLanguage(const QString &code, bool force, bool showNumbers);

// Downloads the language file of `code` into the data folder; true when a usable file was
// written (a reply that is no language table leaves the cached file as it was).
bool get_lan(const QString &code);

// The relay post that carries the download: it receives the request lines ("z=getlan",
// "lan=" + code, "base=230000"), adds what every relay post carries, waits for the reply and
// returns its body, or an empty text on any failure. The transport installs its doHttp here;
// without one every download fails.
using LanguagePoster = std::function<QString(const QStringList &lines)>;
void SetLanguagePoster(LanguagePoster poster);

// The code as used in file names and requests: a code of two or three letters as it is,
// anything else "EN".
QString LanguageFileCode(const QString &code);

// Writes the shipped default table to the data folder as "lan_DEF.txt" when it is missing or
// differs from the shipped one (LoadLanguage does this first); false when it could not be
// written.
bool EnsureDefaultLanguageFile();

// Upper bound of a language file; a larger download is refused.
inline constexpr qsizetype kMaxLanguageFileBytes = 2 * 1024 * 1024;
