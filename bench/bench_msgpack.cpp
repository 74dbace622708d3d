// Record encode and decode per second: our formatters beside msgpack-c's own object API (MSGPACK_DEFINE_MAP,
// pack, unpack + convert) on the same records, which both encode to the same bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <msgpack.hpp>

#include "bench_median.h"
#include "net/records/common_records.h"
#include "net/wire/serializer.h"

namespace {

using Network::Api;
using Network::Wire::MessagePackSerializer;

struct PeerChara {
  int32_t uid = 0, cid = 0, sid = 0, slv = 0, kp = 0, tkp = 0, sdw = 0, spd = 0, jmp = 0, fly = 0;
  bool lck = false, isnew = false;
  MSGPACK_DEFINE_MAP(uid, cid, sid, slv, kp, tkp, sdw, spd, jmp, fly, lck, isnew)
};
struct PeerQvCoin {
  int32_t pay = 0, ads = 0, free = 0;
  MSGPACK_DEFINE_MAP(pay, ads, free)
};
struct PeerMoney {
  int32_t qty = 0;
  MSGPACK_DEFINE_MAP(qty)
};
struct PeerReceive {
  std::vector<PeerChara> charas;
  std::vector<PeerQvCoin> qv_coin;
  std::vector<PeerMoney> money;
  std::vector<int32_t> title_ids;
  MSGPACK_DEFINE_MAP(charas, qv_coin, money, title_ids)
};

constexpr int kCharas = 10;

Api::CommonReceiveResultData Ours() {
  Api::CommonReceiveResultData r;
  for (int i = 0; i < kCharas; ++i) {
    Api::CommonCharaResultData c;
    c.uid = 100000 + i;
    c.cid = 10 + i;
    c.sid = i;
    c.slv = 3;
    c.kp = 1500 * i;
    c.tkp = 40000 + i;
    c.sdw = c.spd = c.jmp = c.fly = i % 7;
    c.lck = i % 2 == 0;
    c.isnew = i % 3 == 0;
    r.charas.push_back(c);
  }
  r.qv_coin.push_back({1200, 30, 500});
  r.money.push_back({987654});
  r.title_ids = {1, 2, 300};
  return r;
}

PeerReceive Peer() {
  const Api::CommonReceiveResultData o = Ours();
  PeerReceive p;
  for (const auto& c : o.charas) {
    p.charas.push_back({c.uid, c.cid, c.sid, c.slv, c.kp, c.tkp, c.sdw, c.spd, c.jmp, c.fly, c.lck, c.isnew});
  }
  p.qv_coin.push_back({1200, 30, 500});
  p.money.push_back({987654});
  p.title_ids = o.title_ids;
  return p;
}

void Record(benchmark::State& state, std::chrono::steady_clock::time_point start) {
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["records/s"] = secs > 0 ? static_cast<double>(state.iterations()) / secs : 0;
}

void BM_OursEncode(benchmark::State& state) {
  const Api::CommonReceiveResultData r = Ours();
  std::vector<uint8_t> out;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    MessagePackSerializer::Serialize(r, out);
    benchmark::DoNotOptimize(out.data());
  }
  Record(state, start);
}

void BM_PeerEncode(benchmark::State& state) {
  const PeerReceive r = Peer();
  msgpack::sbuffer out;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    out.clear();
    msgpack::pack(out, r);
    benchmark::DoNotOptimize(out.data());
  }
  Record(state, start);
}

void BM_OursDecode(benchmark::State& state) {
  const std::vector<uint8_t> bytes = MessagePackSerializer::Serialize(Ours());
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    auto r = MessagePackSerializer::Deserialize<Api::CommonReceiveResultData>(bytes);
    benchmark::DoNotOptimize(r);
  }
  Record(state, start);
}

void BM_PeerDecode(benchmark::State& state) {
  msgpack::sbuffer buf;
  msgpack::pack(buf, Peer());
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const msgpack::object_handle oh = msgpack::unpack(buf.data(), buf.size());
    PeerReceive r;
    oh.get().convert(r);
    benchmark::DoNotOptimize(r);
  }
  Record(state, start);
}

BENCHMARK(BM_OursEncode)->Name("encode/ours");
BENCHMARK(BM_PeerEncode)->Name("encode/msgpack-c");
BENCHMARK(BM_OursDecode)->Name("decode/ours");
BENCHMARK(BM_PeerDecode)->Name("decode/msgpack-c");

}  // namespace

int main(int argc, char** argv) {
  msgpack::sbuffer peer;
  msgpack::pack(peer, Peer());
  const std::vector<uint8_t> ours = MessagePackSerializer::Serialize(Ours());
  const bool same = ours.size() == peer.size() &&
                    std::equal(ours.begin(), ours.end(), peer.data(),
                               [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); });
  std::printf("record of %zu bytes; both encodings identical: %s\n", ours.size(), same ? "yes" : "NO");

  if (!same) return 1;
  Bench::Initialize(&argc, argv);
  const Bench::Results results = Bench::Run();
  std::printf("\nmedians of %d repetitions\n%-8s %14s %14s %8s\n", results.Repetitions(), "op", "ours rec/s",
              "msgpack-c rec/s", "ratio");
  for (const char* op : {"encode", "decode"}) {
    const double o = results.Get(std::string(op) + "/ours", "records/s");
    const double p = results.Get(std::string(op) + "/msgpack-c", "records/s");
    if (o > 0 && p > 0) std::printf("%-8s %14.0f %14.0f %8.2f\n", op, o, p, o / p);
  }
  return 0;
}
