#pragma once
// The skill kinds, shared by the hand-over (PlayerStatus) and PlayerSkill.

#include <cstdint>

namespace RunSkill {

enum class SKILL : int32_t {
  NONE = 0,
  SUPER_JUMP = 1,
  BOOST = 2,
  GLIDING = 3,
  ARMED = 4,
  INVINCIBLE = 5,
  COIN_FALL = 6,
  SLOW = 7,
  COIN_UP = 8,
  GRAVITY_REVERSAL = 9,
  BARRIER = 10,
  SHADOW_ADD = 11,
};

}  // namespace RunSkill
