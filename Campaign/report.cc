/*
 * Writes a campaign's result as text in two styles: an aligned report to read, and separated
 * tables for a spreadsheet. The three public functions walk the sorted schools and result.Schools
 * by one index, so both must have the same length and order. The report rounds its numbers through
 * Fixed and lines them up with Left, Right and Angle; the tables pass theirs through AppendNumber
 * and AppendText, which follow the dialect.
 */
#include "Campaign/report.h"

#include <algorithm>
#include <charconv>

#include "Arith/extended.h"
#include "KernDos/doubletext.h"
#include "KernDos/realform.h"

namespace {

// What each mistake looks like, in Mistake's order.
constexpr std::string_view kMistakeWords[] = {
    "",
    "a whole hour in the time: the clock an hour ahead (a time zone's or summer time's hour)",
    "a whole hour in the time: the clock an hour behind (a time zone's or summer time's hour)",
    "180 degrees in the direction (a bearing typed as an azimuth, or the shadow's direction "
    "for the sun's)",
    "the stick's height and the shadow's length swapped",
    "the magnetic declination not applied",
};

// Why a reading gives no position, in NoTriangle's order.
constexpr std::string_view kNoPositionWords[] = {
    "",
    "no triangle for this altitude and declination",
    "the sun east of the meridian with no triangle",
    "an angle too large",
    "the triangle would put the school beyond the pole",
    "an altitude beyond 90 degrees either way",
    "a declination beyond 90 degrees either way",
};

constexpr std::string_view kCompassPoints[] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                               "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};

std::string Fixed(double value, int decimals) { return FixedRealText(value, 1, decimals); }

// Right-aligned in width columns.
std::string Right(const std::string &text, std::size_t width) {
  // Counts bytes, which is enough for the ASCII figures it is given; a text already too wide is
  // returned whole, never cut.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Left-aligned in width columns, a UTF-8 letter one column.
std::string Left(const std::string &text, std::size_t width) {
  std::size_t columns = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter such
  // as é adds one column and not two.
  for (char c : text)
    columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns >= width ? text : text + std::string(width - columns, ' ');
}

// The sign becomes a letter: letters[0] for zero and above, letters[1] below zero. With "NS",
// -33.87 gives " 33.87 S"; the six columns leave room for a longitude such as 151.21.
std::string Angle(double degrees, const char letters[2]) {
  bool negative = IsLess(degrees, 0.0);
  return Right(Fixed(negative ? -degrees : degrees, 2), 6) + ' ' + letters[negative ? 1 : 0];
}

std::string CompassPoint(double azimuth) {
  // Adding 371.25 is a full turn, which keeps small negative azimuths positive, plus half a sector
  // of 11.25, which centres each point on its direction. An azimuth of 350 gives 721.25 / 22.5 =
  // 32.06, so 32 % 16 = 0, N; 12 gives 17.03, so 1, NNE.
  int index = (int)(((Extended)azimuth + 371.25) / 22.5) % 16;
  return std::string(kCompassPoints[index]);
}

std::string ResidualText(const SchoolResult &r) {
  return Fixed(r.Residual, 0) + " km " + CompassPoint(r.ResidualAzimuth);
}

// The reason comes first: no position, or a residual beyond the limit. The likely mistake follows
// only where one was found, with the residual left after undoing it.
std::string LeftOutText(const School &school, const SchoolResult &r, double limit) {
  std::string text = " " + school.Name + ": ";
  if (r.Seen.Reason != NoTriangle::None)
    text += "no position (" + std::string(kNoPositionWords[static_cast<int>(r.Seen.Reason)]) + ")";
  else
    text += ResidualText(r) + " from its map position, beyond " + Fixed(limit, 0) + " km";
  if (r.Likely == Mistake::None)
    return text + "\n";
  text += ";\n   it looks like " + std::string(kMistakeWords[static_cast<int>(r.Likely)]);
  // LikelyDegrees is positive to the east, so the sign is printed as E or W and the number without
  // it: -7.5 reads "7.5 degrees W".
  if (r.Likely == Mistake::Magnetic)
    text += ", a compass off by " +
            Fixed(r.LikelyDegrees < 0 ? -r.LikelyDegrees : r.LikelyDegrees, 1) +
            (r.LikelyDegrees < 0 ? " degrees W" : " degrees E");
  return text + ": with it undone " + Fixed(r.LikelyResidual, 0) + " km\n";
}

// The number is never quoted, so a dialect with a decimal comma needs a separator other than the
// comma, or one number would read as two fields.
void AppendNumber(std::string &out, double value, const Dialect &dialect) {
  char text[32];
  char *end = DoubleToChars(text, text + sizeof text, value).ptr;
  if (dialect.DecimalComma)
    std::replace(text, end, '.', ',');
  out.append(text, end);
}

// A text as one field: quoted where it holds the separator, a quote or a line end.
void AppendText(std::string &out, std::string_view text, const Dialect &dialect) {
  // find_first_of takes this array as a C string, so the closing '\0' is needed to end the set.
  const char special[] = {dialect.Separator, '"', '\n', '\r', '\0'};
  if (text.find_first_of(special) == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  // A quote inside a quoted field is doubled: a"b is written as "a""b".
  for (char c : text)
    (c == '"' ? out += "\"\"" : out += c);
  out += '"';
}

void AppendNames(std::string &out, std::initializer_list<std::string_view> names,
                 const Dialect &dialect) {
  // The first name is recognised by its value, not its place, so no later name may equal it or its
  // separator would be lost. The names are written without quoting and must not hold the
  // separator.
  for (std::string_view name : names)
    (out += name == *names.begin() ? "" : std::string(1, dialect.Separator)) += name;
  out += dialect.LineEnd;
}

}  // namespace

std::string CampaignReport(const std::vector<School> &schools, const NetworkResult &result,
                           const NetworkOptions &options) {
  std::size_t width = 6, left = 0;
  for (std::size_t i = 0; i < schools.size(); ++i) {
    // Left with width 0 returns the name unchanged, so this measures bytes, which are at least as
    // many as the columns. The +1 keeps a gap after the longest name.
    width = std::max(width, Left(schools[i].Name, 0).size() + 1);
    left += result.Schools[i].LeftOut;
  }
  std::string out = "Campaign of " + std::to_string(schools.size()) +
                    (schools.size() == 1 ? " school" : " schools");
  out += options.Refraction ? ", refraction and parallax taken out of the altitudes\n\n"
                            : ", altitudes as read (no refraction)\n\n";
  // One more than width, because each row below starts with a space before its padded name.
  out += Left(" school", width + 1) + "   map position         sun position         residual\n";
  for (std::size_t i = 0; i < schools.size(); ++i) {
    const School &s = schools[i];
    const SchoolResult &r = result.Schools[i];
    out += ' ' + Left(s.Name, width) + Angle(s.Latitude, "NS") + ' ' + Angle(s.Longitude, "EW");
    // Without a position there is neither a sun position nor a finite residual to print, so the
    // row ends here; LeftOutText gives the reason further down.
    if (r.Seen.Reason != NoTriangle::None) {
      out += "   no position\n";
      continue;
    }
    out += "   " + Angle(Degrees(r.Seen.Latitude), "NS") + ' ';
    out += r.Seen.Noon ? "   (noon)" : Angle(Degrees(r.Seen.Longitude), "EW");
    out += Right(ResidualText(r), 14) + (r.LeftOut ? "  left out\n" : "\n");
  }
  out += "\nResiduals: median " + Fixed(result.ResidualMedian, 0) + " km; a school beyond " +
         Fixed(result.ResidualLimit, 0) + " km is left out";
  out += left ? ":\n" : " (none is)\n";
  for (std::size_t i = 0; i < schools.size(); ++i)
    if (result.Schools[i].LeftOut)
      out += LeftOutText(schools[i], result.Schools[i], result.ResidualLimit);
  out += "\nPairs: " + std::to_string(result.Used) + " used of " + std::to_string(result.Pairs);
  out += " (" + std::to_string(result.Short) + " under " + Fixed(options.MinimumAngle, 1) +
         " degrees apart, " + std::to_string(result.NoRadius) + " without a radius)\n";
  // Margin, median and target all come from used pairs, so without a radius the report stops after
  // the pair counts.
  if (!result.HasRadius)
    return out + " no radius: no pair to fit\n";
  out += " RE = " + Fixed(result.Radius, 0);
  out += result.HasMargin ? " +- " + Fixed(result.Margin, 0) + " km (68 %)\n"
                          : " km (fewer than three schools in the pairs: no margin)\n";
  out += " median of the pairs' radii: " + Fixed(result.Median, 0) + " km\n";
  out += " the ellipsoid's target for these pairs: " + Fixed(result.Target, 0) +
         " km (the mean earth radius: 6371 km)\n";
  return out;
}

std::string SchoolsTable(const std::vector<School> &schools, const NetworkResult &result,
                         const Dialect &dialect) {
  std::string out;
  AppendNames(out,
              {"school", "latitude", "longitude", "sun_latitude", "sun_longitude", "residual",
               "residual_azimuth", "pairs", "left_out", "mistake"},
              dialect);
  const char sep = dialect.Separator;
  for (std::size_t i = 0; i < schools.size(); ++i) {
    const School &s = schools[i];
    const SchoolResult &r = result.Schools[i];
    AppendText(out, s.Name, dialect);
    (out += sep), AppendNumber(out, s.Latitude, dialect);
    (out += sep), AppendNumber(out, s.Longitude, dialect);
    out += sep;
    // Every row keeps all ten fields. A noon reading leaves only sun_longitude empty, its
    // separator still written.
    if (r.Seen.Reason == NoTriangle::None) {
      AppendNumber(out, Degrees(r.Seen.Latitude), dialect);
      out += sep;
      if (!r.Seen.Noon)
        AppendNumber(out, Degrees(r.Seen.Longitude), dialect);
      (out += sep), AppendNumber(out, r.Residual, dialect);
      (out += sep), AppendNumber(out, r.ResidualAzimuth, dialect);
    } else {
      // The separator after longitude is already out; three more leave sun_latitude,
      // sun_longitude, residual and residual_azimuth empty, so the infinite residual never reaches
      // the table.
      out += std::string(3, sep);
    }
    (out += sep) += std::to_string(r.Pairs);
    (out += sep) += r.LeftOut ? "yes" : "no";
    out += sep;
    // The words go through AppendText because one of them, for the turn by 180 degrees, holds a
    // comma and needs quotes in a comma-separated table. No mistake gives an empty field.
    AppendText(out, kMistakeWords[static_cast<int>(r.Likely)], dialect);
    out += dialect.LineEnd;
  }
  return out;
}

std::string PairsTable(const std::vector<School> &schools, const NetworkResult &result,
                       const NetworkOptions &options, const Dialect &dialect) {
  std::string out;
  AppendNames(out, {"school1", "school2", "kind", "distance", "angle", "radius", "target", "used"},
              dialect);
  const char sep = dialect.Separator;
  for (std::size_t a = 0; a < schools.size(); ++a) {
    // PairOf needs both schools solved, and a school without a position is among those left out,
    // so skipping these keeps its precondition.
    if (result.Schools[a].LeftOut)
      continue;
    // Starting at a + 1 gives each pair once, the earlier school first as PairOf expects: 4 kept
    // schools give 6 rows. The figures are computed per row and not stored, so memory grows only
    // with the text.
    for (std::size_t b = a + 1; b < schools.size(); ++b) {
      if (result.Schools[b].LeftOut)
        continue;
      PairFigures p =
          PairOf(schools[a], result.Schools[a].Seen, schools[b], result.Schools[b].Seen);
      AppendText(out, schools[a].Name, dialect);
      out += sep;
      AppendText(out, schools[b].Name, dialect);
      (out += sep) += p.Kind == PairKind::Sights ? "sights" : "meridian";
      (out += sep), AppendNumber(out, p.Distance, dialect);
      (out += sep), AppendNumber(out, Degrees(p.Angle), dialect);
      out += sep;
      if (p.Reason == NoRadius::None)
        AppendNumber(out, p.Radius, dialect);
      out += sep;
      // Two schools at one map position, or a meridian pair on one latitude, have normals 0 apart;
      // the target stays empty instead of a division by zero.
      if (IsGreater(p.Normals, 0.0))
        AppendNumber(out, (double)((Extended)p.Distance / p.Normals), dialect);
      (out += sep) += PairUsed(p, options) ? "yes" : "no";
      out += dialect.LineEnd;
    }
  }
  return out;
}
