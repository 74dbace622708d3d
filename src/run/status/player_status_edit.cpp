/*
 * Moves levels between PlayerStatus and the editable fields, and computes the movement values from
 * them. Init reads levels and ranges in; UpdateBaseSpeed writes the levels back with the results,
 * so Init has to run first or the field defaults are published.
 */
#include "run/status/player_status_edit.h"

#include "run/status/main_game_player_data.h"
#include "run/status/player_status.h"

void PlayerStatusEdit::Init(int chara_no) {
  chara_no_ = chara_no;
  ShadowLevel = PlayerStatus::ShadowLevel;
  SpeedLevel = PlayerStatus::SpeedLevel;
  JumpLevel = PlayerStatus::JumpLevel;
  FlightLevel = PlayerStatus::FlightLevel;
  BaseAddSpeed = MainGamePlayerData::GetBaseAddSpeed(chara_no_);
  JumpMin = MainGamePlayerData::GetJumpMin(chara_no_);
  JumpMax = MainGamePlayerData::GetJumpMax(chara_no_);
  FlightMin = MainGamePlayerData::GetFlightMin(chara_no_);
  FlightMax = MainGamePlayerData::GetFlightMax(chara_no_);
}

void PlayerStatusEdit::UpdateBaseSpeed(int chara_no) {
  chara_no_ = chara_no;
  PlayerStatus::ShadowLevel = ShadowLevel;
  PlayerStatus::SpeedLevel = SpeedLevel;
  PlayerStatus::JumpLevel = JumpLevel;
  PlayerStatus::FlightLevel = FlightLevel;
  // Speed is proportional to the level, not interpolated: a base of 0.008 gives 0.08 at level 10.
  PlayerStatus::AddSpeed = BaseAddSpeed * static_cast<float>(SpeedLevel);
  PlayerStatus::JumpValue = GetValue(JumpLevel, JumpMin, JumpMax);
  PlayerStatus::FlightValue = GetFlightValue(FlightLevel, FlightMin, FlightMax);
}

float PlayerStatusEdit::GetValue(int level, float min, float max) {
  return static_cast<float>(level - 1) * (max - min) / 31.0f + min;
}

float PlayerStatusEdit::GetFlightValue(int level, float min, float max) {
  // The loop below steps back one level at a time and stops at LEVEL_MAX at the latest, so a max
  // of zero or less is returned unchanged.
  float value = GetValue(level, min, max);
  if (!(min > 0.0f)) return value;  // a row without a downward pull: nothing to keep
  while (level > LEVEL_MAX && !(value > 0.0f)) value = GetValue(--level, min, max);
  return value;
}

void PlayerStatusEdit::Start() {
  Init(chara_no_);
  firstboot_ = false;
}

void PlayerStatusEdit::OnEdited() {
  if (!firstboot_) UpdateBaseSpeed(chara_no_);
}
