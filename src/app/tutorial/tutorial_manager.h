#pragma once
// TutorialManager: the seven steps of the first-run tutorial (home, first draw, home, tutorial run,
// home, second draw, last home visit) and, from the completed flags of UserData::Tutorial, whether the
// first run is over and which step is current. Progress lives only in those flags.
// TutorialMainGame: what script commands may ask of a running run.

#include <array>
#include <cstdint>
#include <string>

#include "data/ids/resource_id.h"
#include "net/user/tutorial_data.h"

class MainGame;

class TutorialManager {
 public:
  class FirstData {
   public:
    FirstData(Id::TUTORIAL_FLAGS flag_id, Id::Bytes script_id1, Id::Bytes script_id2, std::string s_name)
        : FlagId(flag_id), ScriptId1(script_id1), ScriptId2(script_id2), SceneName(std::move(s_name)) {}

    Id::TUTORIAL_FLAGS FlagId;
    Id::Bytes ScriptId1;  // what the step's own scene runs at its start
    Id::Bytes ScriptId2;  // what the home runs while the step is current
    std::string SceneName;
  };

  static constexpr size_t STEP_COUNT = 7;

  static const std::array<FirstData, STEP_COUNT>& FirstDataList();
  // True once the last step's flag is complete; otherwise false, with Data set to the first step whose
  // flag is not complete.
  static bool FirstEnd();
  // The step last set by FirstEnd (null before the first call that returned false).
  static const FirstData* Data() { return data_; }
  static void DebugOn() {}

  // The script the scene `scene_name` starts at its start, or UNDEFINE: the home runs the current
  // step's ScriptId2, the step's own scene its ScriptId1, any other scene nothing.
  static Id::Bytes SceneScript(const std::string& scene_name);

  // Back to "never asked" (tests).
  static void ResetForTest() { data_ = nullptr; }

 private:
  static inline const FirstData* data_ = nullptr;
};

class TutorialMainGame {
 public:
  static constexpr float POS_POWER = 5750.0f;
  static constexpr float POS_ADPOWER = 10750.0f;
  static constexpr float POS_KUI = 15750.0f;

  // The run on the scene object "MainGame", or null in any other scene.
  static MainGame* GetMainGame();
  static uint64_t GetDist();
  static void SetPause(bool pause);
  static bool IsPause();
  static bool IsResult();
};

namespace Tutorial {
// Hands the home, gacha and run scenes their way to the tutorial (they cannot see this layer).
void RegisterHooks();
}  // namespace Tutorial
