// The picture of a dialogue's pass, as SVG.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Compute/measuring.h"
#include "Compute/observation.h"
#include "Compute/sites.h"
#include "Compute/uncertainty.h"

struct PassPlot {
  std::uint64_t Number;  // the pass's, from 1
  Measuring How;
  // The answers as typed, in Field's order: the altitudes' are the shadows' lengths where
  // the sites measured so, the declination's unused where they had instants.
  std::array<std::string_view, kFieldCount> Typed;
  std::string_view Stick;                 // the stick's height as given, for the shadows
  std::array<std::string_view, 2> Times;  // each site's instant as typed, with instants
  const PassResult &Result;
  const RadiusSpread *Spread;             // with --uncertainty, else null
  const UncertaintyOptions *Uncertainty;  // likewise
};

// The pass from what the dialogue computed (the result and the spread its text comes
// from) and its answers as typed. Left, the globe in an orthographic view centred between
// the two sites, north up: a graticule every 15 degrees, longitudes counted from site 1's
// meridian, the equator dashed; each solved site a black dot with its latitude (and site
// 2 its longitude from site 1), the other triangle's site of a case-3 site a hollow dot,
// the great-circle arc between the sites with the typed distance, the point where the sun
// stands in the zenith (latitude the declination, west of site 1 by its hour angle) and at
// each site an arrow toward the sun's azimuth. Right, the section through the two sites
// and the centre: the radii to the sites, the angle D with its value, the arc of the
// distance, RE and the circumference. With a spread, below, the histogram of the sampled
// radii with the median, the 68 % and 95 % intervals shaded and the mean earth radius
// marked. Without a radius, the sites that were solved and the reason. A4 across (297 x
// 210 mm); without a spread 297 x 160 mm.
// A pass measured otherwise than plainly says so in its caption, which then takes two
// lines: each reading in its kind's word and unit, each site's instant as typed, and no
// declination where the instants give it. With instants site 2 and the other triangles lie
// where the sites' longitudes put them, and where the instants differ each site's sun is
// drawn in its zenith, labelled with the site. A spread by named sizes names them in its
// title.
std::string PassSvg(const PassPlot &pass);
