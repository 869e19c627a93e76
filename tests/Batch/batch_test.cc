// The batch mode, the whole program, on both platforms: golden tables (NAME.csv on
// standard input, standard output NAME.out.csv, standard error NAME.err or nothing, exit
// status NAME.status, extra arguments in NAME.args, one a line, the picture NAME.svg where
// there is one: support/picture.h), the radius and the spread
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
#include "KernDos/doubletext.h"
#include "KernDos/realform.h"
#include "support/batch_table.h"
#include "support/picture.h"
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
  const std::string picture = testpicture::GoldenPicture(BATCH_DIR, name);
  testpicture::ClearPicture(name);
  testrun::Streams run = RunBatch(arguments, testrun::FileBytes(BatchFile(name + ".csv")));
  EXPECT_EQ(run.output, testrun::FileBytes(BatchFile(name + ".out.csv")));
  EXPECT_EQ(run.errors, testrun::FileBytes(BatchFile(name + ".err")));
  EXPECT_EQ(run.status, std::stoi(testrun::FileBytes(BatchFile(name + ".status"))));
  if (!picture.empty()) {
    EXPECT_TRUE(testpicture::WrittenPicture(name) == picture)
        << "the picture " << name << ".svg differs";
  }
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
// without one. With latitudes (the value of --latitudes) every row gives the same in its
// columns of approximate latitudes.
void ExpectSameAsDialogue(std::uint64_t seed, const std::string &latitudes) {
  std::mt19937_64 random(seed);
  auto typed = [&](double low, double high, int decimals, bool comma) {
    double value = std::uniform_real_distribution<double>(low, high)(random);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    if (comma)
      std::replace(s.begin(), s.end(), '.', ',');
    return s;
  };
  std::string table, answers, approx;
  std::vector<std::string> options;
  // Field 13 (from 0) is the radius: the six values, then three for each site and the angle.
  std::size_t radiusField = 13;
  if (!latitudes.empty()) {
    table =
        "azimuth1;altitude1;azimuth2;altitude2;distance;declination;approx_latitude1;"
        "approx_latitude2\n";
    approx = ";" + latitudes;
    std::replace(approx.begin(), approx.end(), ',', ';');
    options.push_back("--latitudes=" + latitudes);
    radiusField += 2;
  }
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
    table += approx + "\n";
    answers += row == rows - 1 ? "n\n" : "y\n";
  }
  testrun::Streams batch = RunBatch("--batch", table);
  ASSERT_EQ(batch.status, 0) << batch.errors;
  testrun::Streams dialogue = testrun::RunArguments(options, answers);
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
    std::vector<std::string> fields;
    std::stringstream line(out[row + 1]);
    for (std::string field; std::getline(line, field, ';');)
      fields.push_back(field);
    ASSERT_GT(fields.size(), radiusField) << out[row + 1];
    std::string radius = fields[radiusField];
    SCOPED_TRACE(out[row + 1]);
    if (radius.empty()) {
      EXPECT_EQ(pass.find(" Result: RE ="), std::string::npos);
      continue;
    }
    std::replace(radius.begin(), radius.end(), ',', '.');
    double re = 0;
    auto parsed = DoubleFromChars(radius.data(), radius.data() + radius.size(), re);
    ASSERT_TRUE(parsed.ec == std::errc() && parsed.ptr == radius.data() + radius.size());
    EXPECT_NE(pass.find(" Result: RE =" + FixedRealText(re, 7, 1) + " km\r\n"), std::string::npos)
        << pass;
    ++solved;
  }
  // The table is of use only if most rows have a radius and some have none.
  EXPECT_GT(solved, rows / 4);
  EXPECT_LT(solved, rows);
}

TEST(SameAsDialogue, RandomRows) { ExpectSameAsDialogue(20270320, ""); }

// Rows of two triangles take the one nearer the latitudes given, as the dialogue does.
TEST(SameAsDialogue, RandomRowsWithApproximateLatitudes) {
  ExpectSameAsDialogue(20270321, "40N,-20");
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
    DoubleFromChars(text.data(), text.data() + text.size(), value);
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
    std::string spread =
        dialogue.output.substr(median, dialogue.output.find("once more", median) - median);
    from = median + 1;
    EXPECT_NE(spread.find("median RE = " + shown(fields[14]) + " km"), std::string::npos) << spread;
    EXPECT_NE(spread.find(shown(fields[15]) + " km to " + shown(fields[16]) + " km"),
              std::string::npos)
        << spread;
    EXPECT_NE(spread.find(shown(fields[17]) + " km to " + shown(fields[18]) + " km"),
              std::string::npos)
        << spread;
  }
}

}  // namespace

namespace {

// The radius fields of a batch output (by their header's name) against the result lines
// of the dialogue that was given the same values with the option that asks for them.
void ExpectDialogueRadii(const std::string &table, const std::vector<std::string> &options,
                         const std::string &answers) {
  testrun::Streams batch = testrun::RunArguments({"--batch"}, table);
  ASSERT_EQ(batch.status, 0) << batch.errors;
  testrun::Streams dialogue = testrun::RunArguments(options, answers);
  ASSERT_EQ(dialogue.status, 0);
  std::vector<std::string> out = Lines(batch.output);
  auto fields = [](const std::string &line) {
    std::vector<std::string> f;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');)
      f.push_back(field);
    return f;
  };
  std::vector<std::string> header = fields(out[0]);
  std::size_t radius = std::find(header.begin(), header.end(), "radius") - header.begin();
  ASSERT_LT(radius, header.size());
  std::size_t from = 0;
  for (std::size_t row = 1; row < out.size(); ++row) {
    std::string text = fields(out[row])[radius];
    double re = 0;
    ASSERT_EQ(DoubleFromChars(text.data(), text.data() + text.size(), re).ec, std::errc())
        << out[row];
    std::size_t at = dialogue.output.find(" Result: RE =", from);
    ASSERT_NE(at, std::string::npos) << out[row];
    std::string line = " Result: RE =" + FixedRealText(re, 7, 1) + " km\r\n";
    EXPECT_EQ(dialogue.output.compare(at, line.size(), line), 0) << out[row];
    from = at + 1;
  }
}

// Instants, compass bearings and a stick's shadows in their columns give the radius the
// dialogue gives with --times, --compass and --stick for the same values typed.
TEST(SameAsDialogue, MeasuredOtherwise) {
  ExpectDialogueRadii(
      "azimuth1,altitude1,time1,azimuth2,altitude2,time2,distance\n"
      "7.2,39.5,2027-03-20T11:42,39.1,43.0,2027-03-20T12:10,2035\n"
      "-22.13,34.5,2024-03-20T10:15Z,43.07,33.4,2024-03-20T15:40+02:00,612.4\n"
      "7.2,39.5,2027-03-20T11:42,39.1,43.0,2027-03-20T11:42,2035\n",
      {"--times"},
      "7.2\n39.5\n2027-03-20T11:42\n39.1\n43.0\n2027-03-20T12:10\n2035\ny\n"
      "-22.13\n34.5\n2024-03-20T10:15Z\n43.07\n33.4\n2024-03-20T15:40+02:00\n612.4\ny\n"
      "7.2\n39.5\n2027-03-20T11:42\n39.1\n43.0\n2027-03-20T11:42\n2035\nn\n");
  ExpectDialogueRadii(
      "bearing1,altitude1,bearing2,altitude2,distance,declination\n"
      "187.2,39.5,219.1,43.0,2035,1.13\n"
      "7.2,39.5,39.1,43.0,2035,1.13\n",
      {"--compass"},
      "187.2\n39.5\n219.1\n43.0\n2035\n1.13\ny\n7.2\n39.5\n39.1\n43.0\n2035\n1.13\nn\n");
  ExpectDialogueRadii(
      "azimuth1,stick,shadow1,azimuth2,shadow2,distance,declination\n"
      "7.2,1.5,1.82,39.1,1.61,2035,1.13\n"
      "7.2,1.5,0.9,39.1,2.5,2035,1.13\n",
      {"--stick=1.5"},
      "7.2\n1.82\n39.1\n1.61\n2035\n1.13\ny\n7.2\n0.9\n39.1\n2.5\n2035\n1.13\nn\n");
}

// A record longer than the bound is a bad row of empty fields, named with its line;
// reading resumes after the first LF from the bound on, and the rows after it are read as
// they would be without it, under their own line numbers, on one thread or on many.
TEST(TooLong, ABadRowAndTheRowsAfterItRead) {
  const std::string header = "azimuth1,altitude1,azimuth2,altitude2,distance,declination,remark\n";
  const std::string row = "7.2,39.5,39.1,43.0,2035,1.13,";
  const std::string after =
      row + "first\n125,4,110,9,2035,20,after\n7.2,x,39.1,43.0,2035,1.13,bad\n";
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
  const std::string header =
      "azimuth1,altitude1,azimuth2,altitude2,distance,declination,remark\r\n";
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
