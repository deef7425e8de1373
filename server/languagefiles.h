#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace ormsvale::server {

struct UiLanguage {
    QString code; // "EN", "NL"
    QString name; // "English", "Nederlands"
};

// A language code as the client may send it: two or three ASCII letters. Anything else (an
// empty text, "../x", "EN.txt") is refused, so a code can never name another file.
bool isLanguageCode(const QString &code);

// The content of the language file for code, from folder: lan_<CODE>.txt, and lan_DEF.txt for
// EN when there is no lan_EN.txt. Empty when there is none or the code is not valid.
QByteArray languageFileContent(const QString &folder, const QString &code);

// The languages whose files the folder holds, English first; English alone when there are none.
QList<UiLanguage> availableLanguages(const QString &folder);

} // namespace ormsvale::server
