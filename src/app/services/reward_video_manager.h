#pragma once
// RewardVideoManager: the wrapper of the rewarded-video SDK behind AdsManager. It keeps a play state of
// its own, polls the SDK while its object is active (it sleeps, deactivated, between adverts), and
// turns the SDK's callbacks into the facade's. On the desktop it also draws the SDK stand-in's
// placeholder card while an advert plays, with a close button.

#include <memory>

#include "app/services/ads_manager.h"
#include "framework/core/task.h"
#include "framework/draw/rect.h"
#include "platform/device/reward_video.h"

class RewardVideoManager : public AdsManager {
 public:
  enum class PLAY_STATE : int32_t { NONE = 0, INIT = 1, SLEEP = 2, IDOL = 3, READY = 4, START = 5, PLAY = 6 };
  static constexpr const char* REWARD_OBJECT_NAME = "RewardUtility";
  // The desktop card and its close button, in virtual screen coordinates (origin at the centre, y up).
  static constexpr Qv::Rect CARD{-560.0f, -340.0f, 1120.0f, 680.0f};
  static constexpr Qv::Rect CLOSE_BUTTON{420.0f, 200.0f, 120.0f, 120.0f};

  void OnAttach() override;
  void Update() override;
  void OnDestroy() override;

  bool isReady() override { return PlayState == PLAY_STATE::READY; }
  bool startAds() override;
  bool playAds() override;
  void endAds() override { PlayState = PLAY_STATE::SLEEP; }

  PLAY_STATE PlayState = PLAY_STATE::NONE;
  Platform::RewardVideo* RewardUtility() const { return rewardUtility; }

 private:
  void OnSdkPrepared();
  void OnSdkEnded(Callback AdsManager::*slot);
  void DispCard();

  Platform::RewardVideo* rewardUtility = nullptr;
  Qv::Task card_task_;
};
