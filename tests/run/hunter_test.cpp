// The hunter: when it comes, its path, what it takes, and the carried shadows.

#include <gtest/gtest.h>

#include "framework/draw/rect.h"
#include "run/hunter/option_hunter.h"
#include "run/hunter/snatch_shadow.h"
#include "run/run2_test_support.h"
#include "run/shadow/shadow.h"
#include "run/status/player_status.h"

namespace {

using STATUS = OptionHunter::STATUS;
using TYPE = MainGamePlayerData::TYPE;

// Steps the hunter frame by frame with a chosen run distance and checks its appearances, its
// phases and the shadows it takes. The distance starts an appearance, repeated updates carry the
// hunter through its phases, and IsHit compares it with the player's shadows during the charge.
// The carried shadows live in a separate object that is handed to each hunter update, which
// empties it when the hunter leaves. Positions of the hunter are on the screen while those of the
// shadows are in the world, so a hit test needs the camera.
class HunterTest : public Run2Test::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    // The level is static and shared by the whole test program, so it is saved here and put back
    // in TearDown.
    saved_ = PlayerStatus::ShadowLevel;
    PlayerStatus::ShadowLevel = 10;
    hunter.SetTiming(1000);
    hunter.SetRect({-128, -128, 256, 256});
    hunter.SetAnimation(Run2Test::Player());
    snatch.Create(TYPE::AXE);
    shadow.Create(TYPE::AXE);
  }
  void TearDown() override {
    PlayerStatus::ShadowLevel = saved_;
    Fixture::TearDown();
  }
  void Step(uint64_t dist, bool pause = false, float py = -200.0f) { hunter.Update(pause, 0, py, snatch, dist); }
  // Runs frames until the hunter charges (or gives up).
  bool RunToGo(uint64_t dist) {
    for (int i = 0; i < 2000; ++i) {
      // Tested before stepping, so the hunter is still where the charge began when this returns.
      // Callers place a shadow on that position.
      if (hunter.Status == STATUS::GO) return true;
      Step(dist);
    }
    return false;
  }
  // n shadows far away from the hunter's path.
  void Shadows(int n) {
    for (int i = 0; i < n; ++i) shadow.AddShadow();
    std::vector<Platform::Vector2> trail(32);
    // x starts at 5000 and grows by 1000 a slot, so no two shadows share a place and none is
    // touched by accident.
    for (int k = 0; k < 32; ++k) trail[static_cast<size_t>(k)] = {5000.0f + 1000.0f * k, 0};
    shadow.NewUpdate(trail, 0);
  }
  void PlaceShadow(int slot, float x, float y) {
    std::vector<Platform::Vector2> trail(32);
    // NewUpdate takes a full trail, so the present positions are read back and one entry is
    // replaced. The other shadows stay where they were.
    for (int k = 0; k < 32; ++k) trail[static_cast<size_t>(k)] = {shadow.Item(k).x, shadow.Item(k).y};
    trail[static_cast<size_t>(slot)] = {x, y};
    shadow.NewUpdate(trail, 0);
  }
  OptionHunter hunter;
  SnatchShadow snatch;
  Shadow shadow;
  int saved_ = 0;
};

TEST_F(HunterTest, ComesAtEachStepOfDistance) {
  struct Case {
    // The rows share one hunter and depend on their order: 1500 brings nothing because the step at
    // 1000 is already used, and 2000 is the next one.
    uint64_t dist;
    bool comes;
  } cases[] = {{0, false}, {999, false}, {1000, true}, {1500, false}, {1999, false}, {2000, true}, {2999, false}};
  for (const Case& c : cases) {
    const uint64_t before = hunter.LastAddDist();
    Step(c.dist);
    EXPECT_EQ(hunter.LastAddDist() != before, c.comes) << c.dist;
  }
  hunter.Retry();
  EXPECT_EQ(hunter.LastAddDist(), 0u);
  EXPECT_EQ(hunter.Status, STATUS::NONE);
}

TEST_F(HunterTest, ADistanceThatStepsBackByOneUnitDoesNotRestartIt) {
  Step(1000);
  ASSERT_EQ(hunter.Status, STATUS::IN);
  for (int i = 0; i < 10; ++i) Step(1000);
  const float x = hunter.pos_.x;
  // 999 lies in a lower step than the recorded 1000. A test for a different step, rather than a
  // higher one, would start the appearance again.
  Step(999);  // the one-unit step back of a wall contact
  EXPECT_EQ(hunter.LastAddDist(), 1000u);
  EXPECT_LT(hunter.pos_.x, x) << "kept flying in, not restarted";
}

TEST_F(HunterTest, FollowsItsPathThroughEveryPhase) {
  Step(1000);
  STATUS last = STATUS::IN;
  std::vector<STATUS> seen = {last};
  for (int i = 0; i < 3000 && hunter.Status != STATUS::NONE; ++i) {
    Step(1000);
    // Records changes of phase, not frames. The distance stays at 1000, so no second appearance
    // can begin before NONE ends the loop.
    if (hunter.Status != last) seen.push_back(last = hunter.Status);
  }
  const std::vector<STATUS> expect = {STATUS::IN,     STATUS::WAIT, STATUS::MOVE_BACK, STATUS::DOWN,
                                      STATUS::UPDOWN, STATUS::GO,   STATUS::OUT,       STATUS::NONE};
  EXPECT_EQ(seen, expect);
}

TEST_F(HunterTest, PauseHoldsEverythingButTheAppearanceTest) {
  Step(1000);
  Step(1000);
  const Platform::Vector2 p = hunter.pos_;
  Step(1000, true);
  EXPECT_EQ(hunter.pos_, p);
  EXPECT_TRUE(hunter.Ae()->Pause);
  // A new step of distance is reached while paused, and it must still be recorded.
  Step(2000, true);
  EXPECT_EQ(hunter.LastAddDist(), 2000u) << "the appearance test runs while paused";
}

TEST_F(HunterTest, TakesTheTouchedShadowAndAllBehindItOncePerAppearance) {
  struct Case {
    int touched;
    // Taken is 4 minus the touched index: touching shadow 1 of four takes 1, 2 and 3, which makes
    // three.
    int taken;
  } cases[] = {{0, 4}, {3, 1}, {1, 3}};
  for (const Case& c : cases) {
    // Retry forgets the last appearance. Without it the distance of 1000 would bring no hunter in
    // the second and third rows.
    hunter.Retry();
    shadow.Clear();
    Shadows(4);
    Step(1000);
    ASSERT_TRUE(RunToGo(1000));
    const Platform::Vector2 camera{100, 50};
    // Put the touched shadow on the hunter (screen position + camera = world).
    PlaceShadow(c.touched, hunter.pos_.x + camera.x, hunter.pos_.y + camera.y);
    EXPECT_EQ(hunter.IsHit(shadow, camera, {-64, -64, 128, 128}), c.taken) << c.touched;
    EXPECT_EQ(hunter.IsHit(shadow, camera, {-64, -64, 128, 128}), 0) << "one snatch per appearance";
  }
}

TEST_F(HunterTest, NothingOutsideTheChargeOrWithoutShadows) {
  Step(1000);
  EXPECT_EQ(hunter.IsHit(shadow, {0, 0}, {-64, -64, 128, 128}), 0);
  Shadows(2);
  // The camera is zero in this test, so the shadow lies exactly on the hunter and the phase alone
  // prevents the hit.
  PlaceShadow(0, hunter.pos_.x, hunter.pos_.y);
  EXPECT_EQ(hunter.Status, STATUS::IN);
  EXPECT_EQ(hunter.IsHit(shadow, {0, 0}, {-64, -64, 128, 128}), 0) << "only while charging";
}

TEST_F(HunterTest, CarriedShadowsFollowOneFrameApartAndOverwriteSlotZeroWhenFull) {
  snatch.AddShadow(1, 1);
  snatch.AddShadow(2, 2);
  snatch.Update(false, {10, 20});
  EXPECT_EQ(snatch.Item(0).screen_x, 10.0f);
  // Slot 1 takes the place slot 0 had before this update, here 1, and slot 0 takes the hunter's.
  // After the next update slot 1 therefore reads 10.
  EXPECT_EQ(snatch.Item(1).screen_x, 1.0f);
  snatch.Update(false, {30, 40});
  EXPECT_EQ(snatch.Item(0).screen_x, 30.0f);
  EXPECT_EQ(snatch.Item(1).screen_x, 10.0f);
  snatch.Update(true, {50, 60});
  EXPECT_EQ(snatch.Item(0).screen_x, 30.0f) << "paused";

  snatch.Clear();
  for (int i = 0; i < SnatchShadow::SHADOW_BUF_MAX; ++i) snatch.AddShadow(static_cast<float>(i), 0);
  // One more than the buffer holds: slot 0 changes from 0 to -5 and the count does not grow.
  snatch.AddShadow(-5, -5);
  EXPECT_EQ(snatch.Count(), SnatchShadow::SHADOW_BUF_MAX);
  EXPECT_EQ(snatch.Item(0).screen_x, -5.0f);
}

TEST_F(HunterTest, LeavingTheTopClearsTheCarriedShadows) {
  snatch.AddShadow(1, 1);
  Step(1000);
  ASSERT_TRUE(RunToGo(1000));
  for (int i = 0; i < 2000 && hunter.Status != STATUS::NONE; ++i) Step(1000);
  EXPECT_EQ(hunter.Status, STATUS::NONE);
  EXPECT_EQ(snatch.Count(), 0);
}

}  // namespace
