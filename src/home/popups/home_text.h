#pragma once
// Texts of the home screens: master system texts by key, "{0}"-style placeholders, and the time limits
// of presents and quests.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "data/master/id_master.h"

namespace Home {

// Kinds of goods in present boxes and quest rewards.
enum class ItemType : int32_t {
  CHARACTER = 1,
  MONEY = 2,
  QV_COIN_PAY = 3,
  QV_COIN_FREE = 4,
  QV_COIN_ADS = 5,
  TITLE = 6,
};

}  // namespace Home

namespace Home::HomeText {

// The system text of a key; "" before master data has loaded.
std::string Get(Id::SYSTEM_TEXT id);
// Every "{n}" replaced by the n-th argument (placeholders without an argument stay as written).
std::string Format(std::string_view format, std::initializer_list<std::string_view> args);
// A limit from the server: a year of 2050 or later (first four characters) reads as "no limit"; other
// texts, also those that do not start with a number, are shown as sent.
std::string LimitText(std::string_view limit);
// The year of a date text, or -1 when its first four characters are not digits.
int Year(std::string_view date);

}  // namespace Home::HomeText
