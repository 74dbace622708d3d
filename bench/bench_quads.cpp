// 10,000 textured quads of one atlas per frame: queued as sprite requests and emitted through our batcher,
// beside the same quads through SDL2's own renderer (SDL_RenderGeometry, batching on) on the same GL
// driver, both sampling the atlas linearly. Each frame ends with glFinish / a one-pixel read so both include
// the driver's work. Before timing, one frame of each side is read back whole and compared.
#include <SDL2/SDL.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_spread.h"
#include "framework/draw/graphic.h"
#include "framework/draw/sprite.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"

namespace {

constexpr int kQuads = 10000;
constexpr int kW = 1920, kH = 1080;
std::vector<uint8_t> g_ours_frame, g_sdl_frame;  // one frame of each side, RGBA, top row first

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

SDL_Window* g_host_window = nullptr;
SDL_GLContext g_host_context = nullptr;

bool BringHost() {
  if (Platform::Host::Initialized()) return true;
  Platform::HostConfig c;
  c.width = kW;
  c.height = kH;
  c.hidden = true;
  c.vsync = false;
  if (!Platform::Host::Init(c)) return false;
  Platform::Host::SetScreenSize(kW, kH);
  g_host_window = SDL_GL_GetCurrentWindow();
  g_host_context = SDL_GL_GetCurrentContext();
  Qv::Graphic::Init();
  // The window was made at the frame size, as SDL's renderer draws straight into its own.
  Platform::Gfx::SetDirectToWindow(1);
  return Platform::Gfx::Ready();
}

// Quad positions and atlas sprites, the same for both sides.
struct QuadData {
  float x, y;
  int sprite;  // one of 16 cells of a 4x4 atlas
};
std::vector<QuadData> MakeQuads() {
  std::vector<QuadData> q(kQuads);
  for (int i = 0; i < kQuads; ++i) {
    q[i].x = static_cast<float>((i * 37) % 1800) - 900;
    q[i].y = static_cast<float>((i * 53) % 1000) - 500;
    q[i].sprite = i % 16;
  }
  return q;
}

std::vector<uint8_t> AtlasPixels() {
  std::vector<uint8_t> px(256 * 256 * 4);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      uint8_t* p = &px[(y * 256 + x) * 4];
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = static_cast<uint8_t>((x / 64 + y / 64) * 32);
      p[3] = 255;
    }
  }
  return px;
}

void BM_OurBatcher(benchmark::State& state) {
  const bool discard = state.range(0) != 0;
  if (!BringHost()) {
    state.SkipWithError("no GL context");
    return;
  }
  SDL_GL_MakeCurrent(g_host_window, g_host_context);
  auto tex = Platform::Texture::FromRgba(256, 256, AtlasPixels());
  std::vector<Qv::Atlas::Texture> sprites(16);
  for (int i = 0; i < 16; ++i) {
    auto& s = sprites[i];
    s.Tex = tex;
    s.W = s.H = 24;
    s.X1 = s.Y1 = 1;
    const float u = (i % 4) * 0.25f, v = (i / 4) * 0.25f;
    s.Uv = Qv::Position4(u, v, u + 0.25f, v, u + 0.25f, v + 0.25f, u, v + 0.25f);
  }
  const auto quads = MakeQuads();
  double total = 0, cpu = 0;
  int64_t frames = 0;
  Platform::Gfx::SetDiscardDraws(discard);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadCpuMs();
    Qv::Graphic::Update();
    for (const auto& q : quads) Qv::Sprite::Disp(sprites[q.sprite], q.x, q.y, 24, 24, Qv::Attribute::NORMAL);
    Platform::Gfx::RenderAt(kW, kH);
    cpu += ThreadCpuMs() - c0;
    glFinish();
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ++frames;
    if (!discard && g_ours_frame.empty()) {
      int w = 0, h = 0;
      Platform::Gfx::ReadPixels(g_ours_frame, w, h);
    }
  }
  Platform::Gfx::SetDiscardDraws(false);
  state.counters["ms/frame"] = frames > 0 ? total / static_cast<double>(frames) : 0;
  state.counters["cpu ms/frame"] = frames > 0 ? cpu / static_cast<double>(frames) : 0;
  state.counters["ns/quad"] = frames > 0 ? cpu * 1e6 / static_cast<double>(frames) / kQuads : 0;
  state.counters["draw calls"] = Platform::Gfx::DrawCallCount();
}

void BM_SdlRenderGeometry(benchmark::State& state) {
  if (!BringHost()) {
    state.SkipWithError("no GL context");
    return;
  }
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_Window* win = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (r == nullptr) {
    state.SkipWithError(SDL_GetError());
    if (win) SDL_DestroyWindow(win);
    return;
  }
  SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 256, 256);
  const auto px = AtlasPixels();
  SDL_UpdateTexture(tex, nullptr, px.data(), 256 * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);  // our atlases sample linearly
  const auto quads = MakeQuads();
  std::vector<SDL_Vertex> verts(kQuads * 4);
  std::vector<int> idx(kQuads * 6);
  double total = 0, cpu = 0, queue_cpu = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadCpuMs();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    // The same per-frame work as our side: every quad's four corners written from its sprite.
    for (int i = 0; i < kQuads; ++i) {
      const auto& q = quads[i];
      const float u = (q.sprite % 4) * 0.25f, v = (q.sprite / 4) * 0.25f;
      const float x0 = q.x - 12 + kW / 2.0f, x1 = q.x + 12 + kW / 2.0f;
      const float y0 = kH / 2.0f - (q.y - 12), y1 = kH / 2.0f - (q.y + 12);
      const SDL_Color white{255, 255, 255, 255};
      verts[i * 4 + 0] = {{x0, y0}, white, {u, v}};
      verts[i * 4 + 1] = {{x1, y0}, white, {u + 0.25f, v}};
      verts[i * 4 + 2] = {{x1, y1}, white, {u + 0.25f, v + 0.25f}};
      verts[i * 4 + 3] = {{x0, y1}, white, {u, v + 0.25f}};
      const int b = i * 4;
      const int tri[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::copy(tri, tri + 6, idx.begin() + i * 6);
    }
    SDL_RenderGeometry(r, tex, verts.data(), static_cast<int>(verts.size()), idx.data(),
                       static_cast<int>(idx.size()));
    // Up to here SDL has only queued (its GL backend copies the corners into its own vertex store); the
    // flush is mostly the driver's work, so SDL's own cost is at least this much.
    queue_cpu += ThreadCpuMs() - c0;
    SDL_RenderFlush(r);
    cpu += ThreadCpuMs() - c0;
    SDL_Rect one{0, 0, 1, 1};
    uint32_t pixel = 0;
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);  // flushes and waits, like glFinish
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ++frames;
    if (g_sdl_frame.empty()) {
      g_sdl_frame.resize(static_cast<size_t>(kW) * kH * 4);
      SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ABGR8888, g_sdl_frame.data(), kW * 4);
    }
  }
  state.counters["ms/frame"] = frames > 0 ? total / static_cast<double>(frames) : 0;
  state.counters["cpu ms/frame"] = frames > 0 ? cpu / static_cast<double>(frames) : 0;
  state.counters["queue ns/quad"] = frames > 0 ? queue_cpu * 1e6 / static_cast<double>(frames) / kQuads : 0;
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(win);
  SDL_GL_MakeCurrent(g_host_window, g_host_context);
}

BENCHMARK(BM_OurBatcher)
    ->Name("quads/ours")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Apply(Bench::WithSpread);
// The same frames with the batches never handed to GL: what the batcher itself costs per quad.
BENCHMARK(BM_OurBatcher)
    ->Name("quads/ours-no-driver")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Apply(Bench::WithSpread);
BENCHMARK(BM_SdlRenderGeometry)
    ->Name("quads/sdl")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Apply(Bench::WithSpread);

// Share of pixels whose channels differ by more than a small tolerance (the two pipelines place quad
// edges through different matrices, so a few edge pixels may round apart).
double DifferentShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size() || a.empty()) return 1.0;
  size_t differ = 0;
  for (size_t i = 0; i < a.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) {
      if (std::abs(int{a[i + c]} - int{b[i + c]}) > 24) {
        ++differ;
        break;
      }
    }
  }
  return static_cast<double>(differ) / static_cast<double>(a.size() / 4);
}

}  // namespace

int main(int argc, char** argv) {
  Bench::Initialize(&argc, argv);
  const Bench::Figures r = Bench::RunFigures();
  const double ours_cpu = r.Get("quads/ours/0", "cpu ms/frame").median,
               sdl_cpu = r.Get("quads/sdl", "cpu ms/frame").median;
  const double ours_ms = r.Get("quads/ours/0", "ms/frame").median,
               sdl_ms = r.Get("quads/sdl", "ms/frame").median;
  const double differ = DifferentShare(g_ours_frame, g_sdl_frame);
  std::printf("\nmedians of %d repetitions; frames compared: %.3f%% of pixels differ%s\n", r.Repetitions(),
              differ * 100.0, differ < 0.01 ? "" : "  (NOT THE SAME PICTURE)");
  std::printf(
      "10000 quads per frame, CPU of the queuing thread: ours %.3f ms, SDL_RenderGeometry %.3f ms, "
      "ratio (SDL / ours) %.2f (goal 2)\n",
      ours_cpu, sdl_cpu, ours_cpu > 0 ? sdl_cpu / ours_cpu : 0.0);
  std::printf("10000 quads per frame, wall with the driver's work: ours %.3f ms, SDL %.3f ms, ratio %.2f\n",
              ours_ms, sdl_ms, ours_ms > 0 ? sdl_ms / ours_ms : 0.0);
  const double ours_alone = r.Get("quads/ours-no-driver/1", "ns/quad").median;
  const double sdl_alone = r.Get("quads/sdl", "queue ns/quad").median;
  std::printf(
      "our batcher alone (queue, sort into layers, build batches; no GL): %.1f ns per quad (goal 20)\n",
      ours_alone);
  std::printf(
      "SDL without its flush (corners written, SDL_RenderGeometry queued): %.1f ns per quad, ratio (SDL / "
      "ours) %.2f\n",
      sdl_alone, ours_alone > 0 ? sdl_alone / ours_alone : 0.0);
  // A software driver transforms and bins every triangle on the calling thread: that share is the same
  // work on both sides and bounds the first ratio.
  std::printf("rest of the queuing thread's CPU, mostly the driver's: ours %.3f ms, SDL %.3f ms\n",
              ours_cpu - ours_alone * kQuads / 1e6, sdl_cpu - sdl_alone * kQuads / 1e6);
  Qv::Graphic::OnDestroy();
  Platform::Host::Shutdown();
  return 0;
}
