// A run frame allocates nothing once warm: 600 frames of a busy four-lane course with full pools see no
// heap allocation on the main thread. The counting operator new is a test-only replacement for this
// program; it counts only while the current thread has it switched on.

#include <cstdlib>
#include <new>
#include <unistd.h>

#include "run/run_fixture.h"

#include "data/loader/loader_atlas.h"
#include "framework/draw/sprite.h"

namespace {
thread_local bool g_counting = false;
thread_local long g_allocations = 0;

#include <execinfo.h>
void* Allocate(std::size_t size) noexcept {
  if (g_counting) {
    ++g_allocations;
    if (g_allocations <= 6 && std::getenv("QV_ALLOC_TRACE")) {
      g_counting = false;
      void* frames[24];
      const int n = backtrace(frames, 24);
      backtrace_symbols_fd(frames, n, 2);
      write(2, "----\n", 5);
      g_counting = true;
    }
  }
  return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

// g++ sees std::free on memory from operator new and warns; here both sides are our malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

class RunAllocTest : public RunTest::Fixture {};

// Keeps the body alive and on the course, and every pool full, between counted frames.
void Busy(MainGame& g) {
  ObjPlayer& p = g.Player();
  p._hp = 1;
  while (g.Shadows().countShadow() < 20) g.Shadows().AddShadow();
  if (p.y < 0) {
    p.y = 3 * 1280 + 600;
    p._vup = 0;
  }
  for (int i = 0; i < 64; ++i) {
    g.Coins().AddCoin(p.x + 200 + 20.0f * i, p.y - 300);
    g.Powers().AddPower(p.x + 220 + 20.0f * i, p.y - 500, false);
  }
  for (int i = 0; i < 12; ++i) g.Kuis().AddKui(p.x + 600 + 100.0f * i, p.y - 700, i % 2 == 0, false);
  for (int i = 0; i < 10; ++i) g.Slimes().Add(p.x + 800 + 60.0f * i, p.y - 900, p.x, p.x + 2000);
  g.CoinFalls().AddCoin(64, p.x, p.y, 3);
}

// QV_ALLOC_TRACE=1 prints where the first allocations of the counted frames come from.
TEST_F(RunAllocTest, SixHundredBusyFramesAllocateNothing) {
  PlayerStatus::ShadowLevel = 32;
  ASSERT_TRUE(Enter(RunContent::kStageBusy, 9));
  MainGame& g = *Game();
  EXPECT_EQ(StageData::SLane, 4);
  while (g.Step() != MainGame::STEP::GAME) Advance(RunTest::kFrame60);
  // Warm-up: every pool and text buffer reaches its working size (the digits of the HUD's and the
  // pop-ups' texts are rasterised by the run itself when it loads, not by this warm-up).
  for (int i = 0; i < 600; ++i) {
    Busy(g);
    Advance(RunTest::kFrame60);
  }
  // The framework's draw-request pool grows to the largest frame it has seen and is then reused; it is
  // the framework's, not the run's, so it is grown here once to a size above any run frame.
  {
    const auto atlas = Loader::Atlas::LoadAsync(Id::Atlas::Kui);
    ASSERT_TRUE(atlas->Ready());
    for (int i = 0; i < 8192; ++i) Qv::Sprite::Disp(atlas->Item(0), 0, 0, 8, 8, Qv::Attribute::NORMAL);
    Advance(RunTest::kFrame60);
  }
  long total = 0;
  int coins_full = 0, load_frames = 0;
  for (int i = 0; i < 600; ++i) {
    Busy(g);
    int active = 0;
    for (const auto& c : g.Coins().coinbuf_) active += c.isActive;
    coins_full += active == Coin::COIN_BUF_MAX;
    WaitForLoads();
    g_allocations = 0;
    g_counting = true;
    QvTest::RunFrames(1, RunTest::kFrame60);
    g_counting = false;
    // The background asks for its next set at fixed distances: a load, not per-frame work.
    if (Loader::System::Loading()) {
      ++load_frames;
      continue;
    }
    total += g_allocations;
    ASSERT_EQ(g.Step(), MainGame::STEP::GAME) << "frame " << i;
  }
  EXPECT_EQ(total, 0) << "heap allocations in 600 run frames";
  EXPECT_EQ(coins_full, 600) << "the coin pool was full in every frame";
  EXPECT_LT(load_frames, 20);
}

}  // namespace
