// The charts of radii the pictures share: a scale from km to the page, and a histogram's
// bars, axis, shaded bands and marked values.
//
// A Scale maps radius Low to page position P0 and High to P1 (either way round, so it
// serves across and up the page); positions are extended, rounded where they are written.
// DrawBars draws a RadiusHistogram's bars on base, the tallest tall high, each with a
// title that gives its count of what (such as "samples") and its edges; DrawAxis the axis
// on y with ticks at nice multiples of the bins' width and their values in km. DrawBand
// shades from .. to (clipped to the scale) between top and bottom in the style given;
// DrawMark draws a vertical line at value from top to bottom with a label at labelY
// beside its top (side -1 to the left, 1 to the right), or, for a value beyond the scale,
// an arrow at the edge toward it with the label inside; MarkSides puts the labels of two
// marks on the sides away from each other.
// Edge is a bin's lower edge (i = Count: the last one's upper edge); a tick stands at
// every edge that IsTick, a whole multiple of 1, 2, 5, 10, 20 or 50 bins, at most 9.
// Km is a radius's text: one decimal and " km", as the dialogue writes RE.
#pragma once

#include <string>
#include <string_view>

#include "Compute/histogram.h"
#include "Plot/svg.h"

struct Scale {
  Extended Low, High, P0, P1;
};

// The lesser and the greater of two positions, compared quietly.
inline Extended Least(Extended a, Extended b) { return IsLess(b, a) ? b : a; }
inline Extended Most(Extended a, Extended b) { return IsGreater(b, a) ? b : a; }

Extended Edge(const RadiusHistogram &h, int i);
bool IsTick(const RadiusHistogram &h, int i);
Extended OnScale(const Scale &scale, double value);
bool WithinScale(const Scale &scale, double value);
Scale HistogramScale(const RadiusHistogram &h, Extended p0, Extended p1);
std::string Km(double value);

void DrawBars(Svg &svg, const RadiusHistogram &h, const Scale &scale, Extended base, Extended tall,
              std::string_view what);
void DrawAxis(Svg &svg, const RadiusHistogram &h, const Scale &scale, Extended y);
void DrawBand(Svg &svg, const Scale &scale, double from, double to, Extended top, Extended bottom,
              std::string_view style);
void DrawMark(Svg &svg, const Scale &scale, double value, Extended top, Extended bottom,
              std::string_view style, std::string_view label, Extended labelY, int side);
void MarkSides(double a, double b, int &sideA, int &sideB);
