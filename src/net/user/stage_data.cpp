/*
 * Loads the parameters of the chosen stage and rolls the random choices of course generation from
 * them. StageId must be set and the master tables loaded before Init, which copies the stage row
 * and its detail row into the fields. The getters then draw from those copies, while IsStageClear
 * compares a run's figures with the goal.
 */
#include "net/user/stage_data.h"

#include "data/master/master_data.h"
#include "data/master/master_stage_detail.h"
#include "data/master/master_stages.h"
#include "platform/host/random.h"

void StageData::Init() {
  const auto& s = MasterData::Stages()->Item(StageId);
  const auto& d = MasterData::StageDetail()->Item(s.stage_detail);
  GoalType = static_cast<Id::STAGE_GOAL_TYPE>(s.goal_type);
  Goal = s.goal;
  const float floor[7] = {d.floor_coin,  d.floor_kuic,  d.floor_kuip, d.floor_power,
                          d.floor_rare1, d.floor_rare2, d.floor_rare3};
  for (int i = 0; i < 7; ++i) FloorTbl[i] = floor[i];
  Lane = d.lane;
  NarakuMin = d.naraku_min;
  NarakuMax = d.naraku_max;
  YukaWMin = d.yuka_min;
  YukaWMax = d.yuka_max;
  StepMin = d.step_min;
  StepMax = d.step_max;
  // The three weight sets lie one after another, so offsets 0, 3 and 6 start the S1, S3 and S4
  // sets; the order of this list must match them.
  const float kui[9] = {d.kui1, d.kui2, d.kui3, d.s3kui1, d.s3kui2, d.s3kui3, d.s4kui1, d.s4kui2, d.s4kui3};
  for (int i = 0; i < 3; ++i) {
    S1Kui[i] = kui[i];
    S3Kui[i] = kui[3 + i];
    S4Kui[i] = kui[6 + i];
  }
  const float enemy[12] = {d.enemy0,   d.enemy1,   d.enemy2,   d.enemy3,   d.s3enemy0, d.s3enemy1,
                           d.s3enemy2, d.s3enemy3, d.s4enemy0, d.s4enemy1, d.s4enemy2, d.s4enemy3};
  for (int i = 0; i < 4; ++i) {
    S1Enemy[i] = enemy[i];
    S3Enemy[i] = enemy[4 + i];
    S4Enemy[i] = enemy[8 + i];
  }
  // SLane is static and shared by all instances, so the last Init decides what its readers see.
  SLane = Lane;
}

bool StageData::IsStageClear(uint64_t dist, int coin, int time) const {
  switch (GoalType) {
    case Id::STAGE_GOAL_TYPE::GOAL_LENGTH:
      // A goal of 0 or less counts as reached; tested first because a negative Goal cast to
      // unsigned would become a huge distance.
      return Goal <= 0 || dist >= static_cast<uint64_t>(Goal);
    case Id::STAGE_GOAL_TYPE::GOAL_MONEY:
      return coin >= Goal;
    case Id::STAGE_GOAL_TYPE::GOAL_TIME:
      return time >= Goal;
    default:
      return false;
  }
}

// Takes each weight off the draw until it falls below zero. With weights 0.5, 0.5, 0 and a draw of
// 0.7, the rest is 0.2, then -0.2 after the second weight, so index 1 is returned.
int StageData::CheckProbability(const float* buf, int n) {
  float v = Platform::Random::Value();
  for (int i = 0; i < n; ++i) {
    v -= buf[i];
    // Strictly below zero, so an entry of weight 0 is not picked even when the draw is exactly 0.
    if (v < 0.0f) return i;
  }
  return 0;
}

// Exactly 3 shadows use the S3 weights, fewer use S1 and more use S4.
int StageData::GetKuiPattern(int shadow_count) const {
  if (shadow_count > 3) return CheckProbability(S4Kui, 3);
  if (shadow_count < 3) return CheckProbability(S1Kui, 3);
  return CheckProbability(S3Kui, 3);
}

int StageData::GetSlimePattern(int shadow_count) const {
  if (shadow_count > 3) return CheckProbability(S4Enemy, 4);
  if (shadow_count < 3) return CheckProbability(S1Enemy, 4);
  return CheckProbability(S3Enemy, 4);
}

int StageData::GetNaraku() const { return Platform::Random::Range(NarakuMin, NarakuMax); }
int StageData::GetYukaW() const { return Platform::Random::Range(YukaWMin, YukaWMax); }
float StageData::GetStep() const { return Platform::Random::Range(StepMin, StepMax); }

bool StageData::IsTutorial() {
  return MasterData::Stages()->Item(StageId).stage_type == static_cast<int32_t>(Id::STAGE_TYPE::TUTORIAL);
}
