// A campaign's network solved (SolveNetwork) for 100, 1,000 and 10,000 schools at random
// places, each reading the sun with a direction at a random instant of one day (its
// azimuth and altitude from the program's own sun, by the spherical triangle, in doubles:
// the figures are not the point), on all cores, in real time; the counter is pairs per
// second. The table goes to standard error, --benchmark_out=FILE writes it to a file too.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "Campaign/network.h"
#include "Runtime/parallel.h"
#include "Runtime/start.h"

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

std::vector<School> RandomSchools(std::size_t count) {
  std::mt19937_64 random(20270320);
  std::uniform_real_distribution<double> latitude(-60.0, 65.0), longitude(-180.0, 180.0),
      hours(-3.0, 3.0);
  std::vector<School> schools;
  while (schools.size() < count) {
    School s;
    s.Name = "school " + std::to_string(schools.size());
    s.Latitude = latitude(random);
    s.Longitude = longitude(random);
    double utc = 12.0 - s.Longitude / 15.0 + hours(random);
    s.Read.Time.JulianDayUtc = 2461484.5 + utc / 24.0;  // 2027-03-20
    SunSeen sun = SunSeenAt(s.Read.Time, 0.0);
    double phi = s.Latitude * kDegree, delta = sun.Declination * kDegree;
    double hourAngle = sun.GreenwichHourAngle + s.Longitude * kDegree;
    double altitude = std::asin(std::sin(phi) * std::sin(delta) +
                                std::cos(phi) * std::cos(delta) * std::cos(hourAngle));
    if (altitude < 10.0 * kDegree)
      continue;
    s.Read.Noon = false;
    s.Read.Typed = altitude / kDegree;
    s.Read.Degrees = std::atan2(std::sin(hourAngle), std::cos(hourAngle) * std::sin(phi) -
                                                         std::tan(delta) * std::cos(phi)) /
                     kDegree;
    schools.push_back(s);
  }
  SortSchools(schools);
  return schools;
}

void SolveCampaign(benchmark::State &state) {
  const std::vector<School> schools = RandomSchools(static_cast<std::size_t>(state.range(0)));
  NetworkOptions options;
  options.Workers = Workers();
  NetworkResult result;
  for (auto _ : state) {
    result = SolveNetwork(schools, options);
    benchmark::DoNotOptimize(result);
  }
  state.counters["pairs"] = static_cast<double>(result.Pairs);
  state.counters["pairs/s"] = benchmark::Counter(
      static_cast<double>(result.Pairs) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
  state.counters["cores"] = Workers();
}

BENCHMARK(SolveCampaign)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  RuntimeStart();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
