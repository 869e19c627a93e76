// The campaign against the world: campaigns of real towns whose readings astropy made
// (reference/, campaign_reference.py), golden reports of small tables (tables/: NAME.csv
// on standard input, NAME.out, NAME.err or nothing, NAME.status, extra arguments in
// NAME.args, the picture NAME.svg where the arguments say --plot=NAME.svg), the batch
// mode's radius for two schools, and the same figures for any order of the rows and any
// number of threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <span>
#include <sstream>
#include <utility>

#include "Campaign/campaign.h"
#include "Campaign/table.h"
#include "support/latitude_cases.h"
#include "support/run.h"

namespace {

std::string CampaignFile(const std::string &folder, const std::string &name) {
  return (std::filesystem::path(CAMPAIGN_DIR) / folder / name).string();
}

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    if (!line.empty() && line[0] != '#')
      lines.push_back(line);
  return lines;
}

// The fields of a CSV line without quotes; a quoted field ends at its closing quote.
std::vector<std::string> Split(const std::string &line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"')
      quoted = !quoted;
    else if (c == ',' && !quoted)
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

// A CSV table as rows of column name to text.
std::vector<std::map<std::string, std::string>> Rows(const std::string &text) {
  std::vector<std::string> lines = Lines(text);
  std::vector<std::map<std::string, std::string>> rows;
  if (lines.empty())
    return rows;
  std::vector<std::string> names = Split(lines[0]);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> fields = Split(lines[i]);
    std::map<std::string, std::string> row;
    for (std::size_t f = 0; f < names.size() && f < fields.size(); ++f)
      row[names[f]] = fields[f];
    rows.push_back(row);
  }
  return rows;
}

struct Figures {
  double Radius, Margin, Target;
};

// RE, its margin and the target from the report's lines.
Figures ReportFigures(const std::string &report) {
  Figures f{0.0, 0.0, 0.0};
  std::size_t at = report.find(" RE = ");
  EXPECT_NE(at, std::string::npos) << report;
  if (at == std::string::npos)
    return f;
  std::istringstream line(report.substr(at + 6));
  std::string plusMinus;
  line >> f.Radius >> plusMinus >> f.Margin;
  at = report.find("target for these pairs: ");
  if (at != std::string::npos)
    f.Target = std::stod(report.substr(at + 24));
  return f;
}

testrun::Streams RunCampaign(const std::vector<std::string> &extra, const std::string &table) {
  std::vector<std::string> arguments{"--campaign"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return testrun::RunArguments(arguments, table);
}

// Readings to a millionth of a degree: every pair's radius within 0.05 % of what the
// ellipsoid gives for its map positions, no school left out, the network within its
// margin of the target.
TEST(WorldCampaign, ExactReadingsGiveTheEllipsoidsRadiusPairByPair) {
  for (int n = 1; n <= 3; ++n) {
    const std::string name = "exact_" + std::to_string(n);
    const std::string pairs = "campaign_" + name + "_pairs.csv";
    const std::string schools = "campaign_" + name + "_schools.csv";
    testrun::Streams run =
        RunCampaign({"--pairs=" + pairs, "--schools=" + schools},
                    testrun::FileBytes(CampaignFile("reference", name + ".csv")));
    EXPECT_EQ(run.status, 0) << name << run.errors;
    std::size_t used = 0;
    for (auto &row : Rows(testrun::FileBytes(pairs))) {
      if (row["used"] != "yes")
        continue;
      ++used;
      double radius = std::stod(row["radius"]), target = std::stod(row["target"]);
      EXPECT_LT(std::fabs(radius / target - 1.0), 0.0005)
          << name << ": " << row["school1"] << " - " << row["school2"];
    }
    EXPECT_GT(used, 50u) << name;
    for (auto &row : Rows(testrun::FileBytes(schools)))
      EXPECT_EQ(row["left_out"], "no") << name << ": " << row["school"];
    Figures f = ReportFigures(run.output);
    EXPECT_LE(std::fabs(f.Radius - f.Target), std::max(f.Margin, 1.0)) << name << run.output;
  }
}

// Read as a class reads, with three planted mistakes: those three schools and no other
// left out, each with its mistake named; the network's radius within its margin of the
// target in two campaigns of three at least.
TEST(WorldCampaign, PlantedMistakesAreNamedAndTheRadiusHoldsItsMargin) {
  int campaigns = 0, within = 0;
  for (int n = 1;; ++n) {
    const std::string name = "class_" + std::to_string(n);
    const std::string table = testrun::FileBytes(CampaignFile("reference", name + ".csv"));
    if (table.empty())
      break;
    ++campaigns;
    std::map<std::string, std::string> planted;
    for (const std::string &line :
         Lines(testrun::FileBytes(CampaignFile("reference", name + ".planted"))))
      planted[line.substr(0, line.find(','))] = line.substr(line.find(',') + 1);
    const std::string schools = "campaign_" + name + "_schools.csv";
    testrun::Streams run = RunCampaign({"--schools=" + schools}, table);
    EXPECT_EQ(run.status, 0) << name << run.errors;
    std::map<std::string, std::string> named;
    for (auto &row : Rows(testrun::FileBytes(schools)))
      if (row["left_out"] == "yes")
        named[row["school"]] = row["mistake"];
    EXPECT_EQ(named, planted) << name << "\n" << run.output;
    Figures f = ReportFigures(run.output);
    within += std::fabs(f.Radius - f.Target) <= f.Margin;
  }
  EXPECT_GE(campaigns, 3);
  EXPECT_GE(3 * within, 2 * campaigns) << within << " of " << campaigns;
}

// The report and the tables do not depend on the rows' order or the number of threads.
TEST(CampaignOfText, SameFiguresForAnyOrderAndThreadCount) {
  const std::string table = testrun::FileBytes(CampaignFile("reference", "class_1.csv"));
  std::vector<std::string> lines = Lines(table);
  ASSERT_GT(lines.size(), 10u);
  CampaignOptions options;
  options.SchoolsFile = options.PairsFile = "-";
  const CampaignRun first = CampaignOfText(table, options);
  std::mt19937 random(7);
  for (unsigned workers : {2u, 5u, 16u}) {
    std::shuffle(lines.begin() + 1, lines.end(), random);
    std::string shuffled;
    for (const std::string &line : lines)
      shuffled += line + "\n";
    options.Workers = workers;
    const CampaignRun run = CampaignOfText(shuffled, options);
    EXPECT_EQ(run.Report, first.Report) << workers;
    EXPECT_EQ(run.Schools, first.Schools) << workers;
    EXPECT_EQ(run.Pairs, first.Pairs) << workers;
  }
}

// Two schools without refraction: the batch mode's radius for the same readings with the
// campaign's geodesic distance typed, bit for bit; and at one instant (one sun), too.
// A school's latitude and longitude read as the one table of coordinates has them
// (support/latitude_cases.h): a good row where the case is a coordinate, a row whose
// coordinate is empty where it is none, a row whose coordinate is wrong otherwise.
TEST(CampaignRow, CoordinatesAsTheOneTableOfCases) {
  const std::pair<bool, std::span<const testlatitude::Case>> kinds[] = {
      {true, testlatitude::kCases}, {false, testlatitude::kLongitudeCases}};
  for (auto [latitude, cases] : kinds)
    for (const testlatitude::Case &c : cases) {
      const std::string field = "\"" + std::string(c.text) + "\"";
      const std::string text = "school,latitude,longitude,time,altitude\nMunich," +
                               (latitude ? field + ",11.6" : "48.1," + field) +
                               ",2027-09-23T07:23Z,22.1\n";
      const CampaignTable table = ReadCampaignTable(text, Air{1010.0, 10.0});
      const std::string name = latitude ? "latitude" : "longitude";
      if (c.valid && c.has) {
        ASSERT_EQ(table.Schools.size(), 1u) << text;
        EXPECT_TRUE(table.Problems.empty()) << text;
        const double value = latitude ? table.Schools[0].Latitude : table.Schools[0].Longitude;
        EXPECT_EQ(value, c.latitude) << text;
        EXPECT_EQ(std::signbit(value), std::signbit(c.latitude)) << text;
        continue;
      }
      EXPECT_TRUE(table.Schools.empty()) << text;
      ASSERT_EQ(table.Problems.size(), 1u) << text;
      EXPECT_EQ(table.Problems[0].Reason.rfind(name + (c.valid ? " is empty" : " is not a"), 0), 0u)
          << text << table.Problems[0].Reason;
    }
}

// Blank lines before the header, as a batch table may have them: the first record that is
// not blank decides the separator, whatever the blank ones hold.
TEST(CampaignRow, BlankLinesBeforeTheHeaderAsTheBatchModeReadsThem) {
  const std::string text =
      "\n  ,\n;;\nschool;latitude;longitude;time;altitude\nMunich;48,1N;11,6E;"
      "2027-09-23T07:23Z;22,1\n";
  const CampaignTable table = ReadCampaignTable(text, Air{1010.0, 10.0});
  EXPECT_EQ(table.Separator, ';');
  EXPECT_TRUE(table.DecimalComma);
  for (const TableProblem &problem : table.Problems)
    ADD_FAILURE() << problem.Line << ": " << problem.Reason;
  ASSERT_EQ(table.Schools.size(), 1u);
  EXPECT_EQ(table.Schools[0].Line, 5u);
  EXPECT_EQ(table.Schools[0].Latitude, 48.1);
  EXPECT_EQ(table.Schools[0].Longitude, 11.6);
}

// A table that cannot be read (no header of a campaign) writes none of the files asked
// for: the ones there keep what they held, and the run ends with its message and status 1.
TEST(UnreadableTable, LeavesTheFilesAsTheyWere) {
  const std::vector<std::string> names = {"campaign_kept.svg", "campaign_kept_schools.csv",
                                          "campaign_kept_pairs.csv"};
  for (const std::string &name : names)
    std::ofstream(name, std::ios::binary) << "old " << name;
  testrun::Streams run =
      RunCampaign({"--plot=" + names[0], "--schools=" + names[1], "--pairs=" + names[2]},
                  "Munich\t48,1351\t11,582\t2027-09-23T07:23Z\t117\t22,1\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors, "");
  for (const std::string &name : names)
    EXPECT_EQ(testrun::FileBytes(name), "old " + name);
}

TEST(TwoSchools, TheBatchModesRadiusForTheGeodesicDistance) {
  struct Case {
    const char *time1, *time2;
  };
  for (Case c : {Case{"2027-03-20T09:12Z", "2027-03-20T14:40Z"},
                 Case{"2027-06-21T11:00Z", "2027-06-21T11:00Z"}}) {
    const std::string campaign =
        std::string("school,latitude,longitude,time,azimuth,bearing,altitude\n") +
        "Munich,48.1351,11.582," + c.time1 + ",-31.5,,38.25\n" + "Naples,40.8518,14.2681," +
        c.time2 + ",,236.5,47.5\n";
    testrun::Streams run =
        RunCampaign({"--refraction=none", "--pairs=campaign_two_pairs.csv"}, campaign);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::map<std::string, std::string>> pairs =
        Rows(testrun::FileBytes("campaign_two_pairs.csv"));
    ASSERT_EQ(pairs.size(), 1u);
    const std::string batch =
        std::string("azimuth1,altitude1,time1,approx_latitude1,azimuth2,altitude2,time2,") +
        "approx_latitude2,distance\n-31.5,38.25," + c.time1 + ",48.1351,56.5,47.5," + c.time2 +
        ",40.8518," + pairs[0]["distance"] + "\n";
    testrun::Streams batchRun = testrun::RunArguments({"--batch"}, batch);
    ASSERT_EQ(batchRun.status, 0) << batchRun.errors;
    std::vector<std::map<std::string, std::string>> rows = Rows(batchRun.output);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["radius"], pairs[0]["radius"]) << c.time1 << " " << c.time2;
  }
}

// The guide quotes its campaign as the program reports it (after "<!-- campaign FILE -->",
// FILE in doc/), and the campaign's planted mistakes are the ones named.
TEST(Guide, QuotesItsCampaignAsTheProgramReportsIt) {
  const std::string guide = testrun::FileBytes(GUIDE_FILE);
  const std::string marker = "<!-- campaign doc/campaign.csv -->\n```text\n";
  std::size_t open = guide.find(marker);
  ASSERT_NE(open, std::string::npos);
  open += marker.size();
  std::size_t close = guide.find("\n```\n", open);
  ASSERT_NE(close, std::string::npos);
  const std::filesystem::path doc = std::filesystem::path(GUIDE_FILE).parent_path();
  const std::string schools = "campaign_guide_schools.csv";
  testrun::Streams run =
      RunCampaign({"--schools=" + schools}, testrun::FileBytes((doc / "campaign.csv").string()));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(guide.substr(open, close + 1 - open),
            "$ earthradius --campaign=doc/campaign.csv\n" + run.output);
  std::map<std::string, std::string> planted, named;
  for (const std::string &line : Lines(testrun::FileBytes((doc / "campaign.planted").string())))
    planted[line.substr(0, line.find(','))] = line.substr(line.find(',') + 1);
  for (auto &row : Rows(testrun::FileBytes(schools)))
    if (row["left_out"] == "yes")
      named[row["school"]] = row["mistake"];
  EXPECT_EQ(named, planted);
}

std::vector<std::string> TableNames() {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(CampaignFile("tables", "")))
    if (entry.path().extension() == ".csv")
      names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class GoldenCampaign : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenCampaign, ReportMessagesAndStatus) {
  const std::string name = GetParam();
  const std::string arguments =
      "--campaign\n" + testrun::FileBytes(CampaignFile("tables", name + ".args"));
  testrun::Streams run = testrun::RunArguments(
      testrun::ArgumentLines(arguments), testrun::FileBytes(CampaignFile("tables", name + ".csv")));
  EXPECT_EQ(run.output, testrun::FileBytes(CampaignFile("tables", name + ".out")));
  EXPECT_EQ(run.errors, testrun::FileBytes(CampaignFile("tables", name + ".err")));
  EXPECT_EQ(run.status, std::stoi(testrun::FileBytes(CampaignFile("tables", name + ".status"))));
  const std::string picture = testrun::FileBytes(CampaignFile("tables", name + ".svg"));
  if (!picture.empty()) {
    EXPECT_TRUE(testrun::FileBytes(name + ".svg") == picture)
        << "the picture " << name << ".svg differs";
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, GoldenCampaign, ::testing::ValuesIn(TableNames()),
                         [](const auto &info) { return info.param; });

}  // namespace
