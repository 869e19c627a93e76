/*
 * Serves records from a sliding window: callers take bytes by advancing Begin, and each reader
 * rescans the unread part after a Refill until it can decide.
 */
#include "Batch/input.h"

#include <cstring>

int Refill(TableInput &in) {
  if (in.Begin) {
    // The ranges can overlap, hence memmove; views taken from Unread earlier no longer match their
    // bytes.
    std::memmove(in.Buffer.get(), in.Buffer.get() + in.Begin, in.End - in.Begin);
    in.End -= in.Begin;
    in.Begin = 0;
  }
  while (!in.AtEnd && in.End < kReadBytes) {
    std::size_t got = 0;
    if (int error = in.Streams.Read(in.Buffer.get() + in.End, kReadBytes - in.End, got))
      return error;
    in.End += got;
    in.AtEnd = got == 0;
    // What a live feed has sent so far is taken now, not once the buffer is full.
    if (got && in.Streams.ReadWouldWait())
      break;
  }
  return 0;
}

int ReadRecord(TableInput &in, char separator, CsvRecord &record, CsvStep &step) {
  for (;;) {
    step = CsvNextRecord(Unread(in), separator, in.AtEnd, kCsvRecordBytes, record);
    if (step != CsvStep::More)
      return 0;
    // More means fewer than 65538 unread bytes, so Refill has room and, unless it fails, adds
    // bytes or sets AtEnd, after which More cannot recur.
    if (int error = Refill(in))
      return error;
  }
}

int ReadSeparator(TableInput &in, char &separator) {
  for (;;) {
    std::string_view rest = Unread(in).substr(0, kCsvRecordBytes + 2);
    bool sure;
    separator = CsvSeparator(rest, sure);
    if (sure || in.AtEnd || rest.size() == kCsvRecordBytes + 2)
      return 0;
    if (int error = Refill(in))
      return error;
  }
}

int SkipRestOfLine(TableInput &in) {
  while (in.Skipping) {
    std::size_t lf = Unread(in).find('\n');
    if (lf != std::string_view::npos) {
      in.Begin += lf + 1;
      in.Skipping = false;
      break;
    }
    // Nothing unread is left to move, so Refill has the whole buffer to read into.
    in.Begin = in.End;
    if (in.AtEnd)
      in.Skipping = false;
    else if (int error = Refill(in))
      return error;
  }
  return 0;
}
