#include "Batch/table.h"

#include <algorithm>
#include <initializer_list>

#include "Batch/csv.h"

namespace {

constexpr std::string_view kColumnNames[] = {
    "azimuth1",         "altitude1", "azimuth2", "altitude2", "distance",
    "declination",      "date",      "time1",    "time2",     "bearing1",
    "bearing2",         "stick",     "shadow1",  "shadow2",   "approx_latitude1",
    "approx_latitude2", "name",
};
static_assert(std::size(kColumnNames) == kColumnCount);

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
      if (name != kColumnNames[c])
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
  auto has = [&](std::initializer_list<Column> columns) {
    for (Column c : columns)
      if (position[Index(c)] == kAbsent)
        return false;
    return true;
  };
  // What takes the place of a pair takes it whole; what does not passes through.
  table.Bearings =
      !has({Column::Azimuth1, Column::Azimuth2}) && has({Column::Bearing1, Column::Bearing2});
  table.Shadows = !has({Column::Altitude1, Column::Altitude2}) &&
                  has({Column::Stick, Column::Shadow1, Column::Shadow2});
  table.Instants = has({Column::Time1, Column::Time2});
  for (Field field : kFields) {
    if (!problem.empty())
      break;
    const Column c = ColumnOf(field);
    bool replaced =
        ((c == Column::Azimuth1 || c == Column::Azimuth2) && table.Bearings) ||
        ((c == Column::Altitude1 || c == Column::Altitude2) && table.Shadows) ||
        (c == Column::Declination && (table.Instants || position[Index(Column::Date)] != kAbsent));
    if (position[Index(c)] != kAbsent || replaced)
      continue;
    problem = "the header names no column " + std::string(ColumnName(c));
    if (c == Column::Declination && has({Column::Time1}) != has({Column::Time2}))
      problem = has({Column::Time1}) ? "the header names time1 but no time2"
                                     : "the header names time2 but no time1";
  }
  auto drop = [&](std::initializer_list<Column> columns) {
    for (Column c : columns)
      position[Index(c)] = kAbsent;
  };
  if (table.Instants)
    drop({Column::Declination});
  if (position[Index(Column::Declination)] != kAbsent || table.Instants)
    drop({Column::Date});
  if (table.Bearings)
    drop({Column::Azimuth1, Column::Azimuth2});
  else
    drop({Column::Bearing1, Column::Bearing2});
  if (table.Shadows)
    drop({Column::Altitude1, Column::Altitude2});
  else
    drop({Column::Stick, Column::Shadow1, Column::Shadow2});
  table.Position = position;
  table.Fields = count + 1;
  OrderColumns(table);
  return problem;
}

}  // namespace

std::string_view ColumnName(Column column) { return kColumnNames[Index(column)]; }

std::string StartTable(std::string_view record, char separator, bool crLf, Table &table) {
  table = Table{};
  table.Separator = separator;
  table.DecimalComma = separator == ';';
  table.LineEnd = crLf ? "\r\n" : "\n";
  PlainColumns(table);
  return ReadHeader(record, table);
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

std::size_t ResultFields(const Table &table, bool uncertainty) {
  return std::size(kResultNames) + (table.Instants ? std::size(kLongitudeNames) : 0) +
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
  if (table.Instants)
    for (std::string_view name : kLongitudeNames)
      (out += table.Separator) += name;
  if (uncertainty)
    for (std::string_view name : kSpreadNames)
      (out += table.Separator) += name;
  ((out += table.Separator) += "note") += table.LineEnd;
}
