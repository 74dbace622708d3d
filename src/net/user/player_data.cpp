// First: a system header defines NAME_MAX, which the constants' enum also names.
#include "data/master/id_master.h"
//
#include "net/user/player_data.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "data/master/master_data.h"

namespace {

// A master constant as a cap; without the row nothing is capped but the int range.
int64_t Cap(Id::CONSTANTS id) {
  const MasterConstants* constants = MasterData::Constants();
  if (constants == nullptr) return std::numeric_limits<int32_t>::max();
  // A linear scan by id on every call; the first matching row wins.
  for (const MasterConstants::Items& row : constants->Values()) {
    if (row.id == static_cast<int32_t>(id)) return row.value;
  }
  return std::numeric_limits<int32_t>::max();
}

// Adds in 64 bits, so two large int values cannot wrap before the cap is applied. With a cap of
// 999, 990 + 20 gives 1010 and is stored as 999.
int32_t AddCapped(int32_t value, int32_t n, int64_t cap) {
  int64_t sum = static_cast<int64_t>(value) + n;
  sum = std::min(sum, cap);
  // The cap bounds only the upper end. This also holds a very negative sum at the int minimum, and
  // covers a cap that is itself wider than an int.
  sum = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(sum);
}

// The pointer aims into the optional passed in, so it is good only while that reply lives
// unchanged; null stands for an absent value.
const Network::Api::CommonQvCoinResultData* CoinOf(
    const std::optional<Network::Api::CommonQvCoinResultData>& c) {
  return c ? &*c : nullptr;
}

}  // namespace

// The notifier is static, so it outlives each PlayerData; a second registration replaces the
// first, and an empty function turns notifying off.
void PlayerData::SetPushNotifier(PushNotifierFunc func) {
  push_notifier_ = std::move(func);
}

void PlayerData::NotifyPush(bool on) {
  if (push_notifier_) push_notifier_(on);
}

// Resets the fields only: the registered notifier stays, and it is not called although PushInfo
// goes back to true.
void PlayerData::Init() {
  QvID.clear();
  UserID.clear();
  UserName.clear();
  PushInfo = true;
  PayCurrency = 0;
  FreeCurrency = 0;
  Credit = 0;
  PresentHolderMax = 0;
  PlayTime = 0;
  TotalMoney = 0;
  MaxDistance = 0;
  SelectCharaUID = 0;
  CharaMax = 0;
  TitleId = 0;
}

void PlayerData::SetLogin(std::string_view hash, const LoginValues& login) {
  UserID = hash;
  UserName = login.name;
  QvID = login.qv_id;
  if (login.qv_coin) SetData(*login.qv_coin);
  Credit = login.money;
  PushInfo = login.push_enabled;
  PlayTime = login.total_play_time;
  TotalMoney = login.total_money;
  MaxDistance = login.high_score;
  SelectCharaUID = login.select_chara_uid;
  CharaMax = login.chara_max;
  TitleId = login.title_id;
  // Runs after every field is set, so a notifier that looks at the profile sees the new login.
  NotifyPush(PushInfo);
}

// Maps the reply onto LoginValues and leaves the storing to SetLogin. A missing name or transfer
// id becomes "" and overwrites what was held.
void PlayerData::SetData(std::string_view hash, const Network::ApiLogin::ResultData& result) {
  LoginValues login;
  login.name = result.name.value_or(std::string());
  login.qv_id = result.qv_id.value_or(std::string());
  login.money = result.money;
  login.high_score = result.high_score;
  login.total_money = result.total_money;
  login.total_play_time = result.total_play_time;
  // Borrowed from result, which outlives the SetLogin call below; the pointer is not kept after
  // that.
  login.qv_coin = CoinOf(result.qv_coin);
  login.push_enabled = result.push_enabled;
  login.chara_max = result.chara_max;
  login.select_chara_uid = result.select_chara_uid;
  login.title_id = result.title_id;
  SetLogin(hash, login);
}

void PlayerData::SetData(const Network::ApiCreate::ResultData& result) {
  SetAccount(result.hash.value_or(std::string()), result.qv_id.value_or(std::string()));
}

void PlayerData::SetData(const Network::ApiUserTransfer::ResultData& result) {
  SetHash(result.hash.value_or(std::string()));
}

void PlayerData::SetAccount(std::string_view hash, std::string_view qv_id) {
  UserID = hash;
  QvID = qv_id;
}

void PlayerData::SetHash(std::string_view hash) {
  UserID = hash;
}

void PlayerData::SetData(const Network::Api::CommonMoneyResultData& res) {
  Credit = res.qty;
}

// The reply carries totals, so the balances are replaced, not added to. With free 300 and ads 20,
// FreeCurrency becomes 320.
void PlayerData::SetData(const Network::Api::CommonQvCoinResultData& res) {
  SetCurrency(res.pay, res.ads, res.free);
}

void PlayerData::SetData(const Network::Api::CommonQvCoinResultData& res, int32_t max) {
  SetData(res);
  CharaMax = max;
}

void PlayerData::SetCurrency(int32_t pay, int32_t ads, int32_t free) {
  PayCurrency = pay;
  // Both are server totals; a sum past the int range is held at its end rather than wrapping.
  FreeCurrency = AddCapped(free, ads, std::numeric_limits<int32_t>::max());
}

// Each counter has its own cap, so Credit can stand still at its limit while TotalMoney goes on
// rising.
void PlayerData::AddMoney(int32_t n) {
  Credit = AddCapped(Credit, n, Cap(Id::CONSTANTS::MAX_CREDIT));
  TotalMoney = AddCapped(TotalMoney, n, Cap(Id::CONSTANTS::MAX_TOTAL_CREDIT));
}

void PlayerData::AddPlayTime(int32_t seconds) {
  PlayTime = AddCapped(PlayTime, seconds, Cap(Id::CONSTANTS::PLAY_TIME_MAX));
}

// Keeps the best distance: after 500, a run of 300 changes nothing and a run of 700 stores 700.
void PlayerData::UpdateDistance(uint64_t distance) {
  MaxDistance = std::max(MaxDistance, distance);
}

void PlayerData::SetPushInfo(bool on) {
  PushInfo = on;
  NotifyPush(on);
}

// Paid and free balances together, held at the int maximum if the sum would pass it.
int32_t PlayerData::Currency() const {
  return AddCapped(PayCurrency, FreeCurrency, std::numeric_limits<int32_t>::max());
}
