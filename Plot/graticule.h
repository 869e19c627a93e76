// The globe's lines on the page: a curve of points of the sphere, and the graticule.
//
// DrawCurve draws the runs of the points that lie on the near side, each a polyline with
// the attributes given. DrawGraticule draws meridians every 15 degrees from longitude 0
// of the view's sphere and parallels every 15 degrees, the equator apart (class equator),
// in a group of class grid.
#pragma once

#include <string_view>
#include <vector>

#include "Plot/sphere.h"
#include "Plot/svg.h"

void DrawCurve(Svg &svg, const View &view, const std::vector<Vec3> &points,
               std::string_view attributes);
void DrawGraticule(Svg &svg, const View &view);
