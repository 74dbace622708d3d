// Record encode and decode per second: our formatters beside msgpack-c's own object API (MSGPACK_DEFINE_MAP,
// pack, unpack + convert) on the same records, which both encode to the same bytes and decode back to the
// same records. Rates are from the thread's CPU time (the machine is shared): median (min-max) of the
// interleaved repetitions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <tuple>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <msgpack.hpp>

#include "bench_spread.h"
#include "net/records/common_records.h"
#include "net/wire/serializer.h"

namespace {

using Network::Api;
using Network::Wire::MessagePackSerializer;

// Encodes and decodes one fixed record through two libraries, and times them only after proving
// that they agree. Ours and Peer build the same values in each side's types; main compares the
// encoded bytes, SameDecode compares the decoded fields, and a mismatch ends the program before
// any benchmark runs. Every iteration handles exactly one record, which lets main turn time into a
// rate. The peer structs write their member names as map keys in the order listed, so renaming or
// reordering a member changes the bytes and fails the check.
struct PeerChara {
  int32_t uid = 0, cid = 0, sid = 0, slv = 0, kp = 0, tkp = 0, sdw = 0, spd = 0, jmp = 0, fly = 0;
  bool lck = false, isnew = false;
  MSGPACK_DEFINE_MAP(uid, cid, sid, slv, kp, tkp, sdw, spd, jmp, fly, lck, isnew)
};
// Filled by position in Peer, so the order pay, ads, free matters there as well as in the
// encoding.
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

// Uses no outside state, so every call gives an equal record, and the checks and benchmarks can
// each build their own.
Api::CommonReceiveResultData Ours() {
  Api::CommonReceiveResultData r;
  for (int i = 0; i < kCharas; ++i) {
    Api::CommonCharaResultData c;
    c.uid = 100000 + i;
    c.cid = 10 + i;
    c.sid = i;
    c.slv = 3;
    // The values vary in encoded length: kp is 0 for the first row, which takes one byte, and 1500
    // for the second, which takes three.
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

// Characters and titles are copied from Ours, but the coin and money values are written out again.
// A change to those in Ours must be repeated here, or the byte comparison in main fails.
PeerReceive Peer() {
  const Api::CommonReceiveResultData o = Ours();
  PeerReceive p;
  for (const auto& c : o.charas) {
    // Positional: the order must follow the member declarations of PeerChara. Most are int32_t, so
    // a swapped pair would still compile.
    p.charas.push_back({c.uid, c.cid, c.sid, c.slv, c.kp, c.tkp, c.sdw, c.spd, c.jmp, c.fly, c.lck, c.isnew});
  }
  p.qv_coin.push_back({1200, 30, 500});
  p.money.push_back({987654});
  p.title_ids = o.title_ids;
  return p;
}

// One record's fields as plain tuples, so both sides' decodes compare field by field.
using Flat = std::tuple<std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                               int32_t, int32_t, int32_t, bool, bool>>,
                        std::vector<std::tuple<int32_t, int32_t, int32_t>>, std::vector<int32_t>,
                        std::vector<int32_t>>;

// Works for both record types because their members share the same names. A new field has to be
// added here too, or SameDecode will not compare it.
template <typename R>
Flat Flatten(const R& r) {
  Flat f;
  for (const auto& c : r.charas)
    std::get<0>(f).emplace_back(c.uid, c.cid, c.sid, c.slv, c.kp, c.tkp, c.sdw, c.spd, c.jmp, c.fly, c.lck,
                                c.isnew);
  for (const auto& q : r.qv_coin) std::get<1>(f).emplace_back(q.pay, q.ads, q.free);
  for (const auto& m : r.money) std::get<2>(f).push_back(m.qty);
  std::get<3>(f) = r.title_ids;
  return f;
}

// Both decoders, from the same bytes, must give back the record that was written.
bool SameDecode() {
  const std::vector<uint8_t> bytes = MessagePackSerializer::Serialize(Ours());
  const auto ours = MessagePackSerializer::Deserialize<Api::CommonReceiveResultData>(bytes);
  // A successful status is not enough: the value is dereferenced below, so an empty one counts as
  // failure.
  if (!ours.Ok() || !ours.value) return false;
  // The handle owns the memory behind the unpacked object, so it must live until convert has
  // filled the peer record.
  const msgpack::object_handle oh =
      msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  PeerReceive peer;
  oh.get().convert(peer);
  const Flat want = Flatten(Ours());
  // The size test makes sure the comparison covered all ten characters and not empty lists.
  return Flatten(*ours.value) == want && Flatten(peer) == want && std::get<0>(want).size() == kCharas;
}

void BM_OursEncode(benchmark::State& state) {
  const Api::CommonReceiveResultData r = Ours();
  // Declared outside the loop, so one buffer serves all iterations, like the sbuffer on the peer's
  // side.
  std::vector<uint8_t> out;
  for (auto _ : state) {
    MessagePackSerializer::Serialize(r, out);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_PeerEncode(benchmark::State& state) {
  const PeerReceive r = Peer();
  msgpack::sbuffer out;
  for (auto _ : state) {
    // pack appends, so without this the buffer would grow with every iteration. Clearing keeps the
    // allocated memory.
    out.clear();
    msgpack::pack(out, r);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_OursDecode(benchmark::State& state) {
  // Encoded once before the loop, so only decoding is timed.
  const std::vector<uint8_t> bytes = MessagePackSerializer::Serialize(Ours());
  for (auto _ : state) {
    auto r = MessagePackSerializer::Deserialize<Api::CommonReceiveResultData>(bytes);
    if (!r.Ok()) return state.SkipWithError("our decode failed");
    benchmark::DoNotOptimize(r);
  }
}

void BM_PeerDecode(benchmark::State& state) {
  msgpack::sbuffer buf;
  msgpack::pack(buf, Peer());
  for (auto _ : state) {
    // Both steps are timed, unpacking into a generic object and converting it to the struct, since
    // our decoder also ends with a typed record.
    const msgpack::object_handle oh = msgpack::unpack(buf.data(), buf.size());
    PeerReceive r;
    oh.get().convert(r);
    benchmark::DoNotOptimize(r);
  }
}

BENCHMARK(BM_OursEncode)->Name("encode/ours")->Apply(Bench::WithSpread);
BENCHMARK(BM_PeerEncode)->Name("encode/msgpack-c")->Apply(Bench::WithSpread);
BENCHMARK(BM_OursDecode)->Name("decode/ours")->Apply(Bench::WithSpread);
BENCHMARK(BM_PeerDecode)->Name("decode/msgpack-c")->Apply(Bench::WithSpread);

}  // namespace

int main(int argc, char** argv) {
  msgpack::sbuffer peer;
  msgpack::pack(peer, Peer());
  const std::vector<uint8_t> ours = MessagePackSerializer::Serialize(Ours());
  // Sizes are compared first because std::equal gets no end for the peer's data and would read
  // past a shorter buffer. The cast matters where char is signed: byte 218 would otherwise compare
  // as -38.
  const bool same = ours.size() == peer.size() &&
                    std::equal(ours.begin(), ours.end(), peer.data(),
                               [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); });
  const bool decoded = SameDecode();
  std::printf("record of %zu bytes; both encodings identical: %s; both decodes give the record back: %s\n",
              ours.size(), same ? "yes" : "NO", decoded ? "yes" : "NO");
  if (!same || !decoded) return 1;
  Bench::Initialize(&argc, argv);
  const Bench::Figures f = Bench::RunFigures();
  std::printf("\nthousand records per CPU second, median (min-max) of %d, %s\n", f.Repetitions(),
              Bench::Load().c_str());
  // A record per iteration: the rate is the inverse of the CPU time (ns), so the slowest repetition
  // gives the lowest rate.
  const auto rate = [&](const std::string& name) {
    // Times are in nanoseconds, so 1e6 / ns gives thousands of records per second: 2000 ns becomes
    // 500.
    const Bench::Figure ns = f.Get(name, "cpu_time");
    // An empty figure stays invalid, so the loop below prints no row for that operation.
    if (!ns.Valid()) return Bench::Figure{};
    return Bench::Figure{1e6 / ns.median, 1e6 / ns.max, 1e6 / ns.min};
  };
  for (const char* op : {"encode", "decode"}) {
    const Bench::Figure o = rate(std::string(op) + "/ours"), p = rate(std::string(op) + "/msgpack-c");
    if (o.Valid() && p.Valid())
      std::printf("%-8s ours %s  msgpack-c %s  ratio %s\n", op, o.Show("%.0f").c_str(),
                  p.Show("%.0f").c_str(), Bench::RatioOf(o, p).c_str());
  }
  return 0;
}
