#pragma once
// Order of the character lists. The home layer owns the character-list classes, but the settings
// record stores this value, so the enumeration sits here where the record can see it; the home
// layer's CharaSelComBase names it as its nested SortType.

#include <cstdint>

namespace Home {

enum class CharaSelComBaseSortType : int32_t {
  CHARA_ID = 0,
  RARITY = 1,
  TOTAL_KP = 2,
  GET = 3,
  SKILL = 4,
  MAX = 5,  // counts the members; never stored
};

}  // namespace Home
