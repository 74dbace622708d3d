// 10,000 textured quads of one atlas per frame: queued as sprite requests and emitted through our batcher,
// beside the same quads through SDL2's own renderer (SDL_RenderGeometry, batching on) on the same GL
// driver. Each frame ends with glFinish / a one-pixel read so both include the driver's work.
#include <SDL2/SDL.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "framework/draw/graphic.h"
#include "framework/draw/sprite.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"

namespace {

constexpr int kQuads = 10000;
constexpr int kW = 1920, kH = 1080;
double g_ours_ms = 0, g_sdl_ms = 0;          // wall time per frame, GL work included
double g_ours_cpu_ms = 0, g_sdl_cpu_ms = 0;  // CPU time of the calling thread per frame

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
  }
  g_ours_ms = frames > 0 ? total / static_cast<double>(frames) : 0;
  g_ours_cpu_ms = frames > 0 ? cpu / static_cast<double>(frames) : 0;
  state.counters["ms/frame"] = g_ours_ms;
  state.counters["cpu ms/frame"] = g_ours_cpu_ms;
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
  const auto quads = MakeQuads();
  std::vector<SDL_Vertex> verts(kQuads * 4);
  std::vector<int> idx(kQuads * 6);
  double total = 0, cpu = 0;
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
    SDL_RenderFlush(r);
    cpu += ThreadCpuMs() - c0;
    SDL_Rect one{0, 0, 1, 1};
    uint32_t pixel = 0;
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);  // flushes and waits, like glFinish
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ++frames;
  }
  g_sdl_ms = frames > 0 ? total / static_cast<double>(frames) : 0;
  g_sdl_cpu_ms = frames > 0 ? cpu / static_cast<double>(frames) : 0;
  state.counters["ms/frame"] = g_sdl_ms;
  state.counters["cpu ms/frame"] = g_sdl_cpu_ms;
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(win);
  SDL_GL_MakeCurrent(g_host_window, g_host_context);
}

BENCHMARK(BM_OurBatcher)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SdlRenderGeometry)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf(
      "\n10000 quads per frame, CPU of the queuing thread: ours %.3f ms, SDL_RenderGeometry %.3f ms, "
      "ratio (SDL / ours) %.2f\n",
      g_ours_cpu_ms, g_sdl_cpu_ms, g_ours_cpu_ms > 0 ? g_sdl_cpu_ms / g_ours_cpu_ms : 0.0);
  std::printf("10000 quads per frame, wall with the driver's work: ours %.3f ms, SDL %.3f ms, ratio %.2f\n",
              g_ours_ms, g_sdl_ms, g_ours_ms > 0 ? g_sdl_ms / g_ours_ms : 0.0);
  Qv::Graphic::OnDestroy();
  Platform::Host::Shutdown();
  return 0;
}
