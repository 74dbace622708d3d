// Atlas block unpack throughput (MB/s of pixels produced) beside LZ4's decompression of the same pixel
// data and beside a plain memcpy of it.
#include <benchmark/benchmark.h>
#include <lz4.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "framework/draw/atlas_file.h"
#include "framework/draw/atlas_writer.h"

namespace {

double g_ours = 0, g_lz4 = 0, g_memcpy = 0;

// A 1024 x 1024 ARGB32 sprite sheet: transparent margins, flat fills, gradients and some noise.
const std::vector<uint8_t>& Pixels() {
  static const std::vector<uint8_t> px = [] {
    std::vector<uint8_t> p(1024 * 1024 * 4, 0);
    std::mt19937 rng(3);
    for (int cell = 0; cell < 64; ++cell) {
      const int cx = (cell % 8) * 128, cy = (cell / 8) * 128;
      for (int y = 8; y < 120; ++y) {
        for (int x = 8; x < 120; ++x) {
          uint8_t* t = &p[((cy + y) * 1024 + cx + x) * 4];
          const int kind = cell % 4;
          t[0] = 255;
          t[1] = kind == 0 ? 200 : static_cast<uint8_t>(x * 2);
          t[2] = kind == 1 ? static_cast<uint8_t>(y * 2) : 80;
          t[3] = kind == 3 ? static_cast<uint8_t>(rng() & 0x0F) + 100 : 40;
        }
      }
    }
    return p;
  }();
  return px;
}

void Rate(benchmark::State& state, double&) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Pixels().size()));
}

void BM_OurUnpack(benchmark::State& state) {
  const auto block = Qv::AtlasWriter::PackBlock(Pixels());
  std::vector<uint8_t> out;
  std::string error;
  size_t consumed = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    Qv::AtlasFile::UnpackBlock(block, out, consumed, error);
    benchmark::DoNotOptimize(out.data());
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  g_ours = static_cast<double>(state.iterations()) * static_cast<double>(Pixels().size()) / s / 1e6;
  state.counters["ratio"] = static_cast<double>(block.size()) / static_cast<double>(Pixels().size());
  Rate(state, g_ours);
}

void BM_Lz4Decompress(benchmark::State& state) {
  const auto& px = Pixels();
  std::vector<char> packed(static_cast<size_t>(LZ4_compressBound(static_cast<int>(px.size()))));
  const int n = LZ4_compress_default(reinterpret_cast<const char*>(px.data()), packed.data(),
                                     static_cast<int>(px.size()), static_cast<int>(packed.size()));
  std::vector<char> out(px.size());
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const int got = LZ4_decompress_safe(packed.data(), out.data(), n, static_cast<int>(out.size()));
    benchmark::DoNotOptimize(got);
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  g_lz4 = static_cast<double>(state.iterations()) * static_cast<double>(px.size()) / s / 1e6;
  state.counters["ratio"] = static_cast<double>(n) / static_cast<double>(px.size());
  Rate(state, g_lz4);
}

void BM_Memcpy(benchmark::State& state) {
  const auto& px = Pixels();
  std::vector<uint8_t> out(px.size());
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    std::memcpy(out.data(), px.data(), px.size());
    benchmark::DoNotOptimize(out.data());
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  g_memcpy = static_cast<double>(state.iterations()) * static_cast<double>(px.size()) / s / 1e6;
  Rate(state, g_memcpy);
}

BENCHMARK(BM_OurUnpack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lz4Decompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf(
      "\natlas block unpack: ours %.0f MB/s, LZ4 %.0f MB/s, memcpy %.0f MB/s; ours / LZ4 %.2f, ours / memcpy "
      "%.2f\n",
      g_ours, g_lz4, g_memcpy, g_lz4 > 0 ? g_ours / g_lz4 : 0.0, g_memcpy > 0 ? g_ours / g_memcpy : 0.0);
  return 0;
}
