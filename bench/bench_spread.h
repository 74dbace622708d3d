#pragma once
// Medians of interleaved repetitions with their spread: the lowest and highest repetition beside the
// library's own median, so a summary line shows how far one run may stray on a loaded machine.
//
//   BENCHMARK(BM_Ours)->Apply(Bench::WithSpread);
//   Bench::Initialize(&argc, argv);                  // repetitions, random interleaving
//   const Bench::Figures f = Bench::RunFigures();
//   std::printf("ours %s us\n", f.Get("BM_Ours", "cpu_time").Show().c_str());

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_median.h"

namespace Bench {

inline double MinOf(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}
inline double MaxOf(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

inline void WithSpread(benchmark::internal::Benchmark* b) {
  b->ComputeStatistics("min", MinOf)->ComputeStatistics("max", MaxOf);
}

struct Figure {
  double median = 0, min = 0, max = 0;
  bool Valid() const { return median > 0; }
  Figure Scaled(double k) const { return {median * k, min * k, max * k}; }
  // "12.3 (11.9-13.0)": the median, then the lowest and highest repetition.
  std::string Show(const char* format = "%.1f") const {
    char a[64], b[64], c[64];
    std::snprintf(a, sizeof a, format, median);
    std::snprintf(b, sizeof b, format, min);
    std::snprintf(c, sizeof c, format, max);
    return std::string(a) + " (" + b + "-" + c + ")";
  }
};

class Figures {
 public:
  // A zero figure when the benchmark did not run. "real_time" and "cpu_time" are per iteration in the
  // benchmark's own unit; any other name is one of its counters.
  Figure Get(const std::string& run_name, const std::string& counter) const {
    const auto it = values_.find(run_name + "#" + counter);
    return it == values_.end() ? Figure{} : it->second;
  }
  int Repetitions() const { return repetitions_; }

 private:
  friend class FigureReporter;
  std::map<std::string, Figure> values_;
  int repetitions_ = 1;
};

class FigureReporter : public benchmark::ConsoleReporter {
 public:
  explicit FigureReporter(Figures* figures) : figures_(figures) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      const std::string& a = run.aggregate_name;
      if (aggregate && a != "median" && a != "min" && a != "max") continue;
      if (!aggregate && run.repetitions > 1) continue;  // only their aggregates count
      figures_->repetitions_ = static_cast<int>(run.repetitions);
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      const auto put = [&](const std::string& key, double v) {
        Figure& f = figures_->values_[name + "#" + key];
        if (!aggregate) {
          f = {v, v, v};
        } else if (a == "median") {
          f.median = v;
        } else if (a == "min") {
          f.min = v;
        } else {
          f.max = v;
        }
      };
      for (const auto& [key, counter] : run.counters) put(key, counter.value);
      put("real_time", run.GetAdjustedRealTime());
      put("cpu_time", run.GetAdjustedCPUTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  Figures* figures_;
};

inline Figures RunFigures() {
  Figures figures;
  FigureReporter reporter(&figures);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return figures;
}

// The ratio of two medians beside the ratios of their extremes (best against best, worst against worst).
inline std::string RatioOf(const Figure& ours, const Figure& peer) {
  if (!ours.Valid() || !peer.Valid()) return "n/a";
  char s[96];
  std::snprintf(s, sizeof s, "%.2f (%.2f-%.2f)", ours.median / peer.median,
                peer.min > 0 ? ours.min / peer.min : 0, peer.max > 0 ? ours.max / peer.max : 0);
  return s;
}

// The machine's load when the figures were taken, for the summary line.
inline std::string Load() {
  double l1 = 0, l5 = 0, l15 = 0;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf %lf %lf", &l1, &l5, &l15) != 3) l1 = l5 = l15 = 0;
    std::fclose(f);
  }
  char s[64];
  std::snprintf(s, sizeof s, "load %.1f %.1f %.1f", l1, l5, l15);
  return s;
}

}  // namespace Bench
