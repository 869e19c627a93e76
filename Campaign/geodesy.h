// Distances on the WGS84 ellipsoid between map positions, by GeographicLib's geodesics.
//
// Positions are geodetic latitude and longitude in degrees (east positive). The library
// computes in doubles through the C library's sine, arctangent and square root, which
// differ in their last bits between platforms; each distance is therefore rounded to a
// whole millimetre (the library is accurate to 15 nm), and each azimuth to a millionth
// of a degree, before anything else sees it: the figures are the same on every build
// unless a value lies within some 1e-12 of its rounding boundary. Geodesic: the shortest
// path from the first position to the second, its length and its azimuth at the first
// (degrees clockwise from north). MeridianArc: the length along the meridian between two
// latitudes (the north-south part of a distance, which noon readings measure).
#pragma once

struct Geodesic {
  double Distance;  // km
  double Azimuth;   // degrees from north, clockwise, in (-180, 180]
};

Geodesic GeodesicBetween(double latitude1, double longitude1, double latitude2, double longitude2);
double MeridianArc(double latitude1, double latitude2);  // km, not negative
