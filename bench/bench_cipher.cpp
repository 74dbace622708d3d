// Body cipher throughput: our Rijndael-256 CBC beside libmcrypt's "rijndael-256" CBC on the same buffers.
#include <benchmark/benchmark.h>
#include <mcrypt.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/crypto/rijndael.h"

namespace {

using Platform::Rijndael256;

std::array<uint8_t, 32> key = {};
std::array<uint8_t, 32> iv = {};
std::map<std::string, double> mb_per_s;

std::vector<uint8_t> Buffer(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 131 + 7);
  return v;
}

void Record(benchmark::State& state, const std::string& name, double seconds, size_t bytes) {
  const double rate = seconds > 0 ? static_cast<double>(bytes) / seconds / 1e6 : 0;
  mb_per_s[name] = rate;
  state.counters["MB/s"] = rate;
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
  Record(state, std::string(kEncrypt ? "encrypt/" : "decrypt/") + "ours/" + std::to_string(n), secs, bytes);
}

template <bool kEncrypt>
void BM_Mcrypt(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  MCRYPT td =
      mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr);
  if (td == nullptr) {
    state.SkipWithError("libmcrypt has no rijndael-256");
    return;
  }
  const std::vector<uint8_t> in = Buffer(n);
  std::vector<uint8_t> work(n);
  std::array<uint8_t, 32> k = key, v = iv;
  size_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // libmcrypt can only restart the chain from an iv through init, which also re-keys; that cost is part of
    // each of its calls, so compare at 64 KiB for throughput.
    work.assign(in.begin(), in.end());
    mcrypt_generic_init(td, k.data(), 32, v.data());
    if constexpr (kEncrypt) {
      mcrypt_generic(td, work.data(), static_cast<int>(n));
    } else {
      mdecrypt_generic(td, work.data(), static_cast<int>(n));
    }
    mcrypt_generic_deinit(td);
    benchmark::DoNotOptimize(work.data());
    bytes += n;
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  mcrypt_module_close(td);
  Record(state, std::string(kEncrypt ? "encrypt/" : "decrypt/") + "mcrypt/" + std::to_string(n), secs, bytes);
}

BENCHMARK(BM_Ours<true>)->Arg(32)->Arg(1024)->Arg(65536);
BENCHMARK(BM_Mcrypt<true>)->Arg(32)->Arg(1024)->Arg(65536);
BENCHMARK(BM_Ours<false>)->Arg(32)->Arg(1024)->Arg(65536);
BENCHMARK(BM_Mcrypt<false>)->Arg(32)->Arg(1024)->Arg(65536);

}  // namespace

int main(int argc, char** argv) {
  for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>('A' + i % 26);
  for (size_t i = 0; i < iv.size(); ++i) iv[i] = static_cast<uint8_t>('0' + i % 10);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%-8s %8s %12s %12s %8s\n", "dir", "bytes", "ours MB/s", "mcrypt MB/s", "ratio");
  for (const char* dir : {"encrypt", "decrypt"}) {
    for (const char* n : {"32", "1024", "65536"}) {
      const double ours = mb_per_s[std::string(dir) + "/ours/" + n];
      const double peer = mb_per_s[std::string(dir) + "/mcrypt/" + n];
      if (ours > 0 && peer > 0)
        std::printf("%-8s %8s %12.1f %12.1f %8.2f\n", dir, n, ours, peer, ours / peer);
    }
  }
  return 0;
}
