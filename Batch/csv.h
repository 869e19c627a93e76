// Records of a CSV table as RFC 4180 has them, in the dialects spreadsheets write.
//
// Fields are separated by one byte (comma, semicolon or tab). A field that opens with '"'
// is quoted: in it "" is one quote, and separators and line ends are text; what follows
// its closing quote up to the next separator is kept as text. A record ends at a line end
// (LF, or CR LF) outside quotes; the input's last record may end at the input's end, where
// a CR as its last byte is its line end. Any other CR is text. Offsets are bytes from the
// start of the text given.
// CsvNextRecord, the one cursor over records, looks at the record at the start of text
// (the input from there on; last: nothing follows text). Record: a whole record. More:
// text holds no whole record and too little to tell more. End: last, and text is empty.
// TooLong: the record has more than bound bytes (its line end not counted), known once
// text holds bound + 2 of its bytes; it is a bad record that reaches to the first LF at
// or after its first bound bytes, quoted or not, so reading resumes where a line begins.
// Then Size and Next are bound, LineEnds counts the LFs before it and Unclosed tells a
// quoted field open there; the caller drops the bytes from Next through the next LF.
// CsvRecords passes whole records as CsvNextRecord reads them one by one: up to the first
// that reaches `bytes` bytes with its line end, no more than `records`, never into one
// that is not whole or is too long (which CsvNextRecord then tells). Before the first
// quote every LF ends a record: those are passed at memchr's speed, and Blank counts the
// ones of nothing but blanks and separators (and their LF).
// CsvSeparator: a table's separator, from its first record (up to its first line end
// outside quotes, quotes counted alone): a tab if one stands outside quotes, else a
// semicolon if one does, else the comma. sure: no byte after text could change it (a
// tab or that line end is in text).
// CsvFieldAt: the field of a record that begins at `at` (0, or one past the End of the
// field before); the record's last field is the one that ends at its end.
// CsvFieldText: a field's text, quotes undone (in scratch when they had to be), a view
// into record otherwise.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest record a table may have, its line end not counted. A row of observations
// takes some fifty bytes, 64 KiB leaves room for long remarks; and a quote never closed
// takes no more than that of the table with it, read in a buffer of a few times that.
inline constexpr std::size_t kCsvRecordBytes = std::size_t{1} << 16;

enum class CsvStep { Record, TooLong, More, End };

struct CsvRecord {
  std::size_t Size;      // its bytes, the line end left out
  std::size_t Next;      // where the next record begins, past the line end
  std::size_t LineEnds;  // LFs before Next
  bool CrLf;             // the line end is CR LF, or a CR at the end of the input
  bool Unclosed;         // a quoted field runs to its end (TooLong: to its bound)
};

struct CsvRun {
  std::size_t Next;     // past the last record passed
  std::size_t Records;  // how many were passed
  std::size_t Blank;    // of them, known to hold blanks and separators alone
};

struct CsvField {
  std::size_t Begin;  // the opening quote of a quoted field
  std::size_t End;    // the separator after it, or the record's end
  bool Quoted;
  bool Unclosed;  // a quoted field without its closing quote, to the record's end
};

CsvStep CsvNextRecord(std::string_view text, char separator, bool last, std::size_t bound,
                      CsvRecord &record);
CsvRun CsvRecords(std::string_view text, char separator, bool last, std::size_t bound,
                  std::size_t bytes, std::size_t records);
char CsvSeparator(std::string_view text, bool &sure);
CsvField CsvFieldAt(std::string_view record, char separator, std::size_t at);
std::string_view CsvFieldText(std::string_view record, const CsvField &field, std::string &scratch);
