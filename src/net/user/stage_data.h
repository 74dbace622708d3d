#pragma once
// The stage handed from the menus to the run: stage select sets it before a run, the result screen sends it
// back as "stage_id" of "game/stage_result".

#include <cstdint>

class StageData {
 public:
  // The stage id the home screen sets for the first-run tutorial run.
  static constexpr int32_t TUTORIAL_STAGE_ID = 99999;

  static inline int32_t StageId = 0;  // a MasterStages id
};
