// The lines that --details and --uncertainty add after a pass's result. Each block ends
// with a blank line; lines end in CR LF, each one a group of writes.
#pragma once

#include "Compute/measuring.h"
#include "Compute/pass.h"
#include "Compute/uncertainty.h"

// What the computation found: each site's case (one triangle, two with both latitudes,
// none and why), latitude in degrees N or S, the sun's hour angle in degrees and as local
// apparent solar time (12:00 + t / 15 degrees), and what the way of measuring adds (the
// altitude a shadow gave; with instants the sun's declination at the site and the site's
// longitude, E or W); then the difference in longitude, the angle D at the earth's centre,
// RE, the circumference 2 pi RE and RE against kMeanEarthRadius (Compute/radius.h); or why
// there is no radius; where a site has two triangles, the radius of every choice of them
// and the one taken (the lines of the sites name the latitudes the pass gave).
void ShowDetails(const Pass &pass, const PassResult &result);
// SampleRadius's figures for the options it was given: the sizes (by name, as the pass
// took them), the median, the 68 % and 95 % intervals, the samples without a radius; by
// name the radius as RE +- half the central 68 % (whole km) and each input's share of the
// spread (its change of RE squared over the sum of them all), else the main input.
void ShowSpread(const RadiusSpread &spread, const UncertaintyOptions &options,
                const Measuring &how);
