// Text layout speed: glyphs laid out per millisecond by Qv::Text::Disp (escapes, outline style, Japanese
// and Latin), with the font warm, the way a busy menu frame queues its texts. No GL needed. There is no
// peer doing the same layout, so no ratio is printed: the figure is the median (min-max) of the
// repetitions, from the thread's CPU time.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "framework/draw/graphic.h"
#include "framework/text/text.h"
#include "bench_spread.h"

namespace {

void BM_TextLayout(benchmark::State& state) {
  Qv::Graphic::Init();
  Qv::Text::Environment env(32, Qv::TextAlignment::CENTER, 0, 0, 2.0f);
  const char* lines[] = {"雲海疾駆 RUN", "#FFCC00ゴールド#r 12,345 を獲得しました",
                         "Stage 3-2  Best 00:42.17", "キャラクターを強化しますか？\n所持ゴールド: 9,999"};
  int64_t glyphs = 0;
  for (auto _ : state) {
    Qv::Graphic::Update();
    for (int i = 0; i < 50; ++i) {
      Qv::Text::Disp(lines[i % 4], 0, static_cast<float>(i * 20 - 500), Qv::ColorEx::White, env);
      glyphs += Qv::Text::LastQueued()->GlyphCount();
    }
  }
  // Glyphs per iteration: with the per-iteration CPU time this gives glyphs per CPU millisecond.
  state.counters["glyphs"] = state.iterations() > 0 ? static_cast<double>(glyphs) / state.iterations() : 0;
}

BENCHMARK(BM_TextLayout)->Unit(benchmark::kMicrosecond)->Apply(Bench::WithSpread);

}  // namespace

int main(int argc, char** argv) {
  Bench::Initialize(&argc, argv);
  const Bench::Figures f = Bench::RunFigures();
  const double glyphs = f.Get("BM_TextLayout", "glyphs").median;
  const Bench::Figure us = f.Get("BM_TextLayout", "cpu_time");
  if (glyphs <= 0 || !us.Valid()) return 1;
  // Glyphs per CPU millisecond: the fastest repetition gives the highest rate.
  const Bench::Figure rate{glyphs / us.median * 1e3, glyphs / us.max * 1e3, glyphs / us.min * 1e3};
  std::printf(
      "\ntext layout: %s glyphs per CPU millisecond, median (min-max) of %d, %.0f glyphs a frame, %s\n",
      rate.Show("%.0f").c_str(), f.Repetitions(), glyphs, Bench::Load().c_str());
  return 0;
}
