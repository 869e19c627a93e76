#include "Batch/table.h"

#include <algorithm>
#include <initializer_list>

#include "Batch/csv.h"
#include "Batch/row.h"
#include "Words/measuring.h"

namespace {

constexpr std::string_view kResultNames[] = {"case1",     "latitude1",  "hourangle1", "case2",
                                             "latitude2", "hourangle2", "angle",      "radius"};
constexpr std::string_view kLongitudeNames[] = {"longitude1", "longitude2"};
constexpr std::string_view kSpreadNames[] = {"median", "low68", "high68", "low95", "high95"};

constexpr std::size_t Index(Column column) { return static_cast<std::size_t>(column); }

// A header name as it is compared: blanks around it dropped, lower case.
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

// The columns read, in the order of their fields.
void OrderColumns(Table &table) {
  table.Read = 0;
  for (std::size_t c = 0; c < kColumnCount; ++c)
    if (table.Position[c] != kAbsent)
      table.ReadOrder[table.Read++] = static_cast<Column>(c);
  std::sort(table.ReadOrder.begin(), table.ReadOrder.begin() + table.Read, [&](Column a, Column b) {
    return table.Position[Index(a)] < table.Position[Index(b)];
  });
}

// Without a header the rows hold the six fields in their order, and nothing else.
void PlainColumns(Table &table) {
  table.Position.fill(kAbsent);
  for (Field field : kFields)
    table.Position[Index(ColumnOf(field))] = Index(ColumnOf(field));
  table.Fields = kFieldCount;
  OrderColumns(table);
}

// The columns a header names; header false where the record names none (it is data then).
// Returns what is wrong with the header, empty when nothing.
std::string ReadHeader(std::string_view record, Table &table) {
  std::array<std::size_t, kColumnCount> position;
  position.fill(kAbsent);
  std::string problem, scratch;
  std::size_t count = 0;
  table.Header = false;
  for (std::size_t at = 0;; ++count) {
    CsvField field = CsvFieldAt(record, table.Separator, at);
    std::string name = Lower(CsvFieldText(record, field, scratch));
    for (std::size_t c = 0; c < kColumnCount; ++c) {
      if (name != ColumnName(static_cast<Column>(c)))
        continue;
      if (c == Index(Column::Name)) {
        if (position[c] == kAbsent)
          position[c] = count;
        continue;
      }
      table.Header = true;
      if (position[c] != kAbsent && problem.empty())
        problem = "the header names " + name + " twice";
      position[c] = count;
    }
    if (field.End == record.size())
      break;
    at = field.End + 1;
  }
  if (!table.Header)
    return {};
  auto has = [&](std::span<const Column> columns) {
    for (Column c : columns)
      if (position[Index(c)] == kAbsent)
        return false;
    return !columns.empty();
  };
  auto drop = [&](std::span<const Column> columns) {
    for (Column c : columns)
      position[Index(c)] = kAbsent;
  };
  // What takes the place of a pair takes it whole; what does not passes through: the
  // azimuths and the altitudes are another kind's only where they are not both named, the
  // instants wherever both are.
  Measuring &how = table.How;
  how = {};
  for (AzimuthBy by : kAzimuthKinds)
    if (how.Azimuth == kAzimuthKinds[0] && !has(ColumnsOf(kAzimuthKinds[0])) && has(ColumnsOf(by)))
      how.Azimuth = by;
  for (AltitudeBy by : kAltitudeKinds)
    if (how.Altitude == kAltitudeKinds[0] && !has(ColumnsOf(kAltitudeKinds[0])) &&
        has(ColumnsOf(by)))
      how.Altitude = by;
  for (SunBy by : kSunKinds)
    if (by != kSunKinds[0] && has(ColumnsOf(by)))
      how.Sun = by;
  const bool dated = position[Index(Column::Date)] != kAbsent;
  const Column time1[] = {Column::Time1}, time2[] = {Column::Time2}, date[] = {Column::Date};
  for (Field field : kFields) {
    if (!problem.empty())
      break;
    const Column c = ColumnOf(field);
    bool replaced = false;
    switch (field) {
      case Field::Azimuth1:
      case Field::Azimuth2: replaced = how.Azimuth != AzimuthBy::Azimuth; break;
      case Field::Altitude1:
      case Field::Altitude2: replaced = how.Altitude != AltitudeBy::Altitude; break;
      case Field::Distance: break;
      case Field::Declination: replaced = how.Sun != SunBy::Declination || dated; break;
    }
    if (position[Index(c)] != kAbsent || replaced)
      continue;
    problem = "the header names no column " + std::string(ColumnName(c));
    if (c == Column::Declination && has(time1) != has(time2))
      problem = has(time1) ? "the header names time1 but no time2"
                           : "the header names time2 but no time1";
  }
  // The columns of the kinds not taken pass through; a lone instant's column, unread, still
  // shows a tab table's decimal mark as it always did.
  for (AzimuthBy by : kAzimuthKinds)
    if (by != how.Azimuth)
      drop(ColumnsOf(by));
  for (AltitudeBy by : kAltitudeKinds)
    if (by != how.Altitude)
      drop(ColumnsOf(by));
  if (how.Sun == SunBy::Instants)
    drop(ColumnsOf(SunBy::Declination));
  if (position[Index(Column::Declination)] != kAbsent || how.Sun == SunBy::Instants)
    drop(date);
  table.Position = position;
  table.Fields = count + 1;
  OrderColumns(table);
  return problem;
}

// A CR outside quotes with more of the record after it than CRs: the lines end in CR
// alone, which old spreadsheets wrote and this reader does not take (CR CR LF is a line
// end with a CR before it, text).
bool BareCr(std::string_view record) {
  bool quoted = false;
  for (std::size_t i = 0; i < record.size(); ++i) {
    if (record[i] == '"')
      quoted = !quoted;
    else if (!quoted && record[i] == '\r' &&
             record.find_first_not_of('\r', i) != std::string_view::npos)
      return true;
  }
  return false;
}

std::string SeparatorName(char separator) {
  if (separator == '\t')
    return "a tab";
  std::string quoted = "\"?\"";
  quoted[1] = separator;
  return quoted;
}

// Where a first record that names no column with the separator it shows would name some
// with another: a name holding that separator outside quotes. Empty where not.
std::string SeparatorInName(std::string_view record, char separator) {
  for (char other : {',', ';', '\t'}) {
    Table table;
    table.Separator = other;
    if (other == separator || !ReadHeader(record, table).empty() || !table.Header)
      continue;
    return "the header's names are apart by " + SeparatorName(other) + ", but one holds " +
           SeparatorName(separator) +
           " outside quotes: a name with a separator in it must be "
           "quoted";
  }
  return {};
}

}  // namespace

// The ways of measuring's columns by their facts; each a switch without a default, so a
// new column or kind is named where it is read.
std::string_view ColumnName(Column column) {
  const AzimuthFacts &azimuth = Facts(AzimuthBy::Azimuth), &bearing = Facts(AzimuthBy::SunBearing);
  const AltitudeFacts &altitude = Facts(AltitudeBy::Altitude), &shadow = Facts(AltitudeBy::Shadow);
  const SunFacts &declination = Facts(SunBy::Declination), &instants = Facts(SunBy::Instants);
  switch (column) {
    case Column::Azimuth1: return azimuth.Columns[0];
    case Column::Altitude1: return altitude.Columns[0];
    case Column::Azimuth2: return azimuth.Columns[1];
    case Column::Altitude2: return altitude.Columns[1];
    case Column::Distance: return "distance";
    case Column::Declination: return declination.Columns[0];
    case Column::Date: return "date";
    case Column::Time1: return instants.Columns[0];
    case Column::Time2: return instants.Columns[1];
    case Column::Bearing1: return bearing.Columns[0];
    case Column::Bearing2: return bearing.Columns[1];
    case Column::Stick: return shadow.PassColumn;
    case Column::Shadow1: return shadow.Columns[0];
    case Column::Shadow2: return shadow.Columns[1];
    case Column::ApproxLatitude1: return "approx_latitude1";
    case Column::ApproxLatitude2: return "approx_latitude2";
    case Column::Name: return "name";
  }
  return {};
}

std::span<const Column> ColumnsOf(AzimuthBy by) {
  static constexpr Column kAzimuth[] = {Column::Azimuth1, Column::Azimuth2};
  static constexpr Column kBearing[] = {Column::Bearing1, Column::Bearing2};
  switch (by) {
    case AzimuthBy::Azimuth: return kAzimuth;
    case AzimuthBy::SunBearing: return kBearing;
    case AzimuthBy::ShadowBearing: return {};
  }
  return {};
}

std::span<const Column> ColumnsOf(AltitudeBy by) {
  static constexpr Column kAltitude[] = {Column::Altitude1, Column::Altitude2};
  static constexpr Column kShadow[] = {Column::Shadow1, Column::Shadow2, Column::Stick};
  switch (by) {
    case AltitudeBy::Altitude: return kAltitude;
    case AltitudeBy::Shadow: return kShadow;
  }
  return {};
}

std::span<const Column> ColumnsOf(SunBy by) {
  static constexpr Column kDeclination[] = {Column::Declination};
  static constexpr Column kInstants[] = {Column::Time1, Column::Time2};
  switch (by) {
    case SunBy::Declination: return kDeclination;
    case SunBy::Instants: return kInstants;
  }
  return {};
}

char TableSeparator(std::string_view text, std::size_t &start, std::uint64_t &lines) {
  start = 0;
  lines = 0;
  for (;;) {
    std::string_view rest = text.substr(start);
    bool sure;
    const char separator = CsvSeparator(rest.substr(0, kCsvRecordBytes + 2), sure);
    CsvRecord record;
    const CsvStep step = CsvNextRecord(rest, separator, true, kCsvRecordBytes, record);
    if (step == CsvStep::End)
      return ',';
    if (step != CsvStep::Record || !BlankRecord(rest.substr(0, record.Size), separator))
      return separator;
    start += record.Next;
    lines += record.LineEnds;
  }
}

std::string LineEndProblem(std::string_view record) {
  return BareCr(record) ? "the lines end in CR alone; a table's lines end in LF or CR LF"
                        : std::string();
}

std::string StartTable(std::string_view record, char separator, bool crLf, Table &table) {
  table = Table{};
  table.Separator = separator;
  table.DecimalComma = separator == ';';
  table.LineEnd = crLf ? "\r\n" : "\n";
  PlainColumns(table);
  if (record.substr(0, 3) == "\xEF\xBB\xBF")
    return "the first record begins with a byte order mark (a second one, or one after blank "
           "lines): a UTF-8 table has one at its start at the most";
  if (std::string problem = LineEndProblem(record); !problem.empty())
    return problem;
  std::string problem = ReadHeader(record, table);
  if (problem.empty() && !table.Header)
    problem = SeparatorInName(record, separator);
  return problem;
}

bool RowShowsDecimalComma(const Table &table, std::string_view record) {
  std::string scratch;
  std::size_t next = 0;  // of ReadOrder
  for (std::size_t at = 0, count = 0; next < table.Read; ++count) {
    CsvField field = CsvFieldAt(record, table.Separator, at);
    if (table.Position[Index(table.ReadOrder[next])] == count) {
      const bool name = table.ReadOrder[next++] == Column::Name;
      if (!name && CsvFieldText(record, field, scratch).find(',') != std::string_view::npos)
        return true;
    }
    if (field.End == record.size())
      break;
    at = field.End + 1;
  }
  return false;
}

std::size_t LongitudeFields(const Table &table) {
  switch (table.How.Sun) {
    case SunBy::Declination: return 0;
    case SunBy::Instants: return std::size(kLongitudeNames);
  }
  return 0;
}

std::size_t ResultFields(const Table &table, bool uncertainty) {
  return std::size(kResultNames) + LongitudeFields(table) +
         (uncertainty ? std::size(kSpreadNames) : 0);
}

void AppendHeader(std::string &out, const Table &table, std::string_view record, bool uncertainty) {
  if (table.Header)
    out += record;
  else
    for (Field field : kFields)
      (out += field == kFields[0] ? "" : std::string(1, table.Separator)) +=
          ColumnName(ColumnOf(field));
  for (std::string_view name : kResultNames)
    (out += table.Separator) += name;
  if (LongitudeFields(table))
    for (std::string_view name : kLongitudeNames)
      (out += table.Separator) += name;
  if (uncertainty)
    for (std::string_view name : kSpreadNames)
      (out += table.Separator) += name;
  ((out += table.Separator) += "note") += table.LineEnd;
}
