// The batch mode, the whole program, on both platforms: golden tables (NAME.csv on
// standard input, standard output NAME.out.csv, standard error NAME.err or nothing, exit
// status NAME.status, extra arguments in NAME.args, one a line), the radius and the spread
// against the dialogue's, and tables that span many blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>

#include "Batch/csv.h"
#include "KernDos/realform.h"
#include "support/batch_table.h"
#include "support/run.h"

namespace {

std::string BatchFile(const std::string &name) {
  return (std::filesystem::path(BATCH_DIR) / name).string();
}

// The program with the arguments given (one a line in a text, as NAME.args holds them).
testrun::Streams RunBatch(const std::string &arguments, std::string_view input) {
  return testrun::RunArguments(testrun::ArgumentLines(arguments), input);
}

std::vector<std::string> TableNames() {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(BATCH_DIR)) {
    std::string file = entry.path().filename().string();
    if (entry.path().extension() == ".csv" && file.find(".out.") == std::string::npos)
      names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class GoldenTable : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenTable, OutputMessagesAndStatus) {
  const std::string name = GetParam();
  std::string arguments = "--batch\n" + testrun::FileBytes(BatchFile(name + ".args"));
  testrun::Streams run = RunBatch(arguments, testrun::FileBytes(BatchFile(name + ".csv")));
  EXPECT_EQ(run.output, testrun::FileBytes(BatchFile(name + ".out.csv")));
  EXPECT_EQ(run.errors, testrun::FileBytes(BatchFile(name + ".err")));
  EXPECT_EQ(run.status, std::stoi(testrun::FileBytes(BatchFile(name + ".status"))));
}

INSTANTIATE_TEST_SUITE_P(Tables, GoldenTable, ::testing::ValuesIn(TableNames()),
                         [](const auto &info) { return info.param; });

// A named file gives the same table as standard input; its messages name the file.
TEST(NamedFile, ReadLikeStandardInputAndNamedInMessages) {
  std::string path = BatchFile("bad_rows.csv");
  testrun::Streams run = RunBatch("--batch=" + path, "");
  EXPECT_EQ(run.output, testrun::FileBytes(BatchFile("bad_rows.out.csv")));
  std::string expected = testrun::FileBytes(BatchFile("bad_rows.err"));
  for (std::size_t at; (at = expected.find("standard input:")) != std::string::npos;)
    expected.replace(at, std::strlen("standard input"), path);
  EXPECT_EQ(run.errors, expected);
  EXPECT_EQ(run.status, 1);
}

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    lines.push_back(line);
  return lines;
}

// Many blocks, records that span the blocks' ends, line ends inside quotes: every row comes
// out in its place after its own text, a bad row far in is named at its line, and the
// output is the same on one thread and on many.
class LongTable : public ::testing::TestWithParam<bool> {};

TEST_P(LongTable, RowsInOrderLinesCountedSameOnAnyThreads) {
  const bool quotes = GetParam();
  const int rows = 60000, badRow = 45678;
  std::string table = batchtable::ManyRows(rows, badRow, quotes);
  testrun::Streams many = RunBatch("--batch\n--jobs=7", table);
  testrun::Streams one = RunBatch("--batch\n--jobs=1", table);
  EXPECT_TRUE(many.output == one.output);
  EXPECT_EQ(one.status, 1);
  // Line of the bad row: the header, then 2 lines for every row that is a multiple of 7.
  int line = 2 + badRow + (quotes ? (badRow + 6) / 7 : 0);
  EXPECT_EQ(one.errors, "earthradius: standard input:" + std::to_string(line) +
                            ": altitude2 is not a number (at character 1)\r\n");
  std::vector<std::string> in = Lines(table), out = Lines(one.output);
  ASSERT_EQ(out.size(), in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    // The first line of a remark over two lines comes out as it went in; the results
    // follow a record's last line.
    if (in[i].find("\"row ") != std::string::npos) {
      ASSERT_EQ(out[i], in[i]) << "line " << i + 1;
      continue;
    }
    ASSERT_EQ(out[i].compare(0, in[i].size(), in[i]), 0) << "line " << i + 1;
    ASSERT_EQ(out[i][in[i].size()], ',') << "line " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Quotes, LongTable, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "WithQuotes" : "Plain"; });

// Random observations, typed with points or with commas: the batch radius, rounded as the
// dialogue writes it, is the dialogue's result line; a row without a radius is a pass
// without one.
TEST(SameAsDialogue, RandomRows) {
  std::mt19937_64 random(20270320);
  auto typed = [&](double low, double high, int decimals, bool comma) {
    double value = std::uniform_real_distribution<double>(low, high)(random);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    if (comma)
      std::replace(s.begin(), s.end(), '.', ',');
    return s;
  };
  std::string table, answers;
  const int rows = 400;
  for (int row = 0; row < rows; ++row) {
    bool comma = row % 2 == 1;
    std::string values[6] = {
        typed(-400, 400, 1 + row % 4, comma), typed(0.5, 89.5, 1 + row % 3, comma),
        typed(-400, 400, 2, comma),           typed(0.5, 89.5, 2, comma),
        typed(1, 20000, row % 3, comma),      typed(-23.44, 23.44, 2, comma)};
    for (int i = 0; i < 6; ++i) {
      table += (i ? ";" : "") + values[i];
      answers += values[i] + "\n";
    }
    table += "\n";
    answers += row == rows - 1 ? "n\n" : "y\n";
  }
  testrun::Streams batch = RunBatch("--batch", table);
  ASSERT_EQ(batch.status, 0) << batch.errors;
  testrun::Streams dialogue = testrun::RunArguments({}, answers);
  ASSERT_EQ(dialogue.status, 0);

  std::vector<std::string> out = Lines(batch.output);
  ASSERT_EQ(out.size(), static_cast<std::size_t>(rows + 1));
  const std::string question = " once more (y/n) ? ";
  std::size_t from = 0;
  int solved = 0;
  for (int row = 0; row < rows; ++row) {
    std::size_t to = dialogue.output.find(question, from);
    ASSERT_NE(to, std::string::npos);
    std::string pass = dialogue.output.substr(from, to - from);
    from = to + question.size();
    // Field 13 (from 0) is the radius: the six values, then three for each site and the angle.
    std::vector<std::string> fields;
    std::stringstream line(out[row + 1]);
    for (std::string field; std::getline(line, field, ';');)
      fields.push_back(field);
    ASSERT_GT(fields.size(), 13u) << out[row + 1];
    std::string radius = fields[13];
    SCOPED_TRACE(out[row + 1]);
    if (radius.empty()) {
      EXPECT_EQ(pass.find(" Result: RE ="), std::string::npos);
      continue;
    }
    std::replace(radius.begin(), radius.end(), ',', '.');
    double re = 0;
    auto parsed = std::from_chars(radius.data(), radius.data() + radius.size(), re);
    ASSERT_TRUE(parsed.ec == std::errc() && parsed.ptr == radius.data() + radius.size());
    EXPECT_NE(pass.find(" Result: RE =" + FixedRealText(re, 7, 1) + " km\r\n"), std::string::npos)
        << pass;
    ++solved;
  }
  // The table is of use only if most rows have a radius and some have none.
  EXPECT_GT(solved, rows / 4);
  EXPECT_LT(solved, rows);
}

}  // namespace

namespace {

// --uncertainty: each row's spread is the one the dialogue shows for the same values and
// options (its one-decimal figures are the batch figures rounded).
TEST(SameAsDialogue, SpreadOfEachRow) {
  const std::vector<std::string> options = {"--uncertainty=0.2,2", "--samples=3000", "--seed=7"};
  const std::vector<std::vector<std::string>> rows = {
      {"7.2", "39.5", "39.1", "43.0", "2035", "1.13"},
      {"125", "4", "110", "9", "2035", "20"},
      {"7,5", "39,5", "39,1", "43,0", "2035", "1,13"}};
  std::string table, answers;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t i = 0; i < 6; ++i) {
      table += (i ? ";" : "") + rows[r][i];
      answers += rows[r][i] + "\n";
    }
    table += "\n";
    answers += r + 1 == rows.size() ? "n\n" : "y\n";
  }
  std::string arguments = "--batch";
  for (const std::string &option : options)
    arguments += "\n" + option;
  testrun::Streams batch = RunBatch(arguments, table);
  ASSERT_EQ(batch.status, 0) << batch.errors;
  testrun::Streams dialogue = testrun::RunArguments(options, answers);
  ASSERT_EQ(dialogue.status, 0);
  std::vector<std::string> out = Lines(batch.output);
  ASSERT_EQ(out.size(), rows.size() + 1);
  auto shown = [](const std::string &field) {
    std::string text = field;
    std::replace(text.begin(), text.end(), ',', '.');
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    std::string rounded = FixedRealText(value, 0, 1);
    return rounded;
  };
  std::size_t from = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(out[r + 1]);
    std::vector<std::string> fields;
    std::stringstream line(out[r + 1]);
    for (std::string field; std::getline(line, field, ';');)
      fields.push_back(field);
    ASSERT_GE(fields.size(), 19u);
    // After the radius (13): median, low68, high68, low95, high95.
    std::size_t median = dialogue.output.find("median RE = ", from);
    ASSERT_NE(median, std::string::npos);
    std::string spread = dialogue.output.substr(median, dialogue.output.find("once more", median) - median);
    from = median + 1;
    EXPECT_NE(spread.find("median RE = " + shown(fields[14]) + " km"), std::string::npos) << spread;
    EXPECT_NE(spread.find(shown(fields[15]) + " km to " + shown(fields[16]) + " km"), std::string::npos) << spread;
    EXPECT_NE(spread.find(shown(fields[17]) + " km to " + shown(fields[18]) + " km"), std::string::npos) << spread;
  }
}

}  // namespace

namespace {

// A record longer than the bound is a bad row of empty fields, named with its line;
// reading resumes after the first LF from the bound on, and the rows after it are read as
// they would be without it, under their own line numbers, on one thread or on many.
TEST(TooLong, ABadRowAndTheRowsAfterItRead) {
  const std::string header = "azimuth1,altitude1,azimuth2,altitude2,distance,declination,remark\n";
  const std::string row = "7.2,39.5,39.1,43.0,2035,1.13,";
  const std::string after = row + "first\n125,4,110,9,2035,20,after\n7.2,x,39.1,43.0,2035,1.13,bad\n";
  const std::string big(2'000'000, 'x');
  const std::string bytes = std::to_string(kCsvRecordBytes) + " bytes";
  const struct {
    const char *name;
    std::string record;  // from line 3 on
    int lines;           // that it takes
    std::string note;
  } cases[] = {
      {"a quote never closed", row + "\"never closed\nits second line\n" + big, 3,
       "a quoted field is not closed within " + bytes},
      {"a quoted field closed too late", row + "\"" + big + "\"", 1,
       "a quoted field is not closed within " + bytes},
      {"a line too long", row + big, 1, "the record is longer than " + bytes},
      {"a byte beyond the bound", row + std::string(kCsvRecordBytes + 1 - row.size(), 'r'), 1,
       "the record is longer than " + bytes},
  };
  testrun::Streams plain = RunBatch("--batch", header + row + "a\n" + after);
  std::vector<std::string> expected = Lines(plain.output);
  ASSERT_EQ(expected.size(), 5u);
  expected.insert(expected.begin() + 2, "");  // the bad row: its note after empty fields
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    expected[2] = std::string(6 + 8 + 1, ',') + c.note;
    const std::string table = header + row + "a\n" + c.record + "\n" + after;
    for (const char *jobs : {"--jobs=1", "--jobs=7"}) {
      testrun::Streams run = RunBatch(std::string("--batch\n") + jobs, table);
      EXPECT_EQ(Lines(run.output), expected);
      EXPECT_EQ(run.errors, "earthradius: standard input:3: " + c.note +
                                "\r\nearthradius: standard input:" + std::to_string(5 + c.lines) +
                                ": altitude1 is not a number (at character 1)\r\n");
      EXPECT_EQ(run.status, 1);
    }
  }
}

// A record of just the bound is a row like any other; the first record too long leaves
// no dialect to read the table in.
TEST(TooLong, TheBoundItselfAndTheFirstRecord) {
  const std::string header = "azimuth1,altitude1,azimuth2,altitude2,distance,declination,remark\r\n";
  const std::string row = "7.2,39.5,39.1,43.0,2035,1.13,";
  const std::string record = row + std::string(kCsvRecordBytes - row.size(), 'r');
  testrun::Streams run = RunBatch("--batch", header + record + "\r\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  std::vector<std::string> out = Lines(run.output);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].substr(0, record.size() + 3), record + ",1,");
  EXPECT_NE(out[1].find(",6385.377964459894,\r"), std::string::npos);

  run = RunBatch("--batch", "azimuth1,\"" + std::string(kCsvRecordBytes, 'x') + "\n" + row + "\n");
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "earthradius: standard input:1: a quoted field is not closed within " +
                            std::to_string(kCsvRecordBytes) + " bytes\r\n");
  EXPECT_EQ(run.status, 1);
}

}  // namespace
