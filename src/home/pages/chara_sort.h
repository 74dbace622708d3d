#pragma once
// The order of the character lists: a chain of stable sorts, each by one key over the whole list, all
// in one direction; the key applied last decides first. Skill names compare by their kana through the
// platform's collation for Japanese (a total order, the same in both directions).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/settings/chara_sort_type.h"

class CharaIcon;

namespace Home {

using SortType = CharaSelComBaseSortType;

// The sort keys of one tile, read once before sorting.
struct CharaSortKey {
  int32_t chara_id = 0;
  int32_t rarity = 0;
  int32_t total_kp = 0;
  int32_t uid = 0;
  int32_t kana_rank = 0;  // position of the skill's kana name in collation order
};

// <0, 0, >0 as a sorts before, with or after b in the collation of Japanese text.
int CompareKana(std::string_view a, std::string_view b);

// The keys of every tile (kana ranks computed across the whole list).
std::vector<CharaSortKey> SortKeys(const std::vector<std::shared_ptr<CharaIcon>>& icons);

// The sorted order of `keys` as indices into it.
std::vector<size_t> SortOrder(const std::vector<CharaSortKey>& keys, SortType sort_type, bool descending);

// A new list in the sorted order.
std::vector<std::shared_ptr<CharaIcon>> SortIcons(const std::vector<std::shared_ptr<CharaIcon>>& icons,
                                                  SortType sort_type, bool descending);

}  // namespace Home
