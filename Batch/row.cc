/*
 * Turns one CSV record into one line of output: the row's own text, the computed results, then a
 * note saying what was wrong or remarkable. WriteRow splits the record in a single pass, reads the
 * typed values from the fields found, and hands the pass to AppendResults only while the note is
 * still empty; otherwise empty result fields go out, so the columns keep their places. The helpers
 * return a reason as text, an empty one meaning success, and the first reason found ends the
 * reading. RowBuffers is reused from row to row, so views into it last only until it is next
 * written.
 */
#include "Batch/row.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Compute/pass.h"
#include "Compute/radius.h"
#include "Compute/sun.h"
#include "KernDos/doubletext.h"
#include "KernDos/realform.h"
#include "KernDos/textreal.h"
#include "Words/reasons.h"

namespace {

constexpr std::size_t Index(Column column) { return static_cast<std::size_t>(column); }

// Only the space counts: a tab makes a text not blank. An empty text is blank.
bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// With its quotes undone a quoted field is blanks alone where none but its closing quote
// stands among them: so no copy is made.
bool BlankField(std::string_view record, const CsvField &field) {
  std::string_view raw = record.substr(field.Begin, field.End - field.Begin);
  if (!field.Quoted)
    return Blank(raw);
  // Drops the opening quote, so at most the closing one may be left. Two blanks in quotes leave
  // one quote and are blank; a doubled quote inside leaves three and is text. A quote never closed
  // leaves none, so an unclosed field can be blank too, and callers test Unclosed separately.
  raw.remove_prefix(1);
  return raw.find_first_not_of(" \"") == std::string_view::npos &&
         std::count(raw.begin(), raw.end(), '"') <= 1;
}

// Walks the record once, which works because ReadOrder is sorted by Position: only the next wanted
// column need be compared. Columns a short record does not reach keep the previous row's entries
// in Named, so Named may be read only for positions below Count.
void SplitRow(const Table &table, std::string_view record, RowFields &row) {
  row.Count = 0;
  row.Cut = record.size();
  row.Blank = true;
  std::size_t next = 0;  // of table.ReadOrder
  std::size_t wanted = table.Read ? table.Position[Index(table.ReadOrder[0])] : kAbsent;
  for (std::size_t at = 0;;) {
    CsvField field = CsvFieldAt(record, table.Separator, at);
    if (row.Count == wanted) {
      row.Named[Index(table.ReadOrder[next])] = field;
      wanted = ++next < table.Read ? table.Position[Index(table.ReadOrder[next])] : kAbsent;
    }
    row.Blank = row.Blank && BlankField(record, field);
    // Cut stays at the record's size unless the header's last field is reached. With 6 header
    // fields and 8 in the record, it is the end of the sixth, so the text from Cut on begins with
    // a separator.
    if (++row.Count == table.Fields)
      row.Cut = field.End;
    // Tested before stepping over the separator: a record ending in a separator goes round once
    // more and counts a last, empty field.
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
  // StartTable sets this for a table separated by semicolons, where a decimal comma needs no
  // quoting.
  if (decimalComma)
    std::replace(text, end, '.', ',');
  out.append(text, end);
}

// A text as one field: quoted where it holds the separator, a quote or a line end.
void AppendField(std::string &out, std::string_view text, char separator) {
  // The closing NUL is needed because find_first_of takes the array as a C string.
  const char special[] = {separator, '"', '\n', '\r', '\0'};
  if (text.find_first_of(special) == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  // A quote within the text is doubled, so a"b is written as "a""b".
  for (char c : text) {
    if (c == '"')
      out += '"';
    out += c;
  }
  out += '"';
}

// One number of a row, as the dialogue would read it typed. Returns the reason when it is
// not one, empty when it is.
std::string ReadNumber(std::string_view text, Column column, double &value) {
  const std::string name(ColumnName(column));
  if (Blank(text))
    return name + " is empty";
  std::int32_t errorPosition;
  TypedToReal(text, value, errorPosition);
  if (errorPosition == 0)
    return {};
  // Positions count from 1 and 0 means no error. For a text of 3 characters, 3 is reported as
  // character 3, while 4 means the text stopped too early.
  if (static_cast<std::size_t>(errorPosition) > text.size())
    return name + " is not a number (at its end)";
  return name + " is not a number (at character " + std::to_string(errorPosition) + ")";
}

// The declination the dialogue offers for a date field's instant, read as if typed.
std::string ReadDated(std::string_view value, double &declination) {
  // Declared outside the branch because value becomes a view of it and is read after the branch
  // ends. A blank date skips the branch, so ReadNumber reports it as empty.
  std::string offered;
  if (!Blank(value)) {
    Instant instant;
    if (!ParseInstant(value, instant))
      return std::string(ColumnName(Column::Date)) + " " + std::string(kNotAnInstant);
    offered = OfferedText(SunDeclination(instant), 2);
    value = offered;
  }
  return ReadNumber(value, Column::Date, declination);
}

// A row's pass: the six values, each as the dialogue would read it typed, or what takes
// its place by the table's way of measuring. Returns the reason when one cannot be read,
// empty when all can; the fields in their order, a site's stick before its shadow.
std::string ReadPass(const Table &table, std::string_view record, const RowFields &row,
                     std::string &scratch, Pass &pass) {
  // The view returned may point into scratch, which the next call can overwrite: use each text up
  // before asking for another.
  auto text = [&](Column column) {
    return CsvFieldText(record, row.Named[Index(column)], scratch);
  };
  const Measuring &how = pass.How = table.How;
  TypedObservation &typed = pass.Typed;
  for (Field field : kFields) {
    std::string problem;
    // Only the azimuth and altitude cases use this; distance and declination get 1 and ignore it.
    const int site = field == Field::Azimuth1 || field == Field::Altitude1 ? 0 : 1;
    // The field's own column, read as a number as it stands.
    auto plain = [&](Field f) {
      return ReadNumber(text(ColumnOf(f)), ColumnOf(f), FieldValue(typed, f));
    };
    switch (field) {
      case Field::Azimuth1:
      case Field::Azimuth2: {
        // Indexing is within bounds because ReadHeader takes another kind only when its columns
        // are named, and a kind with an empty column list never passes that test.
        const Column column = ColumnsOf(how.Azimuth)[site];
        double reading;
        problem = ReadNumber(text(column), column, reading);
        FieldValue(typed, field) = SunAzimuth(how.Azimuth, reading);
        break;
      }
      case Field::Altitude1:
      case Field::Altitude2:
        switch (how.Altitude) {
          case AltitudeBy::Altitude: problem = plain(field); break;
          case AltitudeBy::Shadow: {
            // The shadow kind lists its columns as shadow1, shadow2, stick, so index 2 is the
            // stick both sites share. It is read once, with site 1, and a bad stick ends the row
            // before site 2 is reached.
            const Column stick = ColumnsOf(how.Altitude)[2], shadow = ColumnsOf(how.Altitude)[site];
            if (site == 0) {
              problem = ReadNumber(text(stick), stick, pass.StickHeight);
              // Written as a negation so that a NaN is refused along with zero and negative
              // heights.
              if (problem.empty() && !(pass.StickHeight > 0.0))
                problem = std::string(ColumnName(stick)) + " is not a height above 0";
            }
            if (problem.empty())
              problem = ReadNumber(text(shadow), shadow, site == 0 ? pass.Shadow1 : pass.Shadow2);
            break;
          }
        }
        break;
      case Field::Distance: problem = plain(field); break;
      case Field::Declination:
        switch (how.Sun) {
          case SunBy::Declination:
            // ReadHeader drops the date column when a declination is named and demands one of the
            // two, so exactly one source is left here.
            problem = table.Position[Index(ColumnOf(field))] == kAbsent
                          ? ReadDated(text(Column::Date), typed.Declination)
                          : plain(field);
            break;
          case SunBy::Instants:
            // Both instants are needed, and they go into the pass itself; typed.Declination is not
            // set on this path.
            for (int k = 0; k < 2; ++k) {
              const Column column = ColumnsOf(how.Sun)[k];
              std::string_view time = text(column);
              if (Blank(time))
                return std::string(ColumnName(column)) + " is empty";
              if (!ParseInstant(time, k == 0 ? pass.Time1 : pass.Time2))
                return std::string(ColumnName(column)) + " " + std::string(kNotAnInstant);
            }
            break;
        }
        break;
    }
    if (!problem.empty())
      return problem;
  }
  return {};
}

// A site's approximate latitude, as TypedToCoordinate (KernDos/textreal.h) reads a
// latitude. Returns the reason when it is none, empty otherwise.
std::string ReadApprox(const Table &table, std::string_view record, const RowFields &row,
                       std::string &scratch, Column column, bool &has, double &latitude) {
  // A missing column is no error: has stays false and the reason is empty.
  has = false;
  if (table.Position[Index(column)] == kAbsent)
    return {};
  std::string_view text = CsvFieldText(record, row.Named[Index(column)], scratch);
  if (!TypedToCoordinate(text, Coordinate::Latitude, has, latitude))
    return std::string(ColumnName(column)) +
           " is not a latitude from -90 to 90 (degrees, or with N or S)";
  return {};
}

// Starts a further part of a note.
std::string &NotePart(std::string &note) {
  if (!note.empty())
    note += "; ";
  return note;
}

void AppendSiteNote(std::string &note, int site, const SiteSolution &s, bool decimalComma) {
  const std::string_view reason = Words(s.Reason, Medium::Note);
  // A site with two triangles but no second solution to report still gets a remark, so that its
  // case number is explained. A site solved in one way only adds nothing.
  bool oneOfTwo = s.Reason == NoTriangle::None && s.Case == SiteCase::TwoTriangles && !s.HasOther;
  if (reason.empty() && !s.HasOther && !oneOfTwo)
    return;
  (NotePart(note) += "site ") += static_cast<char>('0' + site);
  if (!reason.empty()) {
    (note += ": ") += reason;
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
void AppendChoicesNote(std::string &note, const PassResult &result, const ApproxLatitudes &approx,
                       bool decimalComma) {
  const RadiusSolution &r = result.Radius;
  // Nothing is added when a site has no triangle, or when each site with two solutions had an
  // approximate latitude to choose by. Other reasons for having no radius do not stop it: another
  // choice of triangles may still give one.
  if (r.Reason == NoRadius::Site1 || r.Reason == NoRadius::Site2 ||
      !((r.Site1.HasOther && !approx.Has1) || (r.Site2.HasOther && !approx.Has2)))
    return;
  const Choices choices = EveryChoice(result);
  for (int i = 0; i < choices.Count; ++i) {
    const Choice &c = choices.Of[i];
    // The chosen triangles are already in the radius column, and a choice without a radius has
    // nothing to show.
    if (i == choices.Chosen || c.Reason != NoRadius::None)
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

// Writes three fields, each led by its separator even when empty, or later results would slide
// under the wrong names. A site examined but unsolved shows its case and two empty fields. The
// case must stay a single digit.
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

// The results of a row whose pass was read, and their note. Returns the radius.
double AppendResults(const Table &table, const RowSettings &settings, const Pass &pass,
                     std::string &note, std::string &out) {
  // The fields must follow the order of the names in AppendHeader, and their number must equal
  // ResultFields, which bad rows use to fill up.
  const PassResult result = ComputePass(pass);
  const RadiusSolution &r = result.Radius;
  const SitesSolution &sites = result.Sites;
  AppendSite(out, table, r.Site1);
  AppendSite(out, table, r.Site2);
  out += table.Separator;
  // The angle needs both sites solved but not a radius, so it can be present where the radius
  // field is empty.
  if (r.Reason != NoRadius::Site1 && r.Reason != NoRadius::Site2)
    AppendNumber(out, Degrees(r.D), table.DecimalComma);
  out += table.Separator;
  if (r.Reason == NoRadius::None)
    AppendNumber(out, r.RE, table.DecimalComma);
  if (LongitudeFields(table)) {
    out += table.Separator;
    if (sites.HasLongitude1)
      AppendNumber(out, Degrees(sites.Longitude1), table.DecimalComma);
    out += table.Separator;
    if (sites.HasLongitude2)
      AppendNumber(out, Degrees(sites.Longitude2), table.DecimalComma);
  }
  AppendSiteNote(note, 1, r.Site1, table.DecimalComma);
  AppendSiteNote(note, 2, r.Site2, table.DecimalComma);
  if (std::string_view words = Words(r.Reason, Medium::Note); !words.empty())
    NotePart(note) += words;
  AppendChoicesNote(note, result, pass.Approx, table.DecimalComma);
  if (settings.HasUncertainty) {
    RadiusSpread spread = SampleRadius(pass, settings.Uncertainty, settings.SampleWorkers);
    // Same order as the spread names in the header. With no sample solved the five fields are
    // still written, empty.
    for (double value : {spread.Median, spread.Low68, spread.High68, spread.Low95, spread.High95}) {
      out += table.Separator;
      if (spread.Solved)
        AppendNumber(out, value, table.DecimalComma);
    }
    // With 990 samples solved and 10 not, the note says "10 of 1000 samples without a radius".
    if (spread.Unsolved)
      NotePart(note) += std::to_string(spread.Unsolved) + " of " +
                        std::to_string(spread.Solved + spread.Unsolved) +
                        " samples without a radius";
  }
  // A good row can therefore still carry a NaN: its fields were read, but they give no radius.
  return r.Reason == NoRadius::None ? r.RE : std::numeric_limits<double>::quiet_NaN();
}

// The note, what followed the header's fields, and the line end.
void EndRow(std::string &out, const Table &table, std::string_view note, std::string_view beyond) {
  // No separator is added before beyond, since it starts with its own. The note is quoted where
  // needed, as when two parts joined by "; " stand in a semicolon table.
  out += table.Separator;
  AppendField(out, note, table.Separator);
  out += beyond;
  out += table.LineEnd;
}

}  // namespace

bool BlankRecord(std::string_view record, char separator) {
  for (std::size_t at = 0;;) {
    CsvField field = CsvFieldAt(record, separator, at);
    if (!BlankField(record, field))
      return false;
    // A quote left open makes the record not blank even if only blanks follow it, matching the
    // test in WriteRow.
    if (field.End == record.size())
      return !field.Unclosed;
    at = field.End + 1;
  }
}

RowDone WriteRow(const Table &table, const RowSettings &settings, std::string_view record,
                 RowBuffers &buffers, std::string &out) {
  RowFields &row = buffers.Fields;
  std::string &scratch = buffers.Text;
  SplitRow(table, record, row);
  if (!row.Unclosed && row.Blank)
    return {RowKind::Blank, std::numeric_limits<double>::quiet_NaN(), {}};
  // Fields beyond the table's columns follow the note, so that the results stay under
  // their names and nothing of the row is lost.
  std::string_view beyond;
  // A row of 8 fields under 6 names puts its first 6 here and the other 2 after the note. An
  // unclosed record is kept whole, because the quote that closes it must come right after its last
  // field.
  if (!row.Unclosed && row.Count > table.Fields) {
    beyond = record.substr(row.Cut);
    out += record.substr(0, row.Cut);
  } else {
    out += record;
  }
  if (row.Unclosed)
    out += '"';
  // A row of 4 fields under 6 names gets 2 separators, hence 2 empty fields.
  if (row.Count < table.Fields)
    out.append(table.Fields - row.Count, table.Separator);

  Pass pass;
  pass.Refraction = settings.Refraction;
  pass.RefractionAir = settings.RefractionAir;
  ApproxLatitudes &approx = pass.Approx;
  std::string &note = buffers.Note;
  note.clear();
  // The field count is checked before ReadPass because only a full row has a current entry in
  // Named for each column read. Each later step runs only while the note is empty, so the first
  // reason is the one kept.
  if (row.Unclosed)
    note = "a quoted field is not closed";
  else if (row.Count != table.Fields)
    note = (row.Count < table.Fields ? "too few fields (" : "too many fields (") +
           std::to_string(row.Count) + " of " + std::to_string(table.Fields) + ")";
  else
    note = ReadPass(table, record, row, scratch, pass);
  if (note.empty())
    note = ReadApprox(table, record, row, scratch, Column::ApproxLatitude1, approx.Has1,
                      approx.Latitude1);
  if (note.empty())
    note = ReadApprox(table, record, row, scratch, Column::ApproxLatitude2, approx.Has2,
                      approx.Latitude2);
  RowDone done{RowKind::Bad, std::numeric_limits<double>::quiet_NaN(), {}};
  // Must be decided before AppendResults, which adds remarks to the same note: a good row may end
  // with a note that is not empty. A bad row gets one separator per result field, 8 for a table
  // with neither instants nor uncertainty.
  if (!note.empty())
    out.append(ResultFields(table, settings.HasUncertainty), table.Separator);
  else
    done = {RowKind::Good, AppendResults(table, settings, pass, note, out), {}};
  // Bad rows are named too, if the record reaches the name's field; beyond Count the entry would
  // be an earlier row's. The text has its own buffer, and the view lasts until the next row.
  if (const std::size_t name = table.Position[Index(Column::Name)];
      name != kAbsent && name < row.Count)
    done.Name = CsvFieldText(record, row.Named[Index(Column::Name)], buffers.Name);
  EndRow(out, table, note, beyond);
  return done;
}

std::string TooLongNote(bool unclosed) {
  return (unclosed ? "a quoted field is not closed within " : "the record is longer than ") +
         std::to_string(kCsvRecordBytes) + " bytes";
}

void WriteTooLongRow(const Table &table, const RowSettings &settings, std::string_view note,
                     std::string &out) {
  // One separator fewer than the table's fields, as none leads the first. With 6 fields and 8
  // results this writes 13, and EndRow adds the one before the note: 15 fields, as in the header.
  out.append(table.Fields - 1 + ResultFields(table, settings.HasUncertainty), table.Separator);
  EndRow(out, table, note, {});
}
