/*
 * Computes points of the unit sphere and projects them orthographically onto a page. A caller
 * makes a View once with ViewOn, gets points from OnSphere or Along, and hands each with that View
 * to OnPage. Nothing is kept between calls, so the View carries the whole projection.
 */
#include "Plot/sphere.h"

#include "Arith/extended.h"

SinCos SinCosOf(Extended angle) {
  SinCos s;
  ExtendedSinCos(angle, s.Sin, s.Cos);
  return s;
}

Vec3 OnSphere(Extended latitude, Extended longitude) {
  return OnSphere(SinCosOf(latitude), SinCosOf(longitude));
}

Vec3 OnSphere(const SinCos &latitude, const SinCos &longitude) {
  return {latitude.Cos * longitude.Cos, latitude.Cos * longitude.Sin, latitude.Sin};
}

Extended Dot(const Vec3 &a, const Vec3 &b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

Vec3 Cross(const Vec3 &a, const Vec3 &b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

Vec3 Sum(const Vec3 &a, Extended f, const Vec3 &b) {
  return {a.X + f * b.X, a.Y + f * b.Y, a.Z + f * b.Z};
}

bool Unit(const Vec3 &v, Vec3 &unit) {
  Extended length = ExtendedSqrt(Dot(v, v));
  // On failure unit stays as it was, which ViewOn relies on.
  if (!IsGreater(length, 0.0L))
    return false;
  unit = {v.X / length, v.Y / length, v.Z / length};
  return true;
}

Vec3 Along(const Vec3 &from, const Vec3 &direction, Extended angle) {
  Extended sine, cosine;
  ExtendedSinCos(angle, sine, cosine);
  return {cosine * from.X + sine * direction.X, cosine * from.Y + sine * direction.Y,
          cosine * from.Z + sine * direction.Z};
}

// East is the pole's axis across the centre, z x c, made a unit vector; at a pole, where
// that vanishes, the y axis. North completes the frame: c x east.
View ViewOn(const Vec3 &centre, Extended x, Extended y, Extended r) {
  View view{centre, {0.0L, 1.0L, 0.0L}, {}, x, y, r};
  // The result can be ignored: at a pole East keeps the y axis set above. For centre (0, 0, 1)
  // North then becomes (-1, 0, 0).
  Unit({-centre.Y, centre.X, 0.0L}, view.East);
  view.North = Cross(centre, view.East);
  return view;
}

PagePoint OnPage(const View &view, const Vec3 &p) {
  Extended across = Dot(p, view.East), up = Dot(p, view.North);
  return {(double)(view.X + view.R * across), (double)(view.Y - view.R * up),
          !IsLess(Dot(p, view.Centre), 0.0L)};
}
