#include "Batch/batch.h"

#include <cstring>

#include "Batch/input.h"
#include "Batch/pipeline.h"
#include "Batch/row.h"
#include "Batch/table.h"
#include "Runtime/batchio.h"
#include "Runtime/errors.h"
#include "Runtime/report.h"

namespace {

// The program's own streams: a named file or standard input, standard output, and the
// messages on standard error with the line end of all the program's messages.
class FileStreams final : public BatchStreams {
public:
  BatchSource Source{};
  int Read(char *block, std::size_t capacity, std::size_t &got) override {
    return BatchRead(Source, block, capacity, got);
  }
  int Write(const char *bytes, std::size_t count) override { return BatchWrite(bytes, count); }
  void Message(const std::string &text) override {
    std::string line = "earthradius: " + text + "\r\n";
    ErrorWrite(line.data(), line.size());
  }
  std::string ErrorText(int error) override { return BatchErrorText(error); }
};

// Where the table is decided: the failure that ended it, in words, or the lines it read.
struct Decided {
  std::string Problem;     // empty: go on
  std::uint64_t Line = 1;  // the line of the first record left
};

// The table's dialect, header and columns, from its first records: the first that is not
// blank gives the separator, the line end, and the header or the first row; with a tab,
// the first row that is not blank gives the decimal mark. Blank records read here are
// passed, the header appended to out.
Decided DecideTable(TableInput &in, const std::string &source, Table &table, std::string &out) {
  Decided decided;
  auto failed = [&](int error) {
    decided.Problem = source + ": " + in.Streams.ErrorText(error);
    return decided;
  };
  auto at = [&](const std::string &problem) {
    decided.Problem = source + ":" + std::to_string(decided.Line) + ": " + problem;
    return decided;
  };
  CsvRecord record;
  CsvStep step;
  std::string_view header;
  for (;;) {
    char separator;
    if (int error = ReadSeparator(in, separator))
      return failed(error);
    if (int error = ReadRecord(in, separator, record, step))
      return failed(error);
    if (step == CsvStep::End)
      break;
    if (step == CsvStep::TooLong)  // no dialect to read the rest in
      return at(TooLongNote(record.Unclosed));
    std::string_view text = Unread(in).substr(0, record.Size);
    if (BlankRecord(text, separator)) {
      in.Begin += record.Next;
      decided.Line += record.LineEnds;
      continue;
    }
    if (std::string problem = StartTable(text, separator, record.CrLf, table); !problem.empty())
      return at(problem);
    if (table.Header) {
      header = text;
      in.Begin += record.Next;
      decided.Line += record.LineEnds;
    }
    break;
  }
  // The header stays in the buffer until it is written: nothing is read before that.
  std::string headerText(header);
  while (table.Separator == '\t') {
    if (int error = ReadRecord(in, table.Separator, record, step))
      return failed(error);
    if (step != CsvStep::Record)  // a first row too long decides nothing: the point
      break;
    std::string_view text = Unread(in).substr(0, record.Size);
    if (BlankRecord(text, table.Separator)) {
      in.Begin += record.Next;
      decided.Line += record.LineEnds;
      continue;
    }
    table.DecimalComma = RowShowsDecimalComma(table, text);
    break;
  }
  out += headerText;
  return decided;
}

}  // namespace

int RunBatchOn(const BatchOptions &options, const std::string &source, BatchStreams &streams) {
  auto fatal = [&](const std::string &what, int error) {
    streams.Message(what + ": " + streams.ErrorText(error));
    return 1;
  };
  TableInput in{streams};
  if (int error = Refill(in))
    return fatal(source, error);
  std::string out;
  if (in.End >= 3 && std::memcmp(in.Buffer.data(), "\xEF\xBB\xBF", 3) == 0) {
    in.Begin = 3;
    out = "\xEF\xBB\xBF";  // kept, so a spreadsheet reads the output as UTF-8 too
  }
  Table table;
  std::string header;
  Decided decided = DecideTable(in, source, table, header);
  if (!decided.Problem.empty()) {
    streams.Message(decided.Problem);
    return 1;
  }
  AppendHeader(out, table, header, options.HasUncertainty);
  if (int error = streams.Write(out.data(), out.size()))
    return fatal("standard output", error);
  PipelineEnd end = RunPipeline(table, options, source, in, decided.Line);
  if (end.ReadError)
    return fatal(source, end.ReadError);
  if (end.WriteError)
    return fatal("standard output", end.WriteError);
  return end.Bad ? 1 : 0;
}

int RunBatch(const BatchOptions &options) {
  ReportToStandardError();  // standard output holds the table and nothing else
  const std::string source = options.File == "-" ? "standard input" : options.File;
  FileStreams streams;
  if (int error = BatchOpen(options.File, streams.Source))
    return streams.Message(source + ": " + BatchErrorText(error)), 1;
  int status = RunBatchOn(options, source, streams);
  BatchClose(streams.Source);
  return status;
}
