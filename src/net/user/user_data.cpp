/*
 * Creates, hands out and drops the running game's user records, and spreads received goods over
 * them.
 */
#include "net/user/user_data.h"

#include "framework/util/extension_method.h"
#include "platform/io/preferences.h"

void UserData::Init() {
  player_ = std::make_unique<PlayerData>();
  chara_ = std::make_unique<CharaDataList>();
  // The list keeps this raw pointer for HolderMax, so the player is made before it and released
  // after it in OnDestroy.
  present_ = std::make_unique<PresentDataList>(player_.get());
  tutorial_ = std::make_shared<TutorialData>();
}

void UserData::OnDestroy() {
  tutorial_.reset();
  QvUtil::ExtensionMethod::SafeDelete(chara_);
  chara_.reset();
  present_.reset();
  player_.reset();
}

void UserData::CommonReceive(const Network::Api::CommonReceiveResultData* res) {
  if (res == nullptr) return;
  if (chara_) chara_->AddData(res->charas);
  if (!player_) return;
  // An empty list means no change; otherwise the totals replace the balances.
  if (!res->qv_coin.empty()) player_->SetData(res->qv_coin.front());
  if (!res->money.empty()) player_->SetData(res->money.front());
}

bool UserData::IsUserExist() {
  return !Platform::Preferences::GetString(PlayerData::kPrefUserId).empty();
}
