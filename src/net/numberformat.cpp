#include "net/numberformat.h"

#include "common/texthelpers.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace numberformat {
namespace {

// A value that rounds to zero keeps no minus sign ("-0.000000" would read as a different box).
QString withoutNegativeZero(QString text)
{
    if (text.startsWith(QLatin1Char('-')) && !text.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        text.remove(0, 1);
    return text;
}

} // namespace

QString FormatNumberN(double value, int width, int decimals)
{
    return withoutNegativeZero(FormatNumber(value, decimals)).rightJustified(width, QLatin1Char(' '));
}

QString FormatFixed(double value, int width, int decimals)
{
    // QString::number is locale-independent and rounds the exact binary value.
    return withoutNegativeZero(QString::number(value, 'f', decimals)).rightJustified(width, QLatin1Char(' '));
}

QString JsonNumberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace numberformat
