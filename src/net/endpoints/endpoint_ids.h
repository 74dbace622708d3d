#pragma once
// Values the endpoint records carry as plain integers or enums: gacha kinds and draw costs, power-up places,
// banner tap actions.

#include <cstdint>

namespace Id {

// Kind of a gacha ("type" of a listed gacha).
enum class GACHA_TYPE : int32_t {
  UNDEFINE = -1,
  TUTORIAL = 0,
  PREMIUM = 1,
  GOLD = 2,
  ADS = 3,
};

// What one draw of a gacha button costs ("type" of a draw button).
enum class GACHA_COST_TYPES : int32_t {
  UNDEFINE = -1,
  PAY_CURRENCY = 1,
  CURRENCY = 2,
  MONEY = 3,
  ADS = 4,
};

// The four levels a character can be powered up in ("place_id" of "user_chara/power_up").
enum class POWER_UP_PLACES : int32_t {
  UNDEFINE = -1,
  SHADOW = 1,
  SPEED = 2,
  JUMP = 3,
  FLIGHT = 4,
};

// What a tap on a home banner does ("function_type" of a banner).
enum class FUNCTION_TYPE : int32_t {
  UNDEFINE = -1,
  JUMP_SCENE = 0,
  JUMP_SUBSCENE = 1,
  WEB_VIEW = 2,
  OPEN_URL = 3,
};

}  // namespace Id
