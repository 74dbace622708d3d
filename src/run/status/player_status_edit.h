#pragma once
// Turns the hand-over levels into the movement values the body reads, from the ranges of the master
// character row. Sits beside MainGame on the run scene's root object.

#include <cstdint>

#include "platform/host/object.h"

class PlayerStatusEdit : public Platform::Component {
 public:
  static constexpr int LEVEL_MAX = 32;

  int32_t ShadowLevel = 1, SpeedLevel = 1, JumpLevel = 1, FlightLevel = 1;
  float BaseAddSpeed = 0.008f;
  float JumpMin = 1.0f, JumpMax = 1.1944444f;
  float FlightMin = 1.4f, FlightMax = 0.7f;

  void Init(int chara_no);
  void UpdateBaseSpeed(int chara_no);
  // Linear from min at level 1 to max at level 32; levels above 32 go on beyond max.
  static float GetValue(int level, float min, float max);
  // The falling gravity of a flight level: GetValue, except that past the table, where the line goes
  // on down through zero (at level 63 with the usual range) and would carry the body upward, it is held
  // at the last level that still pulls down.
  static float GetFlightValue(int level, float min, float max);

  void Start() override;
  // Development hook: after editing the fields of a running scene by hand, recompute the statics.
  void OnEdited();

 private:
  int32_t chara_no_ = 1;
  bool firstboot_ = true;
};
