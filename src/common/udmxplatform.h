#pragma once

// Platform helper module: JSON parsing entry points used for every server reply, and what the
// platform's input events look like.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace TX {

// Logs "parsing to jsonobj: " + text and parses the text's UTF-8 bytes. Anything that is not
// a JSON object gives an empty object (`ok`, when given, tells which).
QJsonObject MakeJson(const QString &text, bool *ok = nullptr);
// Logs "parsing to jsonarray: " + text; anything that is not a JSON array gives an empty array.
QJsonArray MakeJsonArray(const QString &text, bool *ok = nullptr);
// True where click events stand in for tap events (the desktop platforms).
bool MustClick2Tap();

} // namespace TX
