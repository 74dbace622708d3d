// Master data: the whole work from the downloaded file to ready tables (descramble, gunzip, parse into
// rows, build the tables) beside gunzip (zlib) plus simdjson's DOM parse of the same file, the fastest
// parse the library offers, which still leaves the rows and tables to do. The parse alone is also shown
// beside simdjson's parse of the text. Before timing, both sides must agree on the file: the same text
// out of gunzip, and our row counts equal to the DOM's array lengths.
#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_median.h"
#include "data/asset/asset_secret_code.h"
#include "data/master/master_data.h"
#include "data/master/master_parser.h"
#include "tools/content/master_content.h"

namespace {

// A file of realistic size: a few hundred characters, stages, quests and some thousands of texts.
const std::string& Text() {
  static const std::string text = MasterContent::BuildJson({40});
  return text;
}

const std::vector<uint8_t>& File() {
  static const std::vector<uint8_t> file = MasterContent::EncodeFile(Text(), false);
  return file;
}

// The gzip stream inside the file (the scramble undone once, outside the timing).
const std::vector<uint8_t>& Gzip() {
  static const std::vector<uint8_t> gz = [] {
    std::vector<uint8_t> b = File();
    Asset::SecretCode::Revert(std::span<uint8_t>(b));
    return b;
  }();
  return gz;
}

bool Gunzip(const std::vector<uint8_t>& gz, std::string& out) {
  z_stream zs{};
  if (inflateInit2(&zs, 15 + 16) != Z_OK) return false;
  out.resize(Text().size() + 64);  // the peer is told the size; ours finds it out
  zs.next_in = const_cast<Bytef*>(gz.data());
  zs.avail_in = static_cast<uInt>(gz.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  inflateEnd(&zs);
  return rc == Z_STREAM_END;
}

void SetBytes(benchmark::State& state, std::chrono::steady_clock::time_point start) {
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(Text().size());
  state.counters["MB/s"] = secs > 0 ? bytes / secs / 1e6 : 0;
  state.counters["ms"] = state.iterations() > 0 ? secs * 1e3 / static_cast<double>(state.iterations()) : 0;
}

void BM_OursWhole(benchmark::State& state) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const bool ok = MasterData::InitFromFileNow(File(), false, Platform::SystemLanguage::JAPANESE);
    if (!ok) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(ok);
  }
  SetBytes(state, start);
}

void BM_PeerWhole(benchmark::State& state) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // A new parser and text buffer each time, as ours makes them: the game decodes one file per start.
    simdjson::dom::parser parser;
    std::string text;
    std::vector<uint8_t> bytes = File();  // the same copy ours makes of the download
    Asset::SecretCode::Revert(std::span<uint8_t>(bytes));
    if (!Gunzip(bytes, text)) state.SkipWithError("gunzip failed");
    simdjson::dom::element doc;
    if (parser.parse(text).get(doc)) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(doc);
  }
  SetBytes(state, start);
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
  SetBytes(state, start);
}

void BM_PeerParse(benchmark::State& state) {
  const std::string& text = Text();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    simdjson::dom::parser parser;  // new each time, as ours
    simdjson::dom::element doc;
    if (parser.parse(text).get(doc)) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(doc);
  }
  SetBytes(state, start);
}

BENCHMARK(BM_OursWhole)->Name("whole/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerWhole)->Name("whole/gunzip+simdjson")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursParse)->Name("parse/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerParse)->Name("parse/simdjson")->Unit(benchmark::kMillisecond);

// Both sides read the same file the same way.
bool SameOutput() {
  std::string text;
  if (!Gunzip(Gzip(), text) || text != Text()) return false;
  MasterData::MasterDatas datas;
  std::string error;
  if (!MasterParser::Parse(text, datas, error)) {
    std::fprintf(stderr, "our parse: %s\n", error.c_str());
    return false;
  }
  simdjson::dom::parser parser;
  simdjson::dom::element doc;
  if (parser.parse(text).get(doc)) return false;
  const struct {
    const char* key;
    size_t rows;
  } tables[] = {{"Chara", datas.Chara.size()},   {"TextSystem", datas.TextSystem.size()},
                {"Stages", datas.Stages.size()}, {"Quests", datas.Quests.size()},
                {"Gachas", datas.Gachas.size()}, {"StageDetail", datas.StageDetail.size()}};
  for (const auto& t : tables) {
    simdjson::dom::array a;
    if (doc[t.key].get_array().get(a) || a.size() != t.rows) return false;
  }
  std::printf("master text of %zu bytes (file %zu): %zu charas, %zu texts, %zu stages\n", text.size(),
              File().size(), datas.Chara.size(), datas.TextSystem.size(), datas.Stages.size());
  return MasterData::InitFromFileNow(File(), false, Platform::SystemLanguage::JAPANESE);
}

}  // namespace

int main(int argc, char** argv) {
  if (!SameOutput()) {
    std::fprintf(stderr, "the two sides do not read the same file\n");
    return 1;
  }
  Bench::Initialize(&argc, argv);
  const Bench::Results r = Bench::Run();
  std::printf("\nmedians of %d repetitions; simdjson builds on %s\n", r.Repetitions(),
              simdjson::get_active_implementation()->name().c_str());
  std::printf("%-34s %10s %10s\n", "", "ms", "MB/s");
  for (const char* name : {"whole/ours", "whole/gunzip+simdjson", "parse/ours", "parse/simdjson"}) {
    std::printf("%-34s %10.3f %10.1f\n", name, r.Get(name, "ms"), r.Get(name, "MB/s"));
  }
  const double whole = r.Get("whole/gunzip+simdjson", "ms");
  const double parse = r.Get("parse/simdjson", "ms");
  if (whole > 0 && parse > 0) {
    std::printf("ours whole / (gunzip + simdjson): %.2f (goal 1.5 or less)\n",
                r.Get("whole/ours", "ms") / whole);
    std::printf("ours parse / simdjson parse:      %.2f\n", r.Get("parse/ours", "ms") / parse);
  }
  return 0;
}
