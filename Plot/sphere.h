// The globe of the pictures: points of the unit sphere and their orthographic view. Angles
// are radians. The arithmetic is extended (never the C library's sine), rounded to double
// only where a point goes onto the page (OnPage), so every build draws the same.
#pragma once

#include "Arith/extended.h"

// A unit vector: x toward latitude 0 and longitude 0, y toward longitude 90 degrees east,
// z toward the north pole.
struct Vec3 {
  Extended X, Y, Z;
};

// The sphere seen from far above Centre, north up: East and North span the page, a sphere
// of radius R about the page point (X, Y), y growing downward.
struct View {
  Vec3 Centre, East, North;
  Extended X, Y, R;
};

struct PagePoint {
  double X, Y;
  bool Near;
};

// An angle's sine and cosine, for the points of a grid, which share their latitudes and
// longitudes: the same point from them as from the angles.
struct SinCos {
  Extended Sin, Cos;
};
SinCos SinCosOf(Extended angle);
Vec3 OnSphere(Extended latitude, Extended longitude);
Vec3 OnSphere(const SinCos &latitude, const SinCos &longitude);
Extended Dot(const Vec3 &a, const Vec3 &b);
Vec3 Cross(const Vec3 &a, const Vec3 &b);
Vec3 Sum(const Vec3 &a, Extended f, const Vec3 &b);  // a + f b
// False on a zero vector.
bool Unit(const Vec3 &v, Vec3 &unit);
// The point angle along the great circle that leaves from in the direction of the unit
// vector at right angles to it: cos(angle) from + sin(angle) direction.
Vec3 Along(const Vec3 &from, const Vec3 &direction, Extended angle);
// Any unit vector, the poles too (east is then the y axis).
View ViewOn(const Vec3 &centre, Extended x, Extended y, Extended r);
// The page point of a unit vector and whether it lies on the near side (Centre . p >= 0).
PagePoint OnPage(const View &view, const Vec3 &p);
