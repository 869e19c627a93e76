/*
 * Draws a campaign as one SVG page: a globe with the schools on the left, and on the right a
 * histogram of the pairs' radii above a plot of radius against distance. The map turns each
 * position into a vector on the sphere, chooses one view from all of them and projects everything
 * through it. Names are set one after another, each avoiding the boxes of the dots and names
 * already recorded, so the order of the schools decides which name gives way. Both charts take
 * their radius scale from the same bins, and they are drawn only if the campaign has a radius and
 * at least one pair.
 */
#include "Plot/campaignplot.h"

#include <algorithm>

#include "Arith/extended.h"
#include "Compute/histogram.h"
#include "Compute/radius.h"
#include "KernDos/realform.h"
#include "Mathe/mathe.h"
#include "Plot/chart.h"
#include "Plot/graticule.h"
#include "Plot/sphere.h"
#include "Plot/svg.h"

namespace {

constexpr int kWidth = 1188;
constexpr int kHeight = 840;
constexpr Extended kMapLeft = 16.0L, kMapTop = 64.0L, kMapRight = 724.0L, kMapBottom = 824.0L;
// The globe's centre is the middle of the map's rectangle: (16 + 724) / 2 = 370 and (64 + 824) / 2
// = 444. At its smallest the disc fits inside with some margin.
constexpr Extended kMapX = 370.0L, kMapY = 444.0L, kMapR = 340.0L;
constexpr Extended kChartLeft = 800.0L, kChartRight = 1160.0L;
constexpr Extended kBarsTop = 150.0L, kBarsBase = 380.0L;
constexpr Extended kScatterTop = 500.0L, kScatterBottom = 770.0L;
constexpr Extended kNameSize = 12.0L;  // 3 mm on A4
constexpr std::size_t kNameLetters = 18;
constexpr int kArcSteps = 24;

// Takes degrees and converts them to radians for OnSphere.
Vec3 Place(double latitude, double longitude) {
  return OnSphere((Extended)latitude * kDegree, (Extended)longitude * kDegree);
}

std::string Fixed(Extended value, int decimals) { return FixedRealText(value, 1, decimals); }

// Centred on the mean of the map positions, zoomed so that the school farthest from the
// centre stands at nine tenths of the map's radius, at most eight times the globe's.
View MapView(const CampaignPlot &plot) {
  // The positions are averaged as vectors, which has no trouble at the poles or at the 180 degree
  // meridian, where averaged longitudes would go wrong.
  Vec3 sum{0.0L, 0.0L, 0.0L}, centre;
  for (const CampaignPlotSchool &s : plot.Schools)
    sum = Sum(sum, 1.0L, Place(s.Latitude, s.Longitude));
  // The sum has no direction without schools or when they cancel out, as two opposite ones do;
  // latitude 0, longitude 0 then serves as the centre.
  if (!Unit(sum, centre))
    centre = Place(0.0, 0.0);
  // Holds the smallest cosine of the angle to the centre, so it belongs to the school farthest
  // away.
  Extended nearest = 1.0L;
  for (const CampaignPlotSchool &s : plot.Schools)
    nearest = Least(nearest, Dot(centre, Place(s.Latitude, s.Longitude)));
  Extended r = kMapR;
  // A cosine of 0 or less means a school a quarter circle away or more, and the whole globe is
  // shown. A cosine of 1 means every school is at the centre; leaving it out avoids dividing by a
  // zero sine.
  if (IsGreater(nearest, 0.0L) && IsLess(nearest, 1.0L)) {
    Extended sine = ExtendedSqrt(1.0L - nearest * nearest);
    // A farthest school at 10 degrees has the sine 0.1736, so r = 306 / 0.1736, about 1762. At 3
    // degrees the formula gives about 5800, cut to 2720; where the sine exceeds 0.9, r stays at
    // 340.
    r = Least(Most(kMapR, kMapR * 0.9 / sine), kMapR * 8.0L);
  }
  return ViewOn(centre, kMapX, kMapY, r);
}

// The great circle from a to b as points, by the normalised chord.
std::vector<Vec3> Arc(const Vec3 &a, const Vec3 &b) {
  // The points divide the straight chord evenly and are then pushed out to the sphere, so their
  // angles are not quite equal. For opposite places the middle of the chord has no direction, and
  // that point is skipped.
  std::vector<Vec3> points;
  for (int i = 0; i <= kArcSteps; ++i) {
    Extended t = (Extended)i / (Extended)kArcSteps;
    Vec3 p;
    if (Unit(Sum(Sum({0.0L, 0.0L, 0.0L}, 1.0L - t, a), t, b), p))
      points.push_back(p);
  }
  return points;
}

// In page units, with Top smaller than Bottom since y grows downward.
struct Box {
  Extended Left, Top, Right, Bottom;
};

// The comparisons are strict: boxes that only touch do not overlap.
bool Overlaps(const Box &a, const Box &b) {
  return IsLess(a.Left, b.Right) && IsLess(b.Left, a.Right) && IsLess(a.Top, b.Bottom) &&
         IsLess(b.Top, a.Bottom);
}

// Counts UTF-8 characters by skipping the continuation bytes, those of the form 10xxxxxx: a
// two-byte letter such as an umlaut counts once.
std::size_t LetterCount(const std::string &text) {
  std::size_t n = 0;
  for (char c : text)
    n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// A name beside its dot: right, left, above or below, the first place that overlaps no
// name placed before and stays on the map; else the right.
void DrawName(Svg &svg, std::vector<Box> &placed, const PagePoint &q, const std::string &name) {
  const std::string shown = NameLetters(name, kNameLetters);
  // A name longer than kNameLetters is measured as 19 letters, one more than the limit, however
  // long it is.
  const Extended w = TextWidth(
                     LetterCount(name) > kNameLetters ? kNameLetters + 1 : LetterCount(name),
                     kNameSize, false),
                 h = kNameSize;
  const Extended x = q.X, y = q.Y;
  // The dot's own box, already in placed, reaches 4 units from its centre. Each candidate keeps at
  // least 6 units away, so a name never collides with its own dot; a smaller gap than 4 would rule
  // out every place.
  const Box candidates[] = {{x + 6.0L, y - 8.0L, x + 6.0L + w, y + 4.0L},
                            {x - 6.0L - w, y - 8.0L, x - 6.0L, y + 4.0L},
                            {x - w * 0.5L, y - 8.0L - h, x + w * 0.5L, y - 8.0L},
                            {x - w * 0.5L, y + 7.0L, x + w * 0.5L, y + 7.0L + h}};
  // Stays in force if no candidate passes, so a name is drawn in any case, even over another one.
  Box chosen = candidates[0];
  for (const Box &box : candidates) {
    bool inside = !IsLess(box.Left, kMapLeft) && !IsGreater(box.Right, kMapRight) &&
                  !IsLess(box.Top, kMapTop) && !IsGreater(box.Bottom, kMapBottom);
    bool free = std::none_of(placed.begin(), placed.end(),
                             [&](const Box &other) { return Overlaps(box, other); });
    if (inside && free) {
      chosen = box;
      break;
    }
  }
  // The box is recorded even when it is the fallback, so that later names avoid it too.
  placed.push_back(chosen);
  // All four places are expressed as a left edge, so the text starts at Left whichever was chosen;
  // the baseline lies 2 units above the box's bottom.
  SvgText(svg, chosen.Left, chosen.Bottom - 2.0L, Attr("class", "small halo"), shown);
}

void DrawMap(Svg &svg, const CampaignPlot &plot) {
  const View view = MapView(plot);
  // A zoomed globe can have a radius of 2720 units, far more than the page; the clip keeps the
  // disc, the graticule and the arcs inside the map's rectangle.
  SvgOpen(svg, "clipPath", Attr("id", "map"));
  SvgEmpty(svg, "rect",
           Attr("x", Num(kMapLeft)) + Attr("y", Num(kMapTop)) +
               Attr("width", Num(kMapRight - kMapLeft)) +
               Attr("height", Num(kMapBottom - kMapTop)));
  SvgClose(svg, "clipPath");
  SvgOpen(svg, "g", Attr("id", "schools") + Attr("clip-path", "url(#map)"));
  SvgEmpty(svg, "circle",
           Attr("class", "disc") + Attr("cx", Num(view.X)) + Attr("cy", Num(view.Y)) +
               Attr("r", Num(view.R)));
  DrawGraticule(svg, view);
  // Above kDrawnPairs the lines are left out altogether, not thinned as the dots of the distance
  // chart are.
  if (plot.Pairs.size() <= kDrawnPairs) {
    SvgOpen(svg, "g",
            Attr("id", "pairs") + Attr("fill", "none") + Attr("stroke", "#aaa") +
                Attr("stroke-width", "0.5"));
    for (const CampaignPlotPair &p : plot.Pairs) {
      // A and B are positions in plot.Schools and must be valid there.
      const CampaignPlotSchool &a = plot.Schools[p.A], &b = plot.Schools[p.B];
      DrawCurve(svg, view, Arc(Place(a.Latitude, a.Longitude), Place(b.Latitude, b.Longitude)), "");
    }
    SvgClose(svg, "g");
  }
  // The dots first, so that no name covers one.
  std::vector<Box> placed;
  // All dots are recorded before the first name is set; a name then avoids the dots of schools
  // that come later in the list as well.
  for (const CampaignPlotSchool &s : plot.Schools)
    if (PagePoint q = OnPage(view, Place(s.Latitude, s.Longitude)); q.Near)
      placed.push_back(
          {(Extended)q.X - 4.0L, (Extended)q.Y - 4.0L, (Extended)q.X + 4.0L, (Extended)q.Y + 4.0L});
  for (const CampaignPlotSchool &s : plot.Schools) {
    PagePoint q = OnPage(view, Place(s.Latitude, s.Longitude));
    if (!q.Near)
      continue;
    if (s.HasSun) {
      // The sun's place is projected by itself and may be hidden although the school is visible;
      // then neither line nor ring is drawn.
      PagePoint sun = OnPage(view, Place(s.SunLatitude, s.SunLongitude));
      if (sun.Near) {
        SvgEmpty(svg, "line",
                 Attr("class", "line") + Attr("x1", Num(q.X)) + Attr("y1", Num(q.Y)) +
                     Attr("x2", Num(sun.X)) + Attr("y2", Num(sun.Y)));
        SvgEmpty(svg, "circle",
                 Attr("class", "other") + Attr("cx", Num(sun.X)) + Attr("cy", Num(sun.Y)) +
                     Attr("r", "3.5"));
      }
    }
    SvgElement(svg, "circle",
               Attr("class", "site") + Attr("cx", Num(q.X)) + Attr("cy", Num(q.Y)) + Attr("r", "3"),
               "<title>" + NameLetters(s.Name, 200) + "</title>");
    if (s.LeftOut) {
      std::string d;
      const Extended x = q.X, y = q.Y;
      MoveTo(d, x - 7.0L, y - 7.0L);
      LineTo(d, x + 7.0L, y + 7.0L);
      MoveTo(d, x - 7.0L, y + 7.0L);
      LineTo(d, x + 7.0L, y - 7.0L);
      SvgEmpty(svg, "path", Attr("class", "line") + Attr("d", d));
    }
    DrawName(svg, placed, q, s.LeftOut ? s.Name + " (left out)" : s.Name);
  }
  SvgClose(svg, "g");
  SvgText(svg, kMapLeft, kMapBottom + 12.0L, Attr("class", "small"),
          Letters("dot: the map's place; ring: the sun's; cross: left out; grey: the pairs used"));
}

// The four marks' labels a line apart, each on the side that keeps it on the chart.
void DrawMarks(Svg &svg, const CampaignPlot &plot, const Scale &scale, Extended top,
               Extended bottom) {
  struct Mark {
    double Value;
    const char *Style;
    std::string Label;
  };
  const Mark marks[] = {{plot.Radius, "line", "RE " + Km(plot.Radius)},
                        {plot.Median, "dashed", "median " + Km(plot.Median)},
                        {plot.Target, "dotted", "target " + Km(plot.Target)},
                        {kMeanEarthRadius, "thin", "mean earth radius " + Km(kMeanEarthRadius)}};
  // The labels climb from the chart's top: with top = 150 their baselines are 142, 128, 114 and
  // 100, which stays below the heading at 76. A fifth mark would need more room.
  Extended y = top - 8.0L;
  for (const Mark &m : marks) {
    DrawMark(svg, scale, m.Value, y - 10.0L, bottom, m.Style, {m.Label, y, 1});
    y -= 14.0L;
  }
}

// Sorts the caller's vector in place, since the quantiles need ascending values, and expects at
// least one radius.
void DrawRadii(Svg &svg, const CampaignPlot &plot, std::vector<double> &radii) {
  std::sort(radii.begin(), radii.end());
  // The outer 2 % at each end may fall off the scale, but the campaign's radius and the target are
  // always taken in: with a 2 % quantile of 6200 and a target of 6100 the scale starts from 6100.
  double low = std::min({SortedQuantile(radii, 0.02), plot.Radius, plot.Target});
  double high = std::max({SortedQuantile(radii, 0.98), plot.Radius, plot.Target});
  RadiusHistogram h = BinRadii(radii, low, high, BinsForCount(radii.size()));
  SvgText(svg, kChartLeft, kBarsTop - 74.0L, Attr("class", "bold"),
          Letters("The pairs' radii (" + std::to_string(radii.size()) + ")"));
  // Radii too far apart for bins of doubles give no scale: neither the bars nor the radii
  // against distance, which share it, are drawn.
  if (!h.Drawn) {
    SvgText(svg, kChartLeft, kBarsTop, Attr("class", "small"),
            Letters("The radii lie too far apart to draw."));
    return;
  }
  Scale across = HistogramScale(h, kChartLeft, kChartRight);
  // Without a positive margin there is no band to shade.
  if (plot.Margin > 0.0)
    DrawBand(svg, across, (double)((Extended)plot.Radius - plot.Margin),
             (double)((Extended)plot.Radius + plot.Margin), kBarsTop, kBarsBase, "band68");
  DrawBars(svg, h, across, kBarsBase, kBarsBase - kBarsTop, "pairs");
  DrawAxis(svg, h, across, kBarsBase);
  DrawMarks(svg, plot, across, kBarsTop, kBarsBase);
  if (h.Below + h.Above)
    SvgText(svg, kChartLeft, kBarsBase + 40.0L, Attr("class", "small"),
            Letters(std::to_string(h.Below + h.Above) + " beyond the scale"));

  // Each pair's radius against its distance, on the histogram's scale of radii upward.
  Scale up = HistogramScale(h, kScatterBottom, kScatterTop);
  double longest = 0.0;
  for (const CampaignPlotPair &p : plot.Pairs)
    longest = std::max(longest, p.Distance);
  // The axis ends at the first multiple of the step beyond the longest distance: 7300 km gives
  // steps of 2000 and 3 + 1 = 4 of them, so it runs to 8000. The added step also keeps the axis
  // from having zero length when every distance is 0.
  const double step = longest > 10000.0 ? 5000.0 : longest > 4000.0 ? 2000.0 : 1000.0;
  const int ticks = (int)((Extended)longest / step) + 1;
  Scale along{0.0L, (Extended)(ticks * step), kChartLeft, kChartRight};
  SvgText(svg, kChartLeft, kScatterTop - 16.0L, Attr("class", "bold"),
          Letters("Radius against distance"));
  std::string d;
  MoveTo(d, kChartLeft, kScatterTop);
  LineTo(d, kChartLeft, kScatterBottom);
  LineTo(d, kChartRight, kScatterBottom);
  SvgEmpty(svg, "path", Attr("class", "line") + Attr("d", d));
  for (int i = 0; i <= ticks; ++i) {
    Extended x = OnScale(along, i * step);
    SvgText(svg, x, kScatterBottom + 16.0L, Attr("class", "small middle"),
            Letters(Fixed((Extended)(i * step), 0)));
  }
  SvgText(svg, kChartRight, kScatterBottom + 32.0L, Attr("class", "small end"),
          Letters("distance in km"));
  for (double value : {low, high})
    SvgText(svg, kChartLeft - 4.0L, OnScale(up, value) + 4.0L, Attr("class", "small end"),
            Letters(Fixed(value, 0)));
  // The dashed line carries the campaign's radius across, so that a drift of the dots with
  // distance shows against it.
  Extended level = OnScale(up, plot.Radius);
  SvgEmpty(svg, "line",
           Attr("class", "dashed") + Attr("x1", Num(kChartLeft)) + Attr("y1", Num(level)) +
               Attr("x2", Num(kChartRight)) + Attr("y2", Num(level)));
  // Thins the dots to at most kDrawnPairs: with fewer pairs than that the quotient is 0 and each
  // pair is visited, while from there on every second, third and so on is taken.
  const std::size_t every = plot.Pairs.size() / kDrawnPairs + 1;
  SvgOpen(svg, "g", Attr("id", "scatter"));
  for (std::size_t i = 0; i < plot.Pairs.size(); i += every) {
    // Read from plot.Pairs and not from the sorted radii, whose order no longer matches the
    // distances.
    const CampaignPlotPair &p = plot.Pairs[i];
    if (!WithinScale(up, p.Radius))
      continue;
    SvgEmpty(svg, "circle",
             Attr("class", "site") + Attr("cx", Num(OnScale(along, p.Distance))) +
                 Attr("cy", Num(OnScale(up, p.Radius))) + Attr("r", "1.2"));
  }
  SvgClose(svg, "g");
}

}  // namespace

std::string CampaignSvg(const CampaignPlot &plot) {
  Svg svg;
  std::string title = "Campaign of " + std::to_string(plot.Schools.size()) + " schools";
  if (plot.HasRadius)
    title += ": RE = " + Fixed(plot.Radius, 0) +
             (plot.Margin > 0.0 ? " +- " + Fixed(plot.Margin, 0) + " km (68 %)" : " km");
  SvgBegin(svg, kWidth, kHeight, title);
  SvgText(svg, kMapLeft, 40.0L, Attr("class", "title"), Letters(title));
  DrawMap(svg, plot);
  // A separate copy, because DrawRadii sorts it and the plot is const.
  std::vector<double> radii;
  for (const CampaignPlotPair &p : plot.Pairs)
    radii.push_back(p.Radius);
  // The test for an empty list protects the quantiles in DrawRadii; without it they would be asked
  // of no values.
  if (plot.HasRadius && !radii.empty())
    DrawRadii(svg, plot, radii);
  SvgEnd(svg);
  return svg.Text;
}
