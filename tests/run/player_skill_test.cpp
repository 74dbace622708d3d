// PlayerSkill: level table, recharge, starts and their effect queries, the queries that change state,
// and the gauges' rates (never NaN).

#include <gtest/gtest.h>

#include <cmath>

#include "run/scene/main_game.h"
#include "run/skills/player_skill.h"
#include "run/status/player_status.h"
#include "run/run2_test_support.h"

namespace {

using SKILL = PlayerSkill::SKILL;
using Run2Test::kFrame;

// Runs one skill object through recharge, start, effect and end, with an Update call for each
// frame. A finished recharge gives a power, a start spends one, and the effect then shows through
// the query methods, some of which clear their answer when read. The arguments of Update are the
// start request, the release of the button and whether the player is on the ground. The power cap
// and the slow rate are static members of the run, so the fixture sets them before each test and
// restores them after it.
class PlayerSkillTest : public Run2Test::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    Run2Test::LoadMaster();
    PlayerStatus::CharaId = 1;
    // A small cap lets a test reach it with one AddPower call. TearDown puts back 99.
    MainGame::AD_POWER_MAX = 5;
    MainGame::SetSlowRate(1.0f);
  }
  void TearDown() override {
    MasterData::OnDestroy();
    MainGame::AD_POWER_MAX = 99;
    MainGame::SetSlowRate(1.0f);
    Fixture::TearDown();
  }
  // Frames of idle updates.
  static void Idle(PlayerSkill& s, int frames, bool ground = true) {
    for (int i = 0; i < frames; ++i) s.Update(false, false, ground);
  }
  // Gives one power by running one whole recharge.
  static void Charge(PlayerSkill& s) {
    while (s.AdPowerCount() == 0) s.Update(false, false, true);
  }
  // Rounds up, so that a part of a frame counts as a whole one and the time has passed after this
  // many updates, apart from float rounding.
  static int FramesFor(float seconds) { return static_cast<int>(std::ceil(seconds / kFrame)); }
};

TEST_F(PlayerSkillTest, LevelsOutsideOneToFourGive120ForEveryValue) {
  const auto& row = MasterData::Skill()->Item(2);
  struct Case {
    int level;
    float value, duration, cool;
  } cases[] = {
      {0, 120, 120, 120},
      {1, row.level_1, row.duration1, row.cooltime1},
      {4, row.level_4, row.duration4, row.cooltime4},
      {5, 120, 120, 120},
  };
  for (const Case& c : cases) {
    PlayerSkill s(SKILL::BOOST, c.level);
    EXPECT_EQ(s.SkillValue, c.value) << c.level;
    EXPECT_EQ(s.DurationTime, c.duration) << c.level;
    EXPECT_EQ(s.CoolTime, c.cool) << c.level;
  }
}

TEST_F(PlayerSkillTest, NoneBecomesSuperJump) {
  PlayerSkill s(SKILL::NONE, 1);
  // The constructor replaces NONE, so a skill object has a real skill from the start.
  EXPECT_EQ(s.Skill, SKILL::SUPER_JUMP);
}

TEST_F(PlayerSkillTest, FirstPowerAfterExactlyOneRechargeAndNoSecondFromTheTimer) {
  PlayerSkill s(SKILL::BOOST, 1);
  EXPECT_EQ(s.AdPowerCount(), 0);
  const int frames = FramesFor(s.CoolTime);
  Idle(s, frames - 2);
  EXPECT_EQ(s.AdPowerCount(), 0);
  Idle(s, 3);  // the frame in which CoolTime seconds have passed (within float rounding of one frame)
  EXPECT_EQ(s.AdPowerCount(), 1);
  EXPECT_EQ(s.CoolTimeLeft(), 0.0f);
  // Three more recharge lengths pass without a second power, because the timer stays at zero until
  // a power is used.
  Idle(s, 3 * frames);
  EXPECT_EQ(s.AdPowerCount(), 1) << "a finished recharge does not restart by itself";
}

TEST_F(PlayerSkillTest, UsingTheLastPowerRestartsTheRecharge) {
  PlayerSkill s(SKILL::BOOST, 1);
  Charge(s);
  ASSERT_TRUE(s.IsUse(false, true));
  s.Update(true, false, true);
  EXPECT_EQ(s.AdPowerCount(), 0);
  // The recharge restarts and counts down within the same update, so one frame is already gone.
  EXPECT_NEAR(s.CoolTimeLeft(), s.CoolTime - kFrame, 1e-4);
}

TEST_F(PlayerSkillTest, AFinishingRechargeMayLiftThePowerAboveTheCap) {
  PlayerSkill s(SKILL::BOOST, 1);
  s.AddPower(100);  // a power item during the first recharge
  // AddPower stops at the cap of 5 and leaves the first recharge running. When that finishes it
  // adds one without looking at the cap, which gives 6.
  EXPECT_EQ(s.AdPowerCount(), MainGame::AD_POWER_MAX);
  Idle(s, FramesFor(s.CoolTime) + 1);
  EXPECT_EQ(s.AdPowerCount(), MainGame::AD_POWER_MAX + 1);
}

TEST_F(PlayerSkillTest, StartsByKind) {
  struct Case {
    SKILL skill;
    bool ground;
    bool (PlayerSkill::*query)() const;
  } cases[] = {
      {SKILL::INVINCIBLE, true, &PlayerSkill::IsInvincible},
      {SKILL::GRAVITY_REVERSAL, true, &PlayerSkill::IsGravityReversal},
      {SKILL::ARMED, true, &PlayerSkill::IsArmed},
      {SKILL::BARRIER, true, &PlayerSkill::IsBarrier},
      {SKILL::SUPER_JUMP, true, &PlayerSkill::IsSuperJumpStart},
  };
  for (const Case& c : cases) {
    // Each row gets a new skill, so no effect or power carries over. Its query must be false with
    // a power in hand and become true only through the starting update.
    PlayerSkill s(c.skill, 1);
    Charge(s);
    EXPECT_FALSE((s.*c.query)()) << static_cast<int>(c.skill);
    s.Update(true, false, c.ground);
    EXPECT_TRUE((s.*c.query)()) << static_cast<int>(c.skill);
    EXPECT_FALSE(s.IsUse(true, c.ground)) << "no second start while one is on: " << static_cast<int>(c.skill);
  }
}

TEST_F(PlayerSkillTest, RatesOnlyForTheirOwnSkillWhileRunning) {
  struct Case {
    SKILL skill;
    float (PlayerSkill::*rate)() const;
  } cases[] = {
      {SKILL::BOOST, &PlayerSkill::GetBoostRate},
      {SKILL::SLOW, &PlayerSkill::GetSlowRate},
      {SKILL::COIN_UP, &PlayerSkill::GetCoinUpRate},
  };
  for (const Case& c : cases) {
    // All nine pairs are tried. A rate asked of another skill is 1, which leaves a product
    // unchanged, so callers can multiply by it without knowing the skill.
    for (const Case& other : cases) {
      PlayerSkill s(c.skill, 2);
      Charge(s);
      s.Update(true, false, true);
      const float expect = other.skill == c.skill ? s.SkillValue : 1.0f;
      EXPECT_EQ((s.*other.rate)(), expect) << static_cast<int>(c.skill) << " asked " << static_cast<int>(other.skill);
      Idle(s, FramesFor(s.DurationTime) + 1);
      EXPECT_EQ((s.*other.rate)(), 1.0f) << "after the effect";
    }
  }
}

TEST_F(PlayerSkillTest, SlowSetsTheRunsSlowRateButCountsEngineSeconds) {
  PlayerSkill s(SKILL::SLOW, 1);
  Charge(s);
  s.Update(true, false, true);
  EXPECT_EQ(MainGame::SlowRate(), s.SkillValue);
  EXPECT_LT(s.SkillValue, 1.0f);
  const int frames = FramesFor(s.DurationTime);
  // With the starting update this makes frames - 1, one short of the end. The two updates after it
  // go one past the end. If the effect counted slowed time, a rate of 0.5 would make it last twice
  // as long.
  Idle(s, frames - 2);
  EXPECT_EQ(MainGame::SlowRate(), s.SkillValue);
  Idle(s, 2);
  EXPECT_EQ(MainGame::SlowRate(), 1.0f) << "over after DurationTime engine seconds, not scaled time";
  s.Clear();
  EXPECT_EQ(MainGame::SlowRate(), 1.0f);
}

TEST_F(PlayerSkillTest, GlidingNeedsTheAirAndEndsOnReleaseOrLanding) {
  PlayerSkill s(SKILL::GLIDING, 1);
  Charge(s);
  // Charge gave one power and this makes three, enough for the two starts below.
  s.AddPower(2);
  EXPECT_FALSE(s.IsUse(false, true)) << "not on the ground";
  ASSERT_TRUE(s.IsUse(false, false));
  s.Update(true, false, false);
  EXPECT_LT(s.GetFlightRate(), 1.0f);
  EXPECT_TRUE(s.IsFlightStart());
  EXPECT_FALSE(s.IsFlightStart()) << "answers once";
  EXPECT_EQ(s.GetFlightStatus(), PlayerSkill::FlightStatus::FLIGHT);
  s.Update(false, true, false);  // released
  EXPECT_EQ(s.GetFlightRate(), 1.0f);
  const int power = s.AdPowerCount();
  s.Update(true, false, false);
  // Gliding again after a release is a new start and costs another power.
  EXPECT_EQ(s.AdPowerCount(), power - 1);
  // The button is not released here, so landing alone ends the glide.
  s.Update(false, false, true);  // landed
  EXPECT_EQ(s.GetFlightStatus(), PlayerSkill::FlightStatus::NONE);
}

TEST_F(PlayerSkillTest, CoinFallWaveAtOnceThenEverySkillValueSeconds) {
  PlayerSkill s(SKILL::COIN_FALL, 1);
  Charge(s);
  s.Update(true, false, true);
  EXPECT_TRUE(s.IsCoinFall());
  EXPECT_FALSE(s.IsCoinFall()) << "asking twice in one frame gives one wave";
  int waves = 0;
  // Ten frames more than the effect lasts, so a wave after its end would be counted too.
  for (int f = 0; f < FramesFor(s.DurationTime) + 10; ++f) {
    s.Update(false, false, true);
    waves += s.IsCoinFall() ? 1 : 0;
  }
  // The first wave was read above and is left out. The frame taken off drops a wave due exactly at
  // the end: 10 seconds with one every 2 gives 4 here, not 5.
  const int expect = static_cast<int>(std::floor((s.DurationTime - kFrame) / s.SkillValue));
  EXPECT_NEAR(waves, expect, 1);
  EXPECT_FALSE(s.IsCoinFall()) << "no wave after the effect";
}

TEST_F(PlayerSkillTest, ShadowAddIsCollectedOnceAndNeedsRoom) {
  PlayerSkill s(SKILL::SHADOW_ADD, 1);
  Charge(s);
  EXPECT_FALSE(s.IsUse(false, true)) << "no room for a shadow";
  // The first argument of IsUse says whether there is room for another shadow. The power is the
  // same in both calls, so the room alone decides.
  ASSERT_TRUE(s.IsUse(true, true));
  s.Update(true, false, true);
  EXPECT_TRUE(s.AddShadow());
  EXPECT_FALSE(s.AddShadow());
}

TEST_F(PlayerSkillTest, ArmedChargeIsSpentOnceAndNeverGoesBelowZero) {
  PlayerSkill s(SKILL::ARMED, 1);
  Charge(s);
  s.Update(true, false, true);
  ASSERT_EQ(s.ArmedCount(), 1);
  s.DecArmed();
  // The count must stop at zero. At -1 the next charge would only bring it back to 0, and IsArmed
  // would stay false below.
  s.DecArmed();  // a second stake in the same attack frame
  EXPECT_EQ(s.ArmedCount(), 0);
  EXPECT_FALSE(s.IsArmed());
  s.AddPower(1);
  s.Update(true, false, true);
  EXPECT_TRUE(s.IsArmed()) << "the next charge works";
}

TEST_F(PlayerSkillTest, SuperJumpWaitsForItsJumpToEnd) {
  PlayerSkill s(SKILL::SUPER_JUMP, 1);
  Charge(s);
  // A spare power remains after the start, so the refusal below comes from the jump and not from
  // an empty count.
  s.AddPower(1);
  s.Update(true, false, true);
  ASSERT_TRUE(s.IsSuperJumpStart());
  s.SetSuperJumpStatus(PlayerSkill::SuperJumpStatus::JUMP);
  EXPECT_TRUE(s.IsSuperJump());
  EXPECT_FALSE(s.IsUse(false, true));
  // The skill does not end the jump by itself in this test; the status set from outside frees it
  // for the next use.
  s.SetSuperJumpStatus(PlayerSkill::SuperJumpStatus::NONE);
  EXPECT_TRUE(s.IsUse(false, true));
}

TEST_F(PlayerSkillTest, GaugeRatesAreProgressAndOneForAZeroLength) {
  PlayerSkill s(SKILL::BOOST, 1);
  EXPECT_EQ(s.GetCoolTimeRate(), 0.0f) << "a fresh recharge";
  EXPECT_EQ(s.GetDurationTimeRate(), 1.0f) << "no effect";
  Idle(s, FramesFor(s.CoolTime) / 2);
  EXPECT_NEAR(s.GetCoolTimeRate(), 0.5f, 0.02f);

  // A skill row with no recharge and no duration: the gauges read full, not NaN.
  s.CoolTime = 0.0f;
  s.DurationTime = 0.0f;
  // Clear restarts the recharge from the zero length just set. Progress as a share of zero would
  // be 0 / 0, so the rate has to be given as 1 instead.
  s.Clear();
  EXPECT_EQ(s.GetCoolTimeRate(), 1.0f);
  s.AddPower(1);
  s.Update(true, false, true);
  EXPECT_FALSE(std::isnan(s.GetDurationTimeRate()));
  EXPECT_EQ(s.GetDurationTimeRate(), 1.0f);
  EXPECT_FALSE(std::isnan(s.GetCoolTimeRate()));
}

TEST_F(PlayerSkillTest, StartPlaysTheSkillSoundWhenTheCharacterHasNoVoice) {
  // The trace must exist before the start to record the sound. The count of one also shows that
  // charging plays none.
  Run2Test::Trace trace;
  PlayerSkill s(SKILL::BOOST, 1);
  Charge(s);
  s.Update(true, false, true);
  EXPECT_EQ(trace.Count(Run2Test::Trace::Se(Id::Se::se017_skill)), 1);
}

}  // namespace
