/*
 * Turns a radius histogram and single values in km into SVG elements, all placed through a Scale.
 * A caller builds the Scale first and passes the same one to each drawing function, so that bands,
 * bars, axis and marks line up. The elements are painted in the order of the calls, so shading has
 * to come before the bars that stand on it. PlaceMarkLabels draws nothing: it settles the side and
 * baseline of two labels, which DrawMark then reads, so it runs before DrawMark.
 */
#include "Plot/chart.h"

#include "KernDos/realform.h"

// Rounded to double here, so the callers' casts to double for OnScale lose nothing and a bar's
// side falls exactly on its tick.
Extended Edge(const RadiusHistogram &h, int i) { return (double)((h.First + i) * h.Step); }

// First is a whole number of at most 2^42 in magnitude (Compute/histogram.h).
bool IsTick(const RadiusHistogram &h, int i) {
  // Takes the first spacing whose whole-number quotient is at most 8: 45 bins give 9 at 5 and 4 at
  // 10, so a tick stands every 10 bins. Where none fits, 50 stays.
  int every = 1;
  for (int k : {1, 2, 5, 10, 20, 50}) {
    every = k;
    if (h.Count / k <= 8)
      break;
  }
  // Counts from radius zero, not from the histogram's first edge, so ticks stand on round values:
  // with First 1273 and every 10, the first tick is at i = 7.
  return (static_cast<long long>(h.First) + i) % every == 0;
}

Extended OnScale(const Scale &scale, double value) {
  // Linear and not clipped: with 6000 to 7000 km on 100 to 1088, 6250 lands at 347 and 7100 beyond
  // P1. High must differ from Low.
  return scale.P0 +
         ((Extended)value - scale.Low) / (scale.High - scale.Low) * (scale.P1 - scale.P0);
}

bool WithinScale(const Scale &scale, double value) {
  return !IsLess((Extended)value, scale.Low) && !IsGreater((Extended)value, scale.High);
}

Scale HistogramScale(const RadiusHistogram &h, Extended p0, Extended p1) {
  return {Edge(h, 0), Edge(h, h.Count), p0, p1};
}

std::string Km(double value) { return FixedRealText(value, 1, 1) + " km"; }

void DrawBars(Svg &svg, const RadiusHistogram &h, const Scale &scale, Extended base, Extended tall,
              std::string_view what) {
  std::uint64_t most = 0;
  for (int i = 0; i < h.Count; ++i)
    if (h.Bins[i] > most)
      most = h.Bins[i];
  // Leaves before the group is opened, and keeps the division by most below from meeting zero.
  if (most == 0)
    return;
  SvgOpen(svg, "g", Attr("id", "bars"));
  for (int i = 0; i < h.Count; ++i) {
    if (h.Bins[i] == 0)
      continue;
    Extended left = OnScale(scale, (double)Edge(h, i)),
             right = OnScale(scale, (double)Edge(h, i + 1));
    // In proportion to the fullest bin: with tall 92 and most 40, a count of 10 stands 23 high.
    // Page y grows downward, hence base - height for the top.
    Extended height = tall * (Extended)h.Bins[i] / (Extended)most;
    std::string title = std::to_string(h.Bins[i]) + " " + std::string(what) + " from " +
                        FixedRealText(Edge(h, i), 1, h.Decimals) + " to " +
                        FixedRealText(Edge(h, i + 1), 1, h.Decimals) + " km";
    SvgElement(svg, "rect",
               Attr("class", "bar") + Attr("x", Num(left)) + Attr("y", Num(base - height)) +
                   Attr("width", Num(right - left)) + Attr("height", Num(height)),
               "<title>" + Letters(title) + "</title>");
  }
  SvgClose(svg, "g");
}

void DrawAxis(Svg &svg, const RadiusHistogram &h, const Scale &scale, Extended y) {
  SvgEmpty(svg, "line",
           Attr("class", "line") + Attr("x1", Num(scale.P0)) + Attr("y1", Num(y)) +
               Attr("x2", Num(scale.P1)) + Attr("y2", Num(y)));
  // Runs to Count inclusive, as there is one more edge than there are bins.
  for (int i = 0; i <= h.Count; ++i) {
    if (!IsTick(h, i))
      continue;
    Extended x = OnScale(scale, (double)Edge(h, i));
    SvgEmpty(svg, "line",
             Attr("class", "thin") + Attr("x1", Num(x)) + Attr("y1", Num(y)) + Attr("x2", Num(x)) +
                 Attr("y2", Num(y + 5.0L)));
    SvgText(svg, x, y + 19.0L, Attr("class", "small middle"),
            Letters(FixedRealText(Edge(h, i), 1, h.Decimals)));
  }
  SvgText(svg, scale.P1 + 10.0L, y + 4.0L, Attr("class", "small"), "km");
}

void DrawBand(Svg &svg, const Scale &scale, double from, double to, Extended top, Extended bottom,
              std::string_view style) {
  Extended left = OnScale(scale, from), right = OnScale(scale, to);
  left = Most(left, Least(scale.P0, scale.P1));
  right = Least(right, Most(scale.P0, scale.P1));
  // A band wholly off the scale ends up here after clipping, so no rectangle of zero or negative
  // width is written.
  if (!IsGreater(right, left))
    return;
  SvgEmpty(svg, "rect",
           Attr("class", style) + Attr("x", Num(left)) + Attr("y", Num(top)) +
               Attr("width", Num(right - left)) + Attr("height", Num(bottom - top)));
}

Extended TextWidth(std::size_t letters, Extended size, bool bold) {
  // 0.66 and 0.6 to the extended format's 64 bits
  return (bold ? (Extended)0xa.8f5c28f5c28f5c3p-4L : (Extended)0x9.99999999999999ap-4L) * size *
         (Extended)letters;
}

namespace {

// Where a mark's label is anchored and whether it ends there (else it starts there): beside
// the line on its side, or, beyond the scale, inside the edge the arrow stands at.
struct Anchor {
  Extended X;
  bool Ends;
};

Anchor LabelAnchor(const Scale &scale, double value, int side) {
  if (WithinScale(scale, value))
    return {OnScale(scale, value) + (Extended)5.0L * side, side < 0};
  // Beyond the scale Side plays no part, so turning the label over in PlaceMarkLabels does not
  // move it.
  bool right = IsGreater((Extended)value, scale.High);
  return {right ? scale.P1 - 2.0L : scale.P0 + 2.0L, right};
}

// The label's extent across the page, from left to right.
void LabelExtent(const Scale &scale, double value, const MarkLabel &label, Extended &left,
                 Extended &right) {
  Anchor at = LabelAnchor(scale, value, label.Side);
  Extended width = TextWidth(label.Text.size(), 12.0L, false);
  left = at.Ends ? at.X - width : at.X;
  right = at.Ends ? at.X : at.X + width;
}

}  // namespace

void DrawMark(Svg &svg, const Scale &scale, double value, Extended top, Extended bottom,
              std::string_view style, const MarkLabel &label) {
  Anchor at = LabelAnchor(scale, value, label.Side);
  if (WithinScale(scale, value)) {
    Extended x = OnScale(scale, value);
    SvgEmpty(svg, "line",
             Attr("class", style) + Attr("x1", Num(x)) + Attr("y1", Num(top)) + Attr("x2", Num(x)) +
                 Attr("y2", Num(bottom)));
  } else {
    // Beyond the scale: an arrow just outside the edge it lies past, the label inside.
    bool right = IsGreater((Extended)value, scale.High);
    Extended x = right ? scale.P1 + 4.0L : scale.P0 - 4.0L,
             d = right ? (Extended)12.0L : (Extended)-12.0L;
    Extended y = top + 6.0L;
    SvgEmpty(svg, "polygon",
             Attr("class", "arrow") + Attr("points", Point(x + d, y) + " " + Point(x, y - 6.0L) +
                                                         " " + Point(x, y + 6.0L)));
  }
  SvgText(svg, at.X, label.Y, Attr("class", at.Ends ? "small end" : "small"), Letters(label.Text));
}

void PlaceMarkLabels(const Scale &scale, double a, MarkLabel &labelA, double b, MarkLabel &labelB,
                     Extended y, Extended width) {
  constexpr Extended kMargin = 4.0L, kGap = 6.0L, kLine = 14.0L;
  labelA.Y = labelB.Y = y;
  // Equal values put a's label right and b's left, so the two still take opposite sides.
  labelA.Side = a < b ? -1 : 1;
  labelB.Side = -labelA.Side;
  Extended leftA, rightA, leftB, rightB;
  for (auto [value, label] : {std::pair{a, &labelA}, std::pair{b, &labelB}}) {
    Extended left, right;
    LabelExtent(scale, value, *label, left, right);
    // On the scale above with a page 1188 wide, "median 6010.0 km" would end at 104.9 and is 115.2
    // wide, so it would start left of the page and is turned to the right. The new side is not
    // tested again.
    if (IsLess(left, kMargin) || IsGreater(right, width - kMargin))
      label->Side = -label->Side;
  }
  // Measured afresh, since either label may have changed sides in the loop.
  LabelExtent(scale, a, labelA, leftA, rightA);
  LabelExtent(scale, b, labelB, leftB, rightB);
  // Labels less than kGap apart count as overlapping, so they never run together on one line.
  if (IsLess(leftB, rightA + kGap) && IsLess(leftA, rightB + kGap))
    labelB.Y = y - kLine;
}
