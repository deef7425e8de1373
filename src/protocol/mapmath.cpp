/*
 * Projects degrees to Web Mercator pixels and back, and measures ground distances. The world is a
 * square of 256 * 2^zoom pixels, so one zoom step doubles its side.
 */
#include "protocol/mapmath.h"

#include <algorithm>
#include <cmath>

namespace mapmath {
namespace {
// At this latitude y reaches the edge of the square; towards the poles it would grow without
// bound.
constexpr double kMaxLat = 85.05112878;
constexpr double kEarthCircumference = 40075016.686;

double radians(double degrees) { return degrees * M_PI / 180.0; }
} // namespace

QPointF WorldPixel(double lat, double lon, double zoom)
{
    const double size = kTileSize * std::exp2(zoom);
    const double clampedLat = std::clamp(lat, -kMaxLat, kMaxLat);
    const double s = std::sin(radians(clampedLat));
    // At zoom 1 the side is 512 pixels, so longitude 0 gives x = 256 and latitude 0 gives y = 256.
    const double x = (lon + 180.0) / 360.0 * size;
    const double y = (0.5 - std::log((1 + s) / (1 - s)) / (4 * M_PI)) * size;
    return {x, y};
}

QPointF Coordinate(QPointF worldPixel, double zoom)
{
    const double size = kTileSize * std::exp2(zoom);
    const double lon = worldPixel.x() / size * 360.0 - 180.0;
    const double n = M_PI - 2.0 * M_PI * worldPixel.y() / size;
    const double lat = 180.0 / M_PI * std::atan(std::sinh(n));
    return {lon, lat};
}

double MetresPerPixel(double lat, double zoom)
{
    return kEarthCircumference * std::cos(radians(lat)) / (kTileSize * std::exp2(zoom));
}

double GroundDistance(double lat1, double lon1, double lat2, double lon2)
{
    const double p1 = radians(lat1), p2 = radians(lat2);
    const double dp = p2 - p1, dl = radians(lon2 - lon1);
    const double a =
        std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    // Twice the atan2 is the angle between the positions in radians; times the radius it becomes
    // metres.
    return 2 * kEarthRadiusMetres * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}
} // namespace mapmath
