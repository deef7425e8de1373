#pragma once

// Map maths shared by the client's map view and the local server's map services: the Web
// Mercator projection of raster tiles (world pixels at a zoom and back), the ground scale of a
// pixel, and the great-circle distance of two positions. Plain functions on degrees; no
// widgets and no painting.

#include <QPointF>

namespace mapmath {
inline constexpr double kTileSize = 256.0;
inline constexpr double kMinZoom = 1.0;
inline constexpr double kMaxZoom = 19.0;
inline constexpr double kEarthRadiusMetres = 6371000.0;

// Position in pixels of the whole world at a zoom (x to the east, y to the south).
QPointF WorldPixel(double lat, double lon, double zoom);
// The coordinate (x = longitude, y = latitude) of a world pixel.
QPointF Coordinate(QPointF worldPixel, double zoom);
// Metres on the ground per screen pixel at a latitude and zoom.
double MetresPerPixel(double lat, double zoom);
// Metres along the Earth's surface between two positions (haversine on a sphere).
double GroundDistance(double lat1, double lon1, double lat2, double lon2);
} // namespace mapmath
