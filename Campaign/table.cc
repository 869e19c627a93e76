/*
 * Reads a campaign's table into schools, and turns each row it cannot use into a problem with its
 * line number. ReadCampaignTable settles the separator, splits the text into records, takes the
 * first one that is not blank as the header and hands each later one to ReadRow. Helpers return a
 * reason as text, empty when all went well. A fault in the header ends the reading, while a bad
 * row costs only itself. Names given twice are dropped at the end, when all rows are known.
 */
#include "Campaign/table.h"

#include <algorithm>
#include <array>

#include "Batch/csv.h"
#include "Batch/table.h"
#include "KernDos/textreal.h"

namespace {

// The values index both kColumnNames and Header::Field, so a new column needs its name at the same
// place. kSchool must stay first: the search for decimal commas runs from kLatitude to the end to
// pass over the name.
enum Column {
  kSchool,
  kLatitude,
  kLongitude,
  kTime,
  kAzimuth,
  kBearing,
  kShadowBearing,
  kAltitude,
  kStick,
  kShadow,
  kPressure,
  kTemperature,
  kColumns
};

// The names of the columns, in Column's order: the batch mode's words where they mean the
// same.
constexpr std::string_view kColumnNames[kColumns] = {
    "school",         "latitude", "longitude", "time",   "azimuth",  "bearing",
    "shadow_bearing", "altitude", "stick",     "shadow", "pressure", "temperature"};

// The largest std::size_t, which no field's index can reach.
constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

struct Header {
  std::array<std::size_t, kColumns> Field;  // the field of each column, or kAbsent
};

std::string_view Trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t");
  // A text of blanks only has no first character to start from; returning here keeps npos out of
  // the arithmetic below. For "  ab " first is 2, the last letter is at 3, and the length is 2.
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

std::string Lower(std::string_view text) {
  std::string lower(Trimmed(text));
  // Only ASCII letters change; the column names need no others, and the bytes of a UTF-8 letter
  // pass through untouched.
  for (char &c : lower)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// Each field's text, quotes undone, as strings of their own.
std::vector<std::string> Fields(std::string_view record, char separator, bool &unclosed) {
  std::vector<std::string> fields;
  std::string scratch;
  unclosed = false;
  for (std::size_t at = 0;;) {
    CsvField field = CsvFieldAt(record, separator, at);
    // Each text is copied into a string of its own, because scratch is used again for the next
    // field.
    fields.emplace_back(CsvFieldText(record, field, scratch));
    if (field.End == record.size()) {
      unclosed = field.Unclosed;
      return fields;
    }
    at = field.End + 1;
  }
}

// The columns a header names; the reason when it is none or lacks one.
std::string ReadHeader(const std::vector<std::string> &fields, Header &header) {
  header.Field.fill(kAbsent);
  // Names are matched trimmed and in lower case, and columns may stand in any order. A name not in
  // the list is passed over without a problem, so a table may carry columns of its own.
  for (std::size_t f = 0; f < fields.size(); ++f) {
    std::string name = Lower(fields[f]);
    for (int c = 0; c < kColumns; ++c) {
      if (name != kColumnNames[c])
        continue;
      if (header.Field[c] != kAbsent)
        return "the header names " + name + " twice";
      header.Field[c] = f;
    }
  }
  for (int c : {kSchool, kLatitude, kLongitude, kTime})
    if (header.Field[c] == kAbsent)
      return "the header names no column " + std::string(kColumnNames[c]) +
             " (a campaign's table names school, latitude, longitude, time, and altitude or "
             "stick and shadow)";
  // Stick and shadow count only together; one without the other does not replace altitude.
  bool shadows = header.Field[kStick] != kAbsent && header.Field[kShadow] != kAbsent;
  if (header.Field[kAltitude] == kAbsent && !shadows)
    return "the header names no column altitude, nor stick and shadow";
  return {};
}

// A column's field as the row has it; empty where the row or the header has none.
std::string_view RawFieldOf(const std::vector<std::string> &fields, const Header &header, int c) {
  std::size_t f = header.Field[c];
  // A row may be shorter than the header: its missing fields at the end read as empty, just like
  // columns the header lacks.
  return f == kAbsent || f >= fields.size() ? std::string_view() : std::string_view(fields[f]);
}

std::string_view FieldOf(const std::vector<std::string> &fields, const Header &header, int c) {
  return Trimmed(RawFieldOf(fields, header, c));
}

// A number as the dialogue reads a typed one; the reason when not.
std::string ReadNumber(std::string_view text, int column, double &value) {
  std::int32_t errorPosition;
  TypedToReal(text, value, errorPosition);
  // Position 0 means that the whole text was read as a number; any other value marks where it
  // failed.
  if (errorPosition == 0)
    return {};
  return std::string(kColumnNames[column]) + " is not a number";
}

// A map position's coordinate as every coordinate is read (TypedToCoordinate); the reason
// when it is missing or not one.
std::string ReadCoordinate(std::string_view text, int column, double &value) {
  const bool latitude = column == kLatitude;
  bool has;
  if (!TypedToCoordinate(text, latitude ? Coordinate::Latitude : Coordinate::Longitude, has, value))
    return std::string(kColumnNames[column]) + " is not a " +
           (latitude ? "latitude from -90 to 90 (degrees, or with N or S)"
                     : "longitude from -180 to 180 (degrees, or with E or W)");
  // An empty field is no error to TypedToCoordinate, which reports it through has; a map position
  // is required, so it is refused here.
  if (!has)
    return std::string(kColumnNames[column]) + " is empty";
  return {};
}

// Stops at the first problem and returns it. The school may then be half filled, and the caller
// must not keep it.
std::string ReadRow(const std::vector<std::string> &fields, const Header &header, const Air &air,
                    School &school) {
  auto text = [&](int c) { return FieldOf(fields, header, c); };
  school.Name = std::string(text(kSchool));
  if (school.Name.empty())
    return "school is empty";
  for (auto [column, degrees] :
       {std::pair{kLatitude, &school.Latitude}, std::pair{kLongitude, &school.Longitude}})
    if (std::string problem = ReadCoordinate(RawFieldOf(fields, header, column), column, *degrees);
        !problem.empty())
      return problem;
  Reading &r = school.Read;
  if (text(kTime).empty())
    return "time is empty";
  if (!ParseInstant(text(kTime), r.Time))
    return "time is not a date and time of ISO 8601 from 1900 to 2100";
  // Reading::Noon starts as true and only a direction clears it, so a row with all three direction
  // fields empty becomes a noon reading.
  int directions = 0;
  const std::pair<int, AzimuthBy> ways[] = {{kAzimuth, AzimuthBy::Azimuth},
                                            {kBearing, AzimuthBy::SunBearing},
                                            {kShadowBearing, AzimuthBy::ShadowBearing}};
  for (auto [column, way] : ways) {
    if (text(column).empty())
      continue;
    // Counted before the number is read, so a second direction is refused even if it is not a
    // number.
    if (++directions > 1)
      return "more than one of azimuth, bearing and shadow_bearing";
    r.Noon = false;
    r.Azimuth = way;
    if (std::string problem = ReadNumber(text(column), column, r.Degrees); !problem.empty())
      return problem;
  }
  // Exactly one way of giving the altitude is accepted. Altitude with a shadow is refused even
  // without a stick, and a stick alone is told that it needs its shadow.
  bool altitude = !text(kAltitude).empty();
  bool stick = !text(kStick).empty(), shadow = !text(kShadow).empty();
  if (altitude && (stick || shadow))
    return "altitude and a stick's shadow both";
  if (!altitude && !(stick && shadow))
    return stick || shadow ? "a stick needs its shadow, a shadow its stick"
                           : "no altitude, nor stick and shadow";
  if (altitude) {
    if (std::string problem = ReadNumber(text(kAltitude), kAltitude, r.Typed); !problem.empty())
      return problem;
  } else {
    r.Altitude = AltitudeBy::Shadow;
    if (std::string problem = ReadNumber(text(kStick), kStick, r.Stick); !problem.empty())
      return problem;
    // Written as a negation so that a NaN would fail as well. The shadow's test below lets 0
    // through, the case of a sun straight overhead.
    if (!(r.Stick > 0.0))
      return "stick is not a height above 0";
    if (std::string problem = ReadNumber(text(kShadow), kShadow, r.Shadow); !problem.empty())
      return problem;
    if (!(r.Shadow >= 0.0))
      return "shadow is not a length of 0 or more";
  }
  // The caller's air is the default and each column replaces only its own value: a row with a
  // pressure and no temperature keeps the caller's temperature.
  school.SiteAir = air;
  if (!text(kPressure).empty()) {
    if (std::string problem = ReadNumber(text(kPressure), kPressure, school.SiteAir.Pressure);
        !problem.empty())
      return problem;
    if (!(school.SiteAir.Pressure > 0.0))
      return "pressure is not a pressure above 0 (hPa)";
  }
  if (!text(kTemperature).empty()) {
    if (std::string problem =
            ReadNumber(text(kTemperature), kTemperature, school.SiteAir.Temperature);
        !problem.empty())
      return problem;
    if (!(school.SiteAir.Temperature > -273.0))
      return "temperature is not above -273 C";
  }
  return {};
}

bool Blank(const std::vector<std::string> &fields) {
  // A row of separators alone counts as blank too, such as the empty rows a spreadsheet leaves at
  // the end.
  return std::all_of(fields.begin(), fields.end(),
                     [](const std::string &f) { return Trimmed(f).empty(); });
}

// Every row of a name given twice is bad, named with the other lines.
void DropTwice(CampaignTable &table) {
  // Sorts indices and not the schools, so that equal names become neighbours while the table's
  // order is kept for the result. Names are compared byte for byte: "Paris" and "paris" are two
  // schools.
  std::vector<std::size_t> order(table.Schools.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  auto &schools = table.Schools;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return schools[a].Name < schools[b].Name; });
  std::vector<bool> twice(schools.size(), false);
  for (std::size_t k = 0; k < order.size();) {
    std::size_t end = k + 1;
    while (end < order.size() && schools[order[end]].Name == schools[order[k]].Name)
      ++end;
    for (std::size_t i = k; end - k > 1 && i < end; ++i) {
      std::string others;
      for (std::size_t j = k; j < end; ++j)
        if (j != i)
          others += (others.empty() ? "" : ", ") + std::to_string(schools[order[j]].Line);
      twice[order[i]] = true;
      table.Problems.push_back(
          {schools[order[i]].Line,
           "the school " + schools[order[i]].Name + " is named in line " + others + " too"});
    }
    k = end;
  }
  // Schools are moved only now, because the messages above still needed their names and lines.
  std::vector<School> kept;
  for (std::size_t i = 0; i < schools.size(); ++i)
    if (!twice[i])
      kept.push_back(std::move(schools[i]));
  schools = std::move(kept);
}

}  // namespace

CampaignTable ReadCampaignTable(std::string_view text, const Air &air) {
  CampaignTable table;
  // Removed before anything is parsed, or the three bytes would stick to the first column's name
  // and it would not be recognised.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    table.ByteOrderMark = true;
    text.remove_prefix(3);
  }
  std::size_t start;
  std::uint64_t blankLines;
  table.Separator = TableSeparator(text, start, blankLines);
  Header header{};
  bool haveHeader = false, decided = false;
  // Lines count from 1, and the blank ones TableSeparator passed over before start are included,
  // so problems name the line an editor shows.
  std::uint64_t line = 1 + blankLines;
  for (std::size_t at = start;;) {
    CsvRecord record;
    std::string_view rest = text.substr(at);
    CsvStep step = CsvNextRecord(rest, table.Separator, true, kCsvRecordBytes, record);
    if (step == CsvStep::End)
      break;
    // A quoted field may hold line ends, so a record can span several lines; problems and
    // School::Line use the one where it starts.
    const std::uint64_t here = line;
    line += record.LineEnds;
    if (step == CsvStep::TooLong) {
      // Reading resumes after the next line feed past the record's limit, or ends where there is
      // none. That line feed was not counted in LineEnds, hence the extra 1.
      std::size_t lf = rest.find('\n', record.Next);
      line += lf == std::string_view::npos ? 0 : 1;
      at += lf == std::string_view::npos ? rest.size() : lf + 1;
      table.Problems.push_back(
          {here, std::string(record.Unclosed ? "a quoted field is not closed within "
                                             : "the record is longer than ") +
                     std::to_string(kCsvRecordBytes) + " bytes"});
      // Without a header the fields of later rows have no meaning, so an overlong record in its
      // place ends the reading.
      if (!haveHeader)
        return table;
      continue;
    }
    at += record.Next;
    bool unclosed;
    std::vector<std::string> fields =
        Fields(rest.substr(0, record.Size), table.Separator, unclosed);
    // An unclosed quote is kept even when its fields look blank, so that it is reported and not
    // dropped in silence.
    if (!unclosed && Blank(fields))
      continue;
    if (!haveHeader) {
      // A semicolon separator is taken to mean decimal commas, and the header's own line end
      // stands for the whole table. Both are only recorded for the caller; ReadRow does not
      // consult them.
      table.DecimalComma = table.Separator == ';';
      table.LineEnd = record.CrLf ? "\r\n" : "\n";
      if (std::string problem = ReadHeader(fields, header); !problem.empty()) {
        table.Problems.push_back({here, problem});
        return table;
      }
      haveHeader = table.Readable = true;
      continue;
    }
    // As the batch mode has it: the fields of numbers decide, the name not among them.
    if (!decided && table.Separator == '\t')
      for (int c = kLatitude; c < kColumns; ++c)
        table.DecimalComma =
            table.DecimalComma || RawFieldOf(fields, header, c).find(',') != std::string::npos;
    // Only the first row after the header that is not blank decides for a tab-separated table,
    // even if that row turns out bad; later commas change nothing.
    decided = true;
    School school;
    school.Line = here;
    std::string problem =
        unclosed ? "a quoted field is not closed" : ReadRow(fields, header, air, school);
    if (!problem.empty())
      table.Problems.push_back({here, problem});
    else
      table.Schools.push_back(std::move(school));
  }
  if (!haveHeader)
    table.Problems.push_back(
        {line, "the table has no header (school, latitude, longitude, time, ...)"});
  // Works on the schools that were read without a problem, so a bad row does not make a good row
  // of the same name a duplicate.
  DropTwice(table);
  // DropTwice adds its problems at the end in order of names; sorting brings the whole list back
  // to the table's order.
  std::stable_sort(table.Problems.begin(), table.Problems.end(),
                   [](const TableProblem &a, const TableProblem &b) { return a.Line < b.Line; });
  return table;
}
