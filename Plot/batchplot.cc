// The picture of a batch table: the rows' radii as a histogram and as a strip.
#include "Plot/batchplot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Compute/histogram.h"
#include "Compute/radius.h"
#include "KernDos/realform.h"
#include "Plot/chart.h"
#include "Plot/svg.h"

namespace {

// The page is four units to the millimetre of A4 across: 1188 / 4 = 297 and 840 / 4 = 210.
constexpr int kWidth = 1188, kHeight = 840;
// The histogram and the strip share these sides. Page y grows downward, so each "top" below is
// smaller than its "base".
constexpr Extended kLeft = 100.0L, kRight = 1088.0L;
constexpr Extended kBarsTop = 180.0L, kBarsBase = 400.0L;
constexpr Extended kStripTop = 520.0L, kStripBase = 760.0L;
// With the rows' names under it the strip ends higher; a name takes up to kNameLetters
// letters there.
constexpr Extended kNamedStripBase = 620.0L;
constexpr std::size_t kNameLetters = 16;

// A place of the strip: one row, or a group of neighbouring rows, with the span of their
// radii and the count of those without one.
struct StripPlace {
  // Low and High hold radii only while Rows > None; in a place whose rows all lack a radius they
  // keep their initial 0 and must not be drawn. Rows counts the rows without a radius too.
  double Low, High;
  std::uint64_t Rows, None;
};

// Groups the radii in input order, so it has to run before anything sorts them. With no rows there
// are no places, and the loop with its division by n never runs.
std::vector<StripPlace> Strip(std::span<const double> radii) {
  const std::size_t n = radii.size(), places = std::min(n, kStripRows);
  std::vector<StripPlace> strip(places, StripPlace{0.0, 0.0, 0, 0});
  for (std::size_t i = 0; i < n; ++i) {
    // Row i falls into place i * places / n, which 128 bits hold for any count of rows.
    auto place = static_cast<std::size_t>((unsigned __int128)i * places / n);
    // With n = 1000 and 400 places, rows 0 to 2 fall into place 0 and rows 3 and 4 into place 1:
    // the groups differ by at most one row, and none stays empty because places <= n.
    StripPlace &p = strip[place];
    double r = radii[i];
    // Counting the row first lets Rows == None + 1 mark the first radius of the place. After NaN,
    // NaN, 6371 the counts are Rows 3 and None 2, so 6371 starts the span instead of being
    // compared with the initial 0.
    ++p.Rows;
    if (std::isnan(r)) {
      ++p.None;
    } else if (p.Rows == p.None + 1) {
      p.Low = p.High = r;
    } else {
      p.Low = std::min(p.Low, r);
      p.High = std::max(p.High, r);
    }
  }
  return strip;
}

// Row numbers every 1, 2 or 5 times a power of ten, at most 10 of them.
std::uint64_t RowStep(std::uint64_t rows) {
  // The candidates rise 1, 2, 5, 10, 20, 50 and so on, and the first that fits is the smallest.
  // For 400 rows, 20 would give 20 numbers, so the step is 50 with 8 numbers.
  std::uint64_t step = 1;
  for (std::uint64_t power = 1;; power *= 10)
    for (std::uint64_t m : {1, 2, 5}) {
      step = m * power;
      if (rows / step <= 10)
        return step;
    }
}

// Page x of the middle of row r (from 0) of n.
Extended RowX(std::uint64_t r, std::uint64_t n) {
  // The half puts the mark in the middle of its share of the width: with n = 4, row 0 stands at
  // 100 + 0.5 / 4 * 988 = 223.5. n must not be 0.
  return kLeft + ((Extended)r + 0.5L) / (Extended)n * (kRight - kLeft);
}

// The strip; with names (one a row), each row's tick is labelled by its name, the text
// upward from under the strip, which makes room for them.
void DrawStrip(Svg &svg, const std::vector<StripPlace> &strip, std::uint64_t rows,
               std::span<const std::string> names, const RadiusHistogram &h, double q1,
               double median, double q3) {
  // The named strip is 100 units high instead of 240; what is gained below holds the upright
  // names.
  const Extended base = names.empty() ? kStripBase : kNamedStripBase;
  // The group size is rounded up: 1000 rows give (1000 + 399) / 400 = 3, and the groups hold 3 or
  // 2 rows.
  SvgText(svg, 40.0L, kStripTop - 28.0L, Attr("class", "bold"),
          Letters(rows > kStripRows ? "Each row's radius in input order (each mark a group of " +
                                          std::to_string((rows + kStripRows - 1) / kStripRows) +
                                          " rows or one less: the span of their radii)"
                                    : std::string("Each row's radius in input order")));
  // The base goes in as the low end of the scale, so larger radii stand higher although their y is
  // smaller.
  Scale up = HistogramScale(h, base, kStripTop);
  // The interquartile range across the strip, the median and the mean earth radius.
  Extended q1y = OnScale(up, q1), q3y = OnScale(up, q3);
  // q1 is the lower radius and so has the larger y. Each edge is held to the frame, and equal
  // quartiles leave no height and draw no band.
  q1y = Least(q1y, base), q3y = Most(q3y, kStripTop);
  if (IsGreater(q1y, q3y))
    SvgEmpty(svg, "rect",
             Attr("class", "band68") + Attr("x", Num(kLeft)) + Attr("y", Num(q3y)) +
                 Attr("width", Num(kRight - kLeft)) + Attr("height", Num(q1y - q3y)));
  SvgEmpty(svg, "rect",
           Attr("class", "none") + Attr("x", Num(kLeft)) + Attr("y", Num(kStripTop)) +
               Attr("width", Num(kRight - kLeft)) + Attr("height", Num(base - kStripTop)));
  // Count bins have Count + 1 edges, hence the <=; only the edges that IsTick picks are labelled.
  for (int i = 0; i <= h.Count; ++i) {
    if (!IsTick(h, i))
      continue;
    Extended y = OnScale(up, (double)Edge(h, i));
    SvgEmpty(svg, "line",
             Attr("class", "thin") + Attr("x1", Num(kLeft - 5.0L)) + Attr("y1", Num(y)) +
                 Attr("x2", Num(kLeft)) + Attr("y2", Num(y)));
    SvgText(svg, kLeft - 8.0L, y + 4.0L, Attr("class", "small end"),
            Letters(FixedRealText(Edge(h, i), 1, h.Decimals)));
  }
  SvgText(svg, kLeft - 8.0L, kStripTop - 8.0L, Attr("class", "small end"), "km");
  // The scale is fitted to the rows, so the mean earth radius may lie outside it and is then left
  // out. The style is chosen by value: should the two be equal, both lines are solid.
  for (double value : {median, kMeanEarthRadius}) {
    if (!WithinScale(up, value))
      continue;
    Extended y = OnScale(up, value);
    SvgEmpty(svg, "line",
             Attr("class", value == median ? "line" : "dashed") + Attr("x1", Num(kLeft)) +
                 Attr("y1", Num(y)) + Attr("x2", Num(kRight)) + Attr("y2", Num(y)));
  }

  // Each place: a dot (a row, or a group of one radius), or the span of the group's
  // radii; a radius beyond the scale a triangle at its edge; rows without one a cross
  // under the strip.
  SvgOpen(svg, "g", Attr("id", "strip"));
  // Names are kept only for at most kStripNames rows, fewer than kStripRows, so with names each
  // place is one row and names[k] belongs to strip[k].
  const std::size_t places = strip.size();
  for (std::size_t k = 0; k < places; ++k) {
    const StripPlace &p = strip[k];
    Extended x = RowX(k, places);
    // A group can have both a cross and a span, when only some of its rows lack a radius.
    if (p.None) {
      std::string cross;
      MoveTo(cross, x - 3.0L, base + 8.0L);
      LineTo(cross, x + 3.0L, base + 14.0L);
      MoveTo(cross, x - 3.0L, base + 14.0L);
      LineTo(cross, x + 3.0L, base + 8.0L);
      SvgEmpty(svg, "path", Attr("class", "thin") + Attr("d", cross));
    }
    // Low and High were never set here; drawing them would show a radius of 0.
    if (p.Rows == p.None)
      continue;
    Extended low = OnScale(up, p.Low), high = OnScale(up, p.High);
    // Both flags have to be taken before the clamping on the next line, which moves the ends back
    // to the frame and would hide that they lay outside.
    bool under = IsGreater(low, base), over = IsLess(high, kStripTop);
    low = Least(low, base), high = Most(high, kStripTop);
    // A span of at most one unit is drawn as a dot at its middle. A radius wholly below the scale,
    // say at y = 770 with the base at 760, leaves low = 760 and high = 770: no line, and under
    // keeps the dot away, so only the triangle is drawn.
    if (IsGreater(low, high + 1.0L))
      SvgEmpty(svg, "line",
               Attr("class", "line") + Attr("x1", Num(x)) + Attr("y1", Num(low)) +
                   Attr("x2", Num(x)) + Attr("y2", Num(high)));
    else if (!under && !over && names.empty())
      SvgEmpty(svg, "circle",
               Attr("class", "site") + Attr("cx", Num(x)) + Attr("cy", Num((low + high) / 2.0L)) +
                   Attr("r", "3"));
    else if (!under && !over)
      SvgElement(
          svg, "circle",
          Attr("class", "site") + Attr("cx", Num(x)) + Attr("cy", Num((low + high) / 2.0L)) +
              Attr("r", "3"),
          "<title>" + NameLetters(names[k], kNameLetters) + ": " + Letters(Km(p.Low)) + "</title>");
    if (over)
      SvgEmpty(svg, "polygon",
               Attr("class", "arrow") + Attr("points", Point(x, kStripTop - 2.0L) + " " +
                                                           Point(x - 4.0L, kStripTop + 6.0L) + " " +
                                                           Point(x + 4.0L, kStripTop + 6.0L)));
    // This is no else to the test above: a group may reach beyond both edges and then gets both
    // triangles.
    if (under)
      SvgEmpty(svg, "polygon",
               Attr("class", "arrow") +
                   Attr("points", Point(x, base + 2.0L) + " " + Point(x - 4.0L, base - 6.0L) + " " +
                                      Point(x + 4.0L, base - 6.0L)));
  }
  SvgClose(svg, "g");

  if (names.empty()) {
    // The numbers count rows from 1 even where the marks are groups, so they are spaced by the
    // count of rows and not by the count of places.
    const std::uint64_t step = RowStep(rows);
    for (std::uint64_t row = step; row <= rows; row += step) {
      // Row is counted from 1, so minus a half gives the same middle as RowX(row - 1, rows).
      Extended x = kLeft + ((Extended)row - 0.5L) / (Extended)rows * (kRight - kLeft);
      SvgEmpty(svg, "line",
               Attr("class", "thin") + Attr("x1", Num(x)) + Attr("y1", Num(base + 16.0L)) +
                   Attr("x2", Num(x)) + Attr("y2", Num(base + 21.0L)));
      SvgText(svg, x, base + 35.0L, Attr("class", "small middle"), Letters(std::to_string(row)));
    }
    SvgText(svg, kRight + 10.0L, base + 35.0L, Attr("class", "small"), "row");
  } else {
    for (std::uint64_t row = 0; row < rows; ++row) {
      Extended x = RowX(row, rows), y = base + 24.0L;
      SvgEmpty(svg, "line",
               Attr("class", "thin") + Attr("x1", Num(x)) + Attr("y1", Num(base + 16.0L)) +
                   Attr("x2", Num(x)) + Attr("y2", Num(base + 21.0L)));
      // The rotation turns about the text's own point, so it must repeat the same x + 4 and y;
      // with another centre the name would swing away from its tick.
      SvgText(svg, x + 4.0L, y,
              Attr("class", "small end") +
                  Attr("transform", "rotate(-90 " + Num(x + 4.0L) + " " + Num(y) + ")"),
              NameLetters(names[row], kNameLetters));
    }
  }
  // The captions hang from kStripBase, not from base, so they stay put with names and leave the
  // names the space from y = 644 down to about 818.
  SvgText(
      svg, 40.0L, kStripBase + 58.0L, "",
      Letters(
          "Shaded: the interquartile range; solid: the median; dashed: the mean earth radius."));
  SvgText(svg, 40.0L, kStripBase + 76.0L, "",
          Letters("\xD7 under the strip: a row without a radius; a triangle at an edge: a radius "
                  "beyond the scale."));
}

}  // namespace

// The strip is built from the input order first; then the caller's radii are partitioned and
// sorted in place for the quantiles and the bins. The page is finished early where there is no
// radius, or where BinRadii gives nothing to draw.
std::string BatchSvg(std::span<double> radii, std::span<const std::string> names) {
  const std::uint64_t rows = radii.size();
  // This copy of the input order has to be made before the partition below destroys it.
  const std::vector<StripPlace> strip = Strip(radii);
  if (names.size() != rows || rows > kStripNames)
    names = {};
  // NaN compares false with everything and would break the ordering that std::sort requires, so
  // the rows without a radius are moved behind the others and kept out of the sort.
  auto solvedEnd =
      std::partition(radii.begin(), radii.end(), [](double r) { return !std::isnan(r); });
  std::span<double> solved(radii.begin(), solvedEnd);
  std::sort(solved.begin(), solved.end());
  const std::uint64_t none = rows - solved.size();

  Svg svg;
  SvgBegin(svg, kWidth, kHeight, "The radius of the earth from " + std::to_string(rows) + " rows");
  SvgText(svg, 40.0L, 50.0L, Attr("class", "title"), Letters("The Radius of the Earth"));
  std::string counts = std::to_string(rows) + (rows == 1 ? " row, " : " rows, ") +
                       std::to_string(solved.size()) + " with a radius, " + std::to_string(none) +
                       " without";
  // The quantiles, front() and back() below need at least one radius, so the page ends here
  // without one.
  if (solved.empty()) {
    SvgText(svg, kWidth - 40.0L, 50.0L, Attr("class", "big end"), "no radius");
    SvgText(svg, 40.0L, 80.0L, "", Letters(counts));
    SvgText(svg, kWidth / 2.0L, 300.0L, Attr("class", "middle"), Letters("No row has a radius."));
    SvgEnd(svg);
    return svg.Text;
  }
  const double q1 = SortedQuantile(solved, 0.25), median = SortedQuantile(solved, 0.5),
               q3 = SortedQuantile(solved, 0.75), spread = q3 - q1;
  SvgText(svg, kWidth - 40.0L, 50.0L, Attr("class", "big end"),
          Letters("median RE = " + Km(median)));
  SvgText(svg, 40.0L, 80.0L, "",
          Letters(counts + " \xB7 median " + Km(median) + " \xB7 interquartile range " + Km(q1) +
                  " to " + Km(q3)));

  // The rows' radii within three interquartile ranges of the quartiles; the ones beyond
  // are counted, and marked at the strip's edge.
  const double low = std::max(solved.front(), q1 - 3.0 * spread),
               high = std::min(solved.back(), q3 + 3.0 * spread);
  // Quartiles of 6300 and 6400 give limits of 6000 and 6700, drawn in further to the smallest and
  // largest radius if these lie inside. One wild row thus cannot squeeze the others into a single
  // bar.
  const RadiusHistogram h = BinRadii(solved, low, high, BinsForCount(solved.size()));
  SvgText(svg, 40.0L, kBarsTop - 48.0L, Attr("class", "bold"), Letters("The rows' radii"));
  // The strip takes its scale from the same histogram, so it is left out as well.
  if (!h.Drawn) {
    SvgText(svg, kWidth / 2.0L, 300.0L, Attr("class", "middle"),
            Letters("The radii lie too far apart to draw."));
    SvgEnd(svg);
    return svg.Text;
  }
  Scale across = HistogramScale(h, kLeft, kRight);
  // SVG paints in the order written: the band comes first so that bars, axis and marks stay
  // visible over it.
  DrawBand(svg, across, q1, q3, kBarsTop, kBarsBase, "band68");
  DrawBars(svg, h, across, kBarsBase, kBarsBase - kBarsTop, "rows");
  DrawAxis(svg, h, across, kBarsBase);
  // The zeros only fill the label's place on the page; PlaceMarkLabels has to run before the two
  // DrawMark calls use the labels.
  MarkLabel medianLabel{"median " + Km(median), 0.0L, 0};
  MarkLabel meanLabel{"mean earth radius " + Km(kMeanEarthRadius), 0.0L, 0};
  PlaceMarkLabels(across, median, medianLabel, kMeanEarthRadius, meanLabel, kBarsTop - 8.0L,
                  kWidth);
  DrawMark(svg, across, median, kBarsTop - 18.0L, kBarsBase, "line", medianLabel);
  DrawMark(svg, across, kMeanEarthRadius, kBarsTop - 18.0L, kBarsBase, "dashed", meanLabel);
  std::string legend = "Shaded: the interquartile range, " + Km(q1) + " to " + Km(q3) + ".";
  if (h.Below + h.Above)
    legend += " Beyond the picture: " + std::to_string(h.Below + h.Above) + " rows.";
  if (none)
    legend += " Without a radius: " + std::to_string(none) + (none == 1 ? " row." : " rows.");
  SvgText(svg, 40.0L, kBarsBase + 44.0L, "", Letters(legend));
  DrawStrip(svg, strip, rows, names, h, q1, median, q3);
  SvgEnd(svg);
  return svg.Text;
}
