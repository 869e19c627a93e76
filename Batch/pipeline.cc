#include "Batch/pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "Batch/row.h"
#include "Runtime/parallel.h"

namespace {

// A task's share of a block: a few hundred rows, enough to keep the cores busy evenly.
constexpr std::size_t kTaskBytes = 1 << 13;
// A block takes no more rows than this much output would hold at kRowBytes and the
// header's fields each: with the rows' own bytes, 4.25 MiB of output at the most.
constexpr std::size_t kBlockBytes = 1 << 22;
// With --uncertainty at most this many samples are held at once, or one row's.
constexpr std::uint64_t kSampleDoubles = 1 << 21;
// Blocks in hand: one read, one computed, one written.
constexpr std::size_t kBlocks = 3;
// The output goes out in gathered writes of this much or more: small writes cost a file on
// disk twice the time.
constexpr std::size_t kWriteBytes = 1 << 17;

// A task of a block: whole records of the buffer, from the start of one to the end of
// another (its line end included, but at the end of the input); or a record too long,
// alone, of which the block holds nothing.
struct Task {
  std::size_t Begin, End;
  std::size_t Rows = 1;    // rows of output at the most
  std::size_t Output = 0;  // bytes of output at the most
  bool TooLong = false;
  bool Unclosed = false;       // the record too long: a quoted field open at its bound
  std::uint64_t LineEnds = 0;  // the record too long: through the LF reading resumes after
};

// What a task makes of its records: their output, the bad rows' notes with the line ends
// before them in the task, the line ends of the whole task, and those before its last row.
struct TaskOutput {
  std::string Output;
  std::vector<std::pair<std::uint64_t, std::string>> Bad;
  std::uint64_t LineEnds;
  std::uint64_t LastRow;           // where Output holds a row
  std::vector<double> Radii;       // with options.Radii: each row's, NaN for none
  std::vector<std::string> Names;  // with options.Names and a name column: each row's
};

// Cuts the whole records in the buffer into tasks of about kTaskBytes (sampled: of one
// record each); in.Begin moves past them. A block takes no more rows of output than keep
// it within kBlockBytes (sampled, no more records: each is a task); a record too long
// ends it, a task of its own, and what is left of its line is dropped.
void CutTasks(TableInput &in, const Table &table, bool sampled, std::vector<Task> &tasks) {
  tasks.clear();
  const std::size_t taskBytes = sampled ? 1 : kTaskBytes, rowBytes = table.Fields + kRowBytes;
  for (std::size_t rows = std::max<std::size_t>(1, kBlockBytes / rowBytes); rows;) {
    std::string_view rest = Unread(in);
    CsvRun run = CsvRecords(rest, table.Separator, in.AtEnd, kCsvRecordBytes, taskBytes, rows);
    if (run.Records == 0) {
      CsvRecord record;
      if (CsvNextRecord(rest, table.Separator, in.AtEnd, kCsvRecordBytes, record) ==
          CsvStep::TooLong) {
        tasks.push_back(
            {in.Begin, in.Begin, 1, rowBytes, true, record.Unclosed, record.LineEnds + 1});
        in.Begin += record.Next;
        in.Skipping = true;
      }
      return;
    }
    // Blank records have no output: blank lines between rows cost no more than the rows.
    std::size_t taskRows = sampled ? run.Records : run.Records - run.Blank;
    tasks.push_back({in.Begin, in.Begin + run.Next, taskRows, run.Next + taskRows * rowBytes});
    in.Begin += run.Next;
    rows -= taskRows;
  }
}

void ComputeTask(const Table &table, const BatchOptions &options, const RowSettings &settings,
                 const Task &task, std::string_view text, TaskOutput &done) {
  done.Output.clear();
  done.Bad.clear();
  done.LineEnds = 0;
  done.LastRow = 0;
  done.Radii.clear();
  done.Names.clear();
  const bool names =
      options.Names && table.Position[static_cast<std::size_t>(Column::Name)] != kAbsent;
  if (task.TooLong) {
    std::string note = TooLongNote(task.Unclosed);
    WriteTooLongRow(table, settings, note, done.Output);
    done.Bad.emplace_back(0, note);
    if (options.Radii)
      done.Radii.push_back(std::numeric_limits<double>::quiet_NaN());
    if (names)
      done.Names.emplace_back();
    done.LineEnds = task.LineEnds;
    return;
  }
  // The task's whole output fits what CutTasks allowed it: no row reallocates.
  done.Output.reserve(task.Output);
  thread_local RowBuffers buffers;  // kept from task to task of a thread
  CsvRecord record;
  // The reader has found these records whole: the input's end is the text's end here.
  while (CsvNextRecord(text, table.Separator, true, kCsvRecordBytes, record) == CsvStep::Record) {
    RowDone row = WriteRow(table, settings, text.substr(0, record.Size), buffers, done.Output);
    if (row.Kind != RowKind::Blank)
      done.LastRow = done.LineEnds;
    if (row.Kind == RowKind::Bad)
      done.Bad.emplace_back(done.LineEnds, buffers.Note);
    if (options.Radii && row.Kind != RowKind::Blank)
      done.Radii.push_back(row.Radius);
    if (names && row.Kind != RowKind::Blank)
      done.Names.emplace_back(row.Name.substr(0, kNameBytes));
    done.LineEnds += record.LineEnds;
    text.remove_prefix(record.Next);
  }
  if (buffers.Text.capacity() > kTaskBytes)  // a long field's copy is not kept
    std::string().swap(buffers.Text);
}

// A block: whole records copied out of the input, cut into tasks, and what they made.
struct Block {
  std::string Input;
  std::vector<Task> Tasks;
  std::vector<TaskOutput> Outputs;
  std::size_t Next = 0;  // the next task to hand out
  std::size_t Done = 0;
  RowSettings Settings{};
};

// Every worker takes what is to be done next: writing out the oldest block once it is
// computed, reading the next block while fewer than kBlocks are in hand, or a task of
// the oldest block that has one left (with --uncertainty, while fewer than sampleRows
// are being sampled). A read that would wait (a live feed) waits for the blocks in hand
// to go out first. So the cores never wait for one another at the end of a block, and
// reading and writing overlap the computation. Under the lock: all but what a role's
// holder does outside it (the input to the reader, a block's outputs to the writer, a
// task's output to its worker).
struct Pipeline {
  const Table &table;
  const BatchOptions &options;
  const std::string &source;
  TableInput &in;
  unsigned workers;
  std::size_t sampleRows;  // rows sampled at once at the most
  std::mutex lock{};
  std::condition_variable changed{};
  std::deque<std::unique_ptr<Block>> blocks{};  // oldest first
  std::vector<std::unique_ptr<Block>> spare{};
  bool reading = false, writing = false, inputDone = false, stop = false;
  std::size_t sampling = 0;                // rows being sampled
  std::uint64_t line = 1;                  // the writer's: the first line of the next block
  std::vector<std::string_view> pieces{};  // the writer's: what goes out in the next write
  bool tooManyNames = false;               // the writer's: more rows than options.NamedRows
  PipelineEnd end{};
};

// The outputs' buffers are kept from block to block, so that a row allocates nothing; but
// none larger than twice what its task can need, and those beyond the tasks within
// kBlockBytes all told. So no block keeps the memory of long rows before.
void KeepOutputs(Block &block) {
  if (block.Outputs.size() < block.Tasks.size())
    block.Outputs.resize(block.Tasks.size());
  std::size_t kept = 0;  // by the outputs beyond the tasks
  for (std::size_t t = 0; t < block.Outputs.size(); ++t) {
    TaskOutput &output = block.Outputs[t];
    bool drop, dropBad;
    if (t < block.Tasks.size()) {
      drop = output.Output.capacity() > 2 * block.Tasks[t].Output;
      dropBad = output.Bad.capacity() > 2 * block.Tasks[t].Rows ||
                output.Radii.capacity() > 2 * block.Tasks[t].Rows ||
                output.Names.capacity() > 2 * block.Tasks[t].Rows;
    } else {
      kept += output.Output.capacity() + output.Bad.capacity() * sizeof output.Bad[0] +
              output.Radii.capacity() * sizeof(double) +
              output.Names.capacity() * sizeof(std::string);
      drop = dropBad = kept > kBlockBytes;
    }
    if (drop)
      std::string().swap(output.Output);
    if (dropBad) {
      decltype(output.Bad)().swap(output.Bad);
      std::vector<double>().swap(output.Radii);
      std::vector<std::string>().swap(output.Names);
    }
  }
}

// Reads the next whole records into block; false at the end of the input or on an error.
bool ReadBlock(Pipeline &p, Block &block) {
  TableInput &in = p.in;
  for (;;) {
    if ((p.end.ReadError = SkipRestOfLine(in)) != 0)
      return false;
    CutTasks(in, p.table, p.options.HasUncertainty, block.Tasks);
    if (!block.Tasks.empty())
      break;
    if (in.AtEnd && in.Begin == in.End)
      return false;
    if ((p.end.ReadError = Refill(in)) != 0)
      return false;
  }
  std::size_t first = block.Tasks.front().Begin, last = block.Tasks.back().End;
  block.Input.assign(in.Buffer.get() + first, last - first);
  for (Task &task : block.Tasks)
    task.Begin -= first, task.End -= first;
  KeepOutputs(block);
  block.Next = block.Done = 0;
  // The sampling is the long part of a row: one row a task, and the workers that the
  // rows sampled at once leave idle go to the rows' own sampling.
  std::size_t rows = std::min(p.sampleRows, block.Tasks.size());
  block.Settings = {
      p.options.HasUncertainty, p.options.Uncertainty,
      p.options.HasUncertainty && rows < p.workers ? p.workers / static_cast<unsigned>(rows) : 1,
      p.options.Refraction, p.options.RefractionAir};
  return true;
}

// Writes what the gathered pieces hold, whole rows the last of which begins at input line
// lastRow (0: none), and keeps the record of what went out whole.
void WriteRows(Pipeline &p, std::size_t bytes, std::uint64_t lastRow) {
  std::vector<std::string_view> &pieces = p.pieces;
  if (!pieces.empty() && !p.end.WriteError &&
      (p.end.WriteError = p.in.Streams.WriteGather(pieces.data(), pieces.size())) == 0) {
    p.end.Written += bytes;
    if (lastRow)
      p.end.LastRowLine = lastRow;
  }
  pieces.clear();
}

// Writes a block's outputs, the bad rows' notes with their line numbers on standard
// error. The outputs go out gathered, each where its task left it, in writes of
// kWriteBytes or more.
void WriteBlock(Pipeline &p, Block &block) {
  BatchStreams &streams = p.in.Streams;
  std::size_t gathered = 0;
  std::uint64_t gatheredRow = 0;  // the line of the last row among them
  for (std::size_t t = 0; t < block.Tasks.size() && !p.end.WriteError; ++t) {
    const TaskOutput &done = block.Outputs[t];
    for (const auto &[before, note] : done.Bad) {
      streams.Message(p.source + ":" + std::to_string(p.line + before) + ": " + note);
      p.end.Bad = true;
    }
    if (!done.Output.empty()) {
      p.pieces.push_back(done.Output);
      gathered += done.Output.size();
      gatheredRow = p.line + done.LastRow;
    }
    p.line += done.LineEnds;
    if (p.options.Radii)
      p.options.Radii->insert(p.options.Radii->end(), done.Radii.begin(), done.Radii.end());
    if (std::vector<std::string> *names = p.options.Names; names && !p.tooManyNames) {
      names->insert(names->end(), done.Names.begin(), done.Names.end());
      if (names->size() > p.options.NamedRows) {
        std::vector<std::string>().swap(*names);
        p.tooManyNames = true;
      }
    }
    if (gathered >= kWriteBytes || t + 1 == block.Tasks.size()) {
      WriteRows(p, gathered, gatheredRow);
      gathered = 0;
      gatheredRow = 0;
    }
  }
  p.pieces.clear();
}

// One worker's turns at the roles above, until the table is done or a stream failed.
void TakeTurns(Pipeline &p) {
  std::unique_lock<std::mutex> hold(p.lock);
  const bool sampled = p.options.HasUncertainty;
  for (;;) {
    if (p.stop)
      return;
    Block *oldest = p.blocks.empty() ? nullptr : p.blocks.front().get();
    if (!p.writing && oldest && oldest->Done == oldest->Tasks.size()) {
      p.writing = true;
      hold.unlock();
      WriteBlock(p, *oldest);
      hold.lock();
      p.writing = false;
      p.spare.push_back(std::move(p.blocks.front()));
      p.blocks.pop_front();
      p.stop = p.stop || p.end.WriteError != 0 || (p.inputDone && p.blocks.empty() && !p.reading);
      p.changed.notify_all();
      continue;
    }
    // A live feed's next rows may be long in coming: the rows in hand go out first.
    if (!p.reading && !p.inputDone && p.blocks.size() < kBlocks &&
        (p.blocks.empty() || !p.in.Streams.ReadWouldWait())) {
      p.reading = true;
      std::unique_ptr<Block> block;
      if (p.spare.empty())
        block = std::make_unique<Block>();
      else
        block = std::move(p.spare.back()), p.spare.pop_back();
      hold.unlock();
      bool read = ReadBlock(p, *block);
      hold.lock();
      p.reading = false;
      if (read)
        p.blocks.push_back(std::move(block));
      else
        p.inputDone = true, p.spare.push_back(std::move(block));
      p.stop = p.stop || p.end.ReadError != 0 || (p.inputDone && p.blocks.empty() && !p.writing);
      p.changed.notify_all();
      continue;
    }
    Block *open = nullptr;
    if (!sampled || p.sampling < p.sampleRows)
      for (auto &block : p.blocks)
        if (block->Next < block->Tasks.size()) {
          open = block.get();
          break;
        }
    if (!open) {
      p.changed.wait(hold);
      continue;
    }
    std::size_t t = open->Next++;
    p.sampling += sampled;
    hold.unlock();
    const Task &task = open->Tasks[t];
    ComputeTask(p.table, p.options, open->Settings, task,
                std::string_view(open->Input.data() + task.Begin, task.End - task.Begin),
                open->Outputs[t]);
    hold.lock();
    p.sampling -= sampled;
    if (++open->Done == open->Tasks.size() || sampled)
      p.changed.notify_all();
  }
}

}  // namespace

PipelineEnd RunPipeline(const Table &table, const BatchOptions &options, const std::string &source,
                        TableInput &in, std::uint64_t line) {
  const unsigned workers = options.Workers;
  const std::uint64_t samples = options.Uncertainty.Samples;
  Pipeline pipe{table,   options,
                source,  in,
                workers, samples ? std::max<std::size_t>(1, kSampleDoubles / samples) : workers};
  pipe.line = line;
  ParallelFor(workers, workers, [&pipe](std::size_t) { TakeTurns(pipe); });
  return pipe.end;
}
