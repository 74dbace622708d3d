// A run frame allocates nothing once warm: 600 frames of a busy four-lane course with full pools see no
// heap allocation on the main thread (counted by the test-only operator new of support/alloc_counter.h),
// except the frames that start a load, whose few allocations are each accounted for.

#include "run/run_busy.h"
#include "run/run_fixture.h"

#include "data/loader/loader_atlas.h"
#include "framework/draw/sprite.h"
#include "support/alloc_counter.h"

using QvTest::g_allocations;
using QvTest::g_counting;

namespace {

class RunAllocTest : public RunTest::Fixture {};

using RunTest::Busy;

constexpr long kLoadFrameAllocations = 5;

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
    coins_full += RunTest::CoinsFull(g);
    WaitForLoads();
    g_allocations = 0;
    g_counting = true;
    QvTest::RunFrames(1, RunTest::kFrame60);
    g_counting = false;
    // The background asks for its next set at fixed distances: a load, not per-frame work. Its frame
    // makes the atlas and its shared state (Qv::Atlas::Create, two), the loader's request record
    // (Loader::Atlas::Queue), and the installer's request and its entry in the installer's table
    // (Asset::Installer::InstallAsync, two); nothing else.
    if (Loader::System::Loading()) {
      ++load_frames;
      EXPECT_LE(g_allocations, kLoadFrameAllocations) << "frame " << i << ", a load's frame";
      continue;
    }
    total += g_allocations;
    ASSERT_EQ(g.Step(), MainGame::STEP::GAME) << "frame " << i;
  }
  EXPECT_EQ(total, 0) << "heap allocations in 600 run frames";
  EXPECT_EQ(coins_full, 600) << "the coin pool was full in every frame";
  EXPECT_LT(load_frames, 20);
  EXPECT_GE(load_frames, 1) << "no frame started the background's next set: the load frames went unchecked";
}

}  // namespace
