#include "Campaign/geodesy.h"

#include <GeographicLib/Geodesic.hpp>
#include <cmath>

namespace {

// value * scale rounded to a whole number, over divisor: the quotient is correctly
// rounded, so the same whole number gives the same double everywhere.
double Rounded(double value, double scale, double divisor) {
  return std::nearbyint(value * scale) / divisor;
}

}  // namespace

Geodesic GeodesicBetween(double latitude1, double longitude1, double latitude2, double longitude2) {
  double metres, azimuth1, azimuth2;
  GeographicLib::Geodesic::WGS84().Inverse(latitude1, longitude1, latitude2, longitude2, metres,
                                           azimuth1, azimuth2);
  return {Rounded(metres, 1e3, 1e6), Rounded(azimuth1, 1e6, 1e6)};
}

double MeridianArc(double latitude1, double latitude2) {
  return GeodesicBetween(latitude1, 0.0, latitude2, 0.0).Distance;
}
