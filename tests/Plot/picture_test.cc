// The pictures read back: the sites, the sun's zenith point and the arc where the sphere's
// own geometry puts them (worked out here with the C library, independently of the
// program's projection), the arrows along the great circle toward the sun, the bars
// adding up to the samples and the rows.
#include "Plot/batchplot.h"
#include "Plot/campaignplot.h"
#include "Plot/passplot.h"
#include "Plot/pictures.h"

#include "Compute/pass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/armed.h"

namespace {

// A pass measured plainly, the six values as typed.
PassResult Plain(const TypedObservation &typed) {
  Pass pass;
  pass.Typed = typed;
  return ComputePass(pass);
}

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// One element of the picture: its tag, attributes and the text up to its end.
struct Element {
  std::string Tag;
  std::map<std::string, std::string> Attributes;
  std::string Content;
  double Number(const std::string &name) const {
    auto found = Attributes.find(name);
    EXPECT_NE(found, Attributes.end()) << Tag << " has no " << name;
    return found == Attributes.end() ? std::nan("") : std::stod(found->second);
  }
};

std::vector<Element> Elements(const std::string &svg) {
  std::vector<Element> elements;
  static const std::regex tag(R"(<([a-z]+)((?:\s+[a-z][a-z0-9-]*="[^"]*")*)\s*(/?)>)");
  static const std::regex attribute(R"re(([a-z][a-z0-9-]*)="([^"]*)")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tag); it != std::sregex_iterator();
       ++it) {
    Element e{(*it)[1], {}, {}};
    std::string attributes = (*it)[2];
    for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
         a != std::sregex_iterator(); ++a)
      e.Attributes[(*a)[1]] = (*a)[2];
    if ((*it)[3].length() == 0) {
      std::size_t from = static_cast<std::size_t>(it->position() + it->length());
      std::size_t end = svg.find("</" + e.Tag + ">", from);
      e.Content = svg.substr(from, end == std::string::npos ? 0 : end - from);
    }
    elements.push_back(e);
  }
  return elements;
}

const Element *ById(const std::vector<Element> &elements, const std::string &id) {
  for (const Element &e : elements) {
    auto found = e.Attributes.find("id");
    if (found != e.Attributes.end() && found->second == id)
      return &e;
  }
  return nullptr;
}

std::vector<std::pair<double, double>> Points(const Element &e) {
  std::vector<std::pair<double, double>> points;
  std::string text = e.Attributes.at("points");
  for (std::size_t at = 0; at < text.size();) {
    std::size_t comma = text.find(',', at), space = text.find(' ', comma);
    if (space == std::string::npos)
      space = text.size();
    points.emplace_back(std::stod(text.substr(at, comma - at)),
                        std::stod(text.substr(comma + 1, space - comma - 1)));
    at = space + 1;
  }
  return points;
}

struct V {
  double x, y, z;
};
V On(double lat, double lon) {
  return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}
double Dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V Cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V Scaled(V a, double f) { return {a.x * f, a.y * f, a.z * f}; }
V Plus(V a, V b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V Unit(V a) { return Scaled(a, 1.0 / std::sqrt(Dot(a, a))); }

// The orthographic view of the globe as the picture draws it: centred on c, north up,
// about the globe circle's centre with its radius.
struct Ortho {
  V c, east, north;
  double x, y, r;
  std::pair<double, double> Page(V p) const {
    return {x + r * Dot(p, east), y - r * Dot(p, north)};
  }
  // The page's direction of a direction d at p.
  std::pair<double, double> Direction(V d) const {
    double dx = Dot(d, east), dy = -Dot(d, north), n = std::hypot(dx, dy);
    return {dx / n, dy / n};
  }
  // A near-side point back from the page.
  V Back(double px, double py) const {
    double a = (px - x) / r, b = (y - py) / r;
    return Plus(Plus(Scaled(east, a), Scaled(north, b)),
                Scaled(c, std::sqrt(std::fmax(0.0, 1.0 - a * a - b * b))));
  }
};

Ortho ViewOf(const std::vector<Element> &elements, V centre) {
  const Element *globe = ById(elements, "globe");
  EXPECT_NE(globe, nullptr);
  V east = std::hypot(centre.x, centre.y) > 0 ? Unit({-centre.y, centre.x, 0.0}) : V{0, 1, 0};
  return {centre,
          east,
          Cross(centre, east),
          globe->Number("cx"),
          globe->Number("cy"),
          globe->Number("r")};
}

// The sun's azimuth (from the south, positive to the west) and altitude at a site of
// latitude lat where its hour angle is t, for declination d: spherical astronomy's own
// formulas, the observation a site would make.
void Observe(double lat, double t, double d, double &azimuth, double &altitude) {
  altitude = std::asin(std::sin(lat) * std::sin(d) + std::cos(lat) * std::cos(d) * std::cos(t));
  azimuth = std::atan2(std::sin(t), std::sin(lat) * std::cos(t) - std::cos(lat) * std::tan(d));
}

// Two sites on the sphere, the sun's declination and its hour angle at site 1.
struct World {
  double lat1, lat2, east, declination, hour1;  // degrees; east: site 2's longitude from site 1
};

class Picture : public Armed {};

// Observations made from known sites: the picture puts the sites where they are, the sun
// in the zenith where its declination and hour angle put it, and the arc on the great
// circle between the sites, from one to the other.
TEST_F(Picture, SitesSunAndArcWhereTheSphereHasThem) {
  const World worlds[] = {
      {51.4, 41.0, 21.9, 1.13, 5.5},  // the defaults, about
      {-33.9, -37.8, -6.3, -21.19, 10.0},
      {60.0, -10.0, 75.0, 23.0, -30.0},  // far apart, across the equator
      {70.6, 70.6, -117.0, 0.0, 58.5},   // near the pole
  };
  for (const World &w : worlds) {
    const double t1 = w.hour1 * kDeg, t2 = (w.hour1 + w.east) * kDeg, d = w.declination * kDeg;
    double a1, h1, a2, h2;
    Observe(w.lat1 * kDeg, t1, d, a1, h1);
    Observe(w.lat2 * kDeg, t2, d, a2, h2);
    const V p1 = On(w.lat1 * kDeg, 0.0), p2 = On(w.lat2 * kDeg, w.east * kDeg);
    const double distance = std::acos(Dot(p1, p2)) * 6371.0;
    TypedObservation typed{a1 / kDeg, h1 / kDeg, a2 / kDeg, h2 / kDeg, distance, w.declination};
    const PassResult result = Plain(typed);
    const RadiusSolution &r = result.Radius;
    ASSERT_EQ(r.Reason, NoRadius::None) << w.lat1;
    PassPlot plot{1, {}, {"1", "1", "1", "1", "1", "1"}, {}, {}, result, nullptr, nullptr};
    std::vector<Element> svg = Elements(PassSvg(plot));

    const Ortho view = ViewOf(svg, Unit(Plus(p1, p2)));
    const V sun = On(d, -t1);
    struct Expected {
      const char *id;
      V at;
    };
    for (const Expected &e :
         {Expected{"site1", p1}, Expected{"site2", p2}, Expected{"subsolar", sun}}) {
      const Element *dot = ById(svg, e.id);
      ASSERT_NE(dot, nullptr) << e.id;
      auto [x, y] = view.Page(e.at);
      EXPECT_NEAR(dot->Number("cx"), x, 0.05) << w.lat1 << " " << e.id;
      EXPECT_NEAR(dot->Number("cy"), y, 0.05) << w.lat1 << " " << e.id;
    }
    const Element *arc = ById(svg, "arc");
    ASSERT_NE(arc, nullptr);
    auto points = Points(*arc);
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points.front().first, ById(svg, "site1")->Number("cx"));
    EXPECT_EQ(points.front().second, ById(svg, "site1")->Number("cy"));
    EXPECT_EQ(points.back().first, ById(svg, "site2")->Number("cx"));
    EXPECT_EQ(points.back().second, ById(svg, "site2")->Number("cy"));
    // Each point back on the sphere: in the plane of the great circle, between the sites.
    const V normal = Unit(Cross(p1, p2));
    const double span = std::acos(Dot(p1, p2));
    for (auto [x, y] : points) {
      V p = view.Back(x, y);
      EXPECT_NEAR(Dot(p, normal), 0.0, 1e-3) << w.lat1;
      EXPECT_LE(std::acos(std::fmin(1.0, Dot(p, p1))) + std::acos(std::fmin(1.0, Dot(p, p2))),
                span + 2e-3);
    }
  }
}

// Sites that saw the sun each at its own instant (--times): site 2 where the longitudes put
// it, and each instant's sun in its zenith, at its declination and west of Greenwich by its
// hour angle there.
TEST_F(Picture, SitesAtTheirOwnInstantsAndEachSun) {
  struct Case {
    double lat1, lon1, lat2, lon2;  // degrees, east positive
    const char *when1, *when2;
  };
  const Case cases[] = {
      {53.55, 9.99, 41.90, 12.50, "2026-04-22T10:30Z", "2026-04-22T12:45Z"},
      {-33.9, 18.4, -26.2, 28.0, "2023-12-21T09:00Z", "2023-12-21T12:30Z"},
  };
  for (const Case &c : cases) {
    Pass pass;
    pass.How.Sun = SunBy::Instants;
    ASSERT_TRUE(ParseInstant(c.when1, pass.Time1));
    ASSERT_TRUE(ParseInstant(c.when2, pass.Time2));
    const double lat[2] = {c.lat1 * kDeg, c.lat2 * kDeg}, lon[2] = {c.lon1 * kDeg, c.lon2 * kDeg};
    double seen[2][2], declination[2], greenwich[2];
    for (int k = 0; k < 2; ++k) {
      SunPlace sun = SunPlaceAt(k == 0 ? pass.Time1 : pass.Time2);
      declination[k] = sun.Declination * kDeg;
      greenwich[k] = sun.GreenwichHourAngle * kDeg;
      Observe(lat[k], greenwich[k] + lon[k], declination[k], seen[k][0], seen[k][1]);
    }
    const V p1 = On(lat[0], 0.0), p2 = On(lat[1], lon[1] - lon[0]);
    pass.Typed = {seen[0][0] / kDeg,
                  seen[0][1] / kDeg,
                  seen[1][0] / kDeg,
                  seen[1][1] / kDeg,
                  std::acos(Dot(p1, p2)) * 6371.0,
                  0.0};
    PassResult sites = ComputePass(pass);
    ASSERT_EQ(sites.Radius.Reason, NoRadius::None) << c.when1;
    PassPlot plot{1,       pass.How, {"1", "1", "1", "1", "1", ""}, {}, {c.when1, c.when2}, sites,
                  nullptr, nullptr};
    std::string text = PassSvg(plot);
    std::vector<Element> svg = Elements(text);
    const Ortho view = ViewOf(svg, Unit(Plus(p1, p2)));
    struct Expected {
      const char *id;
      V at;
    };
    for (const Expected &e : {Expected{"site1", p1}, Expected{"site2", p2},
                              Expected{"subsolar", On(declination[0], -greenwich[0] - lon[0])},
                              Expected{"subsolar2", On(declination[1], -greenwich[1] - lon[0])}}) {
      const Element *dot = ById(svg, e.id);
      ASSERT_NE(dot, nullptr) << e.id;
      auto [x, y] = view.Page(e.at);
      EXPECT_NEAR(dot->Number("cx"), x, 0.05) << c.when1 << " " << e.id;
      EXPECT_NEAR(dot->Number("cy"), y, 0.05) << c.when1 << " " << e.id;
    }
    // Each sun's label on its side away from the other sun, so that the two never meet.
    const Element *suns[2] = {ById(svg, "subsolar"), ById(svg, "subsolar2")};
    for (int k = 0; k < 2; ++k) {
      const std::string name = "sun at site " + std::to_string(k + 1) + "'s instant";
      const Element *label = nullptr;
      for (const Element &e : svg)
        if (e.Tag == "text" && e.Content == name)
          label = &e;
      ASSERT_NE(label, nullptr) << c.when1 << " " << name;
      EXPECT_EQ(label->Number("x") < suns[k]->Number("cx"),
                suns[k]->Number("cx") < suns[1 - k]->Number("cx"))
          << c.when1 << " " << name;
    }
    // The caption gives the instants and no declination, which they gave.
    EXPECT_NE(text.find(std::string("at ") + c.when2), std::string::npos);
    EXPECT_EQ(text.find("declination"), std::string::npos);
  }
}

// Each arrow leaves its site along the great circle toward the point where the sun stands
// in the zenith: the direction of the sun's azimuth is the direction to that point.
TEST_F(Picture, ArrowsPointAlongTheGreatCircleToTheSun) {
  const TypedObservation cases[] = {
      {7.2, 39.5, 39.1, 43.0, 2035.0, 1.13},
      {-175.4, 77.28, -157.07, 72.21, 713.4, -21.19},
      {125.0, 4.0, 110.0, 9.0, 2035.0, 20.0},  // two triangles at both sites
      {60.0, 10.0, -60.0, 10.0, 10000.0, 0.0},
  };
  for (const TypedObservation &typed : cases) {
    const PassResult result = Plain(typed);
    const RadiusSolution &r = result.Radius;
    ASSERT_EQ(r.Reason, NoRadius::None) << typed.Azimuth1;
    PassPlot plot{1, {}, {"1", "1", "1", "1", "1", "1"}, {}, {}, result, nullptr, nullptr};
    std::vector<Element> svg = Elements(PassSvg(plot));
    const double t1 = r.Site1.HourAngle;
    const V p[2] = {On(r.Site1.Latitude, 0.0), On(r.Site2.Latitude, r.Site2.HourAngle - t1)};
    const Ortho view = ViewOf(svg, Unit(Plus(p[0], p[1])));
    const V sun = On(result.Taken.Radians.Declination, -t1);
    for (int k = 0; k < 2; ++k) {
      const Element *arrow = ById(svg, "arrow" + std::to_string(k + 1));
      ASSERT_NE(arrow, nullptr) << k;
      double dx = arrow->Number("x2") - arrow->Number("x1"),
             dy = arrow->Number("y2") - arrow->Number("y1");
      double length = std::hypot(dx, dy);
      auto [ex, ey] = view.Direction(Plus(sun, Scaled(p[k], -Dot(sun, p[k]))));
      EXPECT_NEAR(dx / length * ex + dy / length * ey, 1.0, 1e-4)
          << typed.Azimuth1 << " site " << k + 1;
      // And the sun stands as high over the site as was typed: 90 degrees less the arc.
      double altitude = kPi / 2.0 - std::acos(Dot(sun, p[k]));
      EXPECT_NEAR(altitude / kDeg, k == 0 ? typed.Altitude1 : typed.Altitude2, 1e-9)
          << typed.Azimuth1;
    }
    // The triangles not taken, hollow where they lie on the near side.
    const SiteSolution *sites[2] = {&r.Site1, &r.Site2};
    for (int k = 0; k < 2; ++k) {
      const Element *other = ById(svg, "site" + std::to_string(k + 1) + "-other");
      if (!sites[k]->HasOther) {
        EXPECT_EQ(other, nullptr);
        continue;
      }
      V at = On(sites[k]->OtherLatitude, sites[k]->OtherHourAngle - t1);
      if (Dot(at, view.c) < 0.0) {
        EXPECT_EQ(other, nullptr);
        continue;
      }
      ASSERT_NE(other, nullptr);
      auto [x, y] = view.Page(at);
      EXPECT_NEAR(other->Number("cx"), x, 0.01);
      EXPECT_NEAR(other->Number("cy"), y, 0.01);
    }
  }
}

// The bars' counts, read from their titles, and the samples beyond them add up to the
// samples with a radius; each bar is as tall as its count, the tallest full height.
void ExpectBars(const std::vector<Element> &svg, std::uint64_t total, const std::string &what) {
  std::uint64_t counted = 0, most = 0;
  double tallest = 0.0;
  std::vector<std::pair<std::uint64_t, double>> bars;
  static const std::regex title("<title>([0-9]+) ([a-z]+) from ");
  for (const Element &e : svg) {
    if (e.Tag != "rect" || e.Attributes.count("class") == 0 || e.Attributes.at("class") != "bar")
      continue;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(e.Content, m, title)) << e.Content;
    EXPECT_EQ(m[2], what);
    std::uint64_t n = std::stoull(m[1]);
    counted += n;
    most = std::max(most, n);
    tallest = std::max(tallest, e.Number("height"));
    bars.emplace_back(n, e.Number("height"));
  }
  ASSERT_FALSE(bars.empty());
  for (auto [n, height] : bars)
    EXPECT_NEAR(height, tallest * static_cast<double>(n) / static_cast<double>(most), 0.006);
  EXPECT_EQ(counted, total);
}

TEST_F(Picture, HistogramOfTheSamples) {
  const TypedObservation typed{7.2, 39.5, 39.1, 43.0, 2035.0, 45.0};
  const UncertaintyOptions options{10.0, 5.0, 20001, 17};
  RadiusSpread spread = SampleRadius(typed, options, 3);
  ASSERT_GT(spread.Unsolved, 0u);
  const PassResult result = Plain(typed);
  PassPlot plot{1,       {},      {"7.2", "39.5", "39.1", "43.0", "2035", "45"}, {}, {}, result,
                &spread, &options};
  std::string text = PassSvg(plot);
  ExpectBars(Elements(text), spread.Solved - spread.Histogram.Below - spread.Histogram.Above,
             "samples");
  EXPECT_NE(text.find("samples without a radius: " + std::to_string(spread.Unsolved)),
            std::string::npos);
  EXPECT_NE(text.find("beyond the picture: " +
                      std::to_string(spread.Histogram.Below + spread.Histogram.Above)),
            std::string::npos);
}

// A table's radii: the bars count the rows with a radius, the strip has a dot a row in
// input order, higher for a larger radius, and a cross under it for each row without.
TEST_F(Picture, RowsOfATable) {
  const double none = std::numeric_limits<double>::quiet_NaN();
  const std::vector<double> rows = {6385.4, 6250.0, none,   6500.5, 6371.0,
                                    6300.0, none,   6420.0, 6330.3, 6390.0};
  std::vector<double> radii = rows;
  std::vector<Element> svg = Elements(BatchSvg(radii));
  ExpectBars(svg, 8, "rows");
  const Element *group = ById(svg, "strip");
  ASSERT_NE(group, nullptr);
  std::vector<Element> strip = Elements(group->Content);
  std::vector<const Element *> dots;
  int crosses = 0;
  for (const Element &e : strip) {
    if (e.Tag == "circle")
      dots.push_back(&e);
    if (e.Tag == "path")
      ++crosses;
  }
  EXPECT_EQ(crosses, 2);
  ASSERT_EQ(dots.size(), 8u);
  std::vector<double> solved;
  for (double r : rows)
    if (!std::isnan(r))
      solved.push_back(r);
  for (std::size_t i = 0; i + 1 < dots.size(); ++i) {
    EXPECT_LT(dots[i]->Number("cx"), dots[i + 1]->Number("cx"));
    for (std::size_t j = 0; j < dots.size(); ++j) {
      if (solved[i] < solved[j]) {
        EXPECT_GT(dots[i]->Number("cy"), dots[j]->Number("cy")) << i << " " << j;
      }
    }
  }
}

// Beyond kStripRows rows the strip has a mark a group of neighbouring rows, a line over
// the span of the group's radii (or a dot where the span is too short to see); the bars
// still count every row.
TEST_F(Picture, ManyRowsInGroups) {
  std::vector<double> radii;
  for (int i = 0; i < 2000; ++i)
    radii.push_back(6000.0 + (i % 2 ? 500.0 : 0.0) + i * 0.25);
  std::vector<Element> svg = Elements(BatchSvg(radii));
  ExpectBars(svg, 2000, "rows");
  const Element *group = ById(svg, "strip");
  ASSERT_NE(group, nullptr);
  std::size_t marks = 0, lines = 0;
  for (const Element &e : Elements(group->Content)) {
    marks += e.Tag == "circle" || e.Tag == "line";
    lines += e.Tag == "line";
  }
  EXPECT_EQ(marks, kStripRows);
  EXPECT_EQ(lines, kStripRows);
}

// Radii up to near the largest double have no bins to draw; the picture says so, under
// the armed traps.
TEST_F(Picture, RadiiUpToTheLargestDouble) {
  std::vector<double> radii = {1e-300, 1.7976931315198606e308,
                               std::numeric_limits<double>::quiet_NaN()};
  const std::string svg = BatchSvg(radii);
  EXPECT_NE(svg.find("The radii lie too far apart to draw."), std::string::npos);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

// A campaign whose radii no bins of doubles hold (a network radius of +Inf, as two
// schools almost opposite give it, or pairs' radii from 1e-300 to the largest double)
// says so on its chart, with the x87's faults armed, where dividing by the empty scale
// faulted.
TEST_F(Picture, CampaignRadiiTooFarApartToDraw) {
  struct Case {
    double radius;
    std::vector<double> pairs;
  };
  const Case cases[] = {
      {HUGE_VAL, {3.9290537411692568e16}},
      {6371.0, {1e-300, 1.7976931315198606e308}},
  };
  for (const Case &c : cases) {
    CampaignPlot plot{};
    plot.Schools = {{"A", -11.55, -46.63, true, -23.55, -46.63, false},
                    {"B", -73.55, -46.63, true, -23.55, -46.63, false}};
    for (double radius : c.pairs)
      plot.Pairs.push_back({0, 1, 6876.0, radius});
    plot.HasRadius = true;
    plot.Radius = c.radius;
    plot.Median = c.pairs.front();
    plot.Target = 6365.0;
    const std::string svg = CampaignSvg(plot);
    EXPECT_NE(svg.find("The radii lie too far apart to draw."), std::string::npos) << c.radius;
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  }
}

// The marks' labels over the bars stay on the page and apart, wherever the median falls
// against the mean earth radius: radii from 1e-300 to 1e300 put both near an edge.
TEST_F(Picture, MarkLabelsOnThePageAndApart) {
  const std::vector<std::vector<double>> tables = {
      {1e-300, 1e-200, 1e-100, 1.0, 1e100, 1e200, 1e300},  // the median left of the mean
      {1e-300, 1e-100, 1e20, 1e26, 1e27, 1e100, 1e300},    // the median right of it
      {6371.0, 6371.5, 6372.0},                            // the two close together
      {1e300, 1.1e300, 1.2e300},                           // the mean beyond the scale
  };
  for (const auto &table : tables) {
    std::vector<double> radii = table;
    struct Box {
      double left, right, y;
    };
    std::vector<Box> labels;
    for (const Element &e : Elements(BatchSvg(radii))) {
      const bool mark =
          e.Content.rfind("median ", 0) == 0 || e.Content.rfind("mean earth radius", 0) == 0;
      if (e.Tag != "text" || !mark || e.Attributes.count("class") == 0 ||
          e.Attributes.at("class").find("small") == std::string::npos)
        continue;
      // DejaVu Sans at 12 px: no letter of these is wider than 0.65 em.
      const double width = 0.65 * 12.0 * static_cast<double>(e.Content.size());
      const double x = e.Number("x");
      const bool ends = e.Attributes.at("class").find("end") != std::string::npos;
      labels.push_back({ends ? x - width : x, ends ? x : x + width, e.Number("y")});
    }
    ASSERT_EQ(labels.size(), 2u) << table[0];
    for (const Box &b : labels) {
      EXPECT_GE(b.left, 0.0) << table[0];
      EXPECT_LE(b.right, 1188.0) << table[0];
    }
    const bool apart = labels[0].right <= labels[1].left || labels[1].right <= labels[0].left ||
                       std::fabs(labels[0].y - labels[1].y) >= 12.0;
    EXPECT_TRUE(apart) << table[0];
  }
}

// A few rows get a few bins, most of them holding rows; many rows get bins of 40 across
// the range as before.
TEST_F(Picture, BinsThatFitTheCountOfRows) {
  for (int rows : {12, 30, 100, 20000}) {
    std::vector<double> radii;
    for (int i = 0; i < rows; ++i)  // evenly over 6200 to 6500 km
      radii.push_back(6200.0 + 300.0 * i / (rows - 1));
    std::vector<double> copy = radii;
    std::size_t bars = 0, empty = 0;
    std::vector<Element> svg = Elements(BatchSvg(copy));
    ExpectBars(svg, static_cast<std::uint64_t>(rows), "rows");
    double step = 0.0;
    static const std::regex edges(" from ([0-9.]+) to ([0-9.]+) km");
    for (const Element &e : svg) {
      std::smatch m;
      if (e.Tag == "rect" && std::regex_search(e.Content, m, edges)) {
        ++bars;
        step = std::stod(m[2]) - std::stod(m[1]);
      }
    }
    const double bins = 300.0 / step;  // over the range the radii span
    SCOPED_TRACE(rows);
    EXPECT_LE(bins, 2.0 * std::cbrt(static_cast<double>(rows)) + 1.0);
    EXPECT_GE(bins, std::min(5.0, 0.8 * std::cbrt(static_cast<double>(rows))));
    empty = static_cast<std::size_t>(std::ceil(bins)) + 1 - bars;
    EXPECT_LE(empty, 1u);
  }
}

// Rows with names: each row's tick has its name, cut to 16 letters, escaped, the table's
// UTF-8 kept and bytes that are none replaced; each dot has it in its title. Beyond
// kStripNames rows, or names not one a row, the rows are numbered.
TEST_F(Picture, RowsNamedWhereTheTableNamesThem) {
  std::vector<double> radii = {6385.4, 6250.0, std::numeric_limits<double>::quiet_NaN(), 6400.0};
  const std::vector<std::string> names = {
      "Lyc\xC3\xA9"
      "e <Voltaire>",
      "Gymnasium Z\xC3\xBCrich-Nord", "none", "bad \xFF byte"};
  std::vector<Element> svg = Elements(BatchSvg(radii, names));
  std::vector<std::string> rotated, titles;
  for (const Element &e : svg)
    if (e.Tag == "text" && e.Attributes.count("transform"))
      rotated.push_back(e.Content);
  const Element *strip = ById(svg, "strip");
  ASSERT_NE(strip, nullptr);
  for (const Element &e : Elements(strip->Content))
    if (e.Tag == "circle")
      titles.push_back(e.Content);
  EXPECT_EQ(rotated, (std::vector<std::string>{"Lyc\xC3\xA9"
                                               "e &lt;Voltaire&gt;",
                                               "Gymnasium Z\xC3\xBCrich\xE2\x80\xA6", "none",
                                               "bad ? byte"}));
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_EQ(titles[0],
            "<title>Lyc\xC3\xA9"
            "e &lt;Voltaire&gt;: 6385.4 km</title>");
  EXPECT_EQ(titles[2], "<title>bad ? byte: 6400.0 km</title>");

  std::vector<double> many(kStripNames + 1, 6371.0);
  std::vector<std::string> manyNames(many.size(), "x");
  std::vector<double> again = radii;
  for (const std::string &text :
       {BatchSvg(many, manyNames), BatchSvg(again, std::vector<std::string>{"one"})})
    for (const Element &e : Elements(text))
      EXPECT_FALSE(e.Tag == "text" && e.Attributes.count("transform")) << e.Content;
}

TEST(PictureName, PassNumberAndPercent) {
  EXPECT_EQ(PictureFileName("pass%n.svg", 12), "pass12.svg");
  EXPECT_EQ(PictureFileName("%n-%n%%.svg", 3), "3-3%.svg");
  EXPECT_EQ(PictureFileName("plain.svg", 7), "plain.svg");
  EXPECT_TRUE(PictureNameValid("a%n%%b"));
  for (const char *bad : {"a%d.svg", "a%", "%N"})
    EXPECT_FALSE(PictureNameValid(bad)) << bad;
}

}  // namespace
