// The picture of a pass: the globe, the section and the spread.
#include "Plot/passplot.h"

#include <string>
#include <vector>

#include "Arith/extended.h"
#include "KernDos/realform.h"
#include "Mathe/mathe.h"
#include "Plot/chart.h"
#include "Plot/graticule.h"
#include "Plot/sphere.h"
#include "Plot/svg.h"
#include "Words/measuring.h"
#include "Words/reasons.h"
#include "Words/sizes.h"

namespace {

constexpr int kWidth = 1188;
constexpr int kHeightWithSpread = 840;
constexpr int kHeightAlone = 640;
constexpr Extended kGlobeX = 300.0L, kGlobeY = 345.0L, kGlobeR = 220.0L;
constexpr Extended kSectionX = 880.0L, kSectionY = 330.0L, kSectionR = 160.0L;
constexpr Extended kSpreadTop = 650.0L;
constexpr Extended kHalfRoot2 = 0xb.504f333f9de6484p-4L;   // 0.707106781186547524401
constexpr Extended kDashLength = 0xa.3d70a3d70a3d70ap-3L;  // 1.28, the dashes past the sites

std::string Fixed(Extended value, int decimals) { return FixedRealText(value, 1, decimals); }

std::string Trimmed(std::string_view typed) {
  std::size_t first = typed.find_first_not_of(' '), last = typed.find_last_not_of(' ');
  return first == std::string_view::npos ? std::string()
                                         : std::string(typed.substr(first, last + 1 - first));
}

std::string LatitudeText(double radians) {
  double degrees = Degrees(radians);
  return Fixed(degrees < 0.0 ? -degrees : degrees, 2) + (degrees < 0.0 ? "\xB0 S" : "\xB0 N");
}

bool Solved(const SiteSolution &s) {
  return s.Case != SiteCase::NotExamined && s.Reason == NoTriangle::None;
}

// A sun of radius 7 x scale with eight rays; discId names its disc ("" for none).
void DrawSunGlyph(Svg &svg, PagePoint q, Extended scale, const std::string &discId) {
  const Extended rays[8][2] = {
      {1, 0},  {kHalfRoot2, kHalfRoot2},   {0, 1},  {-kHalfRoot2, kHalfRoot2},
      {-1, 0}, {-kHalfRoot2, -kHalfRoot2}, {0, -1}, {kHalfRoot2, -kHalfRoot2}};
  for (const auto &ray : rays)
    SvgEmpty(svg, "line",
             Attr("class", "line") + Attr("x1", Num(q.X + 10.0L * scale * ray[0])) +
                 Attr("y1", Num(q.Y + 10.0L * scale * ray[1])) +
                 Attr("x2", Num(q.X + 16.0L * scale * ray[0])) +
                 Attr("y2", Num(q.Y + 16.0L * scale * ray[1])));
  SvgEmpty(svg, "circle",
           (discId.empty() ? std::string() : Attr("id", discId)) + Attr("class", "sun") +
               Attr("cx", Num(q.X)) + Attr("cy", Num(q.Y)) + Attr("r", Num(7.0L * scale)));
}

// suffix: "" for the one sun, "2" for the sun of site 2's instant. On a clear ground of
// the globe's colour, so that no line of the graticule runs through it.
void DrawSun(Svg &svg, PagePoint q, const std::string &suffix = "") {
  SvgOpen(svg, "g", Attr("id", "sun" + suffix));
  SvgEmpty(svg, "circle",
           Attr("fill", "#f4f4f4") + Attr("cx", Num(q.X)) + Attr("cy", Num(q.Y)) + Attr("r", "18"));
  DrawSunGlyph(svg, q, 1.0L, "subsolar" + suffix);
  SvgClose(svg, "g");
}

// What is drawn on the globe so far, for the labels to keep clear of: page points of the
// lines and dots, and the boxes of the labels placed.
struct Box {
  Extended Left, Top, Right, Bottom;
};

struct Marks {
  std::vector<PagePoint> Points;
  std::vector<Box> Labels;
};

// The points of a line from a to b, every 4 units.
void MarkLine(Marks &marks, Extended ax, Extended ay, Extended bx, Extended by) {
  Extended dx = bx - ax, dy = by - ay;
  int steps = 1 + static_cast<int>(ExtendedSqrt(dx * dx + dy * dy) / 4.0L);
  for (int i = 0; i <= steps; ++i)
    marks.Points.push_back({(double)(ax + dx * i / steps), (double)(ay + dy * i / steps), true});
}

void MarkDot(Marks &marks, PagePoint q, Extended r) {
  MarkLine(marks, q.X - r, q.Y, q.X + r, q.Y);
  MarkLine(marks, q.X, q.Y - r, q.X, q.Y + r);
}

// The arrow from a site toward the sun's azimuth A (from the south, positive to the
// west): the horizontal direction -cos A north - sin A east, a degree along which gives
// its direction on the page; drawn 44 units long whatever the view foreshortens, with a
// small sun at its tip, so that an arrow along the arc to the other site still reads as
// the way to the sun.
void DrawArrow(Svg &svg, Marks &marks, const View &view, const Vec3 &site, double azimuth,
               int number) {
  Vec3 east;
  if (!Unit({-site.Y, site.X, 0.0L}, east))
    return;  // a pole: no direction is the south's
  Vec3 north = Cross(site, east);
  Extended sinA, cosA;
  ExtendedSinCos(azimuth, sinA, cosA);
  Vec3 toward = Sum({-cosA * north.X, -cosA * north.Y, -cosA * north.Z}, -sinA, east);
  PagePoint from = OnPage(view, site), to = OnPage(view, Along(site, toward, kDegree));
  Extended dx = (Extended)to.X - from.X, dy = (Extended)to.Y - from.Y;
  Extended length = ExtendedSqrt(dx * dx + dy * dy);
  if (!IsGreater(length, 0x8.9705f4136b4a597p-33L))  // 1e-9
    return;                                          // straight toward the viewer or away
  Extended ux = dx / length, uy = dy / length;
  Extended tipX = from.X + 44.0L * ux, tipY = from.Y + 44.0L * uy;
  Extended baseX = tipX - 12.0L * ux, baseY = tipY - 12.0L * uy;
  std::string id = "arrow" + std::to_string(number);
  SvgEmpty(svg, "line",
           Attr("id", id) + Attr("class", "line") + Attr("x1", Num(from.X + 8.0L * ux)) +
               Attr("y1", Num(from.Y + 8.0L * uy)) + Attr("x2", Num(baseX)) +
               Attr("y2", Num(baseY)));
  SvgEmpty(
      svg, "polygon",
      Attr("class", "arrow") +
          Attr("points", Point(tipX, tipY) + " " + Point(baseX - 5.0L * uy, baseY + 5.0L * ux) +
                             " " + Point(baseX + 5.0L * uy, baseY - 5.0L * ux)));
  PagePoint sun{(double)(tipX + 10.0L * ux), (double)(tipY + 10.0L * uy), true};
  DrawSunGlyph(svg, sun, 0.5L, "");
  MarkLine(marks, from.X, from.Y, tipX, tipY);
  MarkDot(marks, sun, 8.0L);
}

// The globe's side of the page, which labels stay within.
constexpr Box kGlobePanel = {8.0L, 92.0L, 592.0L, 572.0L};

// A label of one or two lines beside a page point: of eight places around it (the side
// given first, level, above, below; then the other side; then above and below), and the
// same eight three times as far, the first with the fewest marks under it, a place over
// another label or off the panel counting as many marks.
void DrawLabel(Svg &svg, Marks &marks, PagePoint q, int side, Extended near,
               const std::string &first, const std::string &second, bool bold) {
  const Extended size1 = bold ? (Extended)14.0L : (Extended)12.0L;
  const Extended width =
      Most(TextWidth(first.size(), size1, bold), TextWidth(second.size(), 12.0L, false));
  const Extended height = second.empty() ? size1 + 4.0L : size1 + 18.0L;
  struct Place {
    int Side;      // -1 the box left of the point, 1 right, 0 centred
    int Vertical;  // -1 above, 0 level, 1 below
  };
  const Place places[8] = {{side, 0},   {side, -1}, {side, 1}, {-side, 0},
                           {-side, -1}, {-side, 1}, {0, -1},   {0, 1}};
  Box best{};
  int bestSide = side;
  long bestScore = -1;
  for (int ring = 0; ring < 16 && bestScore != 0; ++ring) {
    const Place &p = places[ring % 8];
    const Extended gap = ring < 8 ? near : 3.0L * near;
    Extended left = p.Side > 0 ? q.X + gap : p.Side < 0 ? q.X - gap - width : q.X - width / 2.0L;
    Extended top = p.Vertical == 0  ? q.Y - height / 2.0L
                   : p.Vertical < 0 ? q.Y - gap - height
                                    : q.Y + gap;
    if (p.Side != 0 && p.Vertical != 0)
      left -= p.Side * gap / 2.0L;
    Box box{left, top, left + width, top + height};
    long score = 0;
    for (const PagePoint &m : marks.Points)
      if (!IsLess(m.X, box.Left - 2.0L) && !IsGreater(m.X, box.Right + 2.0L) &&
          !IsLess(m.Y, box.Top - 2.0L) && !IsGreater(m.Y, box.Bottom + 2.0L))
        ++score;
    for (const Box &b : marks.Labels)
      if (IsLess(box.Left, b.Right) && IsLess(b.Left, box.Right) && IsLess(box.Top, b.Bottom) &&
          IsLess(b.Top, box.Bottom))
        score += 1000;
    if (IsLess(box.Left, kGlobePanel.Left) || IsGreater(box.Right, kGlobePanel.Right) ||
        IsLess(box.Top, kGlobePanel.Top) || IsGreater(box.Bottom, kGlobePanel.Bottom))
      score += 100000;
    if (bestScore < 0 || score < bestScore)
      bestScore = score, best = box, bestSide = p.Side;
  }
  marks.Labels.push_back(best);
  Extended x = bestSide > 0   ? best.Left
               : bestSide < 0 ? best.Right
                              : (best.Left + best.Right) / 2.0L;
  std::string anchor = bestSide > 0 ? "" : bestSide < 0 ? " end" : " middle";
  SvgText(svg, x, best.Top + size1 - 1.0L,
          Attr("class", (bold ? "bold" : "small") + anchor + " halo"), Letters(first));
  if (!second.empty())
    SvgText(svg, x, best.Top + size1 + 14.0L, Attr("class", "small" + anchor + " halo"),
            Letters(second));
}

// The side away from the globe's centre (site 1 to the left where a site is at it).
int SideOfCentre(PagePoint q, int number) {
  if (q.X == (double)kGlobeX)
    return number == 1 ? -1 : 1;
  return q.X < (double)kGlobeX ? -1 : 1;
}

// The great-circle arc from site 1 to site 2, ending on the sites' own page points, in
// steps of at most 2 degrees; the page point of its middle in middle.
bool DrawArc(Svg &svg, Marks &marks, const View &view, const Vec3 &p1, const Vec3 &p2,
             PagePoint &middle) {
  Extended cosine = Dot(p1, p2);
  Vec3 w;
  if (!Unit(Sum(p2, -cosine, p1), w))
    return false;
  Vec3 normal = Cross(p1, p2);
  double angle = ArcTangens2((double)ExtendedSqrt(Dot(normal, normal)), (double)cosine);
  int steps = 1 + static_cast<int>(angle / (double)(2.0L * kDegree));
  PagePoint a = OnPage(view, p1), b = OnPage(view, p2);
  std::string points = Point(a.X, a.Y);
  PagePoint last = a;
  for (int i = 1; i <= steps; ++i) {
    PagePoint q = i == steps ? b : OnPage(view, Along(p1, w, (Extended)angle * i / steps));
    points += ' ' + Point(q.X, q.Y);
    MarkLine(marks, last.X, last.Y, q.X, q.Y);
    last = q;
  }
  SvgEmpty(svg, "polyline", Attr("id", "arc") + Attr("class", "arc") + Attr("points", points));
  middle = OnPage(view, Along(p1, w, (Extended)angle / 2.0L));
  return true;
}

// The suns and longitudes of the sites' instants, or null where both saw the one sun of
// the declination.
const SitesSolution *Instants(const PassPlot &pass) {
  switch (pass.How.Sun) {
    case SunBy::Declination: return nullptr;
    case SunBy::Instants: return &pass.Result.Sites;
  }
  return nullptr;
}

void DrawGlobe(Svg &svg, const PassPlot &pass) {
  const RadiusSolution &r = pass.Result.Radius;
  const Observation &values = pass.Result.Taken.Radians;
  const SiteSolution &s1 = r.Site1, &s2 = r.Site2;
  if (!Solved(s1)) {
    SvgText(svg, kGlobeX, kGlobeY - 10.0L, Attr("class", "middle"),
            Letters("site 1 has no triangle:"));
    SvgText(svg, kGlobeX, kGlobeY + 10.0L, Attr("class", "middle"),
            Letters(std::string(Words(s1.Reason, Medium::Picture))));
    return;
  }
  const Extended t1 = s1.HourAngle;
  const bool solved2 = Solved(s2);
  // The longitude east of site 1's meridian of a point where the sun of site k's instant
  // stands at hour angle h: without instants both sites see one sun, and h - t1 is it.
  const SitesSolution *instants = Instants(pass);
  auto greenwich = [instants](int k) -> Extended {
    return k == 1 ? instants->GreenwichHourAngle1 : instants->GreenwichHourAngle2;
  };
  auto east = [&](int k, Extended h) -> Extended {
    return instants ? h - greenwich(k) - instants->Longitude1 : h - t1;
  };
  Vec3 p1 = OnSphere(s1.Latitude, 0.0L), p2{}, centre = p1;
  if (solved2) {
    p2 = OnSphere(s2.Latitude, east(2, s2.HourAngle));
    Vec3 middle;
    if (Unit(Sum(p1, 1.0L, p2), middle))
      centre = middle;
  }
  View view = ViewOn(centre, kGlobeX, kGlobeY, kGlobeR);
  SvgEmpty(svg, "circle",
           Attr("id", "globe") + Attr("class", "disc") + Attr("cx", Num(kGlobeX)) +
               Attr("cy", Num(kGlobeY)) + Attr("r", Num(kGlobeR)));
  DrawGraticule(svg, view);

  // The lines first, the dots on them, the labels last, clear of both where they can be.
  Marks marks;
  std::vector<std::string> notes;
  // One sun, or where the sites' instants differ the sun of each; first, on its clear
  // ground, under the arc and the arrows that pass it.
  const int suns = instants && !instants->SameSun ? 2 : 1;
  PagePoint sun[2]{};
  for (int k = 0; k < suns; ++k) {
    const double declination = !instants ? values.Declination
                               : k == 0  ? instants->Declination1
                                         : instants->Declination2;
    sun[k] = OnPage(view, OnSphere(declination, instants ? east(k + 1, 0.0L) : -t1));
    if (sun[k].Near) {
      DrawSun(svg, sun[k], k == 0 ? "" : "2");
      MarkDot(marks, sun[k], 16.0L);
    } else if (suns == 1) {
      notes.push_back("The sun stands in the zenith on the far side of the globe.");
    } else {
      notes.push_back("The sun of site " + std::to_string(k + 1) +
                      "'s instant stands in the zenith on the far side of the globe.");
    }
  }

  PagePoint arcMiddle{};
  bool arc =
      solved2 && r.Reason != NoRadius::SameZenith && DrawArc(svg, marks, view, p1, p2, arcMiddle);
  DrawArrow(svg, marks, view, p1, values.Azimuth1, 1);
  if (solved2)
    DrawArrow(svg, marks, view, p2, values.Azimuth2, 2);

  // The triangles not taken, hollow, where they have a latitude.
  const SiteSolution *sites[2] = {&s1, solved2 ? &s2 : nullptr};
  PagePoint others[2]{};
  for (int k = 0; k < 2; ++k) {
    const SiteSolution *s = sites[k];
    if (!s || !s->HasOther)
      continue;
    others[k] = OnPage(view, OnSphere(s->OtherLatitude, east(k + 1, s->OtherHourAngle)));
    if (!others[k].Near) {
      notes.push_back("The other triangle puts site " + std::to_string(k + 1) +
                      " on the far side of the globe.");
      continue;
    }
    SvgEmpty(svg, "circle",
             Attr("id", "site" + std::to_string(k + 1) + "-other") + Attr("class", "other") +
                 Attr("cx", Num(others[k].X)) + Attr("cy", Num(others[k].Y)) + Attr("r", "6"));
    MarkDot(marks, others[k], 7.0L);
  }

  PagePoint q1 = OnPage(view, p1), q2{};
  SvgEmpty(svg, "circle",
           Attr("id", "site1") + Attr("class", "site") + Attr("cx", Num(q1.X)) +
               Attr("cy", Num(q1.Y)) + Attr("r", "6"));
  MarkDot(marks, q1, 7.0L);
  if (solved2) {
    q2 = OnPage(view, p2);
    SvgEmpty(svg, "circle",
             Attr("id", "site2") + Attr("class", "site") + Attr("cx", Num(q2.X)) +
                 Attr("cy", Num(q2.Y)) + Attr("r", "6"));
    MarkDot(marks, q2, 7.0L);
  } else if (r.Reason == NoRadius::Site2) {
    notes.push_back("Site 2 has no triangle: " + std::string(Words(s2.Reason, Medium::Picture)) +
                    ".");
  }

  DrawLabel(svg, marks, q1, SideOfCentre(q1, 1), 11.0L, "site 1", LatitudeText(s1.Latitude), true);
  if (solved2) {
    double west = WestOfSite1(pass.Result);
    std::string longitude = west == 0.0 ? "on site 1's meridian"
                                        : Fixed(west < 0.0 ? -west : west, 2) +
                                              (west > 0.0 ? "\xB0 W" : "\xB0 E") + " of site 1";
    DrawLabel(svg, marks, q2, SideOfCentre(q2, 2), 11.0L, "site 2",
              LatitudeText(s2.Latitude) + ", " + longitude, true);
  }
  if (arc)
    DrawLabel(svg, marks, arcMiddle, 1, 8.0L,
              Trimmed(pass.Typed[static_cast<int>(Field::Distance)]) + " km", "", true);
  for (int k = 0; k < 2; ++k)
    if (others[k].Near && sites[k])
      DrawLabel(svg, marks, others[k], SideOfCentre(others[k], k + 1), 10.0L,
                "site " + std::to_string(k + 1) + ", other triangle",
                LatitudeText(sites[k]->OtherLatitude), false);
  // Two suns are labelled each on its side away from the other, in two short lines, so
  // that the two labels never meet between them.
  for (int k = 0; k < suns; ++k) {
    if (!sun[k].Near)
      continue;
    const std::string latitude = LatitudeText(!instants ? values.Declination
                                              : k == 0  ? instants->Declination1
                                                        : instants->Declination2);
    if (suns == 1)
      DrawLabel(svg, marks, sun[k], SideOfCentre(sun[k], 1), 18.0L, "sun in the zenith", latitude,
                false);
    else
      DrawLabel(svg, marks, sun[k], sun[k].X < sun[1 - k].X ? -1 : 1, 18.0L,
                "sun at site " + std::to_string(k + 1) + "'s instant", "in the zenith, " + latitude,
                false);
  }

  Extended y = kGlobeY + kGlobeR + 22.0L;
  for (const std::string &note : notes) {
    SvgText(svg, kGlobeX, y, Attr("class", "small middle"), Letters(note));
    y += 16.0L;
  }
  SvgText(
      svg, kGlobeX, y, Attr("class", "small middle"),
      Letters("Graticule every 15\xB0, the equator dashed; longitudes from site 1's meridian."));
  SvgText(svg, kGlobeX, y + 16.0L, Attr("class", "small middle"),
          Letters("Each arrow points from its site toward the sun."));
}

std::string NoRadiusText(NoRadius reason) {
  return "No radius: " + std::string(Words(reason, Medium::Picture)) + ".";
}

// The section through the two sites and the centre, to scale: the radii symmetric about
// the vertical, D/2 either side, their zenith directions dashed beyond the surface.
void DrawSection(Svg &svg, const PassPlot &pass) {
  const RadiusSolution &r = pass.Result.Radius;
  const Extended x = kSectionX, y = kSectionY, R = kSectionR;
  SvgText(svg, x, 115.0L, Attr("class", "bold middle"),
          Letters("Section through the two sites and the earth's centre"));
  Extended textY = y + R + 54.0L;
  if (r.Reason == NoRadius::Site1 || r.Reason == NoRadius::Site2) {
    SvgText(svg, x, y, Attr("class", "middle"), Letters(NoRadiusText(r.Reason)));
    return;
  }
  Extended sine, cosine;
  ExtendedSinCos((Extended)r.D / 2.0L, sine, cosine);
  const Extended ends[2][2] = {{x - R * sine, y - R * cosine}, {x + R * sine, y - R * cosine}};
  SvgOpen(svg, "g", Attr("id", "section"));
  SvgEmpty(svg, "circle",
           Attr("class", "disc") + Attr("cx", Num(x)) + Attr("cy", Num(y)) + Attr("r", Num(R)));
  for (int k = 0; k < 2; ++k) {
    Extended side = k == 0 ? (Extended)-1.0L : (Extended)1.0L;
    SvgEmpty(svg, "line",
             Attr("class", "dashed") + Attr("x1", Num(ends[k][0])) + Attr("y1", Num(ends[k][1])) +
                 Attr("x2", Num(x + side * kDashLength * R * sine)) +
                 Attr("y2", Num(y - kDashLength * R * cosine)));
    SvgEmpty(svg, "line",
             Attr("class", "line") + Attr("x1", Num(x)) + Attr("y1", Num(y)) +
                 Attr("x2", Num(ends[k][0])) + Attr("y2", Num(ends[k][1])));
  }
  std::string arc;
  MoveTo(arc, ends[0][0], ends[0][1]);
  ArcTo(arc, R, ends[1][0], ends[1][1]);
  SvgEmpty(svg, "path", Attr("id", "section-arc") + Attr("class", "arc") + Attr("d", arc));
  if (IsGreater(r.D, 0.0)) {
    const Extended a = 42.0L;
    std::string angle;
    MoveTo(angle, x - a * sine, y - a * cosine);
    ArcTo(angle, a, x + a * sine, y - a * cosine);
    SvgEmpty(svg, "path", Attr("class", "line") + Attr("d", angle));
    SvgText(svg, x, y - a - 8.0L, Attr("class", "bold middle halo"), "D");
  }
  for (int k = 0; k < 2; ++k) {
    SvgEmpty(svg, "circle",
             Attr("class", "site") + Attr("cx", Num(ends[k][0])) + Attr("cy", Num(ends[k][1])) +
                 Attr("r", "5"));
    SvgText(svg, ends[k][0] + (k == 0 ? (Extended)-12.0L : (Extended)12.0L), ends[k][1] + 5.0L,
            Attr("class", k == 0 ? "bold end" : "bold"), Letters(k == 0 ? "site 1" : "site 2"));
    // RE beside the middle of each radius, on its outer side.
    Extended mx = (x + ends[k][0]) / 2.0L, my = (y + ends[k][1]) / 2.0L;
    SvgText(svg, mx + (k == 0 ? (Extended)-10.0L : (Extended)10.0L) * cosine,
            my - 10.0L * sine + 5.0L, Attr("class", k == 0 ? "end halo" : "halo"), "RE");
  }
  SvgText(svg, x, y - R - 12.0L, Attr("class", "bold middle halo"),
          Letters(Trimmed(pass.Typed[static_cast<int>(Field::Distance)]) + " km"));
  SvgEmpty(svg, "circle",
           Attr("class", "site") + Attr("cx", Num(x)) + Attr("cy", Num(y)) + Attr("r", "3"));
  SvgClose(svg, "g");
  SvgText(svg, x, y + R + 24.0L, Attr("class", "small middle"),
          Letters("To scale; dashed: each site's zenith, straight up from the centre."));

  const std::string d = "angle at the earth's centre D = " + Fixed(Degrees(r.D), 4) +
                        "\xB0 = " + Fixed(r.D, 6) + " rad";
  SvgText(svg, x, textY, Attr("class", "middle"), Letters(d));
  if (r.Reason != NoRadius::None) {
    SvgText(svg, x, textY + 24.0L, Attr("class", "middle"), Letters(NoRadiusText(r.Reason)));
  } else {
    SvgText(
        svg, x, textY + 24.0L, Attr("class", "middle"),
        Letters("RE = distance / D = " + Trimmed(pass.Typed[static_cast<int>(Field::Distance)]) +
                " km / " + Fixed(r.D, 6) + " = " + Km(r.RE)));
    SvgText(svg, x, textY + 48.0L, Attr("class", "middle"),
            Letters("circumference 2") + "&#960;" +
                Letters("RE = " + Fixed(Circumference(r.RE), 1) + " km"));
  }
}

// The sampled radii: the 95 % and 68 % intervals shaded behind the bars, the median and
// the mean earth radius marked (their labels on two lines where they would meet).
void DrawSpread(Svg &svg, const PassPlot &pass) {
  const RadiusSpread &s = *pass.Spread;
  const UncertaintyOptions &u = *pass.Uncertainty;
  const Extended top = kSpreadTop, base = top + 140.0L, barsTop = top + 48.0L;
  SvgText(svg, 40.0L, top + 4.0L, Attr("class", "bold"),
          Letters("The radius in " + std::to_string(u.Samples) + " samples: " +
                  SizesText(s, u, pass.How, Medium::Picture) + ", seed " + std::to_string(u.Seed)));
  std::string legend = "samples without a radius: " + std::to_string(s.Unsolved);
  if (s.Solved == 0) {
    SvgText(svg, kWidth / 2.0L, top + 80.0L, Attr("class", "middle"),
            Letters("No sample has a radius."));
    SvgText(svg, 40.0L, base + 42.0L, "", Letters(legend));
    return;
  }
  const RadiusHistogram &h = s.Histogram;
  if (!h.Drawn) {
    SvgText(svg, kWidth / 2.0L, top + 80.0L, Attr("class", "middle"),
            Letters("The samples' radii lie too far apart to draw."));
    SvgText(svg, 40.0L, base + 42.0L, "", Letters(legend));
    return;
  }
  Scale scale = HistogramScale(h, 100.0L, 1088.0L);
  DrawBand(svg, scale, s.Low95, s.High95, barsTop, base, "band95");
  DrawBand(svg, scale, s.Low68, s.High68, barsTop, base, "band68");
  DrawBars(svg, h, scale, base, base - barsTop, "samples");
  DrawAxis(svg, h, scale, base);
  MarkLabel medianLabel{"median " + Km(s.Median), 0.0L, 0};
  MarkLabel meanLabel{"mean earth radius " + Km(kMeanEarthRadius), 0.0L, 0};
  PlaceMarkLabels(scale, s.Median, medianLabel, kMeanEarthRadius, meanLabel, barsTop - 8.0L,
                  kWidth);
  DrawMark(svg, scale, s.Median, barsTop - 18.0L, base, "line", medianLabel);
  DrawMark(svg, scale, kMeanEarthRadius, barsTop - 18.0L, base, "dashed", meanLabel);
  legend = "68 % of them: " + Km(s.Low68) + " to " + Km(s.High68) +
           " (grey) \xB7 95 %: " + Km(s.Low95) + " to " + Km(s.High95) + " (hatched) \xB7 " +
           legend;
  if (h.Below + h.Above)
    legend += " \xB7 beyond the picture: " + std::to_string(h.Below + h.Above);
  SvgText(svg, 40.0L, base + 42.0L, "", Letters(legend));
}

// The answers of a pass measured otherwise, a line a site: what each question asked.
void Caption(Svg &svg, const PassPlot &pass) {
  auto typed = [&](Field f) { return Trimmed(pass.Typed[static_cast<int>(f)]); };
  const Measuring &how = pass.How;
  for (int k = 0; k < 2; ++k) {
    const Field azimuth = k == 0 ? Field::Azimuth1 : Field::Azimuth2;
    const Field altitude = k == 0 ? Field::Altitude1 : Field::Altitude2;
    std::string line = "site " + std::to_string(k + 1) + ": ";
    line += std::string(Facts(how.Azimuth).Caption) + " " + typed(azimuth) + "\xB0, ";
    line += std::string(Facts(how.Altitude).Caption) + " " + typed(altitude);
    switch (how.Altitude) {
      case AltitudeBy::Altitude: line += "\xB0"; break;
      case AltitudeBy::Shadow: line += " (stick " + Trimmed(pass.Stick) + ")"; break;
    }
    switch (how.Sun) {
      case SunBy::Declination:
        if (k == 1)
          line += " \xB7 distance " + typed(Field::Distance) + " km \xB7 " +
                  std::string(Facts(how.Sun).Caption) + " " + typed(Field::Declination) + "\xB0";
        break;
      case SunBy::Instants:
        line += ", " + std::string(Facts(how.Sun).Caption) + " " + Trimmed(pass.Times[k]);
        if (k == 1)
          line += " \xB7 distance " + typed(Field::Distance) + " km";
        break;
    }
    SvgText(svg, 40.0L, k == 0 ? (Extended)72.0L : (Extended)88.0L, Attr("class", "small"),
            Letters(line));
  }
}

}  // namespace

std::string PassSvg(const PassPlot &pass) {
  const RadiusSolution &r = pass.Result.Radius;
  Svg svg;
  const bool spread = pass.Spread && pass.Uncertainty;
  SvgBegin(svg, kWidth, spread ? kHeightWithSpread : kHeightAlone,
           "The radius of the earth, pass " + std::to_string(pass.Number));
  SvgText(svg, 40.0L, 50.0L, Attr("class", "title"), Letters("The Radius of the Earth"));
  SvgText(svg, kWidth - 40.0L, 50.0L, Attr("class", "big end"),
          Letters(r.Reason == NoRadius::None ? "RE = " + Km(r.RE) : std::string("no radius")));
  auto typed = [&](Field f) { return Trimmed(pass.Typed[static_cast<int>(f)]); };
  if (!MeasuredPlainly(pass.How)) {
    Caption(svg, pass);
  } else {
    SvgText(svg, 40.0L, 80.0L, "",
            Letters("site 1: azimuth " + typed(Field::Azimuth1) + "\xB0, altitude " +
                    typed(Field::Altitude1) + "\xB0 \xB7 site 2: azimuth " +
                    typed(Field::Azimuth2) + "\xB0, altitude " + typed(Field::Altitude2) +
                    "\xB0 \xB7 distance " + typed(Field::Distance) + " km \xB7 declination " +
                    typed(Field::Declination) + "\xB0"));
  }
  SvgText(svg, kWidth - 40.0L, 80.0L, Attr("class", "end"),
          Letters("pass " + std::to_string(pass.Number)));
  DrawGlobe(svg, pass);
  DrawSection(svg, pass);
  if (spread)
    DrawSpread(svg, pass);
  SvgEnd(svg);
  return svg.Text;
}
