// Hit effects and skill effects: pools, switching, fading, pause and the world shift.

#include <gtest/gtest.h>

#include "run/effects/in_game_ef.h"
#include "run/effects/skill_ef.h"
#include "run/run2_test_support.h"

namespace {

using Kind = InGameEF::Kind;
using Status = SkillEFBase::Status;

// Drives the pooled hit effects, the switched skill effects and the single launch burst by hand,
// one call for one frame, and reads back slots, positions and alpha. Adding places an effect,
// Update passes the pause state on or steps a fade, and Disp advances the animation, so a hit
// effect runs out through Disp calls. DistanceLimiter moves running effects back by the given
// distance when the world shifts.
class EffectsTest : public Run2Test::Fixture {};

TEST_F(EffectsTest, FourHitsOfAKindAtOnceAndTheFifthIsIgnored) {
  InGameEF ef;
  for (Kind k : {Kind::FIRE, Kind::NORMAL, Kind::WATER})
    for (int i = 0; i < InGameEF::EF_MAX; ++i) ef.SetAnimation(k, i, Run2Test::Player(19));
  // The hits land at x = 0, 100, 200, 300 and 400. With four slots the last one is dropped, so
  // slot 3 still reads 300 below.
  for (int i = 0; i < 5; ++i) ef.AddFire(100.0f * i, 0);
  ef.AddWater(7, 7);
  EXPECT_EQ(ef.ActiveCount(Kind::FIRE), 4);
  EXPECT_EQ(ef.ActiveCount(Kind::WATER), 1);
  EXPECT_EQ(ef.ActiveCount(Kind::NORMAL), 0);
  EXPECT_EQ(ef.Position(Kind::FIRE, 3).x, 300.0f) << "the fifth did not take a slot";
  ef.DistanceLimiter(1000);
  EXPECT_EQ(ef.Position(Kind::FIRE, 0).x, -1000.0f);
  EXPECT_EQ(ef.Position(Kind::NORMAL, 0).x, 0.0f) << "idle slots stay";
  // They finish by themselves and make room.
  for (int f = 0; f < 40; ++f) ef.Disp({0, 0});
  EXPECT_EQ(ef.ActiveCount(Kind::FIRE), 0);
  ef.AddFire(1, 1);
  EXPECT_EQ(ef.ActiveCount(Kind::FIRE), 1);
}

TEST_F(EffectsTest, PauseFreezesHitEffects) {
  InGameEF ef;
  ef.SetAnimation(Kind::FIRE, 0, Run2Test::Player(19));
  ef.AddFire(0, 0);
  // Update only stores the pause state here. The 40 Disp calls that would otherwise end the
  // animation then leave it running.
  ef.Update(true);
  for (int f = 0; f < 40; ++f) ef.Disp({0, 0});
  EXPECT_EQ(ef.ActiveCount(Kind::FIRE), 1);
  ef.Update(false);
  for (int f = 0; f < 40; ++f) ef.Disp({0, 0});
  EXPECT_EQ(ef.ActiveCount(Kind::FIRE), 0);
}

class SkillEffectTest : public Run2Test::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    slot.SetAnimation(Run2Test::Player(29), Qv::Flip::NORMAL);
  }
  // One frame as the run does it: switch, step, draw.
  void Frame(bool on, bool pause = false) {
    // Add comes first so that a switch takes effect in the same frame's step and draw.
    slot.Add(on, 0, 0);
    slot.Update(pause);
    slot.Disp({0, 0}, 0, 0);
  }
  SkillEFBase slot;
};

TEST_F(SkillEffectTest, SwitchedOnEveryFrameKeepsOneLoopingAnimation) {
  Frame(true);
  const int frame = slot.Ae()->Frame;
  for (int i = 0; i < 10; ++i) Frame(true);
  EXPECT_EQ(slot.GetStatus(), Status::ACTIVE);
  // Add(true) on an active effect must leave the animation alone. A restart in each frame would
  // hold it near its first frame instead of moving it on by 10.
  EXPECT_EQ(slot.Ae()->Frame, frame + 10) << "not restarted";
  for (int i = 0; i < 100; ++i) Frame(true);
  EXPECT_TRUE(slot.Ae()->Active) << "loops";
}

TEST_F(SkillEffectTest, FadeOutTakesHalfASecondAndHoldsWhilePaused) {
  Frame(true);
  Frame(false);
  EXPECT_EQ(slot.GetStatus(), Status::FADEOUT);
  const float a = slot.FadeAlpha();
  for (int i = 0; i < 10; ++i) {
    slot.Update(true);
    slot.Disp({0, 0}, 0, 0);
  }
  EXPECT_EQ(slot.FadeAlpha(), a) << "paused";
  // Starts at 1 because Frame(false) above already ran the first fade step. Half a second is then
  // about 30 steps.
  int frames = 1;
  while (slot.GetStatus() == Status::FADEOUT && frames < 100) {
    slot.Update(false);
    ++frames;
  }
  EXPECT_NEAR(frames, 30, 1);
  EXPECT_EQ(slot.GetStatus(), Status::NONE);
  EXPECT_FALSE(slot.Ae()->Active);
}

TEST_F(SkillEffectTest, OffChangesNothingUnlessActiveAndOnAgainReturnsToFullAlpha) {
  slot.Add(false, 0, 0);
  EXPECT_EQ(slot.GetStatus(), Status::NONE);
  Frame(true);
  Frame(false);
  Frame(false);
  Frame(false);
  ASSERT_EQ(slot.GetStatus(), Status::FADEOUT);
  const float a = slot.FadeAlpha();
  // A repeated off during the fade must not restart it, so the alpha stays where three steps left
  // it.
  slot.Add(false, 0, 0);
  EXPECT_EQ(slot.FadeAlpha(), a);
  const int frame = slot.Ae()->Frame;
  Frame(true);
  EXPECT_EQ(slot.GetStatus(), Status::ACTIVE);
  EXPECT_EQ(slot.Ae()->Alpha, 1.0f);
  EXPECT_EQ(slot.Ae()->Frame, frame + 1) << "kept its frame";
}

TEST_F(SkillEffectTest, TheGravityEffectIsAlwaysMirroredVertically) {
  SkillEF ef;
  ef.Item(SkillEF::GRAVITY).SetAnimation(Run2Test::Player(), Qv::Flip::V);
  // The flip was given with the animation, and neither switching on nor drawing may reset it.
  ef.AddGravity(true);
  ef.Item(SkillEF::GRAVITY).Disp({0, 0}, 0, 0);
  EXPECT_EQ(ef.Item(SkillEF::GRAVITY).Ae()->Flip, Qv::Flip::V);
}

TEST_F(SkillEffectTest, OffsetsFollowTheBody) {
  slot.Add(true, 0, 128);
  slot.Disp({100, 50}, 300, 200);
  // Screen position is body minus camera plus offset: 300 - 100 + 0 = 200 and 200 - 50 + 128 =
  // 278.
  EXPECT_EQ(slot.Ae()->X, 200.0f);
  EXPECT_EQ(slot.Ae()->Y, 278.0f);
}

TEST_F(EffectsTest, ASecondLaunchBurstRestartsTheOneBurstAtTheNewPlace) {
  JumpEFBase burst;
  burst.SetAnimation(Run2Test::Player(19));
  burst.AddStart(10, 20);
  for (int i = 0; i < 5; ++i) burst.Disp({0, 0});
  burst.AddStart(500, 20);
  EXPECT_EQ(burst.Pos().x, 500.0f);
  burst.DistanceLimiter(1000);
  // There is one position, now 500, so the shift by 1000 gives -500.
  EXPECT_EQ(burst.Pos().x, -500.0f);
  burst.Disp({0, 0});
  EXPECT_TRUE(burst.Active());
}

}  // namespace
