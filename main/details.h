// The lines that --details and --uncertainty add after a pass's result.
//
// ShowDetails writes what ComputeRadius found, from its result alone: each site's case
// (one triangle, two with both latitudes, none and why), latitude in degrees N or S, the
// sun's hour angle in degrees and as local apparent solar time (12:00 + t / 15 degrees);
// then the difference in longitude of the two hour angles, the angle D at the earth's
// centre, RE, the circumference 2 pi RE and RE against kMeanEarthRadius (Compute/radius.h);
// or why there is no radius; where a site has two triangles, the radius of every choice of
// them and the one taken (approx: the latitudes given, which the lines of the sites name).
// ShowSpread writes SampleRadius's figures for the options it was given.
// Each block ends with a blank line; lines end in CR LF, each one a group of writes.
#pragma once

#include "Compute/radius.h"
#include "Compute/uncertainty.h"

void ShowDetails(const RadiusSolution &result, const ApproxLatitudes &approx);
void ShowSpread(const RadiusSpread &spread, const UncertaintyOptions &options);
