/*
 * Prints a solved pass, and the spread of its radius under measuring errors, as plain text lines.
 * ShowDetails collects what the way of measuring adds for each site and hands it on with the
 * result: the sites' triangles come first, then the difference in longitude, the angle D and the
 * radius, last the other choices of triangles. A site without a triangle cuts this short.
 * ShowSpread is a separate step that works from the RadiusSpread and picks a long or a short form.
 * Angles are turned from radians to degrees on printing, except the given latitudes, the shadow
 * altitudes and the difference in longitude, which come in degrees.
 */
#include "main/details.h"

#include <cmath>
#include <string>

#include "KernDos/kerndos.h"
#include "KernDos/realform.h"
#include "Words/reasons.h"
#include "Words/sizes.h"

namespace {

// One line of the program's own text, in the console's letters.
void Line(const std::string &text) {
  WriteDosText(text);
  WriteLineEnd();
  IoCheck();
}

std::string Fixed(Extended value, int decimals) { return FixedRealText(value, 1, decimals); }

std::string Latitude(double radians) {
  double degrees = Degrees(radians);
  // The sign goes into the letter: -33.5 degrees reads 33.50 deg S, and the equator counts as
  // north.
  return Fixed(std::fabs(degrees), 2) + (degrees < 0.0 ? " deg S" : " deg N");
}

// 12:00 when the sun is in the meridian, an hour for every 15 degrees to the west.
std::string SolarTime(double hourAngle) {
  // The nearest whole minute, a half away from zero as std::round has it, without libm:
  // the whole part of so small a number, and what it leaves, are exact.
  double minutes = 720.0 + Degrees(hourAngle) * 4.0;
  long long m = static_cast<long long>(minutes);
  double rest = minutes - static_cast<double>(m);
  m += rest >= 0.5 ? 1 : rest <= -0.5 ? -1 : 0;
  // Wrapping comes after rounding, so 1439.6 becomes 1440 and then 00:00, not 24:00. The remainder
  // keeps its sign in C++: 181 degrees to the east gives -4 minutes, which the next step lifts to
  // 1436, or 23:56.
  m %= 1440;
  if (m < 0)
    m += 1440;
  // m is now 0 to 1439, so two digits hold the hours: 785 gives 1, 3, 0 and 5, or 13:05. m % 10 is
  // the last digit of the minutes because 60 is a multiple of 10.
  char text[6] = {static_cast<char>('0' + m / 600),     static_cast<char>('0' + m / 60 % 10), ':',
                  static_cast<char>('0' + m % 60 / 10), static_cast<char>('0' + m % 10),      '\0'};
  return text;
}

// E or W of Greenwich.
std::string Longitude(double radians) {
  double degrees = Degrees(radians);
  return Fixed(std::fabs(degrees), 2) + (degrees < 0.0 ? " deg W" : " deg E");
}

// What a site measured otherwise: the shadow's altitude, the instant's sun and place.
struct SiteExtras {
  bool HasAltitude = false;
  double Altitude = 0.0;  // degrees
  bool HasInstant = false;
  double Declination = 0.0;  // radians
  bool HasLongitude = false;
  double Longitude = 0.0;  // radians
};

const char *TriangleName(Triangle triangle) {
  return triangle == Triangle::First ? "first" : "second";
}

// hasApprox, approx: the latitude the user gave for the site (degrees), if any.
void ShowSite(int number, const SiteSolution &s, bool hasApprox, double approx,
              const SiteExtras &extras) {
  std::string site = number == 1 ? " site 1: " : " site 2: ";
  if (s.Reason != NoTriangle::None) {
    Line(site + std::string(Words(s.Reason, Medium::Details)));
    return;
  }
  // HasOther is asked before Case: a site may fall under TwoTriangles and still keep only one, and
  // it is then that OtherReason tells why the second failed.
  if (s.HasOther && hasApprox)
    Line(site + "two triangles; the one nearer the latitude given (" + Latitude(Radians(approx)) +
         ") is the " + TriangleName(s.Taken) + ": latitude " + Latitude(s.Latitude) +
         ", the other gives " + Latitude(s.OtherLatitude));
  else if (s.HasOther)
    Line(site + "two triangles; the computation takes latitude " + Latitude(s.Latitude) +
         ", the other gives " + Latitude(s.OtherLatitude));
  else if (s.Case == SiteCase::TwoTriangles)
    Line(site + "one triangle; the sine rule's other " +
         (s.OtherReason == NoTriangle::BeyondPole ? "lies beyond the pole" : "has no colatitude"));
  else if (s.Case == SiteCase::Isosceles)
    Line(site + "one triangle, isosceles");
  else if (s.Case == SiteCase::RightAngle)
    Line(site + "one triangle, with a right angle at the sun");
  else
    Line(site + "one triangle");
  Line("   latitude " + Latitude(s.Latitude) + ", hour angle " + Fixed(Degrees(s.HourAngle), 2) +
       " deg, local apparent solar time " + SolarTime(s.HourAngle));
  if (extras.HasAltitude)
    Line("   altitude from the shadow " + Fixed(extras.Altitude, 2) + " deg");
  if (extras.HasInstant && extras.HasLongitude)
    Line("   declination " + Fixed(Degrees(extras.Declination), 2) + " deg, longitude " +
         Longitude(extras.Longitude));
}

// One site's triangle of a choice: named where the site has two.
std::string ChoiceSite(int number, const SiteSolution &s, Triangle triangle, double latitude) {
  std::string text = number == 1 ? "site 1 " : "site 2 ";
  if (s.HasOther)
    (text += TriangleName(triangle)) += ' ';
  return text + "(" + Latitude(latitude) + ")";
}

// Every choice of the sites' triangles where a site has two, and the one the result took.
void ShowChoices(const PassResult &result) {
  const RadiusSolution &r = result.Radius;
  if (r.Reason == NoRadius::Site1 || r.Reason == NoRadius::Site2 ||
      !(r.Site1.HasOther || r.Site2.HasOther))
    return;
  const Choices choices = EveryChoice(result);
  Line(" the radius of each choice of triangles (--latitudes chooses one):");
  for (int i = 0; i < choices.Count; ++i) {
    const Choice &c = choices.Of[i];
    std::string line = "   " + ChoiceSite(1, r.Site1, c.Triangle1, c.Latitude1) + ", " +
                       ChoiceSite(2, r.Site2, c.Triangle2, c.Latitude2) + ": ";
    if (c.Reason == NoRadius::None)
      line += "RE = " + Fixed(c.RE, 1) + " km";
    else
      line += std::string("no radius, ") + std::string(Words(c.Reason, Medium::Details));
    if (i == choices.Chosen)
      line += ", taken";
    Line(line);
  }
}

// The block of ShowDetails; with extras, each site's.
void ShowDetailsWith(const PassResult &result, const ApproxLatitudes &approx,
                     const SiteExtras &extras1, const SiteExtras &extras2) {
  const RadiusSolution &r = result.Radius;
  const double west = WestOfSite1(result);
  ShowSite(1, r.Site1, approx.Has1, approx.Latitude1, extras1);
  // When site 1 fails, site 2 was not examined, so nothing of it is printed. The empty line closes
  // the block on each way out.
  if (r.Reason == NoRadius::Site1) {
    Line(" site 2: not examined");
    Line(" no radius: site 1 has no triangle");
    Line("");
    return;
  }
  ShowSite(2, r.Site2, approx.Has2, approx.Latitude2, extras2);
  if (r.Reason == NoRadius::Site2) {
    Line(" no radius: site 2 has no triangle");
    Line("");
    return;
  }
  // The sign picks the word and fabs prints the size: -12.5 reads 12.50 deg east. Only an exact 0
  // counts as a shared meridian; 0.001 still prints as 0.00 deg west.
  if (west == 0.0)
    Line(" difference in longitude: none, the sites share their meridian");
  else
    Line(" difference in longitude: site 2 lies " + Fixed(std::fabs(west), 2) + " deg " +
         (west > 0.0 ? "west" : "east") + " of site 1");
  Line(" angle at the earth's centre D = " + Fixed(Degrees(r.D), 4) + " deg");
  if (r.Reason != NoRadius::None) {
    Line(" no radius: " + std::string(Words(r.Reason, Medium::Details)));
  } else {
    Line(" RE = " + Fixed(r.RE, 1) +
         " km, circumference 2 pi RE = " + Fixed(Circumference(r.RE), 1) + " km");
    // The ratio is formed in Extended and narrowed last: a radius 1.02 times the mean gives +2.00
    // %. A minus sign comes with the number, so only the plus is added by hand.
    double percent = (double)((r.RE / (Extended)kMeanEarthRadius - 1.0L) * 100.0L);
    Line(" RE against the mean earth radius of " + Fixed(kMeanEarthRadius, 1) +
         " km: " + (percent >= 0.0 ? "+" : "") + Fixed(percent, 2) + " %");
  }
  ShowChoices(result);
  Line("");
}

// The median, the 68 % and 95 % intervals and the samples without a radius.
void ShowQuantiles(const RadiusSpread &spread) {
  if (spread.Solved == 0) {
    Line("   no sample has a radius");
  } else {
    Line("   median RE = " + Fixed(spread.Median, 1) + " km");
    Line("   68 % of the samples: " + Fixed(spread.Low68, 1) + " km to " + Fixed(spread.High68, 1) +
         " km");
    Line("   95 % of the samples: " + Fixed(spread.Low95, 1) + " km to " + Fixed(spread.High95, 1) +
         " km");
  }
  Line("   samples without a radius: " + std::to_string(spread.Unsolved));
}

}  // namespace

// What a way of measuring adds to each site's lines.
void ShowDetails(const Pass &pass, const PassResult &result) {
  SiteExtras extras[2];
  // There is no default: a new way of measuring needs its own case here, or its extras stay unset
  // and their lines are left out.
  switch (pass.How.Altitude) {
    case AltitudeBy::Altitude: break;
    case AltitudeBy::Shadow:
      extras[0].HasAltitude = extras[1].HasAltitude = true;
      extras[0].Altitude = result.Taken.Degrees.Altitude1;
      extras[1].Altitude = result.Taken.Degrees.Altitude2;
      break;
  }
  const SitesSolution &sites = result.Sites;
  switch (pass.How.Sun) {
    case SunBy::Declination: break;
    case SunBy::Instants:
      extras[0].HasInstant = extras[1].HasInstant = true;
      extras[0].Declination = sites.Declination1;
      extras[1].Declination = sites.Declination2;
      extras[0].HasLongitude = sites.HasLongitude1;
      extras[1].HasLongitude = sites.HasLongitude2;
      extras[0].Longitude = sites.Longitude1;
      extras[1].Longitude = sites.Longitude2;
      break;
  }
  ShowDetailsWith(result, pass.Approx, extras[0], extras[1]);
}

namespace {

// Lines of at most 79 columns, broken after the commas, the later ones indented.
void WrappedLines(const std::string &text) {
  std::string line;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t comma = text.find(", ", from);
    // The comma stays with the piece before it; the blank after it is skipped and put back by the
    // join.
    std::size_t end = comma == std::string::npos ? text.size() : comma + 1;
    std::string piece = text.substr(from, end - from);
    // The 1 is the joining blank: after 60 columns a piece of 18 still fits, one of 19 starts a
    // new line. The two blanks put there and the joining one indent it by three.
    if (!line.empty() && line.size() + 1 + piece.size() > 79) {
      Line(line);
      line = "  ";
    }
    line += (line.empty() ? "" : " ") + piece;
    from = comma == std::string::npos ? text.size() : comma + 2;
  }
  Line(line);
}

void ShowNamedSpread(const RadiusSpread &spread, const UncertaintyOptions &options,
                     const Measuring &how) {
  WrappedLines(" uncertainty, one standard deviation each: " +
               SizesText(spread, options, how, Medium::Details) + ", " +
               std::to_string(options.Samples) + " samples, seed " + std::to_string(options.Seed));
  // Half the width of the 68 % interval stands as the error: 6200 to 6500 km gives +- 150. It
  // needs the radius itself as well as a solved sample.
  if (spread.HasRadius && spread.Solved > 0)
    Line(" RE = " + Fixed(spread.Radius, 0) + " +- " +
         Fixed((spread.High68 - spread.Low68) / 2.0, 0) + " km (68 %)");
  ShowQuantiles(spread);
  // Largest first; the squares of the changes add up to the linear spread's square.
  int order[kSampledInputCount], count = 0;
  Extended sum = 0.0L;
  for (int i = 0; i < kSampledInputCount; ++i) {
    // Written as a negation so that NaN is skipped along with 0. Each value kept is above 0, so
    // sum is too wherever the shares are divided by it.
    if (!(spread.Contribution[i] > 0.0))
      continue;
    sum += (Extended)spread.Contribution[i] * spread.Contribution[i];
    // An insertion sort of the input numbers: contributions 3, 5, 4 give the order 1, 2, 0. The
    // strict comparison leaves equal ones in input order.
    int at = count++;
    while (at > 0 && spread.Contribution[order[at - 1]] < spread.Contribution[i]) {
      order[at] = order[at - 1];
      --at;
    }
    order[at] = i;
  }
  if (count == 0) {
    Line("   no input's error alone moves the radius");
  } else {
    Line("   each input's share of the spread (its error alone):");
    for (int k = 0; k < count; ++k) {
      int i = order[k];
      std::string name = SampledName(static_cast<SampledInput>(i), how);
      Extended c = spread.Contribution[i];
      // The name is padded to 24 columns and must not be longer, as the unsigned subtraction would
      // wrap. The share is one of squares: 5, 4 and 3 km give 50, 32 and 18 %.
      Line("     " + name + std::string(24 - name.size(), ' ') +
           FixedRealText(c * c / sum * 100.0L, 3, 0) + " %   +-" + Fixed(c, 1) + " km");
    }
  }
  Line("");
}

}  // namespace

void ShowSpread(const RadiusSpread &spread, const UncertaintyOptions &options,
                const Measuring &how) {
  // The two forms exclude each other: the named one lists each input that moves the radius, the
  // short one its main input alone.
  if (options.Named) {
    ShowNamedSpread(spread, options, how);
    return;
  }
  Line(" uncertainty: " + SizesText(spread, options, how, Medium::Details) + ", " +
       std::to_string(options.Samples) + " samples, seed " + std::to_string(options.Seed));
  ShowQuantiles(spread);
  if (!spread.HasMainInput)
    Line("   no input's error alone moves the radius");
  else
    Line("   most of the spread comes from " +
         SampledName(static_cast<SampledInput>(spread.MainInput), how) + " (its error alone: +-" +
         Fixed(spread.MainContribution, 1) + " km)");
  Line("");
}
