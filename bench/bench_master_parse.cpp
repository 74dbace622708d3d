// The master-data parse: our streaming read of the JSON text straight into the row records beside a
// plain nlohmann::json document parse of the same text (which still leaves the mapping to rows to do),
// and the whole decode of the downloaded file (descramble, gunzip, parse, build the tables).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/master/master_data.h"
#include "data/master/master_parser.h"
#include "tools/content/master_content.h"

namespace {

// A file of realistic size: a few hundred characters, stages, quests and some thousands of texts.
const std::string& Text() {
  static const std::string text = MasterContent::BuildJson({40});
  return text;
}

std::map<std::string, double> g_bytes_per_s;

void Record(benchmark::State& state, const char* name, std::chrono::steady_clock::time_point start) {
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(Text().size());
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  if (secs > 0) g_bytes_per_s[name] = bytes / secs;
}

void BM_OursParse(benchmark::State& state) {
  const std::string& text = Text();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    MasterData::MasterDatas datas;
    std::string error;
    const bool ok = MasterParser::Parse(text, datas, error);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(datas.Chara.data());
  }
  Record(state, "ours", start);
}

void BM_NlohmannDomParse(benchmark::State& state) {
  const std::string& text = Text();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    benchmark::DoNotOptimize(j.is_discarded());
  }
  Record(state, "nlohmann", start);
}

void BM_OursWholeDecode(benchmark::State& state) {
  const std::vector<uint8_t> file = MasterContent::EncodeFile(Text(), false);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    std::vector<uint8_t> bytes = file;
    MasterData::MasterDatas datas;
    std::string error;
    const bool ok = MasterData::Decode(bytes, false, datas, error);
    benchmark::DoNotOptimize(ok);
  }
  Record(state, "decode", start);
}

BENCHMARK(BM_OursParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannDomParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursWholeDecode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  {
    MasterData::MasterDatas datas;
    std::string error;
    const bool ok = MasterParser::Parse(Text(), datas, error);
    std::printf("master text of %zu bytes: %zu charas, %zu texts, %zu stages; parse %s\n", Text().size(),
                datas.Chara.size(), datas.TextSystem.size(), datas.Stages.size(), ok ? "ok" : error.c_str());
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double ours = g_bytes_per_s["ours"];
  const double peer = g_bytes_per_s["nlohmann"];
  if (ours > 0 && peer > 0) {
    std::printf("\n%-22s %12s\n", "", "MB/s");
    std::printf("%-22s %12.1f\n", "ours (text to rows)", ours / 1e6);
    std::printf("%-22s %12.1f\n", "nlohmann DOM parse", peer / 1e6);
    std::printf("%-22s %12.1f\n", "ours whole decode", g_bytes_per_s["decode"] / 1e6);
    std::printf("ratio ours / nlohmann DOM: %.2f (above 1: ours is faster)\n", ours / peer);
  }
  return 0;
}
