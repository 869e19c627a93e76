#include "Batch/batch.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Batch/csv.h"
#include "Compute/pass.h"
#include "Compute/radius.h"
#include "Compute/sun.h"
#include "KernDos/doubletext.h"
#include "KernDos/realform.h"
#include "KernDos/textreal.h"
#include "Runtime/batchio.h"
#include "Runtime/errors.h"
#include "Runtime/parallel.h"
#include "Runtime/report.h"

namespace {

// A block reads this much (more only for a longer record): the output of a block is a few
// times its input, so memory stays a few MiB whatever the number of rows.
constexpr std::size_t kReadBytes = 1 << 18;
// A task's share of a block: a few hundred rows, enough to keep the cores busy evenly.
constexpr std::size_t kTaskBytes = 1 << 13;

// The six, then what may take their place: the instant of the observations (date) or of
// each site (time1, time2), the sun's compass bearings, a stick and its shadows; then the
// sites' approximate latitudes.
enum Column {
  Azimuth1,
  Altitude1,
  Azimuth2,
  Altitude2,
  Distance,
  Declination,
  Date,
  Time1,
  Time2,
  Bearing1,
  Bearing2,
  Stick,
  Shadow1,
  Shadow2,
  Approx1,
  Approx2,
  kColumns
};
constexpr std::array<std::string_view, kColumns> kColumnNames = {
    "azimuth1", "altitude1", "azimuth2", "altitude2", "distance", "declination", "date",
    "time1",    "time2",     "bearing1", "bearing2",  "stick",    "shadow1",     "shadow2",
    "approx_latitude1", "approx_latitude2"};
constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);
constexpr std::string_view kResultNames[] = {"case1", "latitude1", "hourangle1", "case2",
                                             "latitude2", "hourangle2", "angle", "radius"};
constexpr std::string_view kLongitudeNames[] = {"longitude1", "longitude2"};
constexpr std::string_view kSpreadNames[] = {"median", "low68", "high68", "low95", "high95"};

struct Table {
  std::string Source;  // the input as messages name it
  char Separator = ',';
  bool DecimalComma = false;
  bool DecimalKnown = false;
  std::string_view LineEnd = "\n";
  std::size_t Fields = 6;
  std::array<std::size_t, kColumns> Column{0,       1,       2,       3,       4,       5,
                                            kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent,
                                            kAbsent, kAbsent, kAbsent, kAbsent};
  bool Instants = false;  // time1 and time2 in place of declination and date
  bool Bearings = false;  // bearing1 and bearing2 in place of the azimuths
  bool Shadows = false;   // stick, shadow1 and shadow2 in place of the altitudes
};

struct Input {
  BatchSource Source{};
  std::string Buffer = std::string(kReadBytes, '\0');
  std::size_t Begin = 0, End = 0;
  bool AtEnd = false;
};

struct Row {
  std::size_t Begin, End;  // in Input::Buffer, the line end left out
};

// A task of a block: whole records of the buffer, from the start of one to the end of
// another (its line end included, but at the end of the input).
struct Task {
  std::size_t Begin, End;
};

// What a task makes of its records: their output, the bad rows' messages with the line
// ends before them in the task, and the line ends of the whole task.
struct Piece {
  std::string Output;
  std::vector<std::pair<std::uint64_t, std::string>> Bad;
  std::uint64_t LineEnds;
  std::vector<double> Radii;  // with options.Radii: each row's, NaN for none
};

bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

bool BlankRecord(std::string_view record, const std::vector<CsvField> &fields,
                 std::string &scratch) {
  for (const CsvField &field : fields)
    if (!Blank(CsvFieldText(record, field, scratch)))
      return false;
  return true;
}

void AppendNumber(std::string &out, double value, bool decimalComma) {
  char text[32];
  char *end = DoubleToChars(text, text + sizeof text, value).ptr;
  if (decimalComma)
    std::replace(text, end, '.', ',');
  out.append(text, end);
}

// A text as one field: quoted where it holds the separator, a quote or a line end.
void AppendField(std::string &out, std::string_view text, char separator) {
  const char special[] = {separator, '"', '\n', '\r', '\0'};
  if (text.find_first_of(special) == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"')
      out += '"';
    out += c;
  }
  out += '"';
}

// One number of a row, as the dialogue would read it typed; the reason when not.
std::string ReadNumber(std::string_view text, std::string_view name, double &value) {
  if (Blank(text))
    return std::string(name) + " is empty";
  std::int32_t errorPosition;
  TypedToReal(text, value, errorPosition);
  if (errorPosition == 0)
    return {};
  if (static_cast<std::size_t>(errorPosition) > text.size())
    return std::string(name) + " is not a number (at its end)";
  return std::string(name) + " is not a number (at character " + std::to_string(errorPosition) +
         ")";
}

// A row's pass: the six values, each as the dialogue would read it typed, or what takes
// its place; the reason when not.
std::string ReadRow(const Table &table, std::string_view record,
                    const std::vector<CsvField> &fields, std::string &scratch, Pass &pass) {
  auto field = [&](int column) {
    return CsvFieldText(record, fields[table.Column[column]], scratch);
  };
  TypedObservation &typed = pass.Typed;
  for (int c = Azimuth1; c <= Declination; ++c) {
    std::string problem;
    const bool first = c == Azimuth1 || c == Altitude1;
    if ((c == Azimuth1 || c == Azimuth2) && table.Bearings) {
      double bearing;
      int column = first ? Bearing1 : Bearing2;
      problem = ReadNumber(field(column), kColumnNames[column], bearing);
      FieldValue(typed, kFields[c]) = CompassAzimuth(bearing);
    } else if ((c == Altitude1 || c == Altitude2) && table.Shadows) {
      pass.HasStick = true;
      if (first) {
        problem = ReadNumber(field(Stick), kColumnNames[Stick], pass.StickHeight);
        if (problem.empty() && !(pass.StickHeight > 0.0))
          problem = "stick is not a height above 0";
      }
      if (problem.empty())
        problem =
            ReadNumber(field(first ? Shadow1 : Shadow2), kColumnNames[first ? Shadow1 : Shadow2],
                       first ? pass.Shadow1 : pass.Shadow2);
    } else if (c == Declination && table.Instants) {
      pass.HasInstants = true;
      for (int column : {Time1, Time2}) {
        std::string_view text = field(column);
        if (Blank(text))
          return std::string(kColumnNames[column]) + " is empty";
        if (!ParseInstant(text, column == Time1 ? pass.Time1 : pass.Time2))
          return std::string(kColumnNames[column]) +
                 " is not a date and time of ISO 8601 from 1900 to 2100";
      }
    } else {
      bool byDate = c == Declination && table.Column[Declination] == kAbsent;
      int column = byDate ? Date : c;
      std::string_view text = field(column);
      std::string offered;
      if (byDate && !Blank(text)) {
        Instant instant;
        if (!ParseInstant(text, instant))
          return "date is not a date and time of ISO 8601 from 1900 to 2100";
        offered = OfferedText(SunDeclination(instant), 2);
        text = offered;
      }
      problem = ReadNumber(text, kColumnNames[column], FieldValue(typed, kFields[c]));
    }
    if (!problem.empty())
      return problem;
  }
  return {};
}

// A site's approximate latitude: empty or "-" for none, else degrees read as the six are,
// signed or followed by N or S (then without a sign), from -90 to 90; the reason when not.
std::string ReadApprox(const Table &table, std::string_view record,
                       const std::vector<CsvField> &fields, std::string &scratch, Column column,
                       bool &has, double &latitude) {
  has = false;
  if (table.Column[column] == kAbsent)
    return {};
  std::string_view text = CsvFieldText(record, fields[table.Column[column]], scratch);
  if (Blank(text) || text == "-")
    return {};
  double sign = 1.0;
  bool lettered = std::string_view("NnSs").find(text.back()) != std::string_view::npos;
  if (lettered) {
    sign = text.back() == 'S' || text.back() == 's' ? -1.0 : 1.0;
    text.remove_suffix(1);
  }
  std::int32_t errorPosition;
  double value = 0.0;
  TypedToReal(text, value, errorPosition);
  if (errorPosition != 0 || !(std::fabs(value) <= 90.0) || (lettered && std::signbit(value)))
    return std::string(kColumnNames[column]) +
           " is not a latitude from -90 to 90 (degrees, or with N or S)";
  has = true;
  latitude = sign * value;
  return {};
}

// Starts a further part of a note.
std::string &NotePart(std::string &note) {
  if (!note.empty())
    note += "; ";
  return note;
}

void AppendSiteNote(std::string &note, int site, const SiteSolution &s, bool decimalComma) {
  const char *reason = nullptr;
  switch (s.Reason) {
  case NoTriangle::AltitudeDeclination: reason = ": no triangle for this altitude and declination"; break;
  case NoTriangle::SunEast: reason = ": the sun east of the meridian, no triangle"; break;
  case NoTriangle::AngleTooLarge: reason = ": an angle of 2^63 rad or more"; break;
  case NoTriangle::BeyondPole: reason = ": no triangle this side of the pole"; break;
  case NoTriangle::ImpossibleAltitude: reason = ": the altitude is beyond +-90 degrees"; break;
  case NoTriangle::ImpossibleDeclination: reason = ": the declination is beyond +-90 degrees"; break;
  case NoTriangle::None: break;
  }
  bool oneOfTwo = s.Reason == NoTriangle::None && s.Case == SiteCase::TwoTriangles && !s.HasOther;
  if (!reason && !s.HasOther && !oneOfTwo)
    return;
  (NotePart(note) += "site ") += static_cast<char>('0' + site);
  if (reason) {
    note += reason;
    return;
  }
  if (oneOfTwo) {
    note += ": one of two solutions, the other beyond the pole";
    return;
  }
  note += ": two solutions, the other at hour angle ";
  AppendNumber(note, Degrees(s.OtherHourAngle), decimalComma);
  note += " and latitude ";
  AppendNumber(note, Degrees(s.OtherLatitude), decimalComma);
}

// The radii of the choices of triangles not taken, where a site with two was left to the
// default choice: "radius with site 1 first and site 2 second: ... km".
void AppendChoicesNote(std::string &note, const RadiusSolution &r, const ApproxLatitudes &approx,
                       bool decimalComma) {
  if (!((r.Site1.HasOther && !approx.Has1) || (r.Site2.HasOther && !approx.Has2)))
    return;
  for (int i = 0; i < r.ChoiceCount; ++i) {
    const Choice &c = r.Choices[i];
    if (i == r.Chosen || c.Reason != NoRadius::None)
      continue;
    NotePart(note) += "radius with ";
    if (r.Site1.HasOther)
      (note += "site 1 ") += c.Triangle1 == Triangle::First ? "first" : "second";
    if (r.Site1.HasOther && r.Site2.HasOther)
      note += " and ";
    if (r.Site2.HasOther)
      (note += "site 2 ") += c.Triangle2 == Triangle::First ? "first" : "second";
    note += ": ";
    AppendNumber(note, c.RE, decimalComma);
    note += " km";
  }
}

void AppendSite(std::string &out, const Table &table, const SiteSolution &s) {
  out += table.Separator;
  const bool examined = s.Case != SiteCase::NotExamined;
  if (examined)
    out += static_cast<char>('0' + static_cast<int>(s.Case));
  out += table.Separator;
  if (examined && s.Reason == NoTriangle::None)
    AppendNumber(out, Degrees(s.Latitude), table.DecimalComma);
  out += table.Separator;
  if (examined && s.Reason == NoTriangle::None)
    AppendNumber(out, Degrees(s.HourAngle), table.DecimalComma);
}

// A task's own buffers, kept from row to row so that a row allocates nothing.
struct Scratch {
  std::vector<CsvField> Fields;
  std::string Text;
  std::string Note;
};

void ProcessRow(const Table &table, const BatchOptions &options, unsigned sampleWorkers,
                std::string_view record, std::uint64_t line, Scratch &buffers, Piece &piece) {
  std::vector<CsvField> &fields = buffers.Fields;
  std::string &scratch = buffers.Text;
  bool unclosed;
  CsvSplit(record, table.Separator, fields, unclosed);
  if (!unclosed && BlankRecord(record, fields, scratch))
    return;
  std::string &out = piece.Output;
  // Fields beyond the table's columns follow the note, so that the results stay under
  // their names and nothing of the row is lost.
  std::string_view beyond;
  if (!unclosed && fields.size() > table.Fields) {
    std::size_t cut = fields[table.Fields - 1].End;
    beyond = record.substr(cut);
    out += record.substr(0, cut);
  } else {
    out += record;
  }
  if (unclosed)
    out += '"';
  for (std::size_t i = fields.size(); i < table.Fields; ++i)
    out += table.Separator;

  Pass pass;
  ApproxLatitudes &approx = pass.Approx;
  std::string &note = buffers.Note;
  note.clear();
  if (unclosed)
    note = "a quoted field is not closed";
  else if (fields.size() != table.Fields)
    note = (fields.size() < table.Fields ? "too few fields (" : "too many fields (") +
           std::to_string(fields.size()) + " of " + std::to_string(table.Fields) + ")";
  else
    note = ReadRow(table, record, fields, scratch, pass);
  if (note.empty())
    note = ReadApprox(table, record, fields, scratch, Approx1, approx.Has1, approx.Latitude1);
  if (note.empty())
    note = ReadApprox(table, record, fields, scratch, Approx2, approx.Has2, approx.Latitude2);
  if (!note.empty()) {
    piece.Bad.emplace_back(line, note);
    if (options.Radii)
      piece.Radii.push_back(std::numeric_limits<double>::quiet_NaN());
    std::size_t empty = std::size(kResultNames) +
                        (table.Instants ? std::size(kLongitudeNames) : 0) +
                        (options.HasUncertainty ? std::size(kSpreadNames) : 0);
    out.append(empty, table.Separator);
  } else {
    SitesSolution sites = ComputePass(pass);
    const RadiusSolution &r = sites.Radius;
    if (options.Radii)
      piece.Radii.push_back(r.Reason == NoRadius::None ? r.RE
                                                       : std::numeric_limits<double>::quiet_NaN());
    AppendSite(out, table, r.Site1);
    AppendSite(out, table, r.Site2);
    out += table.Separator;
    if (r.Reason != NoRadius::Site1 && r.Reason != NoRadius::Site2)
      AppendNumber(out, Degrees(r.D), table.DecimalComma);
    out += table.Separator;
    if (r.Reason == NoRadius::None)
      AppendNumber(out, r.RE, table.DecimalComma);
    if (table.Instants) {
      out += table.Separator;
      if (sites.HasLongitude1)
        AppendNumber(out, Degrees(sites.Longitude1), table.DecimalComma);
      out += table.Separator;
      if (sites.HasLongitude2)
        AppendNumber(out, Degrees(sites.Longitude2), table.DecimalComma);
    }
    AppendSiteNote(note, 1, r.Site1, table.DecimalComma);
    AppendSiteNote(note, 2, r.Site2, table.DecimalComma);
    if (r.Reason == NoRadius::SameZenith)
      NotePart(note) += "the sites share their zenith";
    else if (r.Reason == NoRadius::BeyondDouble)
      NotePart(note) += "the radius is beyond the range of a double";
    else if (r.Reason == NoRadius::Distance)
      NotePart(note) += "the distance is not above 0 km";
    AppendChoicesNote(note, r, approx, table.DecimalComma);
    if (options.HasUncertainty) {
      RadiusSpread spread = SampleRadius(pass, options.Uncertainty, sampleWorkers);
      for (double value : {spread.Median, spread.Low68, spread.High68, spread.Low95, spread.High95}) {
        out += table.Separator;
        if (spread.Solved)
          AppendNumber(out, value, table.DecimalComma);
      }
      if (spread.Unsolved)
        NotePart(note) += std::to_string(spread.Unsolved) + " of " +
                          std::to_string(spread.Solved + spread.Unsolved) +
                          " samples without a radius";
    }
  }
  out += table.Separator;
  AppendField(out, note, table.Separator);
  out += beyond;
  out += table.LineEnd;
}

// Moves what is left to the front and reads until the buffer is full or the input ends;
// a buffer that is full already grows. 0 or the error number.
int Fill(Input &in) {
  if (in.Begin) {
    std::memmove(in.Buffer.data(), in.Buffer.data() + in.Begin, in.End - in.Begin);
    in.End -= in.Begin;
    in.Begin = 0;
  }
  if (in.End == in.Buffer.size())
    in.Buffer.resize(2 * in.Buffer.size());
  while (!in.AtEnd && in.End < in.Buffer.size()) {
    std::size_t got = 0;
    if (int error = BatchRead(in.Source, in.Buffer.data() + in.End, in.Buffer.size() - in.End, got))
      return error;
    in.End += got;
    in.AtEnd = got == 0;
  }
  return 0;
}

// The next whole record in the buffer, its line end (LF or CR LF) left out; false when
// none is there (more must be read, or the input is done).
bool NextRecord(Input &in, char separator, Row &row, std::size_t &lineEnds, bool &crlf) {
  if (in.Begin == in.End)
    return false;
  std::string_view rest(in.Buffer.data() + in.Begin, in.End - in.Begin);
  std::size_t lf = CsvRecordEnd(rest, separator, lineEnds);
  if (lf == std::string_view::npos) {
    if (!in.AtEnd)
      return false;
    lf = rest.size();  // the last record, without a line end
    lineEnds = 0;
  }
  row.Begin = in.Begin;
  row.End = in.Begin + lf;
  in.Begin = std::min(in.End, row.End + 1);
  crlf = row.End > row.Begin && in.Buffer[row.End - 1] == '\r';
  if (crlf)
    --row.End;
  return true;
}

// A line on standard error, with the line end of all the program's messages.
void Message(const std::string &text) {
  std::string line = "earthradius: " + text + "\r\n";
  ErrorWrite(line.data(), line.size());
}

int Fatal(const std::string &what, int error) {
  Message(what + ": " + BatchErrorText(error));
  return 1;
}

int WriteOut(const std::string &bytes) {
  if (int error = BatchWrite(bytes.data(), bytes.size()))
    return Fatal("standard output", error);
  return 0;
}

std::string Lower(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t");
  std::size_t last = text.find_last_not_of(" \t");
  std::string lower(first == std::string_view::npos ? std::string_view() : text.substr(first, last + 1 - first));
  for (char &c : lower)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// The columns a header names; false when the record names none (it is data then). A
// header that lacks a needed column or names one twice sets problem.
bool ReadHeader(std::string_view record, const std::vector<CsvField> &fields, Table &table,
                std::string &problem) {
  std::array<std::size_t, kColumns> column;
  column.fill(kAbsent);
  bool named = false;
  std::string scratch;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::string name = Lower(CsvFieldText(record, fields[i], scratch));
    for (std::size_t c = 0; c < kColumns; ++c) {
      if (name != kColumnNames[c])
        continue;
      named = true;
      if (column[c] != kAbsent && problem.empty())
        problem = "the header names " + name + " twice";
      column[c] = i;
    }
  }
  if (!named)
    return false;
  auto has = [&](std::initializer_list<int> columns) {
    for (int c : columns)
      if (column[c] == kAbsent)
        return false;
    return true;
  };
  // What takes the place of a pair takes it whole; what does not passes through.
  table.Bearings = !has({Azimuth1, Azimuth2}) && has({Bearing1, Bearing2});
  table.Shadows = !has({Altitude1, Altitude2}) && has({Stick, Shadow1, Shadow2});
  table.Instants = has({Time1, Time2});
  for (std::size_t c = Azimuth1; c <= Declination && problem.empty(); ++c) {
    bool replaced = ((c == Azimuth1 || c == Azimuth2) && table.Bearings) ||
                    ((c == Altitude1 || c == Altitude2) && table.Shadows) ||
                    (c == Declination && (table.Instants || column[Date] != kAbsent));
    if (column[c] == kAbsent && !replaced)
      problem = "the header names no column " + std::string(kColumnNames[c]);
    if (column[c] == kAbsent && !replaced && c == Declination && has({Time1}) != has({Time2}))
      problem = has({Time1}) ? "the header names time1 but no time2"
                             : "the header names time2 but no time1";
  }
  if (table.Instants)
    column[Declination] = kAbsent;
  if (column[Declination] != kAbsent || table.Instants)
    column[Date] = kAbsent;
  for (int c : {Azimuth1, Azimuth2})
    if (table.Bearings)
      column[c] = kAbsent;
  for (int c : {Altitude1, Altitude2})
    if (table.Shadows)
      column[c] = kAbsent;
  if (!table.Bearings)
    column[Bearing1] = column[Bearing2] = kAbsent;
  if (!table.Shadows)
    column[Stick] = column[Shadow1] = column[Shadow2] = kAbsent;
  table.Column = column;
  table.Fields = fields.size();
  return true;
}

std::string HeaderNames(const Table &table, bool uncertainty) {
  std::string names;
  for (std::string_view name : kResultNames)
    (names += table.Separator) += name;
  if (table.Instants)
    for (std::string_view name : kLongitudeNames)
      (names += table.Separator) += name;
  if (uncertainty)
    for (std::string_view name : kSpreadNames)
      (names += table.Separator) += name;
  (names += table.Separator) += "note";
  return names;
}

// With a tab the numbers may have either mark: the first row that has any decides.
void DecideDecimalMark(Table &table, std::string_view text) {
  std::vector<CsvField> fields;
  std::string scratch;
  while (!text.empty()) {
    std::size_t lineEnds;
    std::size_t lf = std::min(CsvRecordEnd(text, table.Separator, lineEnds), text.size());
    std::string_view record = text.substr(0, lf);
    text.remove_prefix(std::min(text.size(), lf + 1));
    bool unclosed;
    CsvSplit(record, table.Separator, fields, unclosed);
    if (BlankRecord(record, fields, scratch))
      continue;
    for (std::size_t column : table.Column)
      if (column < fields.size() &&
          CsvFieldText(record, fields[column], scratch).find(',') != std::string_view::npos)
        table.DecimalComma = true;
    table.DecimalKnown = true;
    return;
  }
}

// Cuts the whole records in the buffer into tasks of about taskBytes; in.Begin moves past
// them. Without a quote in the buffer every LF ends a record, and memchr finds them.
void CutTasks(Input &in, char separator, std::size_t taskBytes, std::vector<Task> &tasks) {
  tasks.clear();
  const char *buffer = in.Buffer.data();
  std::string_view rest(buffer + in.Begin, in.End - in.Begin);
  if (rest.find('"') == std::string_view::npos) {
    std::size_t stop = in.AtEnd ? in.End : in.Begin + rest.rfind('\n') + 1;  // npos + 1 is 0
    if (!in.AtEnd && stop == in.Begin)
      return;
    for (std::size_t at = in.Begin; at < stop;) {
      std::size_t cut = at + taskBytes - 1 < stop ? in.Buffer.find('\n', at + taskBytes - 1) : stop;
      cut = cut < stop ? cut + 1 : stop;
      tasks.push_back({at, cut});
      at = cut;
    }
    in.Begin = stop;
    return;
  }
  std::size_t taskBegin = in.Begin;
  Row row;
  std::size_t lineEnds;
  bool crlf;
  while (NextRecord(in, separator, row, lineEnds, crlf))
    if (in.Begin - taskBegin >= taskBytes || in.Begin == in.End) {
      tasks.push_back({taskBegin, in.Begin});
      taskBegin = in.Begin;
    }
  if (taskBegin != in.Begin)
    tasks.push_back({taskBegin, in.Begin});
}

void ProcessTask(const Table &table, const BatchOptions &options, unsigned sampleWorkers,
                 std::string_view text, Piece &piece) {
  piece.Output.clear();
  piece.Bad.clear();
  piece.LineEnds = 0;
  piece.Radii.clear();
  thread_local Scratch buffers;  // kept from task to task of a thread
  while (!text.empty()) {
    std::size_t lineEnds;
    std::size_t lf = CsvRecordEnd(text, table.Separator, lineEnds);
    if (lf == std::string_view::npos) {
      lf = text.size();  // the last record of the input, without a line end
      lineEnds = 0;
    }
    std::string_view record = text.substr(0, lf);
    text.remove_prefix(std::min(text.size(), lf + 1));
    if (!record.empty() && record.back() == '\r')
      record.remove_suffix(1);
    ProcessRow(table, options, sampleWorkers, record, piece.LineEnds, buffers, piece);
    piece.LineEnds += lineEnds;
  }
}

// A block: whole records copied out of the input, cut into tasks, and their pieces.
struct Block {
  std::string Input;
  std::vector<Task> Tasks;
  std::vector<Piece> Pieces;
  std::size_t Next = 0;  // the next task to hand out
  std::size_t Done = 0;
  unsigned SampleWorkers = 1;
};

// Every worker takes what is to be done next: writing out the oldest block once it is
// computed, reading the next block while fewer than kBlocks are in hand, or a task of
// the oldest block that has one left. So the cores never wait for one another at the end
// of a block, and reading and writing overlap the computation. Under the lock: all but
// what a role's holder does outside it (the input to the reader, a block's pieces to
// the writer, a task's piece to its worker).
constexpr std::size_t kBlocks = 3;
constexpr std::size_t kWriteBytes = 1 << 17;

struct Pipeline {
  Table &table;
  const BatchOptions &options;
  Input &in;
  unsigned workers;
  std::mutex lock{};
  std::condition_variable changed{};
  std::deque<std::unique_ptr<Block>> blocks{};  // oldest first
  std::vector<std::unique_ptr<Block>> spare{};
  bool reading = false, writing = false, inputDone = false, stop = false;
  std::uint64_t line = 1;  // the writer's: the first line of the next block
  std::string output{};    // the writer's: what goes out in the next write
  int ReadError = 0, WriteError = 0;
  bool Bad = false;
};

// Reads the next whole records into block; false at the end of the input or on an error.
bool ReadBlock(Pipeline &p, Block &block) {
  Input &in = p.in;
  for (;;) {
    CutTasks(in, p.table.Separator, p.options.HasUncertainty ? 1 : kTaskBytes, block.Tasks);
    if (!block.Tasks.empty())
      break;
    if (in.AtEnd && in.Begin == in.End)
      return false;
    if ((p.ReadError = Fill(in)) != 0)
      return false;
  }
  std::size_t first = block.Tasks.front().Begin, last = block.Tasks.back().End;
  block.Input.assign(in.Buffer, first, last - first);
  for (Task &task : block.Tasks)
    task.Begin -= first, task.End -= first;
  if (!p.table.DecimalKnown)  // no row of a block before has been computed on
    DecideDecimalMark(p.table, block.Input);
  if (block.Pieces.size() < block.Tasks.size())
    block.Pieces.resize(block.Tasks.size());
  block.Next = block.Done = 0;
  // The sampling is the long part of a row: one row a task, and the workers a block
  // of few rows leaves idle go to the rows' own sampling.
  block.SampleWorkers = p.options.HasUncertainty && block.Tasks.size() < p.workers
                            ? p.workers / static_cast<unsigned>(block.Tasks.size())
                            : 1;
  return true;
}

// Writes a block's pieces out, the bad rows' messages with their line numbers. The
// pieces go out gathered in writes of kWriteBytes or more: small writes cost a file on
// disk twice the time.
void WriteBlock(Pipeline &p, const Block &block) {
  std::string &out = p.output;
  for (std::size_t t = 0; t < block.Tasks.size() && !p.WriteError; ++t) {
    const Piece &piece = block.Pieces[t];
    for (const auto &[before, note] : piece.Bad) {
      Message(p.table.Source + ":" + std::to_string(p.line + before) + ": " + note);
      p.Bad = true;
    }
    p.line += piece.LineEnds;
    out += piece.Output;
    if (p.options.Radii)
      p.options.Radii->insert(p.options.Radii->end(), piece.Radii.begin(), piece.Radii.end());
    if (out.size() >= kWriteBytes || t + 1 == block.Tasks.size()) {
      p.WriteError = BatchWrite(out.data(), out.size());
      out.clear();
    }
  }
}

void Work(Pipeline &p) {
  std::unique_lock<std::mutex> hold(p.lock);
  for (;;) {
    if (p.stop)
      return;
    Block *oldest = p.blocks.empty() ? nullptr : p.blocks.front().get();
    if (!p.writing && oldest && oldest->Done == oldest->Tasks.size()) {
      p.writing = true;
      hold.unlock();
      WriteBlock(p, *oldest);
      hold.lock();
      p.writing = false;
      p.spare.push_back(std::move(p.blocks.front()));
      p.blocks.pop_front();
      p.stop = p.stop || p.WriteError != 0 || (p.inputDone && p.blocks.empty() && !p.reading);
      p.changed.notify_all();
      continue;
    }
    if (!p.reading && !p.inputDone && p.blocks.size() < kBlocks) {
      p.reading = true;
      std::unique_ptr<Block> block;
      if (p.spare.empty())
        block = std::make_unique<Block>();
      else
        block = std::move(p.spare.back()), p.spare.pop_back();
      hold.unlock();
      bool read = ReadBlock(p, *block);
      hold.lock();
      p.reading = false;
      if (read)
        p.blocks.push_back(std::move(block));
      else
        p.inputDone = true, p.spare.push_back(std::move(block));
      p.stop = p.stop || p.ReadError != 0 || (p.inputDone && p.blocks.empty() && !p.writing);
      p.changed.notify_all();
      continue;
    }
    Block *open = nullptr;
    for (auto &block : p.blocks)
      if (block->Next < block->Tasks.size()) {
        open = block.get();
        break;
      }
    if (!open) {
      p.changed.wait(hold);
      continue;
    }
    std::size_t t = open->Next++;
    hold.unlock();
    const Task &task = open->Tasks[t];
    ProcessTask(p.table, p.options, open->SampleWorkers,
                std::string_view(open->Input.data() + task.Begin, task.End - task.Begin),
                open->Pieces[t]);
    hold.lock();
    if (++open->Done == open->Tasks.size())
      p.changed.notify_all();
  }
}

}  // namespace

int RunBatch(const BatchOptions &options) {
  ReportToStandardError();  // standard output holds the table and nothing else
  Table table;
  table.Source = options.File == "-" ? "standard input" : options.File;
  const unsigned workers = options.Workers;
  Input in;
  if (int error = BatchOpen(options.File, in.Source))
    return Fatal(table.Source, error);
  struct Closer {
    Input &in;
    ~Closer() { BatchClose(in.Source); }
  } closer{in};

  if (int error = Fill(in))
    return Fatal(table.Source, error);
  std::string out;
  if (in.End >= 3 && std::memcmp(in.Buffer.data(), "\xEF\xBB\xBF", 3) == 0) {
    in.Begin = 3;
    out = "\xEF\xBB\xBF";  // kept, so a spreadsheet reads the output as UTF-8 too
  }

  // The first record that is not blank: the dialect, and the header or the first row.
  std::uint64_t line = 1;
  bool header = false;
  std::vector<CsvField> fields;
  std::string scratch;
  for (;;) {
    std::string_view rest(in.Buffer.data() + in.Begin, in.End - in.Begin);
    char separator = CsvSeparator(rest);
    Row row;
    std::size_t lineEnds;
    bool crlf;
    if (!NextRecord(in, separator, row, lineEnds, crlf)) {
      if (in.AtEnd)
        break;
      if (int error = Fill(in))
        return Fatal(table.Source, error);
      continue;
    }
    std::string_view record(in.Buffer.data() + row.Begin, row.End - row.Begin);
    bool unclosed;
    CsvSplit(record, separator, fields, unclosed);
    if (!unclosed && BlankRecord(record, fields, scratch)) {
      line += lineEnds;
      continue;
    }
    table.Separator = separator;
    table.DecimalComma = separator == ';';
    table.DecimalKnown = separator != '\t';
    table.LineEnd = crlf ? "\r\n" : "\n";
    std::string problem;
    header = ReadHeader(record, fields, table, problem);
    if (!problem.empty()) {
      Message(table.Source + ":" + std::to_string(line) + ": " + problem);
      return 1;
    }
    if (header) {
      out += record;
      line += lineEnds;
    } else {
      in.Begin = row.Begin;  // a row: read again with the others
    }
    break;
  }
  if (!header)
    for (std::size_t c = Azimuth1; c <= Declination; ++c)
      (out += c == Azimuth1 ? "" : std::string(1, table.Separator)) += kColumnNames[c];
  (out += HeaderNames(table, options.HasUncertainty)) += table.LineEnd;
  if (WriteOut(out))
    return 1;

  Pipeline pipe{table, options, in, workers};
  pipe.line = line;
  ParallelFor(workers, workers, [&pipe](std::size_t) { Work(pipe); });
  if (pipe.ReadError)
    return Fatal(table.Source, pipe.ReadError);
  if (pipe.WriteError)
    return Fatal("standard output", pipe.WriteError);
  return pipe.Bad ? 1 : 0;
}
