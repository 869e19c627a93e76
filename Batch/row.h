// One row of a table: its fields read as the dialogue reads typed numbers, its pass
// computed, and its line of output (the row as it came, the results, the note) appended.
// Nothing here reads a file or starts a thread: a row is made from its record's text.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "Batch/csv.h"
#include "Batch/table.h"
#include "Compute/refraction.h"
#include "Compute/uncertainty.h"

// What a row's output holds besides its own bytes and the separators that fill it up to
// the header's fields: the results, the note and the line end take fewer bytes than this,
// and so does a bad row's message.
inline constexpr std::size_t kRowBytes = 1 << 10;

// What the rows of a run are computed with besides their table.
struct RowSettings {
  bool HasUncertainty = false;
  UncertaintyOptions Uncertainty{};
  unsigned SampleWorkers = 1;  // threads for one row's samples
  bool Refraction = false;     // each pass's altitudes made geocentric
  Air RefractionAir = kStandardAir;
};

// A record's fields as a row reads them: the field of each column read, their count, where
// the header's last field ends.
struct RowFields {
  std::array<CsvField, kColumnCount> Named;
  std::size_t Count;
  std::size_t Cut;
  bool Unclosed;
  bool Blank;  // every field's text is nothing but blanks
};

// What a row keeps from one row to the next, so that a row allocates nothing.
struct RowBuffers {
  RowFields Fields;
  std::string Text;  // a quoted field's text where its quotes had to be undone
  std::string Note;
  std::string Name;  // the name's text where its quotes had to be undone
};

enum class RowKind { Blank, Good, Bad };

struct RowDone {
  RowKind Kind;
  double Radius;          // km; a quiet NaN for a row without one
  std::string_view Name;  // the row's name field, empty without one; until the next row
};

// True where every field of the record is blanks alone (a record of no row).
bool BlankRecord(std::string_view record, char separator);

// Appends the record's row of output to out, in the table's dialect: the row as it came
// (a short row filled up to the header's fields, a quote left open closed), the results
// and their note, what followed the header's fields, the line end; nothing for a blank
// record. A row whose fields cannot be read (field count, a field that is no number, a bad
// date or instant, a stick not above 0, a quote not closed) is Bad: empty results and the
// reason in its note, buffers.Note.
RowDone WriteRow(const Table &table, const RowSettings &settings, std::string_view record,
                 RowBuffers &buffers, std::string &out);

// The reason a record too long has (a quoted field open at the bound: unclosed).
std::string TooLongNote(bool unclosed);

// Appends the bad row of empty fields a record too long gives, with its note.
void WriteTooLongRow(const Table &table, const RowSettings &settings, std::string_view note,
                     std::string &out);
