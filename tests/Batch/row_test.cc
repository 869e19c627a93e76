// The table and the row without files or threads: each golden table (but those that take
// options) made record by record from its text, header and rows, gives its golden output
// and its bad rows' messages, or the header's problem.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Batch/csv.h"
#include "Batch/row.h"
#include "Batch/table.h"
#include "support/latitude_cases.h"
#include "support/run.h"

namespace {

// What the two streams of a run would hold: the table on one, the messages on the other.
struct Made {
  std::string output, errors;
};

Made MakeTable(std::string_view text) {
  Made made;
  // A byte order mark goes to the output and not into the first field, where it would spoil the
  // first column's name.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    made.output = "\xEF\xBB\xBF";
    text.remove_prefix(3);
  }
  Table table;
  bool started = false, decimalDecided = false;
  RowSettings settings;
  RowBuffers buffers;
  std::string rows;
  std::string_view header;
  std::uint64_t line = 1;
  for (CsvRecord record;; text.remove_prefix(record.Next), line += record.LineEnds) {
    // Guessed again from the remaining text until a record that is not blank starts the table, so
    // blank records at the top do not settle the separator.
    if (!started) {
      bool sure;
      table.Separator = CsvSeparator(text, sure);
    }
    if (CsvNextRecord(text, table.Separator, true, kCsvRecordBytes, record) != CsvStep::Record)
      break;
    std::string_view fields = text.substr(0, record.Size);
    if (BlankRecord(fields, table.Separator))
      continue;
    if (!started) {
      started = true;
      // A problem here ends the table with its message alone: even a byte order mark already put
      // out is dropped.
      if (std::string problem = StartTable(fields, table.Separator, record.CrLf, table);
          !problem.empty()) {
        made.errors =
            "earthradius: standard input:" + std::to_string(line) + ": " + problem + "\r\n";
        return {"", made.errors};
      }
      // Only a table separated by tabs leaves the decimal comma open; its first row of data then
      // settles it for all later rows.
      decimalDecided = table.Separator != '\t';
      // Without a header this first record is data and goes on to be written as a row.
      if (table.Header) {
        header = fields;
        continue;
      }
    }
    if (!decimalDecided) {
      decimalDecided = true;
      table.DecimalComma = RowShowsDecimalComma(table, fields);
    }
    // The note is read at once, since the same buffers serve the next row.
    if (WriteRow(table, settings, fields, buffers, rows).Kind == RowKind::Bad)
      made.errors +=
          "earthradius: standard input:" + std::to_string(line) + ": " + buffers.Note + "\r\n";
  }
  // The rows wait in their own string because the header is written last but stands before them.
  AppendHeader(made.output, table, header, false);
  made.output += rows;
  return made;
}

// Names without their ending, each a test's name as well, so they must be unique and of letters,
// digits and underscores.
std::vector<std::string> PlainTables() {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(BATCH_DIR)) {
    const auto &path = entry.path();
    // Golden outputs end in .csv too: of a.csv and a.out.csv only the first is a table.
    if (path.extension() != ".csv" || path.filename().string().find(".out.") != std::string::npos)
      continue;
    auto args = path;
    if (!std::filesystem::exists(args.replace_extension(".args")))
      names.push_back(path.stem().string());
  }
  // A directory is listed in no set order; sorting keeps the tests' order the same everywhere.
  std::sort(names.begin(), names.end());
  return names;
}

class RowsFromText : public ::testing::TestWithParam<std::string> {};

TEST_P(RowsFromText, AsTheProgramWritesThem) {
  auto file = [&](const char *ending) {
    return testrun::FileBytes((std::filesystem::path(BATCH_DIR) / (GetParam() + ending)).string());
  };
  Made made = MakeTable(file(".csv"));
  EXPECT_EQ(made.output, file(".out.csv"));
  EXPECT_EQ(made.errors, file(".err"));
}

INSTANTIATE_TEST_SUITE_P(Tables, RowsFromText, ::testing::ValuesIn(PlainTables()),
                         [](const auto &info) { return info.param; });

// Each approximate latitude of the one table of cases (support/latitude_cases.h) is a good
// row or a bad one as --latitudes takes it or refuses it (tests/main/options_test.cc).
TEST(Row, ApproximateLatitudesAsTheOneTableOfCases) {
  const std::string header =
      "azimuth1,altitude1,azimuth2,altitude2,distance,declination,approx_latitude1,"
      "approx_latitude2";
  // Each case stands once in either latitude column with "-" in the other, so the row's kind hangs
  // on that case alone.
  for (const testlatitude::Case &c : testlatitude::kCases)
    for (int site = 0; site < 2; ++site) {
      Table table;
      ASSERT_EQ(StartTable(header, ',', false, table), "");
      const std::string record =
          std::string("125,4,110,9,2035,20,") +
          (site == 0 ? std::string(c.text) + ",-" : "-," + std::string(c.text));
      RowSettings settings;
      RowBuffers buffers;
      std::string out;
      const RowDone done = WriteRow(table, settings, record, buffers, out);
      EXPECT_EQ(done.Kind, c.valid ? RowKind::Good : RowKind::Bad)
          << record << ": " << buffers.Note;
    }
}

}  // namespace
