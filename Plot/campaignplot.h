// The picture of a campaign, as SVG: its schools on the globe, and its pairs' radii.
//
// Left, the schools on an orthographic view centred among their map positions, zoomed to
// them (a region where they lie close, the globe where they spread): each school a dot at
// its map position with its name, joined by its residual to its sun position (a ring; a
// noon reading's at its map longitude), a school left out crossed and named so; the pairs
// used as thin grey great-circle arcs (up to kDrawnPairs of them). Right, the histogram of
// the used pairs' radii with the network's radius, its 68 % band, the median, the mean
// earth radius and the ellipsoid's target marked; below it each pair's radius against its
// distance (up to kDrawnPairs points, every n-th pair beyond), the network's radius a
// line across. Names are the table's UTF-8, their first 18 letters, 3 mm high on A4,
// each put beside its dot where it overlaps no dot and no name placed before it. A4 across.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

inline constexpr std::size_t kDrawnPairs = 2000;

struct CampaignPlotSchool {
  std::string Name;
  double Latitude, Longitude;        // degrees, the map's
  bool HasSun;                       // the reading gave a position
  double SunLatitude, SunLongitude;  // degrees
  bool LeftOut;
};

struct CampaignPlotPair {
  std::size_t A, B;  // schools
  double Distance;   // km
  double Radius;     // km
};

struct CampaignPlot {
  std::vector<CampaignPlotSchool> Schools;
  std::vector<CampaignPlotPair> Pairs;  // the used ones
  bool HasRadius;
  double Radius, Margin, Median, Target;  // km; Margin 0 where there is none
};

std::string CampaignSvg(const CampaignPlot &plot);
