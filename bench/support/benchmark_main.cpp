/*
 * Gives benchmark programs one entry: restartWithLargePagesIfUseful first, then Google Benchmark
 * runs, returning 1 on unrecognised arguments.
 */
#include "benchmark_main.h"

#include "process/large_pages.h"

#include <benchmark/benchmark.h>

namespace pv::bench {

int runBenchmarks(int argc, char** argv) {
  restartWithLargePagesIfUseful(argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace pv::bench
