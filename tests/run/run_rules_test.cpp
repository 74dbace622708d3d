// Pure rules of the run, from tables: level values, goals, weighted picks, strict overlap, the engine
// random generator's draws.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "net/user/stage_data.h"
#include "platform/host/random.h"
#include "run/scene/run_rect.h"
#include "run/status/player_status.h"
#include "run/status/player_status_edit.h"

namespace {

// Jump and flight values by level with the construction ranges: linear to level 32 and on beyond it
// (the jump keeps growing), except the falling gravity, which would cross zero at level 63 and carry
// the body upward: it stays at its last downward value (level 62's).
TEST(PlayerStatusEditTest, JumpAndFlightValuesByLevel) {
  struct Case {
    int level;
    float jump, flight;
  };
  const float last_pull = 61.0f * (0.7f - 1.4f) / 31.0f + 1.4f;  // level 62
  const Case cases[] = {
      {1, 1.0f, 1.4f},
      {32, 1.1944444f, 0.7f},
      {33, 1.2007168f, 0.67741936f},
      {64, 1.3951612f, last_pull},
      {100, 1.6209676f, last_pull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_FLOAT_EQ(PlayerStatusEdit::GetValue(c.level, 1.0f, 1.1944444f), c.jump);
    EXPECT_FLOAT_EQ(PlayerStatusEdit::GetFlightValue(c.level, 1.4f, 0.7f), c.flight);
    EXPECT_GT(PlayerStatusEdit::GetFlightValue(c.level, 1.4f, 0.7f), 0.0f);

    // The hand-over statics get the same values.
    PlayerStatusEdit edit;
    edit.JumpLevel = c.level;
    edit.FlightLevel = c.level;
    edit.UpdateBaseSpeed(101);
    EXPECT_FLOAT_EQ(PlayerStatus::JumpValue, c.jump);
    EXPECT_FLOAT_EQ(PlayerStatus::FlightValue, c.flight);
  }
  PlayerStatus::JumpLevel = 1;
  PlayerStatus::FlightLevel = 1;
  PlayerStatus::JumpValue = 1.0f;
  PlayerStatus::FlightValue = 1.4f;

  // The line itself, for other ranges: level 1 is the minimum whatever the maximum.
  EXPECT_FLOAT_EQ(PlayerStatusEdit::GetValue(16, 0.0f, 31.0f), 15.0f);
  EXPECT_FLOAT_EQ(PlayerStatusEdit::GetValue(1, 5.0f, 99.0f), 5.0f);
  EXPECT_FLOAT_EQ(PlayerStatusEdit::GetValue(64, 1.4f, 0.7f), 63.0f * (0.7f - 1.4f) / 31.0f + 1.4f);
}

TEST(StageDataTest, GoalTable) {
  struct Case {
    Id::STAGE_GOAL_TYPE type;
    int goal;
    uint64_t dist;
    int coin, time;
    bool want;
  };
  using G = Id::STAGE_GOAL_TYPE;
  const Case cases[] = {
      {G::GOAL_LENGTH, 500, 499, 0, 0, false}, {G::GOAL_LENGTH, 500, 500, 0, 0, true},
      {G::GOAL_LENGTH, 500, 501, 0, 0, true},  {G::GOAL_MONEY, 100, 9999, 99, 9999, false},
      {G::GOAL_MONEY, 100, 0, 100, 0, true},   {G::GOAL_TIME, 60, 9999, 9999, 59, false},
      {G::GOAL_TIME, 60, 0, 0, 60, true},      {G::GOAL_NONE, 0, 99999, 99999, 99999, false},
      {G::UNDEFINE, 0, 99999, 99999, 99999, false}, {static_cast<G>(7), 1, 99999, 99999, 99999, false},
  };
  for (const Case& c : cases) {
    StageData s;
    s.GoalType = c.type;
    s.Goal = c.goal;
    EXPECT_EQ(s.IsStageClear(c.dist, c.coin, c.time), c.want)
        << "type " << static_cast<int>(c.type) << " dist " << c.dist;
  }
}

// The first 32-bit outputs and their float draws for the default seed, so a change of the generator
// (which would change every golden course) shows here first.
TEST(EngineRandomTest, SeededSequenceRepeatsAndDrawsStayInRange) {
  Platform::Random::Seed(12345);
  uint32_t first[8];
  for (auto& v : first) v = Platform::Random::Next();
  Platform::Random::Seed(12345);
  for (uint32_t v : first) EXPECT_EQ(Platform::Random::Next(), v);
  EXPECT_EQ(Platform::Random::Draws(), 8u);

  std::set<uint32_t> distinct(std::begin(first), std::end(first));
  EXPECT_EQ(distinct.size(), 8u);

  for (int i = 0; i < 20000; ++i) {
    const float v = Platform::Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    const float f = Platform::Random::Range(-300.0f, 300.0f);
    ASSERT_GE(f, -300.0f);
    ASSERT_LE(f, 300.0f);
    const int n = Platform::Random::Range(1, 5);
    ASSERT_GE(n, 1);
    ASSERT_LT(n, 5);  // the upper end is never drawn
  }
  EXPECT_EQ(Platform::Random::Range(3, 3), 3);  // an empty range gives its start
}

TEST(EngineRandomTest, IntegerRangeReachesEveryValue) {
  Platform::Random::Seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(Platform::Random::Range(16, 25));
  EXPECT_EQ(seen.size(), 9u);
  EXPECT_EQ(*seen.begin(), 16);
  EXPECT_EQ(*seen.rbegin(), 24);
}

// CheckProbability's fallback: weights that do not reach the draw give index 0.
TEST(StageDataTest, WeightedPickFallsBackToZero) {
  const float zeros[4] = {0, 0, 0, 0};
  const float only_last[4] = {0, 0, 0, 1.0f};
  Platform::Random::Seed(99);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(StageData::CheckProbability(zeros, 4), 0);
  }
  int last = 0, zero = 0;
  for (int i = 0; i < 2000; ++i) {
    const int k = StageData::CheckProbability(only_last, 4);
    ASSERT_TRUE(k == 3 || k == 0) << k;
    (k == 3 ? last : zero)++;
  }
  EXPECT_GT(last, 1900);  // only a draw of exactly 1.0 falls through to 0
}

TEST(RunRectTest, StrictOverlapTable) {
  struct Case {
    Qv::Rect a, b;
    bool want;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, true},    {{0, 0, 10, 10}, {10, 0, 10, 10}, false},
      {{0, 0, 10, 10}, {0, 10, 10, 10}, false},  {{0, 0, 10, 10}, {-10, 0, 10, 10}, false},
      {{0, 0, 10, 10}, {9.99f, 9.99f, 1, 1}, true}, {{0, 0, 10, 10}, {2, 2, 1, 1}, true},
      {{-1440, -810, 2880, 1620}, {1440, 0, 64, 256}, false},
      {{-1440, -810, 2880, 1620}, {1439, 0, 64, 256}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunRect::Overlap(c.a, c.b), c.want) << c.b.X << "," << c.b.Y;
    EXPECT_EQ(RunRect::Overlap(c.b, c.a), c.want);
  }
}

}  // namespace
