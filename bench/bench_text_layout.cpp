// Text layout speed: glyphs laid out per millisecond by Qv::Text::Disp (escapes, outline style, Japanese
// and Latin), with the font warm, the way a busy menu frame queues its texts. No GL needed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "framework/draw/graphic.h"
#include "framework/text/text.h"

namespace {

double g_glyphs_per_ms = 0;

void BM_TextLayout(benchmark::State& state) {
  Qv::Graphic::Init();
  Qv::Text::Environment env(32, Qv::TextAlignment::CENTER, 0, 0, 2.0f);
  const char* lines[] = {"雲海疾駆 RUN", "#FFCC00ゴールド#r 12,345 を獲得しました",
                         "Stage 3-2  Best 00:42.17", "キャラクターを強化しますか？\n所持ゴールド: 9,999"};
  int64_t glyphs = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    Qv::Graphic::Update();
    for (int i = 0; i < 50; ++i) {
      Qv::Text::Disp(lines[i % 4], 0, static_cast<float>(i * 20 - 500), Qv::ColorEx::White, env);
      glyphs += Qv::Text::LastQueued()->GlyphCount();
    }
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  g_glyphs_per_ms = ms > 0 ? static_cast<double>(glyphs) / ms : 0;
  state.counters["glyphs/ms"] = g_glyphs_per_ms;
}

BENCHMARK(BM_TextLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\ntext layout: %.0f glyphs per millisecond\n", g_glyphs_per_ms);
  return 0;
}
