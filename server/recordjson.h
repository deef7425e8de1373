#pragma once

#include <QHash>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <optional>

// How the server turns its rows into the JSON the client reads: every value as a JSON string
// (positions in radians with 7 decimals), keys in the order asked, lists as arrays or as the
// numbered objects of the relay commands.
namespace ormsvale::server::records {

// The ad keys of the random strip of the home screen ("z=getitemsllrandom").
const QStringList &randomAdKeys();
// The ad keys of the results list (data queries 12 and 13).
const QStringList &resultAdKeys();
// The upper-case keys of one whole ad ("z=getitem").
const QStringList &detailAdKeys();
// Agenda keys of one event with its ad's title style (data query 7).
const QStringList &agendaEventKeys();

// "expr AS key, ..." for the keys. Tables: i items, t item_trans (the asked language),
// s subcats, m maincats, e agenda_events. Texts come from t when it has them. Keys are
// looked up case-insensitively and keep their case in the reply.
// overrides: key -> SQL expression used in place of the usual one.
QString columns(const QStringList &keys, const QHash<QString, QString> &overrides = {});
// The joins that columns() relies on; binds one value: the language.
QString adJoins();

// The current row as a compact JSON object (field names as keys, values as strings).
QString rowObject(const QSqlRecord &record);
// All remaining rows as a JSON array of objects.
QString rowsArray(QSqlQuery &query);
// All remaining rows as {"1": ..., "n": ...}; asStrings: each member is the JSON text of its
// object (the form the client reads for most relay lists).
QString rowsNumbered(QSqlQuery &query, bool asStrings);

// Now, as the ads keep their dates ("yyyy-MM-dd hh:mm", local time).
QString nowStamp();

// A bounding box in radians from "minlat", "maxlat", "minlong", "maxlong" (written with
// blanks and thousands separators as the client formats them). Empty when one is missing or
// not a number.
struct Box {
    double minLat = 0;
    double maxLat = 0;
    double minLong = 0;
    double maxLong = 0;
};
std::optional<Box> boxFrom(const QJsonObject &request);
std::optional<Box> boxFrom(const QString &minLat, const QString &maxLat, const QString &minLong,
                           const QString &maxLong);
// A decimal as the client writes it: blanks and "," thousands separators ignored.
std::optional<double> decimal(const QString &text);
// A whole number sent as text; empty for anything else.
std::optional<qint64> whole(const QString &text);

} // namespace ormsvale::server::records
