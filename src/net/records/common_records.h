#pragma once
// Records nested in many replies: an owned character, a present item, a money total, premium-currency
// balances, goods received and a ticker line. Fields are public and named as their keys; a default record
// holds 0, false or null everywhere.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "net/client/api.h"
#include "net/wire/formatter.h"

namespace Network {

// One owned character as the server holds it.
struct Api::CommonCharaResultData {
  int32_t uid = 0;     // unique id of this owned character
  int32_t cid = 0;     // row of the master character table
  int32_t sid = 0;     // skill id
  int32_t slv = 0;     // skill level
  int32_t kp = 0;      // power points
  int32_t tkp = 0;     // total power points
  int32_t sdw = 0;     // shadow level
  int32_t spd = 0;     // speed level
  int32_t jmp = 0;     // jump level
  int32_t fly = 0;     // flight level
  bool lck = false;    // kept out of combining
  bool isnew = false;  // not yet seen by the player

  static constexpr auto WireFields() {
    using R = CommonCharaResultData;
    return std::make_tuple(QV_WIRE_FIELD(R, uid), QV_WIRE_FIELD(R, cid), QV_WIRE_FIELD(R, sid),
                           QV_WIRE_FIELD(R, slv), QV_WIRE_FIELD(R, kp), QV_WIRE_FIELD(R, tkp),
                           QV_WIRE_FIELD(R, sdw), QV_WIRE_FIELD(R, spd), QV_WIRE_FIELD(R, jmp),
                           QV_WIRE_FIELD(R, fly), QV_WIRE_FIELD(R, lck), QV_WIRE_FIELD(R, isnew));
  }
};

// One item of a present box.
struct Api::CommonItemResultData {
  int32_t type = 0;  // an Id::ITEM_TYPES value
  int32_t iid = 0;   // id of the goods of that kind; carried, not read
  int32_t qty = 0;

  static constexpr auto WireFields() {
    using R = CommonItemResultData;
    return std::make_tuple(QV_WIRE_FIELD(R, type), QV_WIRE_FIELD(R, iid), QV_WIRE_FIELD(R, qty));
  }
};

struct Api::CommonMoneyResultData {
  int32_t qty = 0;  // the money total after the operation, not an amount added

  static constexpr auto WireFields() {
    using R = CommonMoneyResultData;
    return std::make_tuple(QV_WIRE_FIELD(R, qty));
  }
};

// Premium-currency balances by source.
struct Api::CommonQvCoinResultData {
  int32_t pay = 0;
  int32_t ads = 0;
  int32_t free = 0;

  static constexpr auto WireFields() {
    using R = CommonQvCoinResultData;
    return std::make_tuple(QV_WIRE_FIELD(R, pay), QV_WIRE_FIELD(R, ads), QV_WIRE_FIELD(R, free));
  }
};

// Goods received (gacha draw, quest reward, present). Here "qv_coin" and "money" are arrays whose element 0
// holds the totals after the receipt; an empty array means nothing of that kind was received.
struct Api::CommonReceiveResultData {
  std::vector<CommonCharaResultData> charas;
  std::vector<CommonQvCoinResultData> qv_coin;
  std::vector<CommonMoneyResultData> money;
  std::vector<int32_t> title_ids;

  static constexpr auto WireFields() {
    using R = CommonReceiveResultData;
    return std::make_tuple(QV_WIRE_FIELD(R, charas), QV_WIRE_FIELD(R, qv_coin), QV_WIRE_FIELD(R, money),
                           QV_WIRE_FIELD(R, title_ids));
  }
};

// One line of the home news ticker.
struct Api::CommonTickerResultData {
  std::optional<std::string> text;

  static constexpr auto WireFields() {
    using R = CommonTickerResultData;
    return std::make_tuple(QV_WIRE_FIELD(R, text));
  }
};

namespace Formatters {
using Api_CommonCharaResultDataFormatter = Wire::RecordFormatter<Api::CommonCharaResultData>;
using Api_CommonItemResultDataFormatter = Wire::RecordFormatter<Api::CommonItemResultData>;
using Api_CommonMoneyResultDataFormatter = Wire::RecordFormatter<Api::CommonMoneyResultData>;
using Api_CommonQvCoinResultDataFormatter = Wire::RecordFormatter<Api::CommonQvCoinResultData>;
using Api_CommonReceiveResultDataFormatter = Wire::RecordFormatter<Api::CommonReceiveResultData>;
using Api_CommonTickerResultDataFormatter = Wire::RecordFormatter<Api::CommonTickerResultData>;
}  // namespace Formatters

}  // namespace Network
