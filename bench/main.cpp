// The benchmark program's entry: the benchmarks of the shipped levels and scenes are registered
// here, once the game has registered its classes, because they are found by loading the scenes.
#include <benchmark/benchmark.h>

#include "child_launcher.h"
#include "level_bench.h"

int main(int argc, char** argv) {
  gw::bench::startChildLauncher();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  gw::bench::registerShippedBenchmarks();
#ifdef GW_BENCH_CLIENT
  gw::bench::registerClientBenchmarks();
#endif
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
