/*
 * Reads texts and numbers out of JSON members that may hold either form. Whole numbers go through
 * WholeOf and decimal texts through decimalOfText; both give an empty optional on failure, which
 * the keyed readers replace by a fallback. A missing key yields an undefined value and so takes
 * the same path as a wrong type.
 */
#include "protocol/jsonmembers.h"

#include <QLocale>
#include <cmath>

namespace jsonmember {
namespace {

// 2^53: beyond it a double no longer holds every whole number.
constexpr double kExactWholeLimit = 9007199254740992.0;
// 2^63: the first double outside qint64.
constexpr double kInt64Limit = 9223372036854775808.0;

std::optional<double> decimalOfText(const QString &text)
{
    QLocale locale = QLocale::c();
    // Without this option the C locale takes "," as a group separator and reads "1,234" as 1234.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> wholeOfDouble(double d)
{
    // Tested before the cast, because converting a double outside qint64 is undefined. -2^63
    // itself is turned away too.
    if (!std::isfinite(d) || std::fabs(d) >= kInt64Limit)
        return std::nullopt;
    return qint64(std::trunc(d));
}

} // namespace

QString Text(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Below the limit the cast is exact, so 12.0 gives "12"; 51.4 fails the floor test and
        // keeps its fraction.
        if (std::floor(d) == d && std::fabs(d) < kExactWholeLimit)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

QString Text(const QJsonObject &o, const char *key) { return Text(o.value(QLatin1String(key))); }

std::optional<qint64> WholeOf(const QString &text)
{
    bool ok = false;
    // Tried before the decimal path so that long integers keep every digit: as a double,
    // 9007199254740993 would become 9007199254740992.
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (ok)
        return n;
    const std::optional<double> d = decimalOfText(text);
    return d ? wholeOfDouble(*d) : std::nullopt;
}

std::optional<qint64> WholeOf(const QJsonValue &v)
{
    if (v.isDouble())
        return wholeOfDouble(v.toDouble());
    if (v.isString())
        return WholeOf(v.toString());
    return std::nullopt;
}

qint64 Int64(const QJsonObject &o, const char *key, qint64 fallback)
{
    return WholeOf(o.value(QLatin1String(key))).value_or(fallback);
}

int Int(const QJsonObject &o, const char *key, int fallback) { return int(Int64(o, key, fallback)); }

int IntOfText(const QString &text, int fallback) { return int(WholeOf(text).value_or(fallback)); }

std::optional<double> DecimalOf(const QJsonValue &v)
{
    if (v.isDouble())
        return v.toDouble();
    if (v.isString())
        return decimalOfText(v.toString());
    return std::nullopt;
}

double Float(const QJsonObject &o, const char *key) { return DecimalOf(o.value(QLatin1String(key))).value_or(0); }

} // namespace jsonmember
