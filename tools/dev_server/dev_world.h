#pragma once
// What the development server offers, in step with the development master data (tools/content): master
// character ids 1..8, stages 1..6, titles 1..5, quests 1..5, gachas 1 (gold) and 2 (premium, also the
// tutorial's).

#include <cstdint>

namespace DevServer::World {

inline constexpr int32_t kCharaIds[] = {1, 2, 3, 4, 5, 6, 7, 8};
inline constexpr int32_t kStageCount = 6;
inline constexpr int32_t kQuestCount = 5;
inline constexpr int32_t kTitleCount = 5;
inline constexpr int32_t kGoldGacha = 1;
inline constexpr int32_t kPremiumGacha = 2;
inline constexpr int32_t kAdsGacha = 3;
inline constexpr int64_t kAdsGachaWait = 4 * 3600;  // seconds until the advert gacha can be drawn again

// The banner pictures the home and gacha replies name, all under one commit id; the content builder
// makes them (tools/content/banner_content.cpp).
inline constexpr const char* kBannerCommit = "dev1";
inline constexpr const char* kHomeBanner = "home_01.png";
inline constexpr const char* kGoldGachaBanner = "gacha_1.png";
inline constexpr const char* kPremiumGachaBanner = "gacha_2.png";
inline constexpr const char* kTutorialGachaBanner = "gacha_tutorial.png";
inline constexpr const char* kAdsGachaBanner = "gacha_3.png";

inline constexpr int64_t kQuestRewardGold = 500;
inline constexpr int64_t kWelcomeCoins = 100;
inline constexpr int64_t kAdsGold = 300;
// Every this many runs of a player, the result reply asks for the advert at once (force_ads).
inline constexpr int64_t kForceAdsEvery = 10;
inline constexpr int64_t kMaxMoney = 99999999;
// Totals the wire carries as int: clamped like money so that they never wrap.
inline constexpr int64_t kMaxPlayTime = 2147483647;
inline constexpr int64_t kMaxCoins = 99999999;
inline constexpr int64_t kMaxPower = 99999999;

}  // namespace DevServer::World
