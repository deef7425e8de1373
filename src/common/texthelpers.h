#pragma once

// Small stateless helpers shared by every screen: how numbers, dates, distances and relative
// times are shown, and how texts are made safe for captions and for the settings file.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

// Days since 30 December 1899; the fraction is the time of day.
using TDateTime = double;
using TDate = double;

// --- Rounding and the program-wide number and date formats --------------------------------

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
long long RoundHalfEven(double value);

// Decimal separator ".", thousands separator ",": FormatNumber(1234567.891, 2) == "1,234,567.89".
QString FormatNumber(double value, int decimals);
// Short date "yyyy-mm-dd" and short time "HH:nn" (24-hour).
QString FormatShortDate(const QDate &date);
QString FormatShortTime(const QTime &time);
// Month names follow the device's locale (the default QLocale).
QString ShortMonthName(int month);

// Conversions between the day-count representation and Qt's types (Today() and Now() are in
// uCommon.h).
TDateTime ToTDateTime(const QDateTime &moment);
TDateTime ToTDateTime(const QDate &date, const QTime &time = QTime(0, 0));
QDateTime FromTDateTime(TDateTime value);

// --- Text helpers ---------------------------------------------------------------------------

// Every "&" becomes the full-width ampersand U+FF06, so a caption shows it instead of taking it
// as a shortcut marker.
QString CaptionEscape(const QString &text);
// Every "&&" becomes "&".
QString UndoubleAmpersands(const QString &text);
// The text after the first "-" (at most 100 characters), or the text itself when it has none.
QString TextAfterDash(const QString &text);
// Trims every line, collapses runs of empty lines to one, joins with line feeds and trims.
QString TidyText(const QStringList &lines);
QString TidyText(const QString &text);
// Line breaks as "*#13*" / "*#10*", for one-line storage in the settings file.
QString EscapeLineBreaks(const QString &text);
QString UnescapeLineBreaks(const QString &text);
// "http://" in front unless the link starts with "http://" or "https://" (exact case).
QString EnsureHttp(const QString &link);
// "mailto:" in front unless the address already starts with it.
QString EnsureMailto(const QString &address);

// --- Dates and relative times ---------------------------------------------------------------

// Fixed positions of "yyyy-mm-dd hh:nn"; 0 when year, month or day is missing or invalid.
TDateTime ParseDateText(const QString &text);
// A UTC server time "yyyy-MM-dd hh:mm:ss" shown in local time as "mmm d, hh:nn", or as
// "mmm yyyy" when it lies more than 365 days back; empty for text that is not such a time.
QString ServerTimeText(const QString &text);
QString ServerTimeText(const QString &text, const QTimeZone &zone, const QDateTime &now);
// "prefix N unit" for a span of x days, the just-now text for under a minute, the expired text
// for nothing left.
QString TimeLeftText(const QString &prefix, const QString &expiredText, const QString &dayWord, const QString &hourWord,
                     const QString &minuteWord, float days, const QString &justNowText);

// --- Distances ------------------------------------------------------------------------------

// "< 20 m", "125 m", "2.5 km", "12 km" for a distance in metres.
QString DistanceText(int metres);
// Great-circle distance in metres between two positions given in radians (haversine, Earth
// radius 6371 km) and the initial bearing in whole degrees 0..359.
double Distance(double lat1, double long1, double lat2, double long2, double &bearing);
double Distance(double lat1, double long1, double lat2, double long2);

// --- Numbers, identifiers, device -----------------------------------------------------------

// The number written with "." as decimal separator; the default for anything else.
double FloatOrDefault(const QString &text, double defaultValue);
// 32 upper-case hexadecimal characters of a new random GUID.
QString NewDeviceId();
// MD5 of the UTF-8 bytes as 32 upper-case hexadecimal digits.
QString PasswordMD5(const QString &password);
// First two letters, upper case, of the device's UI language; "EN" when none is reported.
QString DeviceLanguage();
QString DeviceLanguageFrom(const QStringList &uiLanguages);

// Adds to `list` the names of the files matching `mask` (a folder path ending in a wildcard
// file name, e.g. "/data/ormsvale/*.png") that were last modified more than `days` days ago.
void OldFiles(QStringList &list, const QString &mask, double days);
void OldFiles(QStringList &list, const QString &mask, double days, const QDateTime &now);
