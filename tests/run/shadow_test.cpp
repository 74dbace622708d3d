// Shadow chain and falling clones: limits, links, the tail rule, placement on the trail, and the
// clones' fixed step.

#include <gtest/gtest.h>

#include <vector>

#include "run/run2_test_support.h"
#include "run/shadow/sacrifice.h"
#include "run/shadow/shadow.h"
#include "run/status/player_status.h"

namespace {

using TYPE = MainGamePlayerData::TYPE;

// Each test starts with an empty chain and a level of 5. ShadowLevel is static and outlives the
// fixture, so the value found at the start is put back in TearDown; otherwise a level set here
// would carry over into later tests.
class ShadowTest : public Run2Test::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    saved_ = PlayerStatus::ShadowLevel;
    PlayerStatus::ShadowLevel = 5;
    shadow.Create(TYPE::AXE);
  }
  void TearDown() override {
    PlayerStatus::ShadowLevel = saved_;
    Fixture::TearDown();
  }
  // Every live slot's neighbours agree with it, and the live slots are 0..n-1.
  void ExpectChain(int n) const {
    ASSERT_EQ(shadow.countShadow(), n);
    // Walks the whole pool, not just the first n slots, so a removed slot that stays active or
    // keeps a stale link is caught too. With n = 3 the previous links are -1, 0, 1 and the next
    // links 1, 2, -1.
    for (int k = 0; k < Shadow::SHADOW_BUF_MAX; ++k) {
      const auto& s = shadow.Item(k);
      EXPECT_EQ(s.isActive, k < n) << k;
      if (!s.isActive) {
        EXPECT_EQ(s._p_prev, -1);
        EXPECT_EQ(s._p_nxt, -1);
        continue;
      }
      EXPECT_EQ(s._p_prev, k - 1) << k;
      EXPECT_EQ(s._p_nxt, k + 1 < n ? k + 1 : -1) << k;
    }
  }
  Shadow shadow;
  int saved_ = 0;
};

TEST_F(ShadowTest, AddingStopsAtTheShadowLevel) {
  for (int i = 0; i < 8; ++i) shadow.AddShadow();
  ExpectChain(5);
  EXPECT_FALSE(shadow.IsAdd());
  shadow.RemoveShadow();
  EXPECT_TRUE(shadow.IsAdd());
}

TEST_F(ShadowTest, LevelsAboveThePoolAreHeldAt32) {
  PlayerStatus::ShadowLevel = 40;
  for (int i = 0; i < 40; ++i) shadow.AddShadow();
  ExpectChain(32);
  EXPECT_FALSE(shadow.IsAdd());
}

TEST_F(ShadowTest, RemovingTakesTheTail) {
  for (int i = 0; i < 3; ++i) shadow.AddShadow();
  shadow.RemoveShadow();
  ExpectChain(2);
  // SetSacrifice returns the slot it took from the chain: with slots 0 and 1 live it gives 1, then
  // 0, then -1 once the chain is empty.
  EXPECT_EQ(shadow.SetSacrifice(), 1);
  ExpectChain(1);
  EXPECT_EQ(shadow.SetSacrifice(), 0) << "a single shadow is its own tail";
  ExpectChain(0);
  EXPECT_EQ(shadow.SetSacrifice(), -1);
  shadow.RemoveShadow();  // nothing to remove
  ExpectChain(0);
}

TEST_F(ShadowTest, ChainTakesTheTrailAndPassesAnglesDownOneSlotPerFrame) {
  for (int i = 0; i < 3; ++i) shadow.AddShadow();
  std::vector<Platform::Vector2> trail(32);
  for (int k = 0; k < 32; ++k) trail[static_cast<size_t>(k)] = {10.0f * k, -5.0f * k};
  // Three calls are needed for the first angle to reach slot 2: slot 0 holds 30, then 60, then 90,
  // while each older angle moves one slot down. Positions have no such delay, as slot k reads
  // trail entry k directly.
  shadow.NewUpdate(trail, 30.0f);
  shadow.NewUpdate(trail, 60.0f);
  shadow.NewUpdate(trail, 90.0f);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(shadow.Item(k).x, 10.0f * k);
    EXPECT_EQ(shadow.Item(k).y, -5.0f * k);
  }
  EXPECT_EQ(shadow.Item(0).rotation, 90.0f);
  EXPECT_EQ(shadow.Item(1).rotation, 60.0f);
  EXPECT_EQ(shadow.Item(2).rotation, 30.0f);
}

TEST_F(ShadowTest, DrawsEveryLiveShadow) {
  for (int i = 0; i < 4; ++i) shadow.AddShadow();
  auto atlas = Qv::Atlas::Create();
  RunDraw::ResetCalls();
  shadow.Disp({0, 0}, atlas.get(), false);
  EXPECT_EQ(RunDraw::SpriteCalls(), 4u);
}

class SacrificeTest : public Run2Test::Fixture {
 protected:
  Sacrifice sac;
};

TEST_F(SacrificeTest, AThirtyThirdCloneRestartsSlotZeroAtTheNewPlace) {
  sac.Create();
  for (int i = 0; i < Sacrifice::SACRIFICE_BUF_MAX; ++i) {
    const int slot = sac.AddSacrifice();
    EXPECT_EQ(slot, i);
    sac.SetSacrificePos(slot, 1.0f * i, 0, 1, 1, 0, {100, 0});
  }
  // All slots are taken by now, so this call reuses slot 0 and the count stays at 32.
  const int slot = sac.AddSacrifice();
  EXPECT_EQ(slot, 0);
  sac.SetSacrificePos(slot, 777, 5, 1, 1, 3, {0, 0});
  EXPECT_EQ(sac.Item(0).x, 777.0f);
  EXPECT_EQ(sac.countSacrifice(), 32);
}

TEST_F(SacrificeTest, CloneFallsWithAFixedStepAndLeavesBelowTheBody) {
  sac.Create();
  const int slot = sac.AddSacrifice();
  sac.SetSacrificePos(slot, 0, 0, 2, 1, 10, {600, 0});
  sac.updateAll(0);
  EXPECT_FLOAT_EQ(sac.Item(slot)._vup, 8.6f);
  EXPECT_FLOAT_EQ(sac.Item(slot).y, 8.6f);
  EXPECT_FLOAT_EQ(sac.Item(slot).x, 10.0f) << "600 px/s for 1/60 s, whatever the frame time";
  EXPECT_FLOAT_EQ(sac.Item(slot).rotation, 12.0f);
  // At 30 frames per second a call is still 1/60 s of motion.
  Run2Test::SetFrameTime(1.0f / 30.0f);
  // Scaling by the frame time would add 600 / 30 = 20 and put x at 30; the fixed step adds 10 and
  // gives 20.
  sac.updateAll(0);
  EXPECT_FLOAT_EQ(sac.Item(slot).x, 20.0f);

  // The body falling with it keeps it alive while it is within 1080 px below.
  float body_y = 0;
  int frames = 0;
  // The frame cap turns a clone that never leaves into a failure instead of an endless loop.
  while (sac.Item(slot).isActive && frames < 1000) {
    // Sixty frames of 18 bring the body to -1080, so from then on the clone may fall as far as
    // -2160.
    if (frames < 60) body_y -= 18.0f;  // falls with it for a second, then lands
    sac.updateAll(body_y);
    ++frames;
    // Checked again after the update, because the clone may have been dropped in this very call
    // and the limit holds only for live ones.
    if (sac.Item(slot).isActive) {
      EXPECT_GE(sac.Item(slot).y, body_y - 1080.0f);
    }
  }
  EXPECT_LT(frames, 1000) << "the clone never left";
  EXPECT_EQ(sac.countSacrifice(), 0);
}

}  // namespace
