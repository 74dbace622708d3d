// Ae player costs beside their nearest peers:
//  - parsing a large generated file (MB/s) beside copying the same bytes (memcpy),
//  - Disp of a 300-layer screen beside queuing the same 300 quads straight through Qv::Sprite,
//  - one frame of 20 particle layers with full 1,024-particle rings beside a bare particle loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench_host.h"
#include "framework/ae/ae_layer_particle.h"
#include "framework/ae/ae_player.h"
#include "framework/ae/ae_reader.h"
#include "framework/ae/ae_writer.h"
#include "framework/draw/atlas.h"
#include "framework/draw/atlas_writer.h"
#include "framework/draw/graphic.h"
#include "framework/draw/sprite.h"
#include "framework/core/sys.h"
#include "platform/host/clock.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"

namespace {

std::map<std::string, double> g_ns;  // nanoseconds per iteration, by name

void Record(const std::string& name, benchmark::State& state, std::chrono::steady_clock::time_point t0) {
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
  if (state.iterations() > 0) g_ns[name] = ns / static_cast<double>(state.iterations());
}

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

const std::vector<uint8_t>& BigFile() {
  static const std::vector<uint8_t> bytes = LargeFile(600, 200);
  return bytes;
}

void BM_AeParse(benchmark::State& state) {
  const auto& bytes = BigFile();
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    auto r = Qv::AeReader::Read(bytes, Qv::AeNoSprites{});
    if (!r.Ok()) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(r.model);
  }
  Record("parse", state, t0);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_AeParse)->Unit(benchmark::kMillisecond);

void BM_PeerMemcpy(benchmark::State& state) {
  const auto& bytes = BigFile();
  std::vector<uint8_t> out(bytes.size());
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    std::memcpy(out.data(), bytes.data(), bytes.size());
    benchmark::ClobberMemory();
  }
  Record("memcpy", state, t0);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PeerMemcpy)->Unit(benchmark::kMillisecond);

// --- drawing: needs the renderer ---

bool StartGraphics() {
  static const bool ok = Bench::StartGraphics();
  return ok;
}

std::shared_ptr<Qv::Atlas> BenchAtlas() {
  static std::shared_ptr<Qv::Atlas> atlas = [] {
    std::vector<uint8_t> argb(64 * 64 * 4, 255);
    std::vector<Qv::AtlasSpriteRecord> s = {
        Qv::AtlasWriter::MakeSprite("s", 32, 32, 0, 0, 32, 32, 0, 0, 64, 64)};
    return Qv::Atlas::Create(Qv::AtlasWriter::Write(1, 64, 64, argb, {}, s));
  }();
  return atlas;
}

Qv::AeFrameData BoxRecord(int i) {
  const float x = static_cast<float>(i % 20) * 90 - 900, y = static_cast<float>(i / 20) * 60 - 500;
  return Qv::AeMake2d(0, 0xFFFFFFFFu, x, y, 80, 0, 0, 50);
}

void BM_AeDisp300(benchmark::State& state) {
  if (!StartGraphics()) return state.SkipWithError("no GL ES context");
  Qv::AeModel m;
  m.last_frame = 1000;
  for (int i = 0; i < 300; ++i) {
    auto l = Qv::AeMakeLayer("l" + std::to_string(i), Qv::AeLayerKind::SPRITE, 0, 1000, "s");
    l.frames.push_back(BoxRecord(i));
    m.layers.push_back(std::move(l));
  }
  auto r = Qv::AeReader::Read(Qv::AeWriter::Write(m), Qv::AePlayer::Atlases{BenchAtlas()});
  if (!r.Ok()) return state.SkipWithError(r.error.c_str());
  auto player = Qv::AePlayer::Create(r.model, false);
  player->Play();
  Qv::Sys::DeltaFrame = 1;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    Qv::Graphic::Update();
    player->Disp();
    if (player->Frame > 900) player->Frame = 0;
  }
  Record("disp", state, t0);
  Qv::Graphic::Update();
}
BENCHMARK(BM_AeDisp300)->Unit(benchmark::kMicrosecond);

void BM_PeerSprite300(benchmark::State& state) {
  if (!StartGraphics()) return state.SkipWithError("no GL ES context");
  const Qv::Atlas::Texture& spr = BenchAtlas()->Item(0);
  std::vector<Qv::Position4> quads;
  for (int i = 0; i < 300; ++i) {
    const auto r = BoxRecord(i);
    quads.emplace_back(r.WX, r.WY, 80.0f, 50.0f);
  }
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    Qv::Graphic::Update();
    for (const auto& q : quads) Qv::Sprite::Disp(spr, q, Qv::ColorEx::White, Qv::Attribute::NORMAL);
  }
  Record("sprite", state, t0);
  Qv::Graphic::Update();
}
BENCHMARK(BM_PeerSprite300)->Unit(benchmark::kMicrosecond);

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
  for (int i = 0; i < 60; ++i) {
    Qv::Graphic::Update();
    player->Disp();
  }
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    Qv::Graphic::Update();
    player->Disp();
  }
  Record("particles", state, t0);
  state.counters["live"] =
      static_cast<double>(dynamic_cast<Qv::AeLayerParticle*>(player->Item(0))->Emitter().Live());
  Qv::Graphic::Update();
}
BENCHMARK(BM_AeParticles20x1024)->Unit(benchmark::kMicrosecond);

// The peer: the same per-particle arithmetic on a bare array, no ring, no record, no queuing.
void BM_PeerParticleLoop(benchmark::State& state) {
  struct P {
    float x, y, ax, ay, g, life, rate, size, sa, sm, r, g2, b, a;
  };
  std::vector<P> ps(20 * 1023, P{0, 0, 1, 1, 0.01f, 1, 0.0005f, 4, 4, 2, 1, 1, 1, 1});
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (P& p : ps) {
      p.life -= p.rate;
      p.x += p.ax;
      p.y += p.ay;
      p.ay -= p.g;
      const float t = 1 - p.life;
      p.size = p.sa + t * p.sm;
      p.r = 1 - t, p.g2 = 1 - t, p.b = 1 - t, p.a = 1 - t * t;
    }
    benchmark::ClobberMemory();
  }
  Record("loop", state, t0);
}
BENCHMARK(BM_PeerParticleLoop)->Unit(benchmark::kMicrosecond);

void Ratio(const char* what, const char* ours, const char* peer) {
  if (!g_ns.count(ours) || !g_ns.count(peer)) return;
  std::printf("%-38s ours %10.1f us  peer %10.1f us  ratio %.2f\n", what, g_ns[ours] / 1000,
              g_ns[peer] / 1000, g_ns[ours] / g_ns[peer]);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const double mb = BigFile().size() / 1e6;
  if (g_ns.count("parse") && g_ns.count("memcpy"))
    std::printf("Ae parse: %.1f MB/s (file %.1f MB); memcpy %.1f MB/s; ratio %.2f\n",
                mb / (g_ns["parse"] / 1e9), mb, mb / (g_ns["memcpy"] / 1e9), g_ns["parse"] / g_ns["memcpy"]);
  Ratio("Disp, 300 layers vs 300 Sprite::Disp", "disp", "sprite");
  Ratio("20 particle layers x 1024, one frame", "particles", "loop");
  benchmark::Shutdown();
  Qv::Graphic::OnDestroy();
  return 0;
}
