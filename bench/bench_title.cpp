// The static title screen at 1920 x 1080 on the GL driver we run on: one frame of the title's layout
// (its backdrop, logo, buttons, hit areas and texts, as the title scene plays it) beside one full-screen
// textured quad, the least any frame costs. Each frame ends with glFinish so the driver's work is in the
// wall figure; the CPU figure is the calling thread's. The title's pixel fill is printed in screens
// (the goal is at most two).
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

#include "bench_spread.h"
#include "data/ids/ae_id.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/draw/graphic.h"
#include "framework/draw/sprite.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"
#include "tools/content/app_title_content.h"

namespace {

constexpr int kW = 1920, kH = 1080;
double g_title_fill = 0;  // screens filled by one title frame
int g_title_draws = 0, g_quad_draws = 0;

double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

bool BringHost() {
  if (Platform::Host::Initialized()) return Platform::Gfx::Ready();
  Platform::HostConfig c;
  c.width = kW;
  c.height = kH;
  c.hidden = true;
  c.vsync = false;
  if (!Platform::Host::Init(c)) return false;
  Platform::Host::SetScreenSize(kW, kH);
  Qv::Graphic::Init();
  Platform::Gfx::SetDirectToWindow(1);  // as a phone's window of the frame's size: no copy
  return Platform::Gfx::Ready();
}

// The frame loop both sides share; `draw` queues the frame's requests.
template <class Draw>
void Frames(benchmark::State& state, Draw draw) {
  double wall = 0, cpu = 0, all = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = CpuMs(CLOCK_THREAD_CPUTIME_ID), p0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    Qv::Graphic::Update();
    draw();
    Qv::Graphic::UpdateAfter();
    Platform::Gfx::RenderAt(kW, kH);
    glFinish();
    cpu += CpuMs(CLOCK_THREAD_CPUTIME_ID) - c0;
    all += CpuMs(CLOCK_PROCESS_CPUTIME_ID) - p0;
    wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ++frames;
  }
  state.counters["ms/frame"] = frames > 0 ? wall / static_cast<double>(frames) : 0;
  state.counters["cpu ms/frame"] = frames > 0 ? cpu / static_cast<double>(frames) : 0;
  state.counters["process cpu ms/frame"] = frames > 0 ? all / static_cast<double>(frames) : 0;
}

std::shared_ptr<Qv::AePlayer> TitlePlayer() {
  static std::shared_ptr<Qv::AePlayer> player = [] {
    static const std::vector<uint8_t> ae = AppTitleContent::TitleAe();
    auto atlas = Qv::Atlas::Create(AppTitleContent::TitleAtlas());
    auto p = Qv::AePlayer::Create(std::span<const uint8_t>(ae), atlas, false);
    if (!p || !p->Ready()) return std::shared_ptr<Qv::AePlayer>();
    p->SetLoopCount(-1);
    p->Play();
    // The texts the title fills in.
    p->Item(AeId::Title::AppliText)->SetString("Ver.1.0.0");
    p->Item(AeId::Title::ResourceText)->SetString("Res.12");
    p->Item(AeId::Title::UserIDText)->SetString("ID:QV1234567");
    return p;
  }();
  return player;
}

void BM_TitleFrame(benchmark::State& state) {
  if (!BringHost()) {
    state.SkipWithError("no GL context");
    return;
  }
  auto player = TitlePlayer();
  if (!player) {
    state.SkipWithError("title layout did not load");
    return;
  }
  // One counted frame first: the fill of the frame being timed.
  Platform::Gfx::SetFillCounting(true);
  Qv::Graphic::Update();
  player->Disp();
  Qv::Graphic::UpdateAfter();
  Platform::Gfx::RenderAt(kW, kH);
  Platform::Gfx::SetFillCounting(false);
  g_title_fill = static_cast<double>(Platform::Gfx::FilledPixels()) / (static_cast<double>(kW) * kH);
  Frames(state, [&] { player->Disp(); });
  g_title_draws = Platform::Gfx::DrawCallCount();
  state.counters["screens filled"] = g_title_fill;
}

void BM_OneFullScreenQuad(benchmark::State& state) {
  if (!BringHost()) {
    state.SkipWithError("no GL context");
    return;
  }
  std::vector<uint8_t> px(64 * 64 * 4, 200);
  static auto tex = Platform::Texture::FromRgba(64, 64, px);
  Frames(state, [] { Qv::Sprite::Disp(tex, 0, 0, 1920, 1080, Qv::Attribute::NORMAL); });
  g_quad_draws = Platform::Gfx::DrawCallCount();
}

BENCHMARK(BM_TitleFrame)
    ->Name("title/frame")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3)
    ->Apply(Bench::WithSpread);
BENCHMARK(BM_OneFullScreenQuad)
    ->Name("title/one-quad")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3)
    ->Apply(Bench::WithSpread);

}  // namespace

int main(int argc, char** argv) {
  Bench::Initialize(&argc, argv);
  const Bench::Figures r = Bench::RunFigures();
  const Bench::Figure title_cpu = r.Get("title/frame", "cpu ms/frame"),
                      quad_cpu = r.Get("title/one-quad", "cpu ms/frame");
  const Bench::Figure title_ms = r.Get("title/frame", "ms/frame"),
                      quad_ms = r.Get("title/one-quad", "ms/frame");
  const Bench::Figure title_all = r.Get("title/frame", "process cpu ms/frame"),
                      quad_all = r.Get("title/one-quad", "process cpu ms/frame");
  std::printf("\nmedian (min-max) of %d repetitions, %dx%d, %s, driver: %s\n", r.Repetitions(), kW, kH,
              Bench::Load().c_str(), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  std::printf(
      "title frame: %s ms CPU of the calling thread, %s ms CPU of all threads (driver included), %s ms "
      "wall, %d draw calls, %.2f screens filled (goal <= 2)\n",
      title_cpu.Show("%.3f").c_str(), title_all.Show("%.3f").c_str(), title_ms.Show("%.3f").c_str(),
      g_title_draws, g_title_fill);
  std::printf("one full-screen quad: %s ms CPU, %s ms CPU of all threads, %s ms wall, %d draw calls\n",
              quad_cpu.Show("%.3f").c_str(), quad_all.Show("%.3f").c_str(), quad_ms.Show("%.3f").c_str(),
              g_quad_draws);
  std::printf("title / one quad: CPU %s, all threads %s, wall %s\n",
              Bench::RatioOf(title_cpu, quad_cpu).c_str(), Bench::RatioOf(title_all, quad_all).c_str(),
              Bench::RatioOf(title_ms, quad_ms).c_str());
  Qv::Graphic::OnDestroy();
  Platform::Host::Shutdown();
  return g_title_fill > 0 ? 0 : 1;
}
