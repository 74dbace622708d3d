#pragma once
// The run's pause menu: a small state machine the run scene steps in the game frame. The window is an
// Ae animation the scene loads and draws; this plays and stops it and reads its two buttons.

#include <cstdint>

namespace Qv {
class AePlayer;
}

class Pause {
 public:
  enum class STEP : int32_t { NONE = 0, PAUSE = 1, END = 2 };

  void Create() { step_ = STEP::NONE; }
  void Delete() {}
  // pausetap: the HUD's pause button was newly pressed this frame.
  // ae_ may be none (no window to show); the steps are the same.
  void Update(Qv::AePlayer* ae_, bool pausetap);
  bool IsPause() const { return step_ != STEP::NONE; }
  bool IsEnd() const { return step_ == STEP::END; }
  // Silent: no sound, no animation (tutorial scripts).
  void SetPause(bool pause) { step_ = pause ? STEP::PAUSE : STEP::NONE; }
  void PauseEnd() { step_ = STEP::NONE; }
  static bool Tap(const Qv::AePlayer& ae_, int id, int no);
  static bool MultiTap(const Qv::AePlayer& ae_, int id);

  STEP Step() const { return step_; }

 private:
  STEP step_ = STEP::NONE;
};
