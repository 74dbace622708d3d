#pragma once
// The character's skill: timers, gauges and statuses. Starts as the least the run scene needs (no skill
// effect ever runs); the skills themselves are built in this file pair.

#include <cstdint>

#include "run/skills/skill_kind.h"

class PlayerSkill {
 public:
  using SKILL = RunSkill::SKILL;
  enum class SuperJumpStatus : int32_t { NONE = 0, START = 1, JUMP = 2 };
  enum class FlightStatus : int32_t { NONE = 0, START = 1, FLIGHT = 2 };

  PlayerSkill(SKILL skill, int level) : Skill(skill == SKILL::NONE ? SKILL::SUPER_JUMP : skill), SkillLevel(level) {}

  void Clear() {
    ad_power_count_ = 0;
    armed_count_ = 0;
    super_jump_ = SuperJumpStatus::NONE;
  }
  void Update(bool skillstart, bool skillend, bool is_ground) {}
  bool IsUse(bool is_shadow_add, bool is_ground) const { return false; }
  void AddPower(int add) { ad_power_count_ += add; }
  int AdPowerCount() const { return ad_power_count_; }
  float GetCoolTimeRate() const { return 1.0f; }
  float GetDurationTimeRate() const { return 1.0f; }
  float GetBoostRate() const { return 1.0f; }
  float GetSlowRate() const { return 1.0f; }
  float GetCoinUpRate() const { return 1.0f; }
  float GetFlightRate() const { return 1.0f; }
  bool IsInvincible() const { return false; }
  bool IsGravityReversal() const { return false; }
  bool IsArmed() const { return Skill == SKILL::ARMED && armed_count_ > 0; }
  bool IsBarrier() const { return Skill == SKILL::BARRIER && armed_count_ > 0; }
  bool IsSuperJumpStart() const { return Skill == SKILL::SUPER_JUMP && super_jump_ == SuperJumpStatus::START; }
  bool IsSuperJump() const { return Skill == SKILL::SUPER_JUMP && super_jump_ == SuperJumpStatus::JUMP; }
  bool IsFlightStart() { return false; }
  bool IsCoinFall() { return false; }
  bool AddShadow() { return false; }
  // Never below 0: a charge spent twice in one frame must not eat a later paid-for one.
  void DecArmed() {
    if (armed_count_ > 0) armed_count_ -= 1;
  }
  void SetSuperJumpStatus(SuperJumpStatus status) { super_jump_ = status; }

  SKILL Skill;
  int32_t SkillLevel;
  float SkillValue = 1.0f;
  float DurationTime = 5.0f;
  float CoolTime = 10.0f;

 protected:
  int32_t ad_power_count_ = 0;
  int32_t armed_count_ = 0;
  SuperJumpStatus super_jump_ = SuperJumpStatus::NONE;
};
