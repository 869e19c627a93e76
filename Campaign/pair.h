// Two schools of a campaign: the distance the map gives, the angle the sun gives.
//
// Two schools with directions (Sights): the angle at the centre between their sun
// positions, against the WGS84 geodesic between their map positions; where their instants
// give one sun, the radius is ComputeSites' for the two readings (the batch mode's with
// --times, bit for bit), else the same from their positions (CentralAngle, RadiusOfAngle),
// which is what ComputeSites gives then too. A pair with a noon reading (Meridian): the
// difference of the sun latitudes against the meridian arc between the map latitudes.
// Normals is what a perfect reading would have given: the angle between the ellipsoid's
// normals at the map positions (Sights), the difference of the map latitudes (Meridian);
// Distance / Normals is the pair's target radius.
#pragma once

#include "Campaign/school.h"

enum class PairKind { Sights, Meridian };

struct PairFigures {
  PairKind Kind;
  double Distance;  // km along the ellipsoid
  double Angle;     // radians, from the sun
  double Normals;   // radians, from the map
  NoRadius Reason;  // None when Radius holds the pair's radius
  double Radius;    // km
};

// Both schools solved (Reason None). a and b in the campaign's order, so that a pair is
// computed one way only.
PairFigures PairOf(const School &a, const Sight &sightA, const School &b, const Sight &sightB);
