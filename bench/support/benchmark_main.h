#pragma once

namespace pv::bench {

// Runs the registered benchmarks under the same memory settings as the command-line program,
// so that figures measured here and whole runs of that program compare.
int runBenchmarks(int argc, char** argv);

}  // namespace pv::bench
