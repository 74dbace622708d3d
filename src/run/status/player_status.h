#pragma once
// The selected character handed from the home scene to the run (levels and skill), and the movement
// values the run derives from them. Lives for the process: a retry or a second run without visiting
// home uses the same character.

#include <cstdint>

#include "run/skills/skill_kind.h"

class PlayerStatus {
 public:
  static inline int32_t CharaId = 101;
  static inline int32_t ShadowLevel = 1;
  static inline int32_t SpeedLevel = 1;
  static inline int32_t JumpLevel = 1;
  static inline int32_t FlightLevel = 1;
  static inline RunSkill::SKILL Skill = RunSkill::SKILL::SUPER_JUMP;
  static inline int32_t SkillLevel = 1;
  static inline int32_t CharaUId = 0;

  // Written by PlayerStatusEdit.
  static inline float AddSpeed = 0.008f;   // target speed added per shadow
  static inline float JumpValue = 1.0f;    // jump strength factor
  static inline float FlightValue = 1.4f;  // falling gravity per 1/60 s
};
