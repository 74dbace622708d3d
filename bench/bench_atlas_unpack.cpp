// Atlas block unpack throughput (MB/s of pixels produced) beside LZ4's decompression of the same pixel
// data and beside a plain memcpy of it.
#include <benchmark/benchmark.h>
#include <lz4.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "framework/draw/atlas_file.h"
#include "framework/draw/atlas_writer.h"
#include "bench_spread.h"

namespace {

// A 1024 x 1024 ARGB32 sprite sheet: transparent margins, flat fills, gradients and some noise.
const std::vector<uint8_t>& Pixels() {
  static const std::vector<uint8_t> px = [] {
    std::vector<uint8_t> p(1024 * 1024 * 4, 0);
    // The fixed seed gives the same sheet on every run, which keeps the packed sizes comparable.
    std::mt19937 rng(3);
    for (int cell = 0; cell < 64; ++cell) {
      const int cx = (cell % 8) * 128, cy = (cell / 8) * 128;
      // Each of the 64 cells is 128 pixels square, and the loops fill only 8 to 119, leaving an
      // 8-pixel border of zeros around the cell.
      for (int y = 8; y < 120; ++y) {
        for (int x = 8; x < 120; ++x) {
          // Row times 1024 plus column, at four bytes a pixel. The first pixel of cell 9 is row
          // 136, column 136: (136 * 1024 + 136) * 4 = 557,600.
          uint8_t* t = &p[((cy + y) * 1024 + cx + x) * 4];
          const int kind = cell % 4;
          t[0] = 255;
          // Kind 0 is flat, kind 1 varies along both axes, kind 2 along x only, and kind 3 adds
          // noise from 100 to 115 in the last byte. The doubled coordinates reach 238 at most, so
          // they fit a byte.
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

void Rate(benchmark::State& state) {
  // Counts the unpacked bytes, so the rates compare pixels produced whatever size each format
  // packs to.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Pixels().size()));
}

// Both sides must give back the sheet they were handed, byte for byte, or their speeds mean nothing.
template <typename Bytes>
bool Same(const Bytes& out) {
  // A template because LZ4 works on char buffers and the others on uint8_t. The sizes are compared
  // first, so memcmp stays within both buffers.
  const auto& px = Pixels();
  return out.size() == px.size() && std::memcmp(out.data(), px.data(), px.size()) == 0;
}

void BM_OurUnpack(benchmark::State& state) {
  const auto block = Qv::AtlasWriter::PackBlock(Pixels());
  std::vector<uint8_t> out;
  std::string error;
  size_t consumed = 0;
  if (!Qv::AtlasFile::UnpackBlock(block, out, consumed, error) || !Same(out))
    return state.SkipWithError(("our unpack does not give the sheet back: " + error).c_str());
  // Empties the result of the trial run, so the check after the loop can pass only on what the
  // timed calls produced. The capacity stays, so the first timed call need not grow the buffer.
  out.clear();
  for (auto _ : state) {
    Qv::AtlasFile::UnpackBlock(block, out, consumed, error);
    benchmark::DoNotOptimize(out.data());
  }
  if (!Same(out)) return state.SkipWithError("our unpack went wrong while timed");
  state.counters["packed/raw"] = static_cast<double>(block.size()) / static_cast<double>(Pixels().size());
  Rate(state);
}

void BM_Lz4Decompress(benchmark::State& state) {
  const auto& px = Pixels();
  // The bound is LZ4's worst case for this input size, so compression cannot fail for want of
  // room.
  std::vector<char> packed(static_cast<size_t>(LZ4_compressBound(static_cast<int>(px.size()))));
  const int n = LZ4_compress_default(reinterpret_cast<const char*>(px.data()), packed.data(),
                                     static_cast<int>(px.size()), static_cast<int>(packed.size()));
  std::vector<char> out(px.size());
  if (LZ4_decompress_safe(packed.data(), out.data(), n, static_cast<int>(out.size())) !=
          static_cast<int>(px.size()) ||
      !Same(out))
    return state.SkipWithError("LZ4 does not give the sheet back");
  // Overwrites the trial result for the same reason as the clear in BM_OurUnpack; the size stays
  // because LZ4 writes into existing storage.
  std::fill(out.begin(), out.end(), 0);
  for (auto _ : state) {
    const int got = LZ4_decompress_safe(packed.data(), out.data(), n, static_cast<int>(out.size()));
    benchmark::DoNotOptimize(got);
  }
  if (!Same(out)) return state.SkipWithError("LZ4 went wrong while timed");
  state.counters["packed/raw"] = static_cast<double>(n) / static_cast<double>(px.size());
  Rate(state);
}

void BM_Memcpy(benchmark::State& state) {
  const auto& px = Pixels();
  std::vector<uint8_t> out(px.size());
  for (auto _ : state) {
    std::memcpy(out.data(), px.data(), px.size());
    benchmark::DoNotOptimize(out.data());
  }
  if (!Same(out)) return state.SkipWithError("memcpy went wrong");
  Rate(state);
}

BENCHMARK(BM_OurUnpack)->Unit(benchmark::kMillisecond)->Apply(Bench::WithSpread);
BENCHMARK(BM_Lz4Decompress)->Unit(benchmark::kMillisecond)->Apply(Bench::WithSpread);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->Apply(Bench::WithSpread);

}  // namespace

int main(int argc, char** argv) {
  Bench::Initialize(&argc, argv);
  const Bench::Figures f = Bench::RunFigures();
  // MB/s of pixels produced from the thread's CPU time (the machine is shared), median (min-max) of the
  // interleaved repetitions.
  const double mb = static_cast<double>(Pixels().size()) / 1e6;
  const auto rate = [&](const char* name) {
    // A missing or zero time gives a rate of 0 instead of a division by zero. Max and min swap
    // because the longest time is the lowest rate. The sheet is about 4.19 MB, so 2 ms comes to
    // about 2097 MB/s.
    const Bench::Figure ms = f.Get(name, "cpu_time");
    return Bench::Figure{ms.median > 0 ? mb / (ms.median / 1e3) : 0, ms.max > 0 ? mb / (ms.max / 1e3) : 0,
                         ms.min > 0 ? mb / (ms.min / 1e3) : 0};
  };
  const Bench::Figure ours = rate("BM_OurUnpack"), lz4 = rate("BM_Lz4Decompress"), copy = rate("BM_Memcpy");
  std::printf("\natlas block unpack, MB/s of CPU time, median (min-max) of %d, %s:\n", f.Repetitions(),
              Bench::Load().c_str());
  std::printf("  ours %s, LZ4 %s, memcpy %s\n", ours.Show("%.0f").c_str(), lz4.Show("%.0f").c_str(),
              copy.Show("%.0f").c_str());
  // These are ratios of rates, not times, so a value above 1 means our unpack is the faster side.
  std::printf("  ours / LZ4 %s, ours / memcpy %s\n", Bench::RatioOf(ours, lz4).c_str(),
              Bench::RatioOf(ours, copy).c_str());
  return 0;
}
