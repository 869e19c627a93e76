#include "Plot/graticule.h"

#include <string>

#include "Mathe/mathe.h"

namespace {

// The grid's angles, every 5 degrees from -90 to 360, with their sines and cosines
// worked out once for the picture rather than for each of its points.
constexpr int kStep = 5, kFirst = -90, kLast = 360;

struct Angles {
  SinCos Of[(kLast - kFirst) / kStep + 1];
  const SinCos &operator[](int degrees) const { return Of[(degrees - kFirst) / kStep]; }
};

Angles GridAngles() {
  Angles angles;
  for (int degrees = kFirst; degrees <= kLast; degrees += kStep)
    angles.Of[(degrees - kFirst) / kStep] = SinCosOf((Extended)degrees * kDegree);
  return angles;
}

}  // namespace

// Near the rim a step of 5 degrees moves less than a unit on the page, so a run that
// stops at its last near point leaves no visible gap.
void DrawCurve(Svg &svg, const View &view, const std::vector<Vec3> &points,
               std::string_view attributes) {
  // A point takes some 15 bytes with its blank on the page.
  std::string run, element;
  run.reserve(points.size() * 16);
  int count = 0;
  auto flush = [&] {
    if (count >= 2) {
      element.assign(attributes);
      AppendAttr(element, "points", run);
      SvgEmpty(svg, "polyline", element);
    }
    run.clear();
    count = 0;
  };
  for (const Vec3 &p : points) {
    PagePoint q = OnPage(view, p);
    if (!q.Near) {
      flush();
      continue;
    }
    if (count++)
      run += ' ';
    AppendPoint(run, q.X, q.Y);
  }
  flush();
}

void DrawGraticule(Svg &svg, const View &view) {
  SvgOpen(svg, "g", Attr("id", "graticule") + Attr("class", "grid"));
  const Angles angle = GridAngles();
  std::vector<Vec3> points;
  for (int meridian = 0; meridian < 360; meridian += 15) {
    points.clear();
    for (int latitude = -90; latitude <= 90; latitude += kStep)
      points.push_back(OnSphere(angle[latitude], angle[meridian]));
    DrawCurve(svg, view, points, "");
  }
  for (int parallel = -75; parallel <= 75; parallel += 15) {
    points.clear();
    for (int longitude = 0; longitude <= 360; longitude += kStep)
      points.push_back(OnSphere(angle[parallel], angle[longitude]));
    DrawCurve(svg, view, points, parallel == 0 ? Attr("class", "equator") : "");
  }
  SvgClose(svg, "g");
}
