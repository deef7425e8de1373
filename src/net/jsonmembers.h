#pragma once

#include <QJsonObject>
#include <QString>

// Members of the server's JSON records. The server writes most values as strings ("12",
// "51.4"), some as numbers; these read either form, and give the fallback for a member that is
// missing or holds no number.
struct tItem;

namespace jsonmember {

// Strings as they are, whole numbers without a fraction, other numbers in full, booleans as
// "1"/"0"; empty for anything else.
QString Text(const QJsonObject &o, const char *key);
qint64 Int64(const QJsonObject &o, const char *key, qint64 fallback = 0);
int Int(const QJsonObject &o, const char *key, int fallback = 0);
// A decimal number with "." as separator; 0 when it is none.
double Float(const QJsonObject &o, const char *key);

// The members an ad carries in the server's lists (lower-case keys): identity, position, title
// style, texts, contact data, photos and dates; a missing logo or banner name becomes the
// default file. Keys that differ between lists are left to the caller.
void ReadListedAd(const QJsonObject &o, tItem &item);

} // namespace jsonmember
