#include "Batch/batch.h"

#include <cstring>
#include <vector>

#include "Batch/input.h"
#include "Batch/pipeline.h"
#include "Batch/row.h"
#include "Batch/table.h"
#include "Runtime/batchio.h"
#include "Runtime/errors.h"
#include "Runtime/report.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The program's own streams: a named file or standard input, standard output, and the
// messages on standard error with the line end of all the program's messages.
class FileStreams final : public BatchStreams {
public:
  BatchSource Source{};
  BatchOutputPlace Output{};
  bool Waits = false;  // the source is no regular file: a read may wait
  std::vector<BatchPiece> gathered;

  int Read(char *block, std::size_t capacity, std::size_t &got) override {
    return BatchRead(Source, block, capacity, got);
  }
  int Write(const char *bytes, std::size_t count) override { return BatchWrite(bytes, count); }
  int WriteGather(const std::string_view *pieces, std::size_t count) override {
    gathered.clear();
    for (std::size_t i = 0; i < count; ++i)
      gathered.push_back({pieces[i].data(), pieces[i].size()});
    return BatchWriteGather(gathered.data(), gathered.size());
  }
  void Message(const std::string &text) override {
    std::string line = "earthradius: " + text + "\r\n";
    ErrorWrite(line.data(), line.size());
  }
  std::string ErrorText(int error) override { return BatchErrorText(error); }
  bool ReadWouldWait() override { return Waits && BatchReadWouldWait(Source); }
  int InputState(TableFileState &state) override {
    BatchFileState file;
    int error = BatchSourceState(Source, file);
    state = {file.Regular, file.Size, file.Modified};
    return error;
  }
  int CutOutput(std::uint64_t whole, bool &cut) override {
    cut = Output.Regular;
    return cut ? BatchOutputCut(Output.Start + whole) : 0;
  }
};

// Where the table is decided: the failure that ended it, in words, or the lines it read.
struct Decided {
  std::string Problem;     // empty: go on
  std::uint64_t Line = 1;  // the line of the first record left
};

// The table's dialect, header and columns, from its first records: the first that is not
// blank gives the separator, the line end, and the header or the first row; with a tab,
// the first row that is not blank gives the decimal mark. Blank records read here are
// passed, the header's text kept in header.
Decided DecideTable(TableInput &in, const std::string &source, Table &table, std::string &header) {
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
  for (;;) {
    char separator;
    if (int error = ReadSeparator(in, separator))
      return failed(error);
    if (int error = ReadRecord(in, separator, record, step))
      return failed(error);
    if (step == CsvStep::End)
      break;
    std::string_view text = Unread(in).substr(0, record.Size);
    // Lines that end in CR alone make the whole table one record, too long or not.
    if (std::string problem = LineEndProblem(text); !problem.empty())
      return at(problem);
    if (step == CsvStep::TooLong)  // no dialect to read the rest in
      return at(TooLongNote(record.Unclosed));
    if (BlankRecord(text, separator)) {
      in.Begin += record.Next;
      decided.Line += record.LineEnds;
      continue;
    }
    if (std::string problem = StartTable(text, separator, record.CrLf, table); !problem.empty())
      return at(problem);
    if (table.Header) {
      header = text;  // copied: reading on moves the buffer
      in.Begin += record.Next;
      decided.Line += record.LineEnds;
    }
    break;
  }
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
  return decided;
}

// The message of a write that failed: where the output could be cut back to its last whole
// row it is, else the message says which row that is.
std::string WriteFailure(BatchStreams &streams, int error, std::uint64_t whole,
                         std::uint64_t lastRowLine) {
  std::string message = "standard output: " + streams.ErrorText(error);
  bool cut = false;
  if (int cutError = streams.CutOutput(whole, cut))
    return message +
           "; cutting it back to its last whole row failed: " + streams.ErrorText(cutError);
  if (whole == 0)
    return message;
  const std::string row =
      lastRowLine ? "the row of input line " + std::to_string(lastRowLine) : "the header";
  return message + (cut ? "; the output ends with its last whole row, " + row
                        : "; the last row written whole is " + row);
}

}  // namespace

int RunBatchOn(const BatchOptions &options, const std::string &source, BatchStreams &streams) {
  auto fatal = [&](const std::string &what, int error) {
    streams.Message(what + ": " + streams.ErrorText(error));
    return 1;
  };
  TableFileState before;
  if (int error = streams.InputState(before))
    return fatal(source, error);
  TableInput in{streams};
  if (int error = Refill(in))
    return fatal(source, error);
  std::string out;
  if (Unread(in).substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    in.Begin = kByteOrderMark.size();
    out = kByteOrderMark;  // kept, so a spreadsheet reads the output as UTF-8 too
  }
  Table table;
  std::string header;
  Decided decided = DecideTable(in, source, table, header);
  if (!decided.Problem.empty()) {
    streams.Message(decided.Problem);
    return 1;
  }
  AppendHeader(out, table, header, options.HasUncertainty);
  if (int error = streams.Write(out.data(), out.size())) {
    streams.Message(WriteFailure(streams, error, 0, 0));
    return 1;
  }
  PipelineEnd end = RunPipeline(table, options, source, in, decided.Line);
  if (end.ReadError)
    return fatal(source, end.ReadError);
  if (end.WriteError) {
    streams.Message(
        WriteFailure(streams, end.WriteError, out.size() + end.Written, end.LastRowLine));
    return 1;
  }
  TableFileState after;
  if (int error = streams.InputState(after))
    return fatal(source, error);
  if (before.Regular &&
      (!after.Regular || after.Size != before.Size || after.Modified != before.Modified)) {
    streams.Message(source +
                    ": the table changed while it was read (its size or modification time at "
                    "the end differ from the start); its rows may be cut or mixed");
    return 1;
  }
  return end.Bad ? 1 : 0;
}

int RunBatch(const BatchOptions &options) {
  ReportToStandardError();  // standard output holds the table and nothing else
  const std::string source = options.File == "-" ? "standard input" : options.File;
  FileStreams streams;
  if (int error = BatchOpen(options.File, streams.Source))
    return streams.Message(source + ": " + BatchErrorText(error)), 1;
  if (int error = BatchOutputStart(streams.Output))
    return streams.Message("standard output: " + BatchErrorText(error)), 1;
  BatchFileState state;
  streams.Waits = BatchSourceState(streams.Source, state) != 0 || !state.Regular;
  int status = RunBatchOn(options, source, streams);
  BatchClose(streams.Source);
  return status;
}
