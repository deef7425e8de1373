#pragma once

// The outside map services for the demo region, answered by the local server so the whole map
// flow works offline: XYZ tiles drawn on request, the static search-area picture, and a
// Nominatim-style geocoder (search and reverse) over a gazetteer of towns around the demo area.

#include "httpservice.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QString>

namespace ormsvale::server {

struct GazetteerTown {
    const char *name;
    double lat;
    double lon;
    const char *postcode;
    const char *province;
    const char *country;
    int rank; // 1 shown from zoom 8, 2 from zoom 10, 3 from zoom 11
};

const QList<GazetteerTown> &gazetteer();

// Draws the demo map: `size` pixels at `pixelScale`, whose top-left corner is the world pixel
// `origin` at `zoom` (256-pixel tiles).
QImage renderDemoMap(int zoom, QPointF origin, QSize size, double pixelScale);

// Adds "/maps/tile.png", "/maps/api/staticmap", "/geocode/search" and "/geocode/reverse".
void addMapServiceRoutes(QHash<QString, HttpHandler> &routes);

} // namespace ormsvale::server
