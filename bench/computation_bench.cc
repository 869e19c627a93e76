// The computation without the console: ComputeRadius on the default observation, on a
// pair of sites with two solutions each and on a first site without one (the passes of
// bench/run's session), a pass with every choice of triangles as the details show it,
// TextToReal on typical answers (after the comma has become a point) and the two real
// forms, under the armed x87 control word as in the program; the x87 instructions the
// computation stands on, each over a spread of arguments (their time depends on the
// argument), which no rewriting of the code can make faster; and those of a defaults pass
// as one dependent chain (the plain sum of their latencies) and dealt to two independent
// chains (the floor where the processor overlaps them).
// The table goes to standard error, and --benchmark_out=FILE writes it to a file as well.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>
#include <cstdint>
#include <iostream>
#include <string>
#include <utility>

#include "Arith/extended.h"
#include "Compute/pass.h"
#include "Compute/radius.h"
#include "Compute/sun.h"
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

// A pass as the details show it: its result and every choice of triangles with its radius;
// with two instants, each site under the sun of its own.
void PassWithChoicesOf(benchmark::State &state, TypedObservation typed, const char *time1 = nullptr,
                       const char *time2 = nullptr) {
  Pass pass;
  pass.Typed = typed;
  if (time1 && time2) {
    pass.How.Sun = SunBy::Instants;
    if (!ParseInstant(time1, pass.Time1) || !ParseInstant(time2, pass.Time2)) {
      state.SkipWithError("not an instant");
      return;
    }
  }
  for (auto _ : state) {
    PassResult result = ComputePass(pass);
    Choices choices = EveryChoice(result);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(choices);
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

// The x87 instructions a defaults pass computes with (ComputeRadius of the default
// observation; bench/x87_mix.gdb counts them in the executable): the transcendental ones
// and the arithmetic, without the loads, stores, exchanges, comparisons, absolute values
// and sign changes, which take a cycle or none.
enum class Step { Sin, Cos, SinCos, Atan, Sqrt, Mul, Div, Add };
struct StepCount {
  Step Of;
  int Count;
};
constexpr StepCount kDefaultsPass[] = {{Step::Sin, 5},  {Step::Cos, 4},  {Step::SinCos, 10},
                                       {Step::Atan, 5}, {Step::Sqrt, 3}, {Step::Mul, 42},
                                       {Step::Div, 10}, {Step::Add, 28}};

constexpr int StepTotal() {
  int total = 0;
  for (StepCount c : kDefaultsPass)
    total += c.Count;
  return total;
}
constexpr int kSteps = StepTotal();

// The steps dealt round the kinds, so that the transcendental ones spread over the pass as
// they do in the code: each round takes two of each kind that has them, the first for
// chain 0 and the next for chain 1 right after it, as the two sites' same step stands
// side by side; an odd one left goes to chain 0. Each chain has half of every kind.
struct StepSequence {
  Step Of[kSteps];
  int Chain[kSteps];
};
constexpr StepSequence DealSteps() {
  StepSequence sequence{};
  int left[sizeof kDefaultsPass / sizeof kDefaultsPass[0]] = {};
  for (unsigned k = 0; k < sizeof kDefaultsPass / sizeof kDefaultsPass[0]; ++k)
    left[k] = kDefaultsPass[k].Count;
  for (int n = 0; n < kSteps;)
    for (unsigned k = 0; k < sizeof kDefaultsPass / sizeof kDefaultsPass[0]; ++k)
      for (int chain = 0; chain < 2 && left[k] > 0; ++chain) {
        --left[k];
        sequence.Of[n] = kDefaultsPass[k].Of;
        sequence.Chain[n++] = chain;
      }
  return sequence;
}
constexpr StepSequence kSequence = DealSteps();

// One step of a chain: each result is the next step's argument. Every kind keeps a
// positive argument within (0, 1.6), where the code's angles and quotients lie, so no step
// faults and none meets an unusual operand.
template <Step step>
inline void Apply(Extended &x) {
  if constexpr (step == Step::Sin)
    x = ExtendedSin(x);
  else if constexpr (step == Step::Cos)
    x = ExtendedCos(x);
  else if constexpr (step == Step::SinCos) {
    Extended cosine;  // dropped, but the instruction stays (Arith/x87.h)
    ExtendedSinCos(x, x, cosine);
  } else if constexpr (step == Step::Atan)
    x = ExtendedAtan(x);
  else if constexpr (step == Step::Sqrt)
    x = ExtendedSqrt(x);
  else if constexpr (step == Step::Mul)
    x = x * 0x8.0000000000001p-3L;
  else if constexpr (step == Step::Div)
    x = x / 0x8.0000000000001p-3L;
  else
    x = x + 0x1p-20L;
}

// The whole sequence in straight-line code, on one chain or on the two it deals.
template <int chains, std::size_t... n>
inline void ApplySequence(Extended (&x)[2], std::index_sequence<n...>) {
  (Apply<kSequence.Of[n]>(x[chains == 1 ? 0 : kSequence.Chain[n]]), ...);
}

// A defaults pass's instructions per iteration: on one chain each waits for the one
// before; on two the processor may overlap the chains, as it could the two sites'.
template <int chains>
void X87PassOf(benchmark::State &state) {
  Extended x[2] = {0x8p-3L, 0xcp-4L};
  for (auto _ : state) {
    ApplySequence<chains>(x, std::make_index_sequence<kSteps>{});
    benchmark::DoNotOptimize(x);
  }
}

}  // namespace

BENCHMARK_CAPTURE(ComputeRadiusOf, defaults, TypedObservation{7.2, 39.5, 39.1, 43.0, 2035, 1.13});
BENCHMARK_CAPTURE(ComputeRadiusOf, two_solutions, TypedObservation{125, 4, 110, 9, 2035, 20});
BENCHMARK_CAPTURE(ComputeRadiusOf, no_solution, TypedObservation{90, 5, 39.1, 43.0, 2035, 20});
BENCHMARK_CAPTURE(PassWithChoicesOf, defaults, TypedObservation{7.2, 39.5, 39.1, 43.0, 2035, 1.13});
BENCHMARK_CAPTURE(PassWithChoicesOf, two_solutions, TypedObservation{125, 4, 110, 9, 2035, 20});
BENCHMARK_CAPTURE(PassWithChoicesOf, two_instants, TypedObservation{7.2, 39.5, 39.1, 43.0, 2035, 0},
                  "2027-06-21T10:00", "2027-06-21T11:30");
BENCHMARK_CAPTURE(PassWithChoicesOf, two_instants_two_solutions,
                  TypedObservation{125, 4, 110, 9, 2035, 0}, "2027-05-20T10:00",
                  "2027-05-20T11:30");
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
BENCHMARK(X87PassOf<1>)->Name("X87PassOf/one_chain");
BENCHMARK(X87PassOf<2>)->Name("X87PassOf/two_chains");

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
