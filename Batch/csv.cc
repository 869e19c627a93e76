#include "Batch/csv.h"

#include <cstring>

std::size_t CsvRecordEnd(std::string_view text, char separator, std::size_t &lineEnds) {
  const char *start = text.data();
  lineEnds = 0;
  auto lf = static_cast<const char *>(std::memchr(start, '\n', text.size()));
  if (!lf)
    return std::string_view::npos;
  // A line without a quote is a whole record: the common case, found at memchr's speed.
  if (!std::memchr(start, '"', static_cast<std::size_t>(lf - start))) {
    lineEnds = 1;
    return static_cast<std::size_t>(lf - start);
  }
  enum { FieldStart, Plain, Quoted, QuoteSeen } state = FieldStart;
  for (std::size_t at = 0; at < text.size(); ++at) {
    char c = text[at];
    if (c == '\n')
      ++lineEnds;
    switch (state) {
    case FieldStart:
      state = c == '"' ? Quoted : Plain;
      [[fallthrough]];
    case Plain:
      if (c == '\n')
        return at;
      if (c == separator)
        state = FieldStart;
      break;
    case Quoted:
      if (c == '"')
        state = QuoteSeen;
      break;
    case QuoteSeen:
      if (c == '"') {
        state = Quoted;
        break;
      }
      state = Plain;
      if (c == '\n')
        return at;
      if (c == separator)
        state = FieldStart;
      break;
    }
  }
  return std::string_view::npos;
}

char CsvSeparator(std::string_view record) {
  bool quoted = false, semicolon = false;
  for (char c : record) {
    if (c == '"')
      quoted = !quoted;
    else if (!quoted && c == '\n')
      break;
    else if (!quoted && c == '\t')
      return '\t';
    else if (!quoted && c == ';')
      semicolon = true;
  }
  return semicolon ? ';' : ',';
}

void CsvSplit(std::string_view record, char separator, std::vector<CsvField> &fields,
              bool &unclosed) {
  fields.clear();
  unclosed = false;
  std::size_t at = 0;
  const std::size_t size = record.size();
  for (;;) {
    CsvField field{at, at, false};
    if (at < size && record[at] == '"') {
      field.Quoted = true;
      ++at;
      for (;;) {
        if (at >= size) {
          unclosed = true;
          break;
        }
        if (record[at] == '"') {
          if (at + 1 < size && record[at + 1] == '"') {
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        ++at;
      }
    }
    auto sep = static_cast<const char *>(
        at < size ? std::memchr(record.data() + at, separator, size - at) : nullptr);
    field.End = sep ? static_cast<std::size_t>(sep - record.data()) : size;
    fields.push_back(field);
    if (!sep)
      return;
    at = field.End + 1;
  }
}

std::string_view CsvFieldText(std::string_view record, const CsvField &field,
                              std::string &scratch) {
  std::string_view raw = record.substr(field.Begin, field.End - field.Begin);
  if (!field.Quoted)
    return raw;
  raw.remove_prefix(1);
  std::size_t quote = raw.find('"');
  // The common quoted field, "text" with nothing after it, needs no copy.
  if (quote == std::string_view::npos || quote + 1 == raw.size())
    return raw.substr(0, quote);
  scratch.clear();
  std::size_t at = 0;
  bool open = true;
  while (at < raw.size()) {
    char c = raw[at++];
    if (open && c == '"') {
      if (at < raw.size() && raw[at] == '"')
        ++at;
      else {
        open = false;
        continue;
      }
    }
    scratch += c;
  }
  return scratch;
}
