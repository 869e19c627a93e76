/*
 * Turns a table of schools into a report, two optional tables and an optional picture, and carries
 * them between the files and the solver. RunCampaign reads the input whole, hands it to
 * CampaignOfText and writes what comes back: the messages first, then the report, then the files
 * asked for. CampaignOfText opens no file itself; it parses, sorts, solves and then formats.
 * Schools and results are matched by index alone, so the schools' order must not change once the
 * network is solved.
 */
#include "Campaign/campaign.h"

#include "Campaign/network.h"
#include "Campaign/report.h"
#include "Campaign/table.h"
#include "Mathe/mathe.h"
#include "Plot/campaignplot.h"
#include "Runtime/batchio.h"
#include "Runtime/errors.h"
#include "Runtime/file.h"
#include "Runtime/report.h"

namespace {

std::string Message(const std::string &text) { return "earthradius: " + text + "\r\n"; }

void Say(const std::string &text) {
  std::string line = Message(text);
  ErrorWrite(line.data(), line.size());
}

// The whole input, up to kCampaignBytes; 0 or the error number, -1 when it is longer.
int ReadAll(const std::string &name, std::string &text) {
  BatchSource source;
  if (int error = BatchOpen(name, source))
    return error;
  // The room grows by 64 KiB once it is full, not at every read: a pipe's reads may be
  // a few bytes each.
  std::size_t size = 0, got = 1;
  int error = 0;
  while (got && !error) {
    // The test comes before the read, so a text of exactly kCampaignBytes passes: one more read
    // finds its end.
    if (size > kCampaignBytes) {
      error = -1;
      break;
    }
    // There must be room left at each read: with none, a read of 0 bytes would look like the end
    // of the input.
    if (text.size() == size)
      text.resize(size + (std::size_t{1} << 16));
    error = BatchRead(source, text.data() + size, text.size() - size, got);
    size += error ? 0 : got;
  }
  text.resize(size);
  BatchClose(source);
  return error;
}

// The picture's figures: every school, and the used pairs computed again.
CampaignPlot PlotOf(const std::vector<School> &schools, const NetworkResult &result,
                    const NetworkOptions &options) {
  CampaignPlot plot{};
  for (std::size_t i = 0; i < schools.size(); ++i) {
    const School &s = schools[i];
    const SchoolResult &r = result.Schools[i];
    // A noon reading gives a latitude but no longitude, so its point is drawn on the school's own
    // map longitude.
    bool has = r.Seen.Reason == NoTriangle::None;
    plot.Schools.push_back(
        {s.Name, s.Latitude, s.Longitude, has, has ? Degrees(r.Seen.Latitude) : 0.0,
         has && !r.Seen.Noon ? Degrees(r.Seen.Longitude) : s.Longitude, r.LeftOut});
  }
  // The solver keeps the radii without the pairs they came from, hence this second pass. PairUsed
  // is the solver's own test, so the picture shows the pairs that were fitted.
  for (std::size_t a = 0; a < schools.size(); ++a)
    for (std::size_t b = a + 1; b < schools.size() && !result.Schools[a].LeftOut; ++b) {
      if (result.Schools[b].LeftOut)
        continue;
      PairFigures p =
          PairOf(schools[a], result.Schools[a].Seen, schools[b], result.Schools[b].Seen);
      if (PairUsed(p, options))
        plot.Pairs.push_back({a, b, p.Distance, p.Radius});
    }
  plot.HasRadius = result.HasRadius;
  plot.Radius = result.Radius;
  plot.Margin = result.HasMargin ? result.Margin : 0.0;
  plot.Median = result.Median;
  plot.Target = result.Target;
  return plot;
}

}  // namespace

CampaignRun CampaignOfText(std::string_view text, const CampaignOptions &options) {
  CampaignRun run{};
  const std::string source = options.File == "-" ? "standard input" : options.File;
  CampaignTable table = ReadCampaignTable(text, options.DefaultAir);
  for (const TableProblem &p : table.Problems)
    run.Messages += Message(source + ":" + std::to_string(p.Line) + ": " + p.Reason);
  run.Status = table.Problems.empty() ? 0 : 1;
  if (!table.Readable)
    return run;
  run.Readable = true;
  // This must come before SolveNetwork: result.Schools[i] belongs to table.Schools[i], and the
  // report, the tables and the picture rely on it.
  SortSchools(table.Schools);
  NetworkOptions network{options.Refraction, options.MinimumAngle, options.Workers};
  NetworkResult result = SolveNetwork(table.Schools, network);
  run.Report = CampaignReport(table.Schools, result, network);
  Dialect dialect{table.Separator, table.DecimalComma, table.LineEnd};
  // The tables start with a byte order mark where the input did; the report and the picture get
  // none from here.
  const std::string bom = table.ByteOrderMark ? "\xEF\xBB\xBF" : "";
  if (!options.SchoolsFile.empty())
    run.Schools = bom + SchoolsTable(table.Schools, result, dialect);
  if (!options.PairsFile.empty())
    run.Pairs = bom + PairsTable(table.Schools, result, network, dialect);
  if (!options.PlotFile.empty())
    run.Picture = CampaignSvg(PlotOf(table.Schools, result, network));
  return run;
}

int RunCampaign(const CampaignOptions &options) {
  ReportToStandardError();  // standard output holds the report
  const std::string source = options.File == "-" ? "standard input" : options.File;
  std::string text;
  if (int error = ReadAll(options.File, text)) {
    Say(source + ": " +
        (error < 0 ? "a campaign's table is at most " + std::to_string(kCampaignBytes) + " bytes"
                   : BatchErrorText(error)));
    return 1;
  }
  CampaignRun run = CampaignOfText(text, options);
  ErrorWrite(run.Messages.data(), run.Messages.size());
  // A report that cannot be written ends the run before the files are touched.
  if (int error = BatchWrite(run.Report.data(), run.Report.size())) {
    Say("standard output: " + BatchErrorText(error));
    return 1;
  }
  int status = run.Status;
  // A table without its columns has no figures: the files there keep theirs.
  if (!run.Readable)
    return status;
  const std::pair<const std::string &, const std::string &> files[] = {
      {options.SchoolsFile, run.Schools},
      {options.PairsFile, run.Pairs},
      {options.PlotFile, run.Picture}};
  for (auto [name, bytes] : files) {
    if (name.empty())
      continue;
    // A file that fails sets the status to 1, and the ones after it are still written.
    if (int error = WriteWholeFile(name, bytes.data(), bytes.size())) {
      Say(name + ": " + BatchErrorText(error));
      status = 1;
    }
  }
  return status;
}
