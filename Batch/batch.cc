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

// The input is read in this much, which holds a record too long with the bytes that tell.
constexpr std::size_t kReadBytes = 1 << 18;
static_assert(kReadBytes >= kCsvRecordBytes + 2);
// A task's share of a block: a few hundred rows, enough to keep the cores busy evenly.
constexpr std::size_t kTaskBytes = 1 << 13;
// What a row's output holds besides its own bytes and the separators that fill it up to
// the header's fields: the results, the note and the line end, with a bad row's message
// kept for standard error, take fewer bytes than this.
constexpr std::size_t kRowBytes = 1 << 10;
// A block takes no more rows than this much output would hold at kRowBytes and the
// header's fields each: with the rows' own bytes, 4.25 MiB of output at the most.
constexpr std::size_t kBlockBytes = 1 << 22;
// With --uncertainty at most this many samples are held at once, or one row's.
constexpr std::uint64_t kSampleDoubles = 1 << 21;

// The columns a header may name: the six fields, indexed by Field, then what may take
// their place: the instant of the observations (date) or of each site (time1, time2), the
// sun's compass bearings, a stick and its shadows; then the sites' approximate latitudes.
constexpr std::size_t kDate = kFieldCount;
constexpr std::size_t kTime1 = kDate + 1, kTime2 = kDate + 2;
constexpr std::size_t kBearing1 = kDate + 3, kBearing2 = kDate + 4;
constexpr std::size_t kStick = kDate + 5, kShadow1 = kDate + 6, kShadow2 = kDate + 7;
constexpr std::size_t kApprox1 = kDate + 8, kApprox2 = kDate + 9;
constexpr std::size_t kColumns = kDate + 10;
constexpr std::string_view kOtherNames[kColumns - kDate] = {
    "date",  "time1",   "time2",   "bearing1",         "bearing2",
    "stick", "shadow1", "shadow2", "approx_latitude1", "approx_latitude2"};
constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);
constexpr std::string_view kResultNames[] = {"case1",     "latitude1",  "hourangle1", "case2",
                                             "latitude2", "hourangle2", "angle",      "radius"};
constexpr std::string_view kLongitudeNames[] = {"longitude1", "longitude2"};
constexpr std::string_view kSpreadNames[] = {"median", "low68", "high68", "low95", "high95"};

constexpr std::size_t ColumnOf(Field field) { return static_cast<std::size_t>(field); }

constexpr std::string_view FieldName(Field field) {
  switch (field) {
    case Field::Azimuth1: return "azimuth1";
    case Field::Altitude1: return "altitude1";
    case Field::Azimuth2: return "azimuth2";
    case Field::Altitude2: return "altitude2";
    case Field::Distance: return "distance";
    case Field::Declination: return "declination";
  }
  return {};
}

constexpr std::string_view ColumnName(std::size_t column) {
  return column < kDate ? FieldName(kFields[column]) : kOtherNames[column - kDate];
}

// Without a header the rows hold the six fields in their order, and nothing else.
constexpr std::array<std::size_t, kColumns> PlainColumns() {
  std::array<std::size_t, kColumns> column{};
  for (std::size_t c = 0; c < kColumns; ++c)
    column[c] = kAbsent;
  for (Field field : kFields)
    column[ColumnOf(field)] = ColumnOf(field);
  return column;
}

// The dialect and the columns, decided before any row is computed on.
struct Table {
  std::string Source;  // the input as messages name it
  char Separator = ',';
  bool DecimalComma = false;
  std::string_view LineEnd = "\n";
  std::size_t Fields = kFieldCount;
  std::array<std::size_t, kColumns> Column = PlainColumns();  // the field of each, or kAbsent
  bool Instants = false;  // time1 and time2 in place of declination and date
  bool Bearings = false;  // bearing1 and bearing2 in place of the azimuths
  bool Shadows = false;   // stick, shadow1 and shadow2 in place of the altitudes
};

struct Input {
  BatchSource Source{};
  std::string Buffer = std::string(kReadBytes, '\0');
  std::size_t Begin = 0, End = 0;
  bool AtEnd = false;
  bool Skipping = false;  // what is left of the line a record too long passed its bound in
};

std::string_view Rest(const Input &in) { return {in.Buffer.data() + in.Begin, in.End - in.Begin}; }

// A task of a block: whole records of the buffer, from the start of one to the end of
// another (its line end included, but at the end of the input); or a record too long,
// alone, of which the block holds nothing.
struct Task {
  std::size_t Begin, End;
  std::size_t Rows = 1;    // rows of output at the most
  std::size_t Output = 0;  // bytes of output at the most
  bool TooLong = false;
  bool Unclosed = false;       // the record too long: a quoted field open at its bound
  std::uint64_t LineEnds = 0;  // the record too long: through the LF reading resumes after
};

// What a task makes of its records: their output, the bad rows' messages with the line
// ends before them in the task, and the line ends of the whole task.
struct Piece {
  std::string Output;
  std::vector<std::pair<std::uint64_t, std::string>> Bad;
  std::uint64_t LineEnds;
  std::vector<double> Radii;  // with options.Radii: each row's, NaN for none
};

// A row as the batch reads it: the fields of the table's columns, their count, where the
// header's last field ends.
struct RowFields {
  std::array<CsvField, kColumns> Named;
  std::size_t Count;
  std::size_t Cut;
  bool Unclosed;
  bool Blank;  // every field's text is nothing but blanks
};

bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// With its quotes undone a quoted field is blanks alone where none but its closing quote
// stands among them: so no copy is made.
bool BlankField(std::string_view record, const CsvField &field) {
  std::string_view raw = record.substr(field.Begin, field.End - field.Begin);
  if (!field.Quoted)
    return Blank(raw);
  raw.remove_prefix(1);
  return raw.find_first_not_of(" \"") == std::string_view::npos &&
         std::count(raw.begin(), raw.end(), '"') <= 1;
}

void SplitRow(const Table &table, std::string_view record, RowFields &row) {
  row.Count = 0;
  row.Cut = record.size();
  row.Blank = true;
  for (std::size_t at = 0;;) {
    CsvField field = CsvFieldAt(record, table.Separator, at);
    for (std::size_t c = 0; c < kColumns; ++c)
      if (table.Column[c] == row.Count)
        row.Named[c] = field;
    row.Blank = row.Blank && BlankField(record, field);
    if (++row.Count == table.Fields)
      row.Cut = field.End;
    if (field.End == record.size()) {
      row.Unclosed = field.Unclosed;
      return;
    }
    at = field.End + 1;
  }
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
std::string ReadRow(const Table &table, std::string_view record, const RowFields &row,
                    std::string &scratch, Pass &pass) {
  auto text = [&](std::size_t column) { return CsvFieldText(record, row.Named[column], scratch); };
  TypedObservation &typed = pass.Typed;
  for (Field field : kFields) {
    std::string problem;
    const bool first = field == Field::Azimuth1 || field == Field::Altitude1;
    if ((field == Field::Azimuth1 || field == Field::Azimuth2) && table.Bearings) {
      double bearing;
      std::size_t column = first ? kBearing1 : kBearing2;
      problem = ReadNumber(text(column), ColumnName(column), bearing);
      FieldValue(typed, field) = CompassAzimuth(bearing);
    } else if ((field == Field::Altitude1 || field == Field::Altitude2) && table.Shadows) {
      pass.HasStick = true;
      if (first) {
        problem = ReadNumber(text(kStick), ColumnName(kStick), pass.StickHeight);
        if (problem.empty() && !(pass.StickHeight > 0.0))
          problem = "stick is not a height above 0";
      }
      std::size_t column = first ? kShadow1 : kShadow2;
      if (problem.empty())
        problem = ReadNumber(text(column), ColumnName(column), first ? pass.Shadow1 : pass.Shadow2);
    } else if (field == Field::Declination && table.Instants) {
      pass.HasInstants = true;
      for (std::size_t column : {kTime1, kTime2}) {
        std::string_view time = text(column);
        if (Blank(time))
          return std::string(ColumnName(column)) + " is empty";
        if (!ParseInstant(time, column == kTime1 ? pass.Time1 : pass.Time2))
          return std::string(ColumnName(column)) +
                 " is not a date and time of ISO 8601 from 1900 to 2100";
      }
    } else {
      bool byDate = field == Field::Declination && table.Column[ColumnOf(field)] == kAbsent;
      std::size_t column = byDate ? kDate : ColumnOf(field);
      std::string_view value = text(column);
      std::string offered;
      if (byDate && !Blank(value)) {
        Instant instant;
        if (!ParseInstant(value, instant))
          return "date is not a date and time of ISO 8601 from 1900 to 2100";
        offered = OfferedText(SunDeclination(instant), 2);
        value = offered;
      }
      problem = ReadNumber(value, ColumnName(column), FieldValue(typed, field));
    }
    if (!problem.empty())
      return problem;
  }
  return {};
}

// A site's approximate latitude: empty or "-" for none, else degrees read as the six are,
// signed or followed by N or S (then without a sign), from -90 to 90; the reason when not.
std::string ReadApprox(const Table &table, std::string_view record, const RowFields &row,
                       std::string &scratch, std::size_t column, bool &has, double &latitude) {
  has = false;
  if (table.Column[column] == kAbsent)
    return {};
  std::string_view text = CsvFieldText(record, row.Named[column], scratch);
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
    return std::string(ColumnName(column)) +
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
    case NoTriangle::AltitudeDeclination:
      reason = ": no triangle for this altitude and declination";
      break;
    case NoTriangle::SunEast: reason = ": the sun east of the meridian, no triangle"; break;
    case NoTriangle::AngleTooLarge: reason = ": an angle of 2^63 rad or more"; break;
    case NoTriangle::BeyondPole: reason = ": no triangle this side of the pole"; break;
    case NoTriangle::ImpossibleAltitude: reason = ": the altitude is beyond +-90 degrees"; break;
    case NoTriangle::ImpossibleDeclination:
      reason = ": the declination is beyond +-90 degrees";
      break;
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

std::size_t ResultFields(const Table &table, const BatchOptions &options) {
  return std::size(kResultNames) + (table.Instants ? std::size(kLongitudeNames) : 0) +
         (options.HasUncertainty ? std::size(kSpreadNames) : 0);
}

// The note, what followed the header's fields, and the line end.
void EndRow(std::string &out, const Table &table, std::string_view note, std::string_view beyond) {
  out += table.Separator;
  AppendField(out, note, table.Separator);
  out += beyond;
  out += table.LineEnd;
}

// A task's own buffers, kept from row to row so that a row allocates nothing.
struct Scratch {
  RowFields Row;
  std::string Text;
  std::string Note;
};

void ProcessRow(const Table &table, const BatchOptions &options, unsigned sampleWorkers,
                std::string_view record, std::uint64_t line, Scratch &buffers, Piece &piece) {
  RowFields &row = buffers.Row;
  std::string &scratch = buffers.Text;
  SplitRow(table, record, row);
  if (!row.Unclosed && row.Blank)
    return;
  std::string &out = piece.Output;
  // Fields beyond the table's columns follow the note, so that the results stay under
  // their names and nothing of the row is lost.
  std::string_view beyond;
  if (!row.Unclosed && row.Count > table.Fields) {
    beyond = record.substr(row.Cut);
    out += record.substr(0, row.Cut);
  } else {
    out += record;
  }
  if (row.Unclosed)
    out += '"';
  if (row.Count < table.Fields)
    out.append(table.Fields - row.Count, table.Separator);

  Pass pass;
  pass.Refraction = options.Refraction;
  pass.RefractionAir = options.RefractionAir;
  ApproxLatitudes &approx = pass.Approx;
  std::string &note = buffers.Note;
  note.clear();
  if (row.Unclosed)
    note = "a quoted field is not closed";
  else if (row.Count != table.Fields)
    note = (row.Count < table.Fields ? "too few fields (" : "too many fields (") +
           std::to_string(row.Count) + " of " + std::to_string(table.Fields) + ")";
  else
    note = ReadRow(table, record, row, scratch, pass);
  if (note.empty())
    note = ReadApprox(table, record, row, scratch, kApprox1, approx.Has1, approx.Latitude1);
  if (note.empty())
    note = ReadApprox(table, record, row, scratch, kApprox2, approx.Has2, approx.Latitude2);
  if (!note.empty()) {
    piece.Bad.emplace_back(line, note);
    if (options.Radii)
      piece.Radii.push_back(std::numeric_limits<double>::quiet_NaN());
    out.append(ResultFields(table, options), table.Separator);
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
      for (double value :
           {spread.Median, spread.Low68, spread.High68, spread.Low95, spread.High95}) {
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
  EndRow(out, table, note, beyond);
}

std::string TooLongNote(bool unclosed) {
  return (unclosed ? "a quoted field is not closed within " : "the record is longer than ") +
         std::to_string(kCsvRecordBytes) + " bytes";
}

// Moves what is left to the front and reads until the buffer is full or the input ends.
// A record is whole or known too long before the buffer is full. 0 or the error number.
int Fill(Input &in) {
  if (in.Begin) {
    std::memmove(in.Buffer.data(), in.Buffer.data() + in.Begin, in.End - in.Begin);
    in.End -= in.Begin;
    in.Begin = 0;
  }
  while (!in.AtEnd && in.End < in.Buffer.size()) {
    std::size_t got = 0;
    if (int error = BatchRead(in.Source, in.Buffer.data() + in.End, in.Buffer.size() - in.End, got))
      return error;
    in.End += got;
    in.AtEnd = got == 0;
  }
  return 0;
}

// The record at the start of what is left, read until it is whole or known too long (or
// the input ends). 0 or the error number.
int Look(Input &in, char separator, CsvRecord &record, CsvStep &step) {
  for (;;) {
    step = CsvNextRecord(Rest(in), separator, in.AtEnd, kCsvRecordBytes, record);
    if (step != CsvStep::More)
      return 0;
    if (int error = Fill(in))
      return error;
  }
}

// Drops what is left of the line a record too long passed its bound in. 0 or the error
// number.
int SkipLine(Input &in) {
  while (in.Skipping) {
    std::size_t lf = Rest(in).find('\n');
    if (lf != std::string_view::npos) {
      in.Begin += lf + 1;
      in.Skipping = false;
      break;
    }
    in.Begin = in.End;
    if (in.AtEnd)
      in.Skipping = false;
    else if (int error = Fill(in))
      return error;
  }
  return 0;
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
  std::string lower(first == std::string_view::npos ? std::string_view()
                                                    : text.substr(first, last + 1 - first));
  for (char &c : lower)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// The columns a header names; false when the record names none (it is data then). A
// header that lacks a needed column or names one twice sets problem.
bool ReadHeader(std::string_view record, Table &table, std::string &problem) {
  std::array<std::size_t, kColumns> column;
  column.fill(kAbsent);
  bool named = false;
  std::string scratch;
  std::size_t count = 0;
  for (std::size_t at = 0;; ++count) {
    CsvField field = CsvFieldAt(record, table.Separator, at);
    std::string name = Lower(CsvFieldText(record, field, scratch));
    for (std::size_t c = 0; c < kColumns; ++c) {
      if (name != ColumnName(c))
        continue;
      named = true;
      if (column[c] != kAbsent && problem.empty())
        problem = "the header names " + name + " twice";
      column[c] = count;
    }
    if (field.End == record.size())
      break;
    at = field.End + 1;
  }
  if (!named)
    return false;
  auto has = [&](std::initializer_list<std::size_t> columns) {
    for (std::size_t c : columns)
      if (column[c] == kAbsent)
        return false;
    return true;
  };
  constexpr std::size_t azimuth1 = ColumnOf(Field::Azimuth1), azimuth2 = ColumnOf(Field::Azimuth2);
  constexpr std::size_t altitude1 = ColumnOf(Field::Altitude1),
                        altitude2 = ColumnOf(Field::Altitude2);
  constexpr std::size_t declination = ColumnOf(Field::Declination);
  // What takes the place of a pair takes it whole; what does not passes through.
  table.Bearings = !has({azimuth1, azimuth2}) && has({kBearing1, kBearing2});
  table.Shadows = !has({altitude1, altitude2}) && has({kStick, kShadow1, kShadow2});
  table.Instants = has({kTime1, kTime2});
  for (Field field : kFields) {
    if (!problem.empty())
      break;
    const std::size_t c = ColumnOf(field);
    bool replaced = ((c == azimuth1 || c == azimuth2) && table.Bearings) ||
                    ((c == altitude1 || c == altitude2) && table.Shadows) ||
                    (c == declination && (table.Instants || column[kDate] != kAbsent));
    if (column[c] == kAbsent && !replaced)
      problem = "the header names no column " + std::string(FieldName(field));
    if (column[c] == kAbsent && !replaced && c == declination && has({kTime1}) != has({kTime2}))
      problem = has({kTime1}) ? "the header names time1 but no time2"
                              : "the header names time2 but no time1";
  }
  if (table.Instants)
    column[declination] = kAbsent;
  if (column[declination] != kAbsent || table.Instants)
    column[kDate] = kAbsent;
  if (table.Bearings)
    column[azimuth1] = column[azimuth2] = kAbsent;
  else
    column[kBearing1] = column[kBearing2] = kAbsent;
  if (table.Shadows)
    column[altitude1] = column[altitude2] = kAbsent;
  else
    column[kStick] = column[kShadow1] = column[kShadow2] = kAbsent;
  table.Column = column;
  table.Fields = count + 1;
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

// The separator of the record at the start of what is left, once the bytes CsvSeparator
// looks at are all there. 0 or the error number.
int ReadSeparator(Input &in, char &separator) {
  for (;;) {
    std::string_view rest = Rest(in).substr(0, kCsvRecordBytes + 2);
    bool sure;
    separator = CsvSeparator(rest, sure);
    if (sure || in.AtEnd || rest.size() == kCsvRecordBytes + 2)
      return 0;
    if (int error = Fill(in))
      return error;
  }
}

// The table's dialect, header and columns, from its first records: the first that is not
// blank gives the separator, the line end, and the header or the first row; with a tab,
// the first row that is not blank gives the decimal mark. Blank records read here are
// passed, line counts the lines passed, out gets the header. -1 to go on, or the exit
// status.
int DecideTable(Input &in, Table &table, std::uint64_t &line, std::string &out) {
  RowFields row;
  CsvRecord record;
  CsvStep step;
  bool header = false;
  for (;;) {
    char separator;
    if (int error = ReadSeparator(in, separator))
      return Fatal(table.Source, error);
    if (int error = Look(in, separator, record, step))
      return Fatal(table.Source, error);
    if (step == CsvStep::End)
      break;
    if (step == CsvStep::TooLong) {  // no dialect to read the rest in
      Message(table.Source + ":" + std::to_string(line) + ": " + TooLongNote(record.Unclosed));
      return 1;
    }
    std::string_view text = Rest(in).substr(0, record.Size);
    table.Separator = separator;
    SplitRow(table, text, row);
    if (!row.Unclosed && row.Blank) {
      in.Begin += record.Next;
      line += record.LineEnds;
      continue;
    }
    table.DecimalComma = separator == ';';
    table.LineEnd = record.CrLf ? "\r\n" : "\n";
    std::string problem;
    header = ReadHeader(text, table, problem);
    if (!problem.empty()) {
      Message(table.Source + ":" + std::to_string(line) + ": " + problem);
      return 1;
    }
    if (header) {
      out += text;
      in.Begin += record.Next;
      line += record.LineEnds;
    }
    break;
  }
  if (!header)
    for (Field field : kFields)
      (out += field == kFields[0] ? "" : std::string(1, table.Separator)) += FieldName(field);
  while (table.Separator == '\t') {
    if (int error = Look(in, table.Separator, record, step))
      return Fatal(table.Source, error);
    if (step != CsvStep::Record)  // a first row too long decides nothing: the point
      break;
    std::string_view text = Rest(in).substr(0, record.Size);
    SplitRow(table, text, row);
    if (!row.Unclosed && row.Blank) {
      in.Begin += record.Next;
      line += record.LineEnds;
      continue;
    }
    std::string scratch;
    for (std::size_t c = 0; c < kColumns; ++c)
      if (table.Column[c] < row.Count &&
          CsvFieldText(text, row.Named[c], scratch).find(',') != std::string_view::npos)
        table.DecimalComma = true;
    break;
  }
  return -1;
}

// Cuts the whole records in the buffer into tasks of about kTaskBytes (sampled: of one
// record each); in.Begin moves past them. A block takes no more rows of output than keep
// it within kBlockBytes (sampled, no more records: each is a task); a record too long
// ends it, a task of its own, and what is left of its line is dropped.
void CutTasks(Input &in, const Table &table, bool sampled, std::vector<Task> &tasks) {
  tasks.clear();
  const std::size_t taskBytes = sampled ? 1 : kTaskBytes, rowBytes = table.Fields + kRowBytes;
  for (std::size_t rows = std::max<std::size_t>(1, kBlockBytes / rowBytes); rows;) {
    std::string_view rest = Rest(in);
    CsvRun run = CsvRecords(rest, table.Separator, in.AtEnd, kCsvRecordBytes, taskBytes, rows);
    if (run.Records == 0) {
      CsvRecord record;
      if (CsvNextRecord(rest, table.Separator, in.AtEnd, kCsvRecordBytes, record) ==
          CsvStep::TooLong) {
        tasks.push_back(
            {in.Begin, in.Begin, 1, rowBytes, true, record.Unclosed, record.LineEnds + 1});
        in.Begin += record.Next;
        in.Skipping = true;
      }
      return;
    }
    // Blank records have no output: blank lines between rows cost no more than the rows.
    std::size_t taskRows = sampled ? run.Records : run.Records - run.Blank;
    tasks.push_back({in.Begin, in.Begin + run.Next, taskRows, run.Next + taskRows * rowBytes});
    in.Begin += run.Next;
    rows -= taskRows;
  }
}

void ProcessTask(const Table &table, const BatchOptions &options, unsigned sampleWorkers,
                 const Task &task, std::string_view text, Piece &piece) {
  piece.Output.clear();
  piece.Bad.clear();
  piece.LineEnds = 0;
  piece.Radii.clear();
  if (task.TooLong) {
    std::string note = TooLongNote(task.Unclosed);
    piece.Output.append(table.Fields - 1 + ResultFields(table, options), table.Separator);
    EndRow(piece.Output, table, note, {});
    piece.Bad.emplace_back(0, note);
    if (options.Radii)
      piece.Radii.push_back(std::numeric_limits<double>::quiet_NaN());
    piece.LineEnds = task.LineEnds;
    return;
  }
  thread_local Scratch buffers;  // kept from task to task of a thread
  CsvRecord record;
  // The reader has found these records whole: the input's end is the text's end here.
  while (CsvNextRecord(text, table.Separator, true, kCsvRecordBytes, record) == CsvStep::Record) {
    ProcessRow(table, options, sampleWorkers, text.substr(0, record.Size), piece.LineEnds, buffers,
               piece);
    piece.LineEnds += record.LineEnds;
    text.remove_prefix(record.Next);
  }
  if (buffers.Text.capacity() > kTaskBytes)  // a long field's copy is not kept
    std::string().swap(buffers.Text);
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
// the oldest block that has one left (with --uncertainty, while fewer than sampleRows
// are being sampled). So the cores never wait for one another at the end of a block, and
// reading and writing overlap the computation. Under the lock: all but what a role's
// holder does outside it (the input to the reader, a block's pieces to the writer, a
// task's piece to its worker).
constexpr std::size_t kBlocks = 3;
constexpr std::size_t kWriteBytes = 1 << 17;

struct Pipeline {
  const Table &table;
  const BatchOptions &options;
  Input &in;
  unsigned workers;
  std::size_t sampleRows;  // rows sampled at once at the most
  std::mutex lock{};
  std::condition_variable changed{};
  std::deque<std::unique_ptr<Block>> blocks{};  // oldest first
  std::vector<std::unique_ptr<Block>> spare{};
  bool reading = false, writing = false, inputDone = false, stop = false;
  std::size_t sampling = 0;  // rows being sampled
  std::uint64_t line = 1;    // the writer's: the first line of the next block
  std::string output{};      // the writer's: what goes out in the next write
  int ReadError = 0, WriteError = 0;
  bool Bad = false;
};

// The pieces' buffers are kept from block to block, so that a row allocates nothing; but
// none larger than twice what its task can need, and those beyond the tasks within
// kBlockBytes all told. So no block keeps the memory of long rows before.
void KeepPieces(Block &block) {
  if (block.Pieces.size() < block.Tasks.size())
    block.Pieces.resize(block.Tasks.size());
  std::size_t kept = 0;  // by the pieces beyond the tasks
  for (std::size_t t = 0; t < block.Pieces.size(); ++t) {
    Piece &piece = block.Pieces[t];
    bool drop, dropBad;
    if (t < block.Tasks.size()) {
      drop = piece.Output.capacity() > 2 * block.Tasks[t].Output;
      dropBad = piece.Bad.capacity() > 2 * block.Tasks[t].Rows ||
                piece.Radii.capacity() > 2 * block.Tasks[t].Rows;
    } else {
      kept += piece.Output.capacity() + piece.Bad.capacity() * sizeof piece.Bad[0] +
              piece.Radii.capacity() * sizeof(double);
      drop = dropBad = kept > kBlockBytes;
    }
    if (drop)
      std::string().swap(piece.Output);
    if (dropBad) {
      decltype(piece.Bad)().swap(piece.Bad);
      std::vector<double>().swap(piece.Radii);
    }
  }
}

// Reads the next whole records into block; false at the end of the input or on an error.
bool ReadBlock(Pipeline &p, Block &block) {
  Input &in = p.in;
  for (;;) {
    if ((p.ReadError = SkipLine(in)) != 0)
      return false;
    CutTasks(in, p.table, p.options.HasUncertainty, block.Tasks);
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
  KeepPieces(block);
  block.Next = block.Done = 0;
  // The sampling is the long part of a row: one row a task, and the workers that the
  // rows sampled at once leave idle go to the rows' own sampling.
  std::size_t rows = std::min(p.sampleRows, block.Tasks.size());
  block.SampleWorkers =
      p.options.HasUncertainty && rows < p.workers ? p.workers / static_cast<unsigned>(rows) : 1;
  return true;
}

// Writes a block's pieces out, the bad rows' messages with their line numbers. The
// pieces go out gathered in writes of kWriteBytes or more: small writes cost a file on
// disk twice the time. A piece as long goes out by itself, not copied.
void WriteBlock(Pipeline &p, Block &block) {
  std::string &out = p.output;
  for (std::size_t t = 0; t < block.Tasks.size() && !p.WriteError; ++t) {
    const Piece &piece = block.Pieces[t];
    for (const auto &[before, note] : piece.Bad) {
      Message(p.table.Source + ":" + std::to_string(p.line + before) + ": " + note);
      p.Bad = true;
    }
    p.line += piece.LineEnds;
    if (p.options.Radii)
      p.options.Radii->insert(p.options.Radii->end(), piece.Radii.begin(), piece.Radii.end());
    if (piece.Output.size() >= kWriteBytes) {
      if (!out.empty())
        p.WriteError = BatchWrite(out.data(), out.size());
      out.clear();
      if (!p.WriteError)
        p.WriteError = BatchWrite(piece.Output.data(), piece.Output.size());
      continue;
    }
    out += piece.Output;
    if (out.size() >= kWriteBytes || t + 1 == block.Tasks.size()) {
      p.WriteError = BatchWrite(out.data(), out.size());
      out.clear();
    }
  }
}

void Work(Pipeline &p) {
  std::unique_lock<std::mutex> hold(p.lock);
  const bool sampled = p.options.HasUncertainty;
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
    if (!sampled || p.sampling < p.sampleRows)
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
    p.sampling += sampled;
    hold.unlock();
    const Task &task = open->Tasks[t];
    ProcessTask(p.table, p.options, open->SampleWorkers, task,
                std::string_view(open->Input.data() + task.Begin, task.End - task.Begin),
                open->Pieces[t]);
    hold.lock();
    p.sampling -= sampled;
    if (++open->Done == open->Tasks.size() || sampled)
      p.changed.notify_all();
  }
}

}  // namespace

int RunBatch(const BatchOptions &options) {
  ReportToStandardError();  // standard output holds the table and nothing else
  Table decided;
  decided.Source = options.File == "-" ? "standard input" : options.File;
  const unsigned workers = options.Workers;
  Input in;
  if (int error = BatchOpen(options.File, in.Source))
    return Fatal(decided.Source, error);
  struct Closer {
    Input &in;
    ~Closer() { BatchClose(in.Source); }
  } closer{in};

  if (int error = Fill(in))
    return Fatal(decided.Source, error);
  std::string out;
  if (in.End >= 3 && std::memcmp(in.Buffer.data(), "\xEF\xBB\xBF", 3) == 0) {
    in.Begin = 3;
    out = "\xEF\xBB\xBF";  // kept, so a spreadsheet reads the output as UTF-8 too
  }
  std::uint64_t line = 1;
  if (int status = DecideTable(in, decided, line, out); status >= 0)
    return status;
  const Table &table = decided;
  (out += HeaderNames(table, options.HasUncertainty)) += table.LineEnd;
  if (WriteOut(out))
    return 1;

  const std::uint64_t samples = options.Uncertainty.Samples;
  Pipeline pipe{table, options, in, workers,
                samples ? std::max<std::size_t>(1, kSampleDoubles / samples) : workers};
  pipe.line = line;
  ParallelFor(workers, workers, [&pipe](std::size_t) { Work(pipe); });
  if (pipe.ReadError)
    return Fatal(table.Source, pipe.ReadError);
  if (pipe.WriteError)
    return Fatal("standard output", pipe.WriteError);
  return pipe.Bad ? 1 : 0;
}
