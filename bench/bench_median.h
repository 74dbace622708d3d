#pragma once
// Side-by-side figures for the benchmarks. Each program runs its benchmarks with repetitions (5 unless
// the command line says otherwise), interleaved at random so both sides of a comparison see the same
// machine, and reads back the library's own median of each counter: one noisy run never decides a
// ratio. With --benchmark_repetitions=1 the single run's figure is used.
//
//   Bench::Initialize(&argc, argv);
//   Bench::Results r = Bench::Run();
//   r.Get("encrypt/ours/1024", "MB/s");

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Bench {

class Results {
 public:
  // 0 when the benchmark did not run or had no such counter. "real_time" is the time per iteration in the
  // benchmark's own unit.
  double Get(const std::string& run_name, const std::string& counter) const {
    const auto it = values_.find(run_name + "#" + counter);
    return it == values_.end() ? 0 : it->second;
  }
  // The spread of the repetitions behind Get: their standard deviation (0 with one repetition).
  double Spread(const std::string& run_name, const std::string& counter) const {
    return Get(run_name, counter + "#stddev");
  }
  int Repetitions() const { return repetitions_; }

 private:
  friend class CaptureReporter;
  std::map<std::string, double> values_;
  int repetitions_ = 1;
};

class CaptureReporter : public benchmark::ConsoleReporter {
 public:
  explicit CaptureReporter(Results* results) : results_(results) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      if (aggregate && run.aggregate_name != "median" && run.aggregate_name != "stddev") continue;
      if (!aggregate && run.repetitions > 1) continue;  // only their median counts
      results_->repetitions_ = static_cast<int>(run.repetitions);
      // The function's name and its arguments: settings such as min_time stay out of the key.
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      const std::string tail = aggregate && run.aggregate_name == "stddev" ? "#stddev" : "";
      for (const auto& [key, counter] : run.counters)
        results_->values_[name + "#" + key + tail] = counter.value;
      results_->values_[name + "#real_time" + tail] = run.GetAdjustedRealTime();
      results_->values_[name + "#cpu_time" + tail] = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  Results* results_;
};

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

inline Results Run() {
  Results results;
  CaptureReporter reporter(&results);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return results;
}

}  // namespace Bench
