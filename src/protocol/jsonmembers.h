#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// Members of JSON records and requests, read one way on both sides. The server writes most
// values as texts ("12", "51.4"), some as numbers; these read either form, and give the fallback
// for a member that is missing or holds no number.
namespace jsonmember {

// Texts as they are; whole numbers without a fraction ("12", also for 12.0); other numbers in
// their shortest exact form ("51.4"); booleans as "1"/"0"; empty for anything else.
QString Text(const QJsonValue &v);
QString Text(const QJsonObject &o, const char *key);

// A whole number from a text: "12", " 12 ", and decimal texts cut towards zero ("12.0", "12.7"
// read 12). Empty for anything else and for numbers outside qint64.
std::optional<qint64> WholeOf(const QString &text);
// The same for a member that may hold a number or a text.
std::optional<qint64> WholeOf(const QJsonValue &v);
qint64 Int64(const QJsonObject &o, const char *key, qint64 fallback = 0);
int Int(const QJsonObject &o, const char *key, int fallback = 0);
// A text read as a whole number, for replies whose members were taken as text first.
int IntOfText(const QString &text, int fallback = 0);

// A decimal number with "." as separator ("1,5" is none); empty when it is none or not finite.
std::optional<double> DecimalOf(const QJsonValue &v);
// The same for a member; 0 when it is none.
double Float(const QJsonObject &o, const char *key);

} // namespace jsonmember
