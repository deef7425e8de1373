#pragma once

// Numbered data queries over TCP: the query objects, the hand-over of their replies to the
// screen that shows their kind, and the category lists.

#include "common/uCommon.h"

#include <QObject>
#include <QString>

#include <functional>

namespace dataqueries {

// Tells screens how each main-category query ended, on the user-interface thread.
class TMainCatsEvents : public QObject {
    Q_OBJECT
signals:
    // The list arrived and is in `maincats`.
    void arrived();
    // The query got no reply, or one that is no list.
    void failed();
};
TMainCatsEvents &MainCatsEvents();

// Half-sizes and edges of a query box; all values in radians.
struct TQueryBox {
    double minlat = 0;
    double maxlat = 0;
    double minlong = 0;
    double maxlong = 0;
};

// The box around (lat, long) with latitude half-size `d`; the longitude half-size grows with
// 1 / cos(lat) so the box covers the same ground distance east-west.
TQueryBox BoxAround(double lat, double long_, double d);
// Half-size for a radius in metres: 0.000157 radians per kilometre.
double HalfSizeForRadius(double metres);

// The compact query object of `sqlnr` (all values strings, "z" first).
QString BuildQuery(int sqlnr);

// Starts the background TCP exchange of one query; its reply lands in dbrecs[kind].
using QueryTransport = std::function<void(Tdbkind kind, const QString &query)>;
void SetQueryTransport(QueryTransport transport);

// Builds query `sqlnr` and hands it to the transport with `dbkind`; returns at once.
void getSQL(int sqlnr, Tdbkind dbkind);
void LoadMainCats();
void LoadSubCats(int cat);

// Category replies into maincats / subcats; false (the list unchanged) for a reply that is no
// list.
bool ParseMainCats(const QString &s);
bool ParseSubCats(const QString &s);

// Hands each changed data record to its screen while that screen is current, and tells the
// screen when its query got no reply (or one its kind cannot read).
void DispatchDataRecords();

} // namespace dataqueries
