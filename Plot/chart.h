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
  long double Low, High, P0, P1;
};

// The lesser and the greater of two positions, compared quietly.
inline long double Least(long double a, long double b) { return __builtin_isless(b, a) ? b : a; }
inline long double Most(long double a, long double b) { return __builtin_isgreater(b, a) ? b : a; }

long double Edge(const RadiusHistogram &h, int i);
bool IsTick(const RadiusHistogram &h, int i);
long double OnScale(const Scale &scale, double value);
bool WithinScale(const Scale &scale, double value);
Scale HistogramScale(const RadiusHistogram &h, long double p0, long double p1);
std::string Km(double value);

void DrawBars(Svg &svg, const RadiusHistogram &h, const Scale &scale, long double base,
              long double tall, std::string_view what);
void DrawAxis(Svg &svg, const RadiusHistogram &h, const Scale &scale, long double y);
void DrawBand(Svg &svg, const Scale &scale, double from, double to, long double top,
              long double bottom, std::string_view style);
void DrawMark(Svg &svg, const Scale &scale, double value, long double top, long double bottom,
              std::string_view style, std::string_view label, long double labelY, int side);
void MarkSides(double a, double b, int &sideA, int &sideB);
