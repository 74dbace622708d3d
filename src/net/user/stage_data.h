#pragma once
// The stage of a run: the static hand-over from the menus (stage select sets StageId, the home scene sets
// the tutorial stage), and per run the goal, the lane count and the parameters and weights of course
// generation, filled from the master stage tables. The result screen sends StageId back as "stage_id" of
// "game/stage_result".

#include <cstdint>

#include "data/master/id_master.h"

class StageData {
 public:
  // The stage id the home screen sets for the first-run tutorial run.
  static constexpr int32_t TUTORIAL_STAGE_ID = 99999;

  static inline int32_t StageId = 1;  // a MasterStages id
  // Lane count of the current stage; read by every run object that draws or collides on the lane copies.
  static inline int32_t SLane = 1;

  // Fields from the stage rows (construction values are replaced by Init).
  Id::STAGE_GOAL_TYPE GoalType = Id::STAGE_GOAL_TYPE::GOAL_NONE;
  int32_t Goal = 0;
  float FloorTbl[7] = {0.275f, 0.22f, 0.26f, 0.235f, 0.005f, 0.0025f, 0.0025f};
  int32_t Lane = 3;
  int32_t NarakuMin = 1, NarakuMax = 5;  // gap in tiles, max excluded
  int32_t YukaWMin = 16, YukaWMax = 25;  // box width in tiles, max excluded
  float StepMin = -300.0f, StepMax = 300.0f;
  float S1Kui[3] = {1.0f, 0.0f, 0.0f};
  float S3Kui[3] = {0.5f, 0.5f, 0.0f};
  float S4Kui[3] = {0.3334f, 0.3333f, 0.3333f};
  float S1Enemy[4] = {0.5f, 0.5f, 0.0f, 0.0f};
  float S3Enemy[4] = {0.5f, 0.25f, 0.25f, 0.0f};
  float S4Enemy[4] = {0.4f, 0.2f, 0.2f, 0.2f};

  // From MasterStages.Item(StageId) and its detail row; a missing row fails hard. Sets SLane.
  void Init();

  bool IsStageClear(uint64_t dist, int coin, int time) const;
  // Weighted pick over `n` weights with one engine float; 0 when the weights do not reach the draw.
  static int CheckProbability(const float* buf, int n);
  int GetFloorType() const { return CheckProbability(FloorTbl, 7); }
  int GetKuiPattern(int shadow_count) const;
  int GetSlimePattern(int shadow_count) const;
  int GetNaraku() const;
  int GetYukaW() const;
  float GetStep() const;
  int GetLane() const { return Lane; }
  static bool IsTutorial();
};
