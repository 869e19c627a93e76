// The lines that --details and --uncertainty add after a pass's result.
//
// ShowDetails writes what ComputeRadius found, from its result alone: each site's case
// (one triangle, two with both latitudes, none and why), latitude in degrees N or S, the
// sun's hour angle in degrees and as local apparent solar time (12:00 + t / 15 degrees);
// then the difference in longitude of the two hour angles, the angle D at the earth's
// centre, RE, the circumference 2 pi RE and RE against kMeanEarthRadius (Compute/radius.h);
// or why there is no radius; where a site has two triangles, the radius of every choice of
// them and the one taken (approx: the latitudes given, which the lines of the sites name).
// ShowPassDetails writes the same for a pass measured otherwise (the pass's approximate
// latitudes in place of approx): after each site's latitude the altitude its shadow
// gave, and where the sites had instants the sun's declination there and the site's
// longitude (E or W), and the difference in longitude from the two longitudes.
// ShowSpread writes SampleRadius's figures for the options it was given; by name, the
// sizes taken, the radius as RE +- half the central 68 % of the samples (whole km), and
// each input's share of the spread: its change of RE squared over the sum of them all.
// Each block ends with a blank line; lines end in CR LF, each one a group of writes.
#pragma once

#include "Compute/pass.h"
#include "Compute/radius.h"
#include "Compute/sites.h"
#include "Compute/uncertainty.h"

void ShowDetails(const RadiusSolution &result, const ApproxLatitudes &approx);
void ShowPassDetails(const Pass &pass, const SitesSolution &sites);
void ShowSpread(const RadiusSpread &spread, const UncertaintyOptions &options,
                const Pass &pass = {});
