#pragma once
// SaveValue: the player's local settings (text language, volumes, character-list order, the banner
// cache index), stored as the JSON text of these fields under "SAVE_KEY" in the preferences store.
// Fields missing from stored text keep their defaults; unknown keys are ignored.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/banner/banner_manager.h"
#include "data/settings/chara_sort_type.h"
#include "platform/device/system_language.h"

struct SaveValue {
  std::string UniqueID = "kelmo2";  // fixed tag of the record
  Platform::SystemLanguage Language = Platform::SystemLanguage::JAPANESE;
  float BgmVol = 0.5f;                               // 0..1
  float SeVol = 0.5f;                                // 0..1
  float VoiceVol = 0.5f;                             // 0..1
  std::vector<BannerManager::BannerData> BannerLog;  // index of the cached banner images
  Home::CharaSelComBaseSortType SortType = Home::CharaSelComBaseSortType::CHARA_ID;
  bool IsDescendingOrder = false;

  // A stored SortType outside the enumeration (a damaged or foreign record) reads as the default, as
  // the list screens index by it.
  void Normalize();
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(SaveValue, UniqueID, Language, BgmVol, SeVol, VoiceVol,
                                                BannerLog, SortType, IsDescendingOrder)
