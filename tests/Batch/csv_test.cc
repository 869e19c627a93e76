// The CSV records: the cursor over records and the fields of each, in the table's cases
// (quotes, "" in quotes, CR LF and LF, a lone CR, blank records, the last record without
// a line end, records beyond the bound), read whole, read in every prefix, and passed
// many at a time.
#include "Batch/csv.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// A record as the cases write it: its fields' texts between '|', then " crlf" for a CR
// LF line end, " unclosed" for a quoted field open at its end, " long" for a record too
// long, and "/N" for the LFs it takes.
std::string Shown(std::string_view record, char separator, const CsvRecord &r, bool tooLong) {
  std::string shown, scratch;
  if (!tooLong)
    for (std::size_t at = 0;;) {
      CsvField field = CsvFieldAt(record, separator, at);
      EXPECT_EQ(field.Begin, at);
      shown += CsvFieldText(record, field, scratch);
      if (field.End == record.size()) {
        EXPECT_EQ(field.Unclosed, r.Unclosed);
        break;
      }
      EXPECT_EQ(record[field.End], separator);
      shown += '|';
      at = field.End + 1;
    }
  if (r.CrLf)
    shown += " crlf";
  if (r.Unclosed)
    shown += " unclosed";
  if (tooLong)
    shown += " long";
  return shown + "/" + std::to_string(r.LineEnds);
}

// Every record of text, as the batch reads them: after a record too long, reading resumes
// past the first LF from its bound on.
std::vector<std::string> Records(std::string_view text, char separator, std::size_t bound) {
  std::vector<std::string> records;
  for (;;) {
    CsvRecord r;
    CsvStep step = CsvNextRecord(text, separator, true, bound, r);
    if (step == CsvStep::End)
      return records;
    EXPECT_NE(step, CsvStep::More);
    if (step == CsvStep::More)
      return records;
    records.push_back(Shown(text.substr(0, r.Size), separator, r, step == CsvStep::TooLong));
    std::size_t next = r.Next;
    if (step == CsvStep::TooLong) {
      EXPECT_EQ(r.Next, bound);
      std::size_t lf = text.find('\n', r.Next);
      next = lf == std::string_view::npos ? text.size() : lf + 1;
    }
    text.remove_prefix(next);
  }
}

struct Case {
  const char *name;
  std::string text;
  char separator;
  std::size_t bound;
  std::vector<std::string> records;
};

void PrintTo(const Case &c, std::ostream *out) { *out << c.name; }

const std::size_t kWide = 1000;  // a bound no case reaches

const Case kCases[] = {
    {"fields", "a,b,c\n1,,3\n", ',', kWide, {"a|b|c/1", "1||3/1"}},
    {"other separators", "a;b\tc\n", ';', kWide, {"a|b\tc/1"}},
    {"tab", "a\tb;c\n", '\t', kWide, {"a|b;c/1"}},
    {"quoted", "\"a,b\",c\n\"x\"\n", ',', kWide, {"a,b|c/1", "x/1"}},
    {"quote doubled", "\"say \"\"hi\"\"\",\"\"\"\"\n", ',', kWide, {"say \"hi\"|\"/1"}},
    {"line end in quotes", "\"two\nlines\",b\r\nc\n", ',', kWide, {"two\nlines|b crlf/2", "c/1"}},
    {"CR LF in quotes", "\"a\r\nb\"\r\n", ',', kWide, {"a\r\nb crlf/2"}},
    {"text after the closing quote", "\"a\"b,c\n", ',', kWide, {"ab|c/1"}},
    {"quote inside a field", "a\"b,\"c\"\n", ',', kWide, {"a\"b|c/1"}},
    {"CR LF and LF", "a\r\nb\nc\r\n", ',', kWide, {"a crlf/1", "b/1", "c crlf/1"}},
    {"lone CR is text", "a\rb,c\r\r\n", ',', kWide, {"a\rb|c\r crlf/1"}},
    {"CR at the input's end", "a\nb\r", ',', kWide, {"a/1", "b crlf/0"}},
    {"blank records", "\n\r\n  \n,,\n", ',', kWide, {"/1", " crlf/1", "  /1", "||/1"}},
    {"last without line end", "a,b\nc,d", ',', kWide, {"a|b/1", "c|d/0"}},
    {"unclosed at the end", "a\n\"b,\nc", ',', kWide, {"a/1", "b,\nc unclosed/1"}},
    {"unclosed, CR at the end", "\"b\r", ',', kWide, {"b crlf unclosed/0"}},
    {"empty quoted fields", "\"\",\"\"\n", ',', kWide, {"|/1"}},
    // The bound: 8 bytes a record, its line end not counted.
    {"at the bound",
     "12345678\n1234567\r\n12345678\r\n",
     ',',
     8,
     {"12345678/1", "1234567 crlf/1", "12345678 crlf/1"}},
    {"beyond the bound", "123456789\nab\n", ',', 8, {" long/0", "ab/1"}},
    {"beyond, CR LF", "123456789\r\nab\n", ',', 8, {" long/0", "ab/1"}},
    {"beyond, to the line's end", "1234567890ab\ncd\n", ',', 8, {" long/0", "cd/1"}},
    {"beyond at the input's end", "a\n123456789", ',', 8, {"a/1", " long/0"}},
    {"at the bound at the input's end", "12345678", ',', 8, {"12345678/0"}},
    {"unclosed beyond the bound",
     "a,\"b\nc\nde\nf\ng\n",
     ',',
     8,
     {" unclosed long/2", "f/1", "g/1"}},
    {"quoted, LF at the bound", "\"abcdef\n\nx\n", ',', 8, {" unclosed long/1", "x/1"}},
    {"quoted, closed beyond the bound",
     "\"abcdefghij\",k\nl\n",
     ',',
     8,
     {" unclosed long/0", "l/1"}},
    {"closed within the bound", "\"ab\"cdefgh\n", ',', 8, {" long/0"}},
};

class CsvCase : public ::testing::TestWithParam<Case> {};

TEST_P(CsvCase, RecordsAndFields) {
  const Case &c = GetParam();
  EXPECT_EQ(Records(c.text, c.separator, c.bound), c.records);
}

// Read in any prefix (more to come), the first record is not yet there, or it is the
// one read from the whole text; a record whole in the prefix (its LF there) or too long
// in it is never left for more.
TEST_P(CsvCase, EveryPrefixGivesTheRecordOrAsksForMore) {
  const Case &c = GetParam();
  CsvRecord whole;
  const CsvStep step = CsvNextRecord(c.text, c.separator, true, c.bound, whole);
  for (std::size_t size = 0; size < c.text.size(); ++size) {
    SCOPED_TRACE(size);
    CsvRecord r;
    CsvStep got =
        CsvNextRecord(std::string_view(c.text).substr(0, size), c.separator, false, c.bound, r);
    bool known =
        (step == CsvStep::Record && whole.Next <= size && c.text[whole.Next - 1] == '\n') ||
        (step == CsvStep::TooLong && size >= c.bound + 2);
    if (got == CsvStep::More) {
      EXPECT_FALSE(known);
      continue;
    }
    EXPECT_EQ(got, step);
    EXPECT_EQ(r.Size, whole.Size);
    EXPECT_EQ(r.Next, whole.Next);
    EXPECT_EQ(r.LineEnds, whole.LineEnds);
    EXPECT_EQ(r.CrLf, whole.CrLf);
    EXPECT_EQ(r.Unclosed, whole.Unclosed);
  }
}

// Passing many records at once goes as far as reading them one by one: to the first
// that reaches the bytes asked for, no more than the records asked for, and never into
// one that is not whole or is too long; and it counts the blank ones it passes.
TEST_P(CsvCase, ManyRecordsAsOneByOne) {
  const Case &c = GetParam();
  for (bool last : {true, false})
    for (std::size_t records : {1, 2, 3, 1000})
      for (std::size_t bytes = 1; bytes <= c.text.size() + 1; ++bytes) {
        SCOPED_TRACE(testing::Message() << last << " " << records << " " << bytes);
        CsvRun expected{0, 0, 0};
        CsvRecord r;
        const std::string blanks = {' ', c.separator};
        const std::size_t quote = c.text.find('"');
        while (expected.Records < records && expected.Next < bytes &&
               CsvNextRecord(std::string_view(c.text).substr(expected.Next), c.separator, last,
                             c.bound, r) == CsvStep::Record) {
          std::string_view record = std::string_view(c.text).substr(expected.Next, r.Size);
          expected.Blank += expected.Next + r.Next <= quote &&
                            c.text[expected.Next + r.Next - 1] == '\n' &&
                            record.find_first_not_of(blanks) == std::string_view::npos;
          expected.Next += r.Next;
          ++expected.Records;
        }
        CsvRun run = CsvRecords(c.text, c.separator, last, c.bound, bytes, records);
        EXPECT_EQ(run.Next, expected.Next);
        EXPECT_EQ(run.Records, expected.Records);
        EXPECT_EQ(run.Blank, expected.Blank);  // of those ended by an LF before a quote
      }
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvCase, ::testing::ValuesIn(kCases), [](const auto &info) {
  std::string name;
  for (const char *c = info.param.name; *c; ++c)
    name += (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ? *c : '_';
  return name;
});

TEST(CsvNextRecord, EndOnlyAtTheInputsEnd) {
  CsvRecord r;
  EXPECT_EQ(CsvNextRecord("", ',', true, kCsvRecordBytes, r), CsvStep::End);
  EXPECT_EQ(CsvNextRecord("", ',', false, kCsvRecordBytes, r), CsvStep::More);
}

// The tables' own bound: a record of kCsvRecordBytes is read, one byte more is too long,
// and a quote never closed is too long where the bound is passed.
TEST(CsvNextRecord, TheTablesBound) {
  CsvRecord r;
  std::string record(kCsvRecordBytes, 'x');
  EXPECT_EQ(CsvNextRecord(record + "\r\nx", ',', false, kCsvRecordBytes, r), CsvStep::Record);
  EXPECT_EQ(r.Size, kCsvRecordBytes);
  EXPECT_EQ(CsvNextRecord(record + "x\r\n", ',', false, kCsvRecordBytes, r), CsvStep::TooLong);
  EXPECT_EQ(CsvNextRecord(record + "xx", ',', false, kCsvRecordBytes, r), CsvStep::TooLong);
  std::string open = "\"" + std::string(kCsvRecordBytes + 1, '\n');
  EXPECT_EQ(CsvNextRecord(open, ',', false, kCsvRecordBytes, r), CsvStep::TooLong);
  EXPECT_TRUE(r.Unclosed);
  EXPECT_EQ(r.LineEnds, kCsvRecordBytes - 1);
}

TEST(CsvSeparator, FromTheFirstRecordOutsideQuotes) {
  const struct {
    std::string text;
    char separator;
    bool sure;
  } cases[] = {
      {"a,b\n", ',', true},        {"a;b\n", ';', true},        {"a;b\tc", '\t', true},
      {"\"a;b\",c\n", ',', true},  {"\"a\tb\";c\n", ';', true}, {"a,b\nc;d\n", ',', true},
      {"\"a\nb;c\"\n", ',', true}, {"a;b", ';', false},         {"a,\"b\n\tc", ',', false},
  };
  for (const auto &c : cases) {
    bool sure;
    EXPECT_EQ(CsvSeparator(c.text, sure), c.separator) << c.text;
    EXPECT_EQ(sure, c.sure) << c.text;
  }
}

}  // namespace
