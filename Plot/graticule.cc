#include "Plot/graticule.h"

#include <string>

#include "Mathe/mathe.h"

namespace {

Extended Deg(int degrees) { return (Extended)degrees * kDegree; }

}  // namespace

// Near the rim a step of 5 degrees moves less than a unit on the page, so a run that
// stops at its last near point leaves no visible gap.
void DrawCurve(Svg &svg, const View &view, const std::vector<Vec3> &points,
               std::string_view attributes) {
  std::string run;
  int count = 0;
  auto flush = [&] {
    if (count >= 2)
      SvgEmpty(svg, "polyline", std::string(attributes) + Attr("points", run));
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
    run += Point(q.X, q.Y);
  }
  flush();
}

void DrawGraticule(Svg &svg, const View &view) {
  SvgOpen(svg, "g", Attr("id", "graticule") + Attr("class", "grid"));
  std::vector<Vec3> points;
  for (int meridian = 0; meridian < 360; meridian += 15) {
    points.clear();
    for (int latitude = -90; latitude <= 90; latitude += 5)
      points.push_back(OnSphere(Deg(latitude), Deg(meridian)));
    DrawCurve(svg, view, points, "");
  }
  for (int parallel = -75; parallel <= 75; parallel += 15) {
    points.clear();
    for (int longitude = 0; longitude <= 360; longitude += 5)
      points.push_back(OnSphere(Deg(parallel), Deg(longitude)));
    DrawCurve(svg, view, points, parallel == 0 ? Attr("class", "equator") : "");
  }
  SvgClose(svg, "g");
}
