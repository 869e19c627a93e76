#include "Batch/csv.h"

#include <algorithm>
#include <cstring>

namespace {

enum class Scan { FieldStart, Plain, Quoted, QuoteSeen };

// Reads text[from, to) in the record's state: the offset of the LF that ends the record,
// or npos; lineEnds counts the LFs read. A quoted field and a plain one are each read in
// a loop of their own, the state kept in locals (a char may alias anything).
std::size_t RecordEnd(std::string_view text, char separator, std::size_t from, std::size_t to,
                      Scan &scan, std::size_t &lineEnds) {
  const char *data = text.data();
  Scan state = scan;
  std::size_t lfs = lineEnds, at = from, end = std::string_view::npos;
  while (at < to && end == std::string_view::npos) {
    switch (state) {
      case Scan::Quoted:  // to the next quote that is not one of ""
        for (;;) {
          while (at < to && data[at] != '"')
            lfs += data[at++] == '\n';
          if (at + 1 >= to || data[at + 1] != '"')
            break;
          at += 2;
        }
        if (at < to) {
          state = Scan::QuoteSeen;
          ++at;
        }
        break;
      case Scan::QuoteSeen:  // "" is a quote; anything else follows the field closed
        if (data[at] == '"') {
          state = Scan::Quoted;
          ++at;
        } else {
          state = Scan::Plain;
        }
        break;
      case Scan::FieldStart:
        if (data[at] == '"') {
          state = Scan::Quoted;
          ++at;
          break;
        }
        state = Scan::Plain;
        [[fallthrough]];
      case Scan::Plain:  // to the separator or the LF
        for (; at < to; ++at) {
          char c = data[at];
          if (c == '\n') {
            ++lfs;
            end = at;
            break;
          }
          if (c == separator) {
            state = Scan::FieldStart;
            ++at;
            break;
          }
        }
        break;
    }
  }
  scan = state;
  lineEnds = lfs;
  return end;
}

}  // namespace

CsvStep CsvNextRecord(std::string_view text, char separator, bool last, std::size_t bound,
                      CsvRecord &record) {
  record = {};
  if (text.empty())
    return last ? CsvStep::End : CsvStep::More;
  // A record longer than bound is too long wherever it ends: its end is looked for no
  // further than where it would have to be.
  const std::size_t look = std::min(text.size(), bound + 2);
  const char *start = text.data();
  auto lf = static_cast<const char *>(std::memchr(start, '\n', look));
  const std::size_t beforeLf = lf ? static_cast<std::size_t>(lf - start) : look;
  std::size_t end = std::string_view::npos, lineEnds = 0;
  bool quotes = std::memchr(start, '"', beforeLf) != nullptr, quoted = false;
  if (!quotes) {
    // A line without a quote is a whole record: the common case, found at memchr's speed.
    if (lf)
      end = beforeLf, lineEnds = 1;
  } else {
    Scan state = Scan::FieldStart;
    end = RecordEnd(text, separator, 0, look, state, lineEnds);
    quoted = state == Scan::Quoted;
  }
  if (end != std::string_view::npos) {
    const bool cr = end > 0 && text[end - 1] == '\r';
    if (end - cr <= bound) {
      record = {end - cr, end + 1, lineEnds, cr, false};
      return CsvStep::Record;
    }
  } else if (look == text.size() && look < bound + 2) {
    if (!last)
      return CsvStep::More;
    const bool cr = text.back() == '\r';
    if (text.size() - cr <= bound) {
      record = {text.size() - cr, text.size(), lineEnds, cr, quoted};
      return CsvStep::Record;
    }
  }
  // Too long: where it passed the bound, the LFs before and whether a quote was open.
  Scan state = Scan::FieldStart;
  lineEnds = 0;
  if (quotes)
    RecordEnd(text, separator, 0, bound, state, lineEnds);
  record = {bound, bound, lineEnds, false, state == Scan::Quoted};
  return CsvStep::TooLong;
}

namespace {

// The records of text as CsvRecords passes them where no quote comes among them: every
// LF ends one. Passes none whose LF is at or past limit. Blanks and separators that open
// a record are read byte by byte: a record of nothing else is blank.
CsvRun PlainRecords(std::string_view text, char separator, std::size_t bound, std::size_t bytes,
                    std::size_t records, std::size_t limit) {
  const char *start = text.data();
  const std::size_t size = text.size();
  CsvRun run{0, 0, 0};
  while (run.Records < records && run.Next < bytes) {
    std::size_t at = run.Next;
    while (at < size && (start[at] == ' ' || start[at] == separator))
      ++at;
    bool blank = true;
    if (at + 1 < size && start[at] == '\r' && start[at + 1] == '\n') {
      ++at;
    } else if (at == size || start[at] != '\n') {
      auto lf = static_cast<const char *>(std::memchr(start + at, '\n', size - at));
      if (!lf)
        break;
      at = static_cast<std::size_t>(lf - start);
      blank = false;
    }
    std::size_t length = at - run.Next;  // at is its LF
    if (length > 0 && start[at - 1] == '\r')
      --length;
    if (at >= limit || length > bound)
      break;
    run.Blank += blank;
    run.Next = at + 1;
    ++run.Records;
  }
  return run;
}

}  // namespace

CsvRun CsvRecords(std::string_view text, char separator, bool last, std::size_t bound,
                  std::size_t bytes, std::size_t records) {
  // Passed at memchr's speed up to the record of the first quote, then one by one.
  CsvRun run = PlainRecords(text, separator, bound, bytes, records, text.size());
  if (auto quote = static_cast<const char *>(std::memchr(text.data(), '"', run.Next)))
    run = PlainRecords(text, separator, bound, bytes, records,
                       static_cast<std::size_t>(quote - text.data()));
  for (CsvRecord record; run.Records < records && run.Next < bytes; ++run.Records) {
    if (CsvNextRecord(text.substr(run.Next), separator, last, bound, record) != CsvStep::Record)
      break;
    run.Next += record.Next;
  }
  return run;
}

char CsvSeparator(std::string_view text, bool &sure) {
  bool quoted = false, semicolon = false;
  sure = true;
  for (char c : text) {
    if (c == '"')
      quoted = !quoted;
    else if (!quoted && c == '\n')
      return semicolon ? ';' : ',';
    else if (!quoted && c == '\t')
      return '\t';
    else if (!quoted && c == ';')
      semicolon = true;
  }
  sure = false;
  return semicolon ? ';' : ',';
}

CsvField CsvFieldAt(std::string_view record, char separator, std::size_t at) {
  const char *data = record.data();
  const std::size_t size = record.size();
  CsvField field{at, size, false, false};
  if (at < size && data[at] == '"') {
    field.Quoted = true;
    for (++at;; ++at) {
      if (at == size) {
        field.Unclosed = true;
        return field;
      }
      if (data[at] != '"')
        continue;
      if (at + 1 == size || data[at + 1] != '"')
        break;
      ++at;
    }
    ++at;
  }
  auto sep =
      static_cast<const char *>(at < size ? std::memchr(data + at, separator, size - at) : nullptr);
  field.End = sep ? static_cast<std::size_t>(sep - data) : size;
  return field;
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
