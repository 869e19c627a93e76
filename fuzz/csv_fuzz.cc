// Fuzz target for the CSV records: any byte string, the first byte choosing the separator
// and the bound of a record (64 bytes or the tables' own).
//
// Record ends are checked against a reference of its own, one byte at a time: a quote
// opens a quoted field only at a field's start, "" in it is a quote, and an LF outside
// quotes ends the record; a record beyond the bound must be too long, and reading resumes
// past the first LF from its bound on. Each record's fields must tile it (separator
// between neighbours), and the field texts, quoted afresh and split again, must come back
// the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Batch/csv.h"

namespace {

std::size_t ReferenceEnd(std::string_view text, char separator) {
  bool fieldStart = true, quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"')
          ++i;
        else
          quoted = false;
      }
      continue;
    }
    if (c == '\n')
      return i;
    if (fieldStart && c == '"')
      quoted = true;
    fieldStart = c == separator;
  }
  return std::string_view::npos;
}

std::vector<std::string> Texts(std::string_view record, char separator) {
  std::vector<std::string> texts;
  std::string scratch;
  for (std::size_t at = 0;;) {
    CsvField field = CsvFieldAt(record, separator, at);
    if (field.Begin != at || field.End > record.size() || (field.Unclosed && !field.Quoted))
      std::abort();
    texts.emplace_back(CsvFieldText(record, field, scratch));
    if (field.End == record.size())
      return texts;
    if (record[field.End] != separator || field.Unclosed)
      std::abort();
    at = field.End + 1;
  }
}

// Many records passed at once go as far as one by one, and the blank ones ended by an LF
// before the first quote are counted.
void CheckRun(std::string_view text, char separator, std::size_t bound, std::size_t bytes,
              std::size_t records) {
  CsvRun run = CsvRecords(text, separator, true, bound, bytes, records);
  std::size_t next = 0, count = 0, blank = 0;
  const char blanks[] = {' ', separator, '\0'};
  CsvRecord record;
  const std::size_t quote = text.find('"');
  while (count < records && next < bytes &&
         CsvNextRecord(text.substr(next), separator, true, bound, record) == CsvStep::Record) {
    blank += next + record.Next <= quote && text[next + record.Next - 1] == '\n' &&
             text.substr(next, record.Size).find_first_not_of(blanks) == std::string_view::npos;
    next += record.Next;
    ++count;
  }
  if (run.Next != next || run.Records != count || run.Blank != blank)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0)
    return 0;
  const char separator = ",;\t"[data[0] % 3];
  const std::size_t bound = data[0] / 3 % 2 ? 64 : kCsvRecordBytes;
  std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
  CheckRun(text, separator, bound, text.size() / 2 + 1, data[0] / 6 % 8 + 1);
  CheckRun(text, separator, bound, text.size() + 1, text.size() + 1);
  while (!text.empty()) {
    std::size_t end = ReferenceEnd(text, separator);
    std::size_t length = end == std::string_view::npos ? text.size() : end;
    if (length > 0 && text[length - 1] == '\r')
      --length;
    CsvRecord record;
    CsvStep step = CsvNextRecord(text, separator, true, bound, record);
    if ((step == CsvStep::TooLong) != (length > bound))
      std::abort();
    if (step == CsvStep::TooLong) {
      if (record.Next != bound)
        std::abort();
      std::size_t lf = text.find('\n', record.Next);
      if (lf == std::string_view::npos)
        break;
      text.remove_prefix(lf + 1);
      continue;
    }
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (step != CsvStep::Record || record.Size != length || record.Next != next)
      std::abort();
    // Before its LF has come, a record is not yet there.
    CsvRecord early;
    if (end != std::string_view::npos &&
        CsvNextRecord(text.substr(0, end), separator, false, bound, early) != CsvStep::More)
      std::abort();
    std::vector<std::string> texts = Texts(text.substr(0, record.Size), separator);
    std::string again;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      again += i ? std::string(1, separator) : "";
      again += '"';
      for (char c : texts[i])
        again += c == '"' ? "\"\"" : std::string(1, c);
      again += '"';
    }
    if (Texts(again, separator) != texts)
      std::abort();
    text.remove_prefix(next);
  }
  return 0;
}
