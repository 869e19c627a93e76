// A table's columns and dialect: what its header names, where each column stands, and the
// separator, line end and decimal mark its rows are read and written in. All of it is
// decided from the table's first records, before any row is computed on, and holds for
// the whole table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <span>

#include "Compute/measuring.h"
#include "Compute/observation.h"

// The columns a header may name: the six fields in Field's order, then what may take their
// place (the instant of the observations or of each site, the sun's compass bearings, a
// stick and its shadows: the columns of the ways of measuring, ColumnsOf), then the sites'
// approximate latitudes; then the rows' names for the picture, which pass through.
enum class Column : std::uint8_t {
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
  ApproxLatitude1,
  ApproxLatitude2,
  Name,
};
inline constexpr std::size_t kColumnCount = 17;
static_assert(kColumnCount == static_cast<std::size_t>(Column::Name) + 1, "Name is the last");

// The column of one of the six fields.
constexpr Column ColumnOf(Field field) { return static_cast<Column>(field); }

// The column's name in a header, lower case: a way of measuring's as its facts name it
// (Words/measuring.h).
std::string_view ColumnName(Column column);

// The columns a way of measuring reads: site 1's, site 2's, and the pass's besides (the
// stick's height before its shadows); none for a kind a table reads in another's columns
// (a shadow's bearing is the azimuth it is).
std::span<const Column> ColumnsOf(AzimuthBy by);
std::span<const Column> ColumnsOf(AltitudeBy by);
std::span<const Column> ColumnsOf(SunBy by);

// A column's place among a record's fields where the table has none.
inline constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

// The dialect and the columns of one table.
struct Table {
  char Separator = ',';
  bool DecimalComma = false;
  std::string_view LineEnd = "\n";
  std::size_t Fields = kFieldCount;  // of the header, or the six
  // The field each column is read from, or kAbsent; and the columns read in the order of
  // their fields (Read of them), so that splitting a row asks nothing per field.
  std::array<std::size_t, kColumnCount> Position{};
  std::array<Column, kColumnCount> ReadOrder{};
  std::size_t Read = 0;
  Measuring How{};      // what the header's columns measure by, the six fields without one
  bool Header = false;  // the first record named the columns
};

// The table whose first record that is not blank is given, in the dialect that record
// shows: its separator and line end (CR LF: crLf), the decimal comma with the semicolon.
// A record that names a column (any case, blanks around it ignored) is the header: it
// must name azimuth1, altitude1, azimuth2, altitude2, distance and declination or date
// (declination wins where both are there), or the columns of another way of measuring,
// which take a pair's place whole (time1 and time2, even beside the declination; bearing1
// and bearing2, stick, shadow1 and shadow2 where the pair is not both named): the table's
// How. Other columns pass through,
// name among them (the first of that name is the rows' names; it alone makes no header).
// Without a header the rows hold the six in their order. The separator is decided from
// what stands outside quotes (CsvSeparator), so a header name with a separator in it must
// be quoted. Returns what is wrong, empty when nothing: a column needed and not named,
// one named twice, lines that end in CR alone, a byte order mark that does not start the
// table, a record that would name columns with another separator than the one a name
// holds outside quotes.
std::string StartTable(std::string_view record, char separator, bool crLf, Table &table);

// The separator of a table held whole in text (its byte order mark passed), as the batch
// mode decides it: the first record that is not blank shows it (CsvSeparator), each record
// before it read in the separator its own bytes show, and passed; a record too long
// decides where it stands. The comma where every record is blank. start: where the record
// that decides begins (the text's end where none does); lines: the LFs before it.
char TableSeparator(std::string_view text, std::size_t &start, std::uint64_t &lines);

// Lines that end in CR alone, told from the table's first record (too long or not): a CR
// outside quotes that more than CRs follow. The reason, or empty.
std::string LineEndProblem(std::string_view record);

// With the tab, the decimal mark is the comma where the first row that is not blank holds
// one in a field of the columns read (the name not counted): true where the record given
// does.
bool RowShowsDecimalComma(const Table &table, std::string_view record);

// The fields of the sites' longitudes, which instants give: 2, or 0.
std::size_t LongitudeFields(const Table &table);

// The fields each row of output has after the header's own: the results, the longitudes
// with instants, the spread with --uncertainty (the note not counted).
std::size_t ResultFields(const Table &table, bool uncertainty);

// The output's header line without its byte order mark: the input's header (record) or
// the six names, then the names of the result fields and "note", and the line end.
void AppendHeader(std::string &out, const Table &table, std::string_view record, bool uncertainty);
