// Ae player costs beside their nearest peers:
//  - parsing a large generated file (MB/s) beside copying the same bytes (memcpy),
//  - Disp of a 300-layer screen beside queuing the same 300 quads straight through Qv::Sprite,
//  - one frame of 20 particle layers with full 1,024-particle rings beside a bare particle loop.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench_host.h"
#include "bench_spread.h"
#include "framework/ae/ae_layer_particle.h"
#include "framework/ae/ae_player.h"
#include "framework/ae/ae_reader.h"
#include "framework/ae/ae_writer.h"
#include "framework/draw/atlas.h"
#include "framework/draw/atlas_writer.h"
#include "framework/draw/draw_probe.h"
#include "framework/draw/graphic.h"
#include "framework/draw/sprite.h"
#include "framework/core/sys.h"
#include "platform/host/clock.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"

namespace {

// Builds a model and writes it to bytes through AeWriter. Every third layer gets kind 1 and the
// rest kind 0, and each holds one record per frame from 0 to records - 1. The 50 markers cover
// back-to-back ranges: 0-99, 100-199, up to 4900-4999.
std::vector<uint8_t> LargeFile(int layers, int records) {
  Qv::AeModel m;
  m.last_frame = 30000;
  for (int i = 0; i < 50; ++i) {
    m.markers.push_back({i * 100, i * 100 + 99});
    m.marker_names.push_back("marker" + std::to_string(i));
  }
  for (int i = 0; i < layers; ++i) {
    auto kind = static_cast<Qv::AeLayerKind>(i % 3 == 0 ? 1 : 0);
    auto l = Qv::AeMakeLayer("layer" + std::to_string(i), kind, 0, 30000, "");
    for (int k = 0; k < records; ++k) l.frames.push_back(Qv::AeMake2d(k, 0xFFFFFFFFu, k, k, 100, 0, 0, 100));
    m.layers.push_back(std::move(l));
  }
  return Qv::AeWriter::Write(m);
}

// Built once, on first use, so the parse, the memcpy and the MB figure in main all refer to the
// same bytes. main checks the counts read against 600 layers and 600 * 200 records, so a change to
// these arguments must be made there too.
const std::vector<uint8_t>& BigFile() {
  static const std::vector<uint8_t> bytes = LargeFile(600, 200);
  return bytes;
}

void BM_AeParse(benchmark::State& state) {
  const auto& bytes = BigFile();
  size_t layers = 0, records = 0;
  for (auto _ : state) {
    auto r = Qv::AeReader::Read(bytes, Qv::AeNoSprites{});
    if (!r.Ok()) return state.SkipWithError(r.error.c_str());
    layers = r.model->layers.size();
    // The sum restarts on each iteration, so the counter reports one file's records and not a
    // total over the whole run.
    records = 0;
    for (const auto& l : r.model->layers) records += l.frames.size();
    benchmark::DoNotOptimize(r.model);
  }
  state.counters["layers"] = static_cast<double>(layers);
  state.counters["records"] = static_cast<double>(records);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_AeParse)->Unit(benchmark::kMillisecond)->Apply(Bench::WithSpread);

void BM_PeerMemcpy(benchmark::State& state) {
  const auto& bytes = BigFile();
  std::vector<uint8_t> out(bytes.size());
  for (auto _ : state) {
    std::memcpy(out.data(), bytes.data(), bytes.size());
    benchmark::ClobberMemory();
  }
  // Compared after the loop, so the check adds nothing to the measured time.
  if (out != bytes) state.SkipWithError("memcpy went wrong");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PeerMemcpy)->Unit(benchmark::kMillisecond)->Apply(Bench::WithSpread);

// --- drawing: needs the renderer ---

bool StartGraphics() {
  // The static keeps the first result, so main and the drawing benchmarks share one start attempt,
  // and a failure is remembered rather than retried.
  static const bool ok = Bench::StartGraphics();
  return ok;
}

// One fully opaque white 64 x 64 texture with a single sprite named "s". Screen300 refers to that
// name in its layers, and SpriteFrame takes the same sprite by index 0. The static pointer keeps
// the atlas alive for the whole run.
std::shared_ptr<Qv::Atlas> BenchAtlas() {
  static std::shared_ptr<Qv::Atlas> atlas = [] {
    std::vector<uint8_t> argb(64 * 64 * 4, 255);
    std::vector<Qv::AtlasSpriteRecord> s = {
        Qv::AtlasWriter::MakeSprite("s", 32, 32, 0, 0, 32, 32, 0, 0, 64, 64)};
    return Qv::Atlas::Create(Qv::AtlasWriter::Write(1, 64, 64, argb, {}, s));
  }();
  return atlas;
}

// Lays the quads out in 20 columns, 90 apart, and rows 60 apart; the row comes from integer
// division. Record 45 is column 5, row 2: x = 5 * 90 - 900 = -450 and y = 2 * 60 - 500 = -380. The
// 80 and 50 are the size PeerQuads repeats, so both must change together.
Qv::AeFrameData BoxRecord(int i) {
  const float x = static_cast<float>(i % 20) * 90 - 900, y = static_cast<float>(i / 20) * 60 - 500;
  return Qv::AeMake2d(0, 0xFFFFFFFFu, x, y, 80, 0, 0, 50);
}

// Sends the model through the writer and the reader instead of handing it straight to the player,
// so the screen drawn comes from a real file image. Returns null when that file does not read,
// which callers test before use.
std::shared_ptr<Qv::AePlayer> Screen300() {
  Qv::AeModel m;
  m.last_frame = 1000;
  for (int i = 0; i < 300; ++i) {
    auto l = Qv::AeMakeLayer("l" + std::to_string(i), Qv::AeLayerKind::SPRITE, 0, 1000, "s");
    l.frames.push_back(BoxRecord(i));
    m.layers.push_back(std::move(l));
  }
  auto r = Qv::AeReader::Read(Qv::AeWriter::Write(m), Qv::AePlayer::Atlases{BenchAtlas()});
  if (!r.Ok()) return nullptr;
  auto player = Qv::AePlayer::Create(r.model, false);
  player->Play();
  return player;
}

void AeFrame(Qv::AePlayer& player) {
  Qv::Graphic::Update();
  player.Disp();
  // The layers run from 0 to 1000. Winding back once past 900 keeps all 300 of them inside their
  // range however many iterations the benchmark runs.
  if (player.Frame > 900) player.Frame = 0;
}

// Takes the positions from BoxRecord, so the two sides cannot drift apart in layout. The list is
// built before timing, leaving only the queuing in the peer's loop.
std::vector<Qv::Position4> PeerQuads() {
  std::vector<Qv::Position4> quads;
  for (int i = 0; i < 300; ++i) {
    const auto r = BoxRecord(i);
    quads.emplace_back(r.WX, r.WY, 80.0f, 50.0f);
  }
  return quads;
}

void SpriteFrame(const std::vector<Qv::Position4>& quads) {
  const Qv::Atlas::Texture& spr = BenchAtlas()->Item(0);
  // The same Update as in AeFrame, so both sides carry its cost and the ratio compares only what
  // follows it.
  Qv::Graphic::Update();
  for (const auto& q : quads) Qv::Sprite::Disp(spr, q, Qv::ColorEx::White, Qv::Attribute::NORMAL);
}

void BM_AeDisp300(benchmark::State& state) {
  if (!StartGraphics()) return state.SkipWithError("no GL ES context");
  auto player = Screen300();
  if (!player) return state.SkipWithError("the 300-layer file does not read");
  Qv::Sys::DeltaFrame = 1;
  for (auto _ : state) AeFrame(*player);
  // The loop ends on a Disp, so one more Update follows the last frame, outside the timing.
  Qv::Graphic::Update();
}
BENCHMARK(BM_AeDisp300)->Unit(benchmark::kMicrosecond)->Apply(Bench::WithSpread);

void BM_PeerSprite300(benchmark::State& state) {
  if (!StartGraphics()) return state.SkipWithError("no GL ES context");
  const std::vector<Qv::Position4> quads = PeerQuads();
  for (auto _ : state) SpriteFrame(quads);
  Qv::Graphic::Update();
}
BENCHMARK(BM_PeerSprite300)->Unit(benchmark::kMicrosecond)->Apply(Bench::WithSpread);

// The quads one frame queues, in queuing order.
class QuadList : public Qv::DrawProbe {
 public:
  std::vector<std::pair<Qv::Position4, uint32_t>> quads;
  // Keeps only the corners and the packed colour, the two things SameQuads compares. The layer
  // object and the last argument are dropped.
  void Quad(const Qv::LayerObject*, const Qv::Position4& pos, Qv::ColorEx col, int) override {
    quads.emplace_back(pos, static_cast<uint32_t>(col));
  }
  void Text(const Qv::LayerObject*, const char*, size_t, bool, float, float, float, float, Qv::ColorEx,
            int) override {}
  void LayerBegin(const Qv::AePlayer&, int, const Qv::AeLayer&) override {}
  void LayerEnd() override {}
  void Emit(const Qv::LayerObject*) override {}
  void TouchArea(const Qv::AeLayer*, float, float, float, float) override {}
};

// One frame of the Ae screen and one of the straight Sprite calls must queue the same quads (corners
// within a hundredth of a pixel, same colour, same order), or the two sides draw different pictures.
bool SameQuads(std::string& why) {
  auto player = Screen300();
  // The comma operator fills in the reason and then yields false; the other failures below return
  // the same way.
  if (!player) return why = "the 300-layer file does not read", false;
  Qv::Sys::DeltaFrame = 1;
  QuadList ae, sprite;
  // The sink decides which list receives the quads, so it is switched between the two frames. It
  // goes back to null afterwards because both lists are locals, and the timed runs must not
  // record.
  Qv::DrawProbe::Sink = &ae;
  AeFrame(*player);
  Qv::DrawProbe::Sink = &sprite;
  SpriteFrame(PeerQuads());
  Qv::DrawProbe::Sink = nullptr;
  Qv::Graphic::Update();
  // Tested before the loop, which indexes both lists up to 299.
  if (ae.quads.size() != 300 || sprite.quads.size() != 300)
    return why = "quads queued: Ae " + std::to_string(ae.quads.size()) + ", Sprite " +
                 std::to_string(sprite.quads.size()) + ", want 300",
           false;
  for (size_t i = 0; i < 300; ++i) {
    const Qv::Position4 &a = ae.quads[i].first, &b = sprite.quads[i].first;
    const float ca[] = {a.X0, a.Y0, a.X1, a.Y1, a.X2, a.Y2, a.X3, a.Y3};
    const float cb[] = {b.X0, b.Y0, b.X1, b.Y1, b.X2, b.Y2, b.X3, b.Y3};
    // The eight values are x and y of corners 0 to 3 in turn, so a reported corner value 5 is the
    // y of corner 2.
    for (int k = 0; k < 8; ++k) {
      if (std::fabs(ca[k] - cb[k]) > 0.01f)
        return why = "quad " + std::to_string(i) + " corner value " + std::to_string(k) + ": Ae " +
                     std::to_string(ca[k]) + ", Sprite " + std::to_string(cb[k]),
               false;
    }
    if (ae.quads[i].second != sprite.quads[i].second)
      return why = "quad " + std::to_string(i) + " colour", false;
  }
  return true;
}

void BM_AeParticles20x1024(benchmark::State& state) {
  if (!StartGraphics()) return state.SkipWithError("no GL ES context");
  Qv::AeModel m;
  m.last_frame = 100000;
  for (int i = 0; i < 20; ++i) {
    auto l = Qv::AeMakeLayer("p" + std::to_string(i), Qv::AeLayerKind::PARTICLE, 0, 100000);
    l.buf_size = 1024;
    l.tex_no = 2;
    l.fade = 1;
    Qv::AeFrameData f;
    f.Color = Qv::ColorEx(0xFFFFFFFFu);
    f.Color2 = Qv::ColorEx(0xFF0000FFu);
    // The rates follow from 1 / 0.05 = 20 and 1 / 0.0005 = 2000. Unbounded, a layer would hold 20
    // * 2000 = 40,000 particles, far more than its ring of 1,024, so the ring size sets the load.
    f.XX = 0.05f, f.XY = 0.0005f;  // 20 per step, living 2000 steps: the rings stay full
    f.XZ = i * 80.0f - 800, f.YX = 30, f.YY = 30, f.YZ = 1, f.YW = 0.01f, f.WX = 4, f.WY = 2;
    l.frames.push_back(f);
    m.layers.push_back(std::move(l));
  }
  auto r = Qv::AeReader::Read(Qv::AeWriter::Write(m), Qv::AeNoSprites{});
  if (!r.Ok()) return state.SkipWithError(r.error.c_str());
  auto player = Qv::AePlayer::Create(r.model, false);
  player->Play();
  Qv::Sys::DeltaFrame = Qv::Sys::UnscaledDeltaFrame = 1;
  // Warm-up: at 20 particles per step a ring fills in about 52 steps, so 60 frames bring all the
  // layers to a steady load before timing starts.
  for (int i = 0; i < 60; ++i) {
    Qv::Graphic::Update();
    player->Disp();
  }
  for (auto _ : state) {
    Qv::Graphic::Update();
    player->Disp();
  }
  double live = 0;
  // Adds up the live particles of all 20 layers after the run. main compares the sum with the
  // peer's 20 * 1023 = 20,460, which shows that the rings were full and both sides moved equally
  // many.
  for (int i = 0; i < 20; ++i) live += dynamic_cast<Qv::AeLayerParticle*>(player->Item(i))->Emitter().Live();
  state.counters["particles"] = live;
  Qv::Graphic::Update();
}
BENCHMARK(BM_AeParticles20x1024)->Unit(benchmark::kMicrosecond)->Apply(Bench::WithSpread);

// The peer: the same per-particle arithmetic on a bare array, no ring, no record, no queuing.
void BM_PeerParticleLoop(benchmark::State& state) {
  struct P {
    float x, y, ax, ay, g, life, rate, size, sa, sm, r, g2, b, a;
  };
  // The step, gravity, fade rate and size values match those in the particle layers' record:
  // 0.0005, 0.01, 4 and 2.
  std::vector<P> ps(20 * 1023, P{0, 0, 1, 1, 0.01f, 1, 0.0005f, 4, 4, 2, 1, 1, 1, 1});  // full rings
  for (auto _ : state) {
    for (P& p : ps) {
      // No particle dies or is replaced here. Life just keeps falling, so the work per particle is
      // the same in every iteration.
      p.life -= p.rate;
      p.x += p.ax;
      p.y += p.ay;
      p.ay -= p.g;
      // t is the share of life used up. With life at 0.75, t is 0.25: the size is 4 + 0.25 * 2 =
      // 4.5, the colours are 0.75 and alpha is 1 - 0.0625 = 0.9375.
      const float t = 1 - p.life;
      p.size = p.sa + t * p.sm;
      p.r = 1 - t, p.g2 = 1 - t, p.b = 1 - t, p.a = 1 - t * t;
    }
    benchmark::ClobberMemory();
  }
  state.counters["particles"] = static_cast<double>(ps.size());
}
BENCHMARK(BM_PeerParticleLoop)->Unit(benchmark::kMicrosecond)->Apply(Bench::WithSpread);

}  // namespace

int main(int argc, char** argv) {
  Bench::Initialize(&argc, argv);
  // The pictures are compared before anything is timed. Without graphics the comparison is passed
  // over, and the benchmarks that need no renderer still run.
  if (StartGraphics()) {
    std::string why;
    if (!SameQuads(why)) {
      std::fprintf(stderr, "Ae screen and Sprite calls differ: %s\n", why.c_str());
      return 1;
    }
  }
  const Bench::Figures f = Bench::RunFigures();
  bool ok = true;
  // Counts are whole numbers held exactly in a double, so plain inequality is enough. A mismatch
  // only clears ok, letting the remaining figures print before main returns 1.
  const auto check = [&](const char* what, double got, double want) {
    if (got != want) {
      std::fprintf(stderr, "%s: %.0f, want %.0f\n", what, got, want);
      ok = false;
    }
  };
  std::printf("\nCPU time, median (min-max) of %d, %s\n", f.Repetitions(), Bench::Load().c_str());
  const Bench::Figure parse = f.Get("BM_AeParse", "cpu_time"), copy = f.Get("BM_PeerMemcpy", "cpu_time");
  if (parse.Valid() && copy.Valid()) {
    check("layers read", f.Get("BM_AeParse", "layers").median, 600);
    check("records read", f.Get("BM_AeParse", "records").median, 600 * 200);
    const double mb = static_cast<double>(BigFile().size()) / 1e6;
    // Turns milliseconds into MB/s. Max and min change places because the longest time gives the
    // lowest rate: 12 MB in 4 ms is 3000 MB/s, in 6 ms only 2000.
    const auto rate = [&](const Bench::Figure& ms) {
      return Bench::Figure{mb / (ms.median / 1e3), mb / (ms.max / 1e3), mb / (ms.min / 1e3)};
    };
    std::printf("Ae parse (file %.1f MB): %s MB/s; memcpy %s MB/s; time ratio %s\n", mb,
                rate(parse).Show().c_str(), rate(copy).Show().c_str(), Bench::RatioOf(parse, copy).c_str());
  }
  const auto ratio = [&](const char* what, const char* ours, const char* peer) {
    const Bench::Figure a = f.Get(ours, "cpu_time"), b = f.Get(peer, "cpu_time");
    if (!a.Valid() || !b.Valid()) return;
    std::printf("%-38s ours %s us  peer %s us  ratio %s\n", what, a.Show().c_str(), b.Show().c_str(),
                Bench::RatioOf(a, b).c_str());
  };
  ratio("Disp, 300 layers vs 300 Sprite::Disp", "BM_AeDisp300", "BM_PeerSprite300");
  // Checked only when both benchmarks gave figures, since a benchmark that was not run has no
  // count to compare.
  if (f.Get("BM_AeParticles20x1024", "cpu_time").Valid() && f.Get("BM_PeerParticleLoop", "cpu_time").Valid())
    check("particles live, ours against the loop's", f.Get("BM_AeParticles20x1024", "particles").median,
          f.Get("BM_PeerParticleLoop", "particles").median);
  ratio("20 particle layers x 1024, one frame", "BM_AeParticles20x1024", "BM_PeerParticleLoop");
  Qv::Graphic::OnDestroy();
  return ok ? 0 : 1;
}
