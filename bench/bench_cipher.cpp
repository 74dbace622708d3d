// Body cipher throughput: our Rijndael-256 CBC beside libmcrypt's "rijndael-256" CBC on the same buffers.
// Both sides are keyed once, outside the timed loop; libmcrypt then runs its chain on (in place), ours
// restarts from the iv on every call as the game does, which costs it nothing extra. Before timing, both
// encipher and decipher one buffer from the same key and iv and must give the same bytes.
#include <benchmark/benchmark.h>
#include <mcrypt.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_spread.h"
#include "platform/crypto/rijndael.h"

namespace {

using Platform::Rijndael256;

std::array<uint8_t, 32> key = {};
std::array<uint8_t, 32> iv = {};

std::vector<uint8_t> Buffer(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 131 + 7);
  return v;
}

void Record(benchmark::State& state, double seconds, size_t bytes) {
  state.counters["MB/s"] = seconds > 0 ? static_cast<double>(bytes) / seconds / 1e6 : 0;
}

MCRYPT OpenMcrypt() {
  return mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr);
}

// Both sides agree on one buffer in both directions, or the figures mean nothing.
bool SameOutput(size_t n) {
  MCRYPT td = OpenMcrypt();
  if (td == nullptr) return false;
  const std::vector<uint8_t> plain = Buffer(n);
  std::array<uint8_t, 32> k = key, v = iv;
  std::vector<uint8_t> theirs = plain;
  mcrypt_generic_init(td, k.data(), 32, v.data());
  mcrypt_generic(td, theirs.data(), static_cast<int>(n));
  mcrypt_generic_deinit(td);
  const Rijndael256 cipher(key);
  std::vector<uint8_t> ours;
  cipher.EncryptCbc(iv, plain, ours);
  bool same = ours == theirs;
  v = iv;
  mcrypt_generic_init(td, k.data(), 32, v.data());
  mdecrypt_generic(td, theirs.data(), static_cast<int>(n));
  mcrypt_generic_deinit(td);
  mcrypt_module_close(td);
  std::vector<uint8_t> back;
  same = same && cipher.DecryptCbc(iv, ours, back) && back == theirs && back == plain;
  return same;
}

template <bool kEncrypt>
void BM_Ours(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  const Rijndael256 cipher(key);
  const std::vector<uint8_t> in = Buffer(n);
  std::vector<uint8_t> out;
  out.reserve(n);
  size_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if constexpr (kEncrypt) {
      cipher.EncryptCbc(iv, in, out);
    } else {
      cipher.DecryptCbc(iv, in, out);
    }
    benchmark::DoNotOptimize(out.data());
    bytes += n;
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Record(state, secs, bytes);
}

template <bool kEncrypt>
void BM_Mcrypt(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  MCRYPT td = OpenMcrypt();
  if (td == nullptr) {
    state.SkipWithError("libmcrypt has no rijndael-256");
    return;
  }
  std::vector<uint8_t> work = Buffer(n);
  std::array<uint8_t, 32> k = key, v = iv;
  mcrypt_generic_init(td, k.data(), 32, v.data());  // keyed once
  size_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if constexpr (kEncrypt) {
      mcrypt_generic(td, work.data(), static_cast<int>(n));
    } else {
      mdecrypt_generic(td, work.data(), static_cast<int>(n));
    }
    benchmark::DoNotOptimize(work.data());
    bytes += n;
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  mcrypt_generic_deinit(td);
  mcrypt_module_close(td);
  Record(state, secs, bytes);
}

BENCHMARK(BM_Ours<true>)->Name("encrypt/ours")->Arg(32)->Arg(1024)->Arg(65536)->Apply(Bench::WithSpread);
BENCHMARK(BM_Mcrypt<true>)->Name("encrypt/mcrypt")->Arg(32)->Arg(1024)->Arg(65536)->Apply(Bench::WithSpread);
BENCHMARK(BM_Ours<false>)->Name("decrypt/ours")->Arg(32)->Arg(1024)->Arg(65536)->Apply(Bench::WithSpread);
BENCHMARK(BM_Mcrypt<false>)->Name("decrypt/mcrypt")->Arg(32)->Arg(1024)->Arg(65536)->Apply(Bench::WithSpread);

}  // namespace

int main(int argc, char** argv) {
  for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>('A' + i % 26);
  for (size_t i = 0; i < iv.size(); ++i) iv[i] = static_cast<uint8_t>('0' + i % 10);
  for (size_t n : {32, 1024, 65536}) {
    if (!SameOutput(n)) {
      std::fprintf(stderr, "ours and libmcrypt differ at %zu bytes\n", n);
      return 1;
    }
  }
  Bench::Initialize(&argc, argv);
  const Bench::Figures results = Bench::RunFigures();
  std::printf(
      "\nMB/s of the thread's CPU time, median (min-max) of %d interleaved repetitions, %s; outputs "
      "checked equal\n",
      results.Repetitions(), Bench::Load().c_str());
  std::printf("%-8s %8s %-22s %-22s %s\n", "dir", "bytes", "ours MB/s", "mcrypt MB/s", "ratio");
  for (const char* dir : {"encrypt", "decrypt"}) {
    for (const char* n : {"32", "1024", "65536"}) {
      // One buffer per iteration: the rate is its size over the CPU time (ns), the slowest repetition
      // giving the lowest rate.
      const double bytes = std::atof(n);
      const auto rate = [&](const std::string& name) {
        const Bench::Figure ns = results.Get(name, "cpu_time");
        if (!ns.Valid()) return Bench::Figure{};
        return Bench::Figure{bytes * 1e3 / ns.median, bytes * 1e3 / ns.max, bytes * 1e3 / ns.min};
      };
      const Bench::Figure ours = rate(std::string(dir) + "/ours/" + n),
                          peer = rate(std::string(dir) + "/mcrypt/" + n);
      if (ours.Valid() && peer.Valid())
        std::printf("%-8s %8s %-22s %-22s %s\n", dir, n, ours.Show().c_str(), peer.Show().c_str(),
                    Bench::RatioOf(ours, peer).c_str());
    }
  }
  return 0;
}
