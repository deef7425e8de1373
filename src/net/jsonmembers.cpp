/*
 * Reads single members of a JSON object leniently, looking at the type the value really has before
 * converting it. Nothing here reports an error; a caller sees only the fallback or an empty text.
 */
#include "net/jsonmembers.h"

#include "common/texthelpers.h"

#include <QJsonValue>
#include <cmath>

namespace jsonmember {

QString Text(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Below 9.0e15 a double holds whole numbers exactly, so 12.0 becomes "12"; 0.1 takes the
        // other path and becomes "0.10000000000000001".
        if (std::floor(d) == d && std::fabs(d) < 9.0e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

qint64 Int64(const QJsonObject &o, const char *key, qint64 fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // A JSON number loses its fraction (51.4 gives 51), but the string "51.4" is no whole number
    // and gives the fallback.
    if (v.isDouble())
        return qint64(v.toDouble());
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? n : fallback;
}

int Int(const QJsonObject &o, const char *key, int fallback) { return int(Int64(o, key, fallback)); }

double Float(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isDouble())
        return v.toDouble();
    return FloatOrDefault(v.toString().trimmed(), 0);
}

} // namespace jsonmember
