/*
 * Puts a sort order outside the list back to CHARA_ID; a stored 5 (MAX) becomes 0.
 */
#include "data/settings/save_value.h"

void SaveValue::Normalize() {
  const auto sort = static_cast<int32_t>(SortType);
  if (sort < 0 || sort >= static_cast<int32_t>(Home::CharaSelComBaseSortType::MAX)) {
    SortType = Home::CharaSelComBaseSortType::CHARA_ID;
  }
}
