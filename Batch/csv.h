// Records of a CSV table as RFC 4180 has them, in the dialects spreadsheets write.
//
// Fields are separated by one byte (comma, semicolon or tab). A field that opens with '"'
// is quoted: in it "" is one quote, and separators and line ends are text; what follows
// its closing quote up to the next separator is kept as text. A record ends at a line end
// (LF, or CR LF) outside quotes. Offsets are bytes from the start of the text given.
// CsvRecordEnd: the offset of the LF that ends the record at the start of text, or npos
// when text holds no whole record; lineEnds counts the LFs up to and including it.
// CsvSeparator: a table's separator, from its first record (up to its first line end
// outside quotes, quotes counted alone): a tab if one stands outside quotes, else a
// semicolon if one does, else the comma.
// CsvSplit: the fields of one record (its line end removed); unclosed is set when a
// quoted field runs to the end of the record. CsvFieldText: a field's text, quotes
// undone (in scratch when they had to be), a view into record otherwise.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct CsvField {
  std::size_t Begin;  // the opening quote of a quoted field
  std::size_t End;
  bool Quoted;
};

std::size_t CsvRecordEnd(std::string_view text, char separator, std::size_t &lineEnds);
char CsvSeparator(std::string_view record);
void CsvSplit(std::string_view record, char separator, std::vector<CsvField> &fields,
              bool &unclosed);
std::string_view CsvFieldText(std::string_view record, const CsvField &field,
                              std::string &scratch);
