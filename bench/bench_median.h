#pragma once
// The benchmarks' command line: each program runs its benchmarks with repetitions (5 unless the command
// line says otherwise), interleaved at random so both sides of a comparison see the same machine, and
// reports aggregates only; bench_spread.h reads the medians and their spread back.
//
//   Bench::Initialize(&argc, argv);

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace Bench {

// benchmark::Initialize with our defaults (5 repetitions, random interleaving, aggregates only) unless the
// command line sets them.
inline void Initialize(int* argc, char** argv, int repetitions = 5) {
  static std::vector<std::string> extra;
  static std::vector<char*> args;
  bool has_reps = false, has_interleave = false, has_aggr = false;
  for (int i = 1; i < *argc; ++i) {
    has_reps |= std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    has_interleave |= std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
    has_aggr |= std::strncmp(argv[i], "--benchmark_report_aggregates_only", 34) == 0;
  }
  args.assign(argv, argv + *argc);
  if (!has_reps) extra.push_back("--benchmark_repetitions=" + std::to_string(repetitions));
  if (!has_interleave) extra.push_back("--benchmark_enable_random_interleaving=true");
  if (!has_aggr) extra.push_back("--benchmark_report_aggregates_only=true");
  for (auto& e : extra) args.push_back(e.data());
  int n = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&n, args.data());
  *argc = n;
}

}  // namespace Bench
