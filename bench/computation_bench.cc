// The computation without the console: ComputeRadius on the default observation, on a
// pair of sites with two solutions each and on a first site without one (the passes of
// bench/run's session), TextToReal on typical answers (after the comma has become a
// point) and the two real forms, under the armed x87 control word as in the program;
// and the x87 instructions the computation stands on, each over a spread of arguments
// (their time depends on the argument), which no rewriting of the code can make faster.
// The table goes to standard error, and --benchmark_out=FILE writes it to a file as well.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>
#include <cstdint>
#include <iostream>
#include <string>

#include "Arith/extended.h"
#include "Compute/radius.h"
#include "Compute/uncertainty.h"
#include "KernDos/realform.h"
#include "KernDos/textreal.h"
#include "Mathe/mathe.h"
#include "Runtime/parallel.h"
#include "Runtime/start.h"
#include "main/options.h"

namespace {

// From the typed values, as a pass computes: their conversion to radians included.
void ComputeRadiusOf(benchmark::State &state, TypedObservation typed) {
  for (auto _ : state) {
    RadiusSolution r = ComputeRadius(typed);
    benchmark::DoNotOptimize(r);
  }
}

// --uncertainty's default 100,000 samples of the default observation on the given number
// of threads (0: all cores), in real time; the counter is samples per second.
void SampleRadiusOn(benchmark::State &state) {
  const TypedObservation typed{7.2, 39.5, 39.1, 43.0, 2035, 1.13};
  UncertaintyOptions options = Options{}.Uncertainty;
  options.AngleError = 0.1;
  unsigned workers = state.range(0) ? static_cast<unsigned>(state.range(0)) : Workers();
  for (auto _ : state) {
    RadiusSpread spread = SampleRadius(typed, options, workers);
    benchmark::DoNotOptimize(spread);
  }
  state.counters["samples/s"] = benchmark::Counter(static_cast<double>(options.Samples),
                                                   benchmark::Counter::kIsIterationInvariantRate);
  state.counters["threads"] = workers;
}

void TextToRealOf(benchmark::State &state, const char *text) {
  const std::string answer = text;
  double value = 0.0;
  std::int32_t errorPosition = 0;
  for (auto _ : state) {
    TextToReal(answer, value, errorPosition);
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(errorPosition);
  }
}

void FixedFormOf(benchmark::State &state, Extended value) {
  for (auto _ : state)
    benchmark::DoNotOptimize(FixedRealText(value, 7, 1));
}

void DefaultFormOf(benchmark::State &state, Extended value) {
  for (auto _ : state)
    benchmark::DoNotOptimize(DefaultRealText(value));
}

enum class Instruction { Sin, Cos, SinCos, Atan, Sqrt };

// 64 arguments across (-pi, pi) for the angle instructions, (0, 2) for fpatan's quotient
// and fsqrt; one call per iteration, cycling through them.
void X87InstructionOf(benchmark::State &state, Instruction instruction) {
  Extended arguments[64];
  for (int i = 0; i < 64; ++i) {
    Extended spread = ((Extended)i + 0.5L) / 64;
    arguments[i] = instruction == Instruction::Atan || instruction == Instruction::Sqrt
                       ? 2 * spread
                       : kPi * (2 * spread - 1);
  }
  unsigned i = 0;
  for (auto _ : state) {
    Extended x = arguments[i++ % 64], r, s = 0.0L;
    switch (instruction) {
      case Instruction::Sin: r = ExtendedSin(x); break;
      case Instruction::Cos: r = ExtendedCos(x); break;
      case Instruction::SinCos: ExtendedSinCos(x, r, s); break;
      case Instruction::Atan: r = ExtendedAtan(x); break;
      case Instruction::Sqrt: r = ExtendedSqrt(x); break;
    }
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(s);
  }
}

}  // namespace

BENCHMARK_CAPTURE(ComputeRadiusOf, defaults, TypedObservation{7.2, 39.5, 39.1, 43.0, 2035, 1.13});
BENCHMARK_CAPTURE(ComputeRadiusOf, two_solutions, TypedObservation{125, 4, 110, 9, 2035, 20});
BENCHMARK_CAPTURE(ComputeRadiusOf, no_solution, TypedObservation{90, 5, 39.1, 43.0, 2035, 20});
BENCHMARK(SampleRadiusOn)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TextToRealOf, azimuth, " 7.2");
BENCHMARK_CAPTURE(TextToRealOf, altitude, "39.5");
BENCHMARK_CAPTURE(TextToRealOf, distance, "2035");
BENCHMARK_CAPTURE(TextToRealOf, declination, "1.13");
BENCHMARK_CAPTURE(TextToRealOf, exponent, "-1.5e3");
BENCHMARK_CAPTURE(FixedFormOf, result, 6385.378);
BENCHMARK_CAPTURE(DefaultFormOf, latitude, 60.5552601081415);
BENCHMARK_CAPTURE(X87InstructionOf, fsin, Instruction::Sin);
BENCHMARK_CAPTURE(X87InstructionOf, fcos, Instruction::Cos);
BENCHMARK_CAPTURE(X87InstructionOf, fsincos, Instruction::SinCos);
BENCHMARK_CAPTURE(X87InstructionOf, fpatan, Instruction::Atan);
BENCHMARK_CAPTURE(X87InstructionOf, fsqrt, Instruction::Sqrt);

int main(int argc, char **argv) {
  RuntimeStart();
  int devNull = open("/dev/null", O_WRONLY);
  if (devNull < 0 || dup2(devNull, 1) < 0)
    return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::ConsoleReporter table;
  table.SetOutputStream(&std::cerr);
  table.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&table);
  benchmark::Shutdown();
  return 0;
}
