// Fuzz target for the CSV records: any byte string, the first byte choosing the separator.
//
// Record ends are checked against a reference of its own, one byte at a time: a quote
// opens a quoted field only at a field's start, "" in it is a quote, and an LF outside
// quotes ends the record. Each record's fields must tile it (separator between
// neighbours), and the field texts, quoted afresh and split again, must come back the same.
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
  std::vector<CsvField> fields;
  bool unclosed;
  CsvSplit(record, separator, fields, unclosed);
  if (fields.empty() || fields.front().Begin != 0 || fields.back().End != record.size())
    std::abort();
  for (std::size_t i = 0; i + 1 < fields.size(); ++i)
    if (fields[i].End + 1 != fields[i + 1].Begin || record[fields[i].End] != separator)
      std::abort();
  std::vector<std::string> texts;
  std::string scratch;
  for (const CsvField &field : fields)
    texts.emplace_back(CsvFieldText(record, field, scratch));
  return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0)
    return 0;
  const char separator = ",;\t"[data[0] % 3];
  std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
  while (!text.empty()) {
    std::size_t lineEnds;
    std::size_t end = CsvRecordEnd(text, separator, lineEnds);
    if (end != ReferenceEnd(text, separator))
      std::abort();
    std::string_view record = text.substr(0, end == std::string_view::npos ? text.size() : end);
    std::vector<std::string> texts = Texts(record, separator);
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
    if (end == std::string_view::npos)
      break;
    text.remove_prefix(end + 1);
  }
  return 0;
}
