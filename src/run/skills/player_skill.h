#pragma once
// The one active skill the selected character brings into a run: stored power (charges), the running
// effect, the recharge, the one-hit charges of ARMED and BARRIER and the status of the jump-like skills.
// The run scene asks it each frame what is in effect and applies the effects itself.

#include <cstdint>
#include <string>

#include "run/skills/skill_kind.h"

class PlayerSkill {
 public:
  using SKILL = RunSkill::SKILL;
  enum class SuperJumpStatus : int32_t { NONE = 0, START = 1, JUMP = 2 };
  enum class FlightStatus : int32_t { NONE = 0, START = 1, FLIGHT = 2 };

  // Value, duration and recharge of a level outside 1..4.
  static constexpr float OUT_OF_RANGE_VALUE = 120.0f;

  // A NONE skill becomes SUPER_JUMP, so every character has something on the button.
  PlayerSkill(SKILL skill, int level);

  void Init(SKILL skill, int level);
  float GetSkillValue(int level) const;
  float GetDurationTime(int level) const;
  float GetCoolTime(int level) const;
  void Clear();

  void Update(bool skillstart, bool skillend, bool is_ground);
  bool IsUse(bool is_shadow_add, bool is_ground) const;
  void AddPower(int add);
  int AdPowerCount() const { return ad_power_count_; }
  float GetCoolTimeRate() const;
  float GetDurationTimeRate() const;

  float GetBoostRate() const;
  float GetSlowRate() const;
  float GetCoinUpRate() const;
  float GetFlightRate() const;
  bool IsInvincible() const;
  bool IsGravityReversal() const;
  bool IsArmed() const;
  bool IsBarrier() const;
  bool IsSuperJumpStart() const;
  bool IsSuperJump() const;
  // These two answer once: asking moves the state on.
  bool IsFlightStart();
  bool IsCoinFall();
  bool AddShadow();

  void DecArmed();
  void SetSuperJumpStatus(SuperJumpStatus status) { super_jump_ = status; }
  std::string GetSkillName() const;

  // Tests and traces.
  float DurationTimeLeft() const { return duration_time_; }
  float CoolTimeLeft() const { return cool_time_; }
  int ArmedCount() const { return armed_count_; }
  FlightStatus GetFlightStatus() const { return flight_status_; }
  SuperJumpStatus GetSuperJumpStatus() const { return super_jump_; }

  SKILL Skill = SKILL::SUPER_JUMP;
  int32_t SkillLevel = 1;
  float SkillValue = 1.0f;
  float DurationTime = 5.0f;  // SUPER_JUMP: the launch speed
  float CoolTime = 10.0f;

 private:
  bool Running() const { return duration_time_ > 0.0f; }
  void StartSound() const;
  void Extend();

  int32_t ad_power_count_ = 0;
  float duration_time_ = 0.0f;
  float durraton_max_ = 1.0f;  // length of the current effect (name kept as the data spells it)
  float cool_time_ = 0.0f;
  float coinfall_respawn_time_ = 0.0f;
  int32_t armed_count_ = 0;
  bool add_shadow_flag_ = false;
  FlightStatus flight_status_ = FlightStatus::NONE;
  SuperJumpStatus super_jump_ = SuperJumpStatus::NONE;
};
