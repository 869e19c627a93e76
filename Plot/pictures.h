// The pictures: a pass of the dialogue, and the radii of a batch table, as SVG files.
//
// PassSvg draws a pass from what the dialogue computed (the RadiusSolution and the
// RadiusSpread its text comes from) and the six answers as typed. Left, the globe in an
// orthographic view centred between the two sites, north up: a graticule every 15
// degrees, longitudes counted from site 1's meridian (the hour angles give only their
// difference), the equator dashed; each solved site a black dot with its latitude (and
// site 2 its longitude from site 1), the other triangle's site of a case-3 site a hollow
// dot, the great-circle arc between the sites with the typed distance, the point where
// the sun stands in the zenith (latitude the declination, west of site 1 by its hour
// angle) and at each site an arrow toward the sun's azimuth. Right, the section through
// the two sites and the centre: the radii to the sites, the angle D with its value, the
// arc of the distance, RE and the circumference. With a spread, below, the histogram of
// the sampled radii with the median, the 68 % and 95 % intervals shaded and the mean earth
// radius marked. Without a radius, the sites that were solved and the reason. A4 across
// (297 x 210 mm); without a spread 297 x 160 mm.
// A pass measured otherwise (--compass, --stick, --times) says so in its caption, which
// then takes two lines: the sun's or the shadow's bearing, the shadow's length and each
// site's instant as typed, and no declination where the instants give it. With instants
// (Sites) site 2 and the other triangles lie where the sites' longitudes put them, and
// where the instants differ each site's sun is drawn in its zenith, labelled with the
// site. A spread by named sizes names them in its title.
// BatchSvg draws a table's radii, one a row in input order (NaN for a row without one):
// their histogram with the median, the interquartile range and the mean earth radius, the
// count of rows without a radius, and a strip of the rows' radii in input order; beyond
// kStripRows rows the strip shows kStripRows groups of neighbouring rows, each as the span
// of its radii. It reorders radii. The histogram's bins are as many as fit the count of
// radii (BinsForCount). With names, one a row and no more than kStripNames rows, the
// strip labels each row by its name (a table's UTF-8, its first 16 letters) and each dot
// has it in its title; else the strip numbers the rows. A4 across.
// PictureNameValid says whether every % of a --plot file name is followed by n or %;
// PictureFileName puts the pass number for %n and % for %%. WritePicture writes the
// picture to the file name and returns 0 or the system's error number;
// ReportPictureError writes "earthradius: NAME: reason" for it to standard error.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "Compute/observation.h"
#include "Compute/radius.h"
#include "Compute/sites.h"
#include "Compute/uncertainty.h"

inline constexpr std::size_t kStripRows = 400;
inline constexpr std::size_t kStripNames = 40;

struct PassPlot {
  std::uint64_t Pass;                               // from 1
  std::array<std::string_view, kFieldCount> Typed;  // the answers, in Field's order
  const Observation &Values;                        // the same in radians
  const RadiusSolution &Result;
  const RadiusSpread *Spread;             // with --uncertainty, else null
  const UncertaintyOptions *Uncertainty;  // likewise
  // Where the dialogue's options measure otherwise: the sites' suns and longitudes with
  // --times (Values then holds the azimuths and altitudes the computation took), else
  // null; the bearings' kind; the stick's height as given, whose shadows' lengths the
  // altitudes' texts are; each site's instant as typed.
  const SitesSolution *Sites = nullptr;
  bool Compass = false;
  std::string_view Stick{};
  std::array<std::string_view, 2> Times{};
};

std::string PassSvg(const PassPlot &pass);
std::string BatchSvg(std::span<double> radii, std::span<const std::string> names = {});

bool PictureNameValid(std::string_view pattern);
std::string PictureFileName(std::string_view pattern, std::uint64_t pass);
int WritePicture(const std::string &name, const std::string &svg);
void ReportPictureError(const std::string &name, int error);
