/*
 * Converts numbers, dates, distances and texts between their stored, displayed and transmitted
 * forms. The functions keep no state between calls, and unusable input mostly yields a fallback
 * such as 0, an empty text or a given default instead of an error. Dates travel as day counts,
 * built by ToTDateTime and taken apart by FromTDateTime. RoundHalfEven is the shared rounding
 * behind the time, distance and bearing results, so a change to it shows in all of them.
 */
#include "common/texthelpers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

#include <climits>
#include <cmath>

namespace {
const QDate kDayZero(1899, 12, 30);
constexpr qint64 kMsecsPerDay = 86400000;
constexpr double kEarthRadiusMetres = 6371.0 * 1000.0;

// A field at a fixed position, as a number; 0 when it is not one.
int NumberAt(const QString &text, int position, int length)
{
    bool ok = false;
    // Past the end of the text mid gives an empty string, so a missing field also counts as 0.
    const int value = text.mid(position, length).toInt(&ok);
    return ok ? value : 0;
}
} // namespace

long long RoundHalfEven(double value)
{
    // NaN must go first, as it would fail both range tests below and reach the cast, which is
    // undefined for it.
    if (std::isnan(value))
        return 0;
    // The limit lies a little under the largest long long, so the later cast stays in range.
    if (value >= 9.2e18)
        return LLONG_MAX;
    if (value <= -9.2e18)
        return LLONG_MIN;
    const double lower = std::floor(value);
    const double fraction = value - lower;
    auto result = static_cast<long long>(lower);
    // An exact half moves up only from an odd floor: 2.5 stays 2, 3.5 becomes 4, and -2.5 with its
    // floor of -3 becomes -2.
    if (fraction > 0.5 || (fraction == 0.5 && (result % 2) != 0))
        ++result;
    return result;
}

QString FormatNumber(double value, int decimals)
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::DefaultNumberOptions); // shows the "," thousands separator
    return locale.toString(value, 'f', decimals);
}

QString FormatShortDate(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

QString FormatShortTime(const QTime &time) { return time.toString(QStringLiteral("HH:mm")); }

QString ShortMonthName(int month) { return QLocale().monthName(month, QLocale::ShortFormat); }

TDateTime ToTDateTime(const QDate &date, const QTime &time)
{
    const double days = static_cast<double>(kDayZero.daysTo(date));
    // An invalid time counts as midnight. For 1899-12-29 06:00 the days are -1 and the fraction
    // 0.25, which gives -1.25.
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / double(kMsecsPerDay) : 0.0;
    // Before the day zero the fraction counts away from it, as the day count does.
    return days < 0 ? days - fraction : days + fraction;
}

TDateTime ToTDateTime(const QDateTime &moment) { return ToTDateTime(moment.date(), moment.time()); }

QDateTime FromTDateTime(TDateTime value)
{
    // Infinity and NaN have no day number, and casting them to an integer would be undefined.
    if (!std::isfinite(value))
        return {};
    const double whole = std::trunc(value);
    qint64 msecs = static_cast<qint64>(RoundHalfEven(std::fabs(value - whole) * kMsecsPerDay));
    QDate date = kDayZero.addDays(static_cast<qint64>(whole));
    // Rounding can fill up the whole day: 0.9999999999 gives 86400000 ms, which is no valid time
    // of day. It becomes midnight of the next day, or of the day before for negative values, where
    // the fraction counts backwards.
    if (msecs >= kMsecsPerDay) {
        msecs -= kMsecsPerDay;
        date = date.addDays(value < 0 ? -1 : 1);
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

QString CaptionEscape(const QString &text)
{
    QString result = text;
    // Qt reads a single "&" in a caption as a shortcut mark, so the full-width ampersand takes its
    // place.
    return result.replace(QLatin1Char('&'), QChar(0xFF06));
}

QString UndoubleAmpersands(const QString &text)
{
    QString result = text;
    return result.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QString TextAfterDash(const QString &text)
{
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return text;
    // Only the first dash counts: "A-B-C" gives "B-C". The limit of 100 characters applies only
    // when there is a dash.
    return text.mid(dash + 1, 100);
}

QString TidyText(const QStringList &lines)
{
    if (lines.join(QLatin1Char('\n')).trimmed().isEmpty())
        return {};
    QStringList tidy;
    tidy.reserve(lines.size());
    for (const QString &line : lines)
        tidy.append(line.trimmed());
    if (tidy.size() > 2) {
        // Runs from the end so that a removal doesn't shift lines still to be checked. "a", "",
        // "", "b" becomes "a", "", "b": runs of blank lines shrink to one.
        for (qsizetype i = tidy.size() - 1; i >= 1; --i) {
            if (tidy[i].isEmpty() && tidy[i - 1].isEmpty())
                tidy.removeAt(i);
        }
    }
    // The outer trim drops blank lines at both ends; carriage returns inside a line survive the
    // trimming above and go here.
    return tidy.join(QLatin1Char('\n')).trimmed().remove(QLatin1Char('\r'));
}

QString TidyText(const QString &text)
{
    // "\r\n" has to be the first alternative, or a Windows line break would count as two and add a
    // blank line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    return TidyText(text.split(lineBreak));
}

QString EscapeLineBreaks(const QString &text)
{
    QString result = text;
    result.replace(QLatin1Char('\r'), QStringLiteral("*#13*"));
    return result.replace(QLatin1Char('\n'), QStringLiteral("*#10*"));
}

QString UnescapeLineBreaks(const QString &text)
{
    QString result = text;
    result.replace(QStringLiteral("*#10*"), QStringLiteral("\n"));
    return result.replace(QStringLiteral("*#13*"), QStringLiteral("\r"));
}

QString EnsureHttp(const QString &link)
{
    if (link.startsWith(QStringLiteral("http://")) || link.startsWith(QStringLiteral("https://")))
        return link;
    return QStringLiteral("http://") + link;
}

QString EnsureMailto(const QString &address)
{
    if (address.startsWith(QStringLiteral("mailto:")))
        return address;
    return QStringLiteral("mailto:") + address;
}

TDateTime ParseDateText(const QString &text)
{
    // Fields are taken by position and the separators are not checked. "2024-01-01 12:00" gives
    // 45292.5, and a date alone gives midnight because the absent time fields read as 0.
    const int year = NumberAt(text, 0, 4);
    const int month = NumberAt(text, 5, 2);
    const int day = NumberAt(text, 8, 2);
    if (year == 0 || month == 0 || day == 0)
        return 0;
    const QDate date(year, month, day);
    const QTime time(NumberAt(text, 11, 2), NumberAt(text, 14, 2));
    if (!date.isValid() || !time.isValid())
        return 0;
    return ToTDateTime(date, time);
}

QString ServerTimeText(const QString &text)
{
    return ServerTimeText(text, QTimeZone::systemTimeZone(), QDateTime::currentDateTimeUtc());
}

QString ServerTimeText(const QString &text, const QTimeZone &zone, const QDateTime &now)
{
    static const QRegularExpression layout(
        QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.\d+)?)?)?\s*$)"));
    const QRegularExpressionMatch match = layout.match(text.left(100));
    if (!match.hasMatch())
        return {};
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // Absent time parts are empty captures, which convert to 0, so a plain date means midnight
    // UTC.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    // The server writes UTC; the zone's own rules give the offset in force at that moment.
    const QDateTime utc(date, time, QTimeZone::utc());
    const QDateTime local = utc.toTimeZone(zone);
    const QDate localDate = local.date();
    // After 365 days the year replaces day and time, as in "Mar 2023" against "Mar 5, 14:30".
    // Moments in the future give a negative difference and keep the long form.
    if (utc.secsTo(now) > 365LL * 86400)
        return ShortMonthName(localDate.month()) + QLatin1Char(' ') + QString::number(localDate.year());
    return ShortMonthName(localDate.month()) + QLatin1Char(' ') + QString::number(localDate.day())
           + QStringLiteral(", ") + FormatShortTime(local.time());
}

QString TimeLeftText(const QString &prefix, const QString &expiredText, const QString &dayWord, const QString &hourWord,
                     const QString &minuteWord, float days, const QString &justNowText)
{
    const double x = days;
    auto span = [&prefix](double count, const QString &word) {
        return prefix + QLatin1Char(' ') + QString::number(RoundHalfEven(count)) + QLatin1Char(' ') + word;
    };
    // The limits are strict, so exactly one day is shown as 24 hours. Zero, negative values and
    // NaN fail every test and end as expired.
    if (x > 1)
        return span(x, dayWord);
    if (x > 1.0 / 24)
        return span(24 * x, hourWord);
    if (x > 1.0 / 1440)
        return span(1440 * x, minuteWord);
    if (x > 0)
        return justNowText;
    return expiredText;
}

QString DistanceText(int metres)
{
    const double d = metres;
    // Halves go to the even number here: 12500 m is "12 km".
    if (metres >= 10001)
        return QString::number(RoundHalfEven(d / 1000)) + QStringLiteral(" km");
    if (metres >= 1001) {
        // One decimal of a kilometre, as a fixed one-decimal format shows the exact value: a
        // half rounds up (1050 m is 1.1 km). Integer arithmetic, so no binary approximation of
        // 1.15 can round it down.
        const int tenths = (metres + 50) / 100;
        return QStringLiteral("%1.%2 km").arg(tenths / 10).arg(tenths % 10);
    }
    // Steps of 25 m: 113 / 25 is 4.52, rounded to 5, so "125 m" is shown. Below 101 m the steps
    // are 5 m.
    if (metres >= 101)
        return QString::number(RoundHalfEven(d / 25) * 25) + QStringLiteral(" m");
    if (metres >= 21)
        return QString::number(RoundHalfEven(d / 5) * 5) + QStringLiteral(" m");
    return QStringLiteral("< 20 m");
}

double Distance(double lat1, double long1, double lat2, double long2, double &bearing)
{
    // Haversine formula: the coordinates must be in radians, while the bearing is returned in
    // degrees. The value a runs from 0 for the same point to 1 for opposite points on the globe.
    const double sinLat = std::sin((lat2 - lat1) / 2);
    const double sinLong = std::sin((long2 - long1) / 2);
    double a = sinLat * sinLat + std::cos(lat1) * std::cos(lat2) * sinLong * sinLong;

    const double y = std::cos(lat2) * std::sin(long2 - long1);
    const double x = std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(long2 - long1);
    const double degrees = std::atan2(y, x) * 180.0 / M_PI;
    // Adding 360 keeps the number positive before the remainder, so -90 becomes 270. The remainder
    // is taken after rounding, so 359.6 becomes 0 and not 360.
    bearing = static_cast<double>(RoundHalfEven(degrees + 360) % 360);

    // Written as a negation so that NaN also ends here with distance 0. The bearing has been set
    // by then.
    if (!(a > 0))
        return 0;
    // Rounding errors can lift a to 1 or above, where the root below would be zero or NaN.
    if (a >= 1)
        a = 0.999999;
    return 2 * std::atan(std::sqrt(a) / std::sqrt(1 - a)) * kEarthRadiusMetres;
}

double Distance(double lat1, double long1, double lat2, double long2)
{
    double bearing = 0;
    return Distance(lat1, long1, lat2, long2, bearing);
}

double FloatOrDefault(const QString &text, double defaultValue)
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::RejectGroupSeparator); // "1,5" is not one and a half
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    // The conversion accepts "inf" and "nan" as numbers, so the finite test is needed to turn them
    // into the default.
    return ok && std::isfinite(value) ? value : defaultValue;
}

// The Id128 form has 32 hexadecimal digits without braces or dashes.
QString NewDeviceId() { return QUuid::createUuid().toString(QUuid::Id128).toUpper(); }

QString PasswordMD5(const QString &password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

QString DeviceLanguageFrom(const QStringList &uiLanguages)
{
    // Only the first language is looked at: "de-DE" gives "DE", while an empty list or an entry
    // such as "C" gives "EN".
    const QString first = uiLanguages.isEmpty() ? QString() : uiLanguages.first().left(2);
    if (first.size() == 2 && first[0].isLetter() && first[1].isLetter())
        return first.toUpper();
    return QStringLiteral("EN");
}

QString DeviceLanguage() { return DeviceLanguageFrom(QLocale::system().uiLanguages()); }

void OldFiles(QStringList &list, const QString &mask, double days, const QDateTime &now)
{
    const QFileInfo pattern(mask);
    const QDir folder(pattern.path(), pattern.fileName(), QDir::Name, QDir::Files | QDir::Hidden);
    const QDateTime limit = now.addMSecs(-static_cast<qint64>(days * kMsecsPerDay));
    const QFileInfoList files = folder.entryInfoList();
    for (const QFileInfo &file : files) {
        // A file changed exactly at the limit is not old yet. Names are added without their
        // folder, behind what the list already holds.
        if (file.lastModified() < limit)
            list.append(file.fileName());
    }
}

void OldFiles(QStringList &list, const QString &mask, double days)
{
    OldFiles(list, mask, days, QDateTime::currentDateTime());
}
