// The charts of radii the pictures share: a scale from km to the page, and a histogram's
// bars, axis, shaded bands and marked values.
#pragma once

#include <string>
#include <string_view>

#include "Compute/histogram.h"
#include "Plot/svg.h"

// Maps radius Low to page position P0 and High to P1 (either way round, so it serves
// across and up the page); positions are extended, rounded where they are written.
struct Scale {
  Extended Low, High, P0, P1;
};

// The lesser and the greater of two positions, compared quietly.
inline Extended Least(Extended a, Extended b) { return IsLess(b, a) ? b : a; }
inline Extended Most(Extended a, Extended b) { return IsGreater(b, a) ? b : a; }

// A bin's lower edge (i = Count: the last one's upper edge).
Extended Edge(const RadiusHistogram &h, int i);
// A tick stands at every edge that is a whole multiple of 1, 2, 5, 10, 20 or 50 bins, at
// most 9.
bool IsTick(const RadiusHistogram &h, int i);
Extended OnScale(const Scale &scale, double value);
bool WithinScale(const Scale &scale, double value);
// From the histogram's first edge at p0 to its last at p1.
Scale HistogramScale(const RadiusHistogram &h, Extended p0, Extended p1);
// A radius's text: one decimal and " km", as the dialogue writes RE.
std::string Km(double value);
// The width of a text of n letters, about: DejaVu Sans's letters average 0.6 em, bold
// ones a little more.
Extended TextWidth(std::size_t letters, Extended size, bool bold);

// The histogram's bars on base, the tallest tall high, each with a title that gives its
// count of what (such as "samples") and its edges.
void DrawBars(Svg &svg, const RadiusHistogram &h, const Scale &scale, Extended base, Extended tall,
              std::string_view what);
// The axis on y with ticks (IsTick) and their values in km.
void DrawAxis(Svg &svg, const RadiusHistogram &h, const Scale &scale, Extended y);
// Shades from .. to (clipped to the scale) between top and bottom in the style given.
void DrawBand(Svg &svg, const Scale &scale, double from, double to, Extended top, Extended bottom,
              std::string_view style);
// A mark's label: its text, its baseline, and the side of the line it stands on (-1 left,
// 1 right).
struct MarkLabel {
  std::string Text;
  Extended Y;
  int Side;
};

// A vertical line at value from top to bottom with its label beside its top, or, for a
// value beyond the scale, an arrow at the edge toward it with the label inside.
void DrawMark(Svg &svg, const Scale &scale, double value, Extended top, Extended bottom,
              std::string_view style, const MarkLabel &label);

// The labels of two marks, a at value a and b at b, on baseline y: on the sides away from
// each other; a label that would leave the page (0 to width) on its side stands on the
// other; and where the two would still overlap, b's goes a line higher.
void PlaceMarkLabels(const Scale &scale, double a, MarkLabel &labelA, double b, MarkLabel &labelB,
                     Extended y, Extended width);
