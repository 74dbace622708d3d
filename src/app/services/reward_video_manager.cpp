/*
 * The wrapper is driven from three sides: the facade's calls, the SDK's callbacks and its own
 * Update, all meeting in PlayState. After set-up it goes from INIT to SLEEP; startAds wakes it to
 * IDOL, a prepared advert makes it READY, playAds requests START, and the next Update plays the
 * advert in PLAY. The end of the advert, or endAds, returns it to SLEEP, where Update deactivates
 * the object.
 */
#include "app/services/reward_video_manager.h"

#include <cstdio>

#include "app/services/service_settings.h"
#include "framework/draw/fig.h"
#include "framework/draw/graphic.h"
#include "framework/input/touch.h"
#include "framework/core/define.h"
#include "framework/text/text.h"

void AdsManager::Init() {
  if (instance_ != nullptr) return;
  Platform::SceneObject* object = Platform::SceneObject::Create(OBJECT_NAME);
  object->KeepAcrossScenes();
  // The instance pointer is not set here but in OnAttach.
  object->Attach<RewardVideoManager>();
}

void AdsManager::Destroy() {
  if (instance_ == nullptr) return;
  Platform::SceneObject* object = instance_->Owner();
  instance_ = nullptr;
  Platform::SceneObject::Destroy(object);
}

void RewardVideoManager::OnAttach() {
  PlayState = PLAY_STATE::NONE;
  // A second wrapper stays in NONE without an SDK component and leaves the first one in charge.
  if (instance_ != nullptr) return;
  instance_ = this;
  if (!Platform::RewardVideo::Supported()) return;  // no SDK component: every advert is "not supported"
  // The SDK component sits on a child object, so it is put to sleep and woken together with the
  // wrapper.
  Platform::SceneObject* child = Platform::SceneObject::Create(REWARD_OBJECT_NAME, Owner());
  rewardUtility = child->Attach<Platform::RewardVideo>();
  rewardUtility->SetAppIds(ServiceSettings::AdsIphoneAppId(), ServiceSettings::AdsAndroidAppId());
  Platform::RewardVideo::Listener listener;
  listener.prepared = [this](std::string_view) { OnSdkPrepared(); };
  listener.started = [this](std::string_view, std::string_view) {
    if (onStart) onStart();
  };
  listener.finished = [this](std::string_view, std::string_view) { OnSdkEnded(&AdsManager::onFinished); };
  listener.failed = [this](std::string_view, std::string_view) { OnSdkEnded(&AdsManager::onFailed); };
  listener.closed = [this](std::string_view, std::string_view) { OnSdkEnded(&AdsManager::onClose); };
  rewardUtility->InitRewardVideo(std::move(listener));
  PlayState = PLAY_STATE::INIT;
}

void RewardVideoManager::OnDestroy() {
  card_task_.Clear();
  rewardUtility = nullptr;
  if (instance_ == this) instance_ = nullptr;
}

void RewardVideoManager::OnSdkPrepared() {
  // An advert prepared while a flow waits for one is ready at once; elsewhere the wrapper sleeps until
  // the next startAds, which finds it prepared.
  PlayState = PlayState == PLAY_STATE::IDOL ? PLAY_STATE::READY : PLAY_STATE::SLEEP;
  if (onPrepared) onPrepared();
}

void RewardVideoManager::OnSdkEnded(Callback AdsManager::*slot) {
  // Only the first end of a playing advert counts: if finished is followed by closed, the first
  // call moves to SLEEP and the second returns here.
  if (PlayState != PLAY_STATE::PLAY) return;
  PlayState = PLAY_STATE::SLEEP;
  card_task_.Clear();
  if (this->*slot) (this->*slot)();
}

bool RewardVideoManager::startAds() {
  // The object must be active again for Update to poll the SDK in IDOL.
  if (PlayState == PLAY_STATE::SLEEP) {
    Owner()->SetActive(true);
    PlayState = PLAY_STATE::IDOL;
  }
  // Tells whether there is an SDK component at all, not whether an advert is prepared; isReady
  // answers that.
  return rewardUtility != nullptr;
}

bool RewardVideoManager::playAds() {
  if (PlayState != PLAY_STATE::READY) return false;
  // Merely a request: the SDK is asked to play in the next Update, and a refusal there arrives
  // through onFailed.
  PlayState = PLAY_STATE::START;
  return true;
}

void RewardVideoManager::Update() {
  switch (PlayState) {
    case PLAY_STATE::INIT:
      if (rewardUtility != nullptr && rewardUtility->Owner()->ActiveWithParents()) PlayState = PLAY_STATE::SLEEP;
      return;
    case PLAY_STATE::SLEEP:
      if (Owner()->ActiveFlag()) Owner()->SetActive(false);
      return;
    case PLAY_STATE::IDOL:
      if (rewardUtility != nullptr && rewardUtility->IsPrepared()) PlayState = PLAY_STATE::READY;
      return;
    case PLAY_STATE::START:
      if (rewardUtility == nullptr || !rewardUtility->Play()) {
        // The SDK lost its advert between ready and play: a failure, not a wait for ever.
        PlayState = PLAY_STATE::PLAY;
        // OnSdkEnded ignores every state but PLAY, which is why PLAY is set just before.
        OnSdkEnded(&AdsManager::onFailed);
        return;
      }
      PlayState = PLAY_STATE::PLAY;
      // Draws the card until OnSdkEnded or OnDestroy clears the task.
      card_task_.Set([this] { DispCard(); }, Qv::USER_LOADER_UPDATE);
      return;
    case PLAY_STATE::NONE:
    case PLAY_STATE::READY:
    case PLAY_STATE::PLAY:
      return;
  }
}

void RewardVideoManager::DispCard() {
  if (rewardUtility == nullptr || !rewardUtility->Showing()) return;
  if (Qv::Touch::CheckTap(CLOSE_BUTTON, 0)) rewardUtility->Close();
  Qv::Graphic::SetLayer(Qv::Layer::LOADER);
  // The origin is at the centre, so starting at minus half the size covers the whole screen.
  Qv::Fig::Square::Disp(Qv::Rect(-Qv::Define::DISP_W / 2, -Qv::Define::DISP_H / 2, Qv::Define::DISP_W, Qv::Define::DISP_H),
                        Qv::ColorEx(0, 0, 0, 200));
  Qv::Fig::Square::Disp(CARD, Qv::ColorEx(40, 60, 110, 255));
  Qv::Fig::Square::Disp(CLOSE_BUTTON, Qv::ColorEx(220, 220, 220, 255));
  // The label goes to the button's centre: 420 + 60 = 480 across and 200 + 60 = 260 up.
  Qv::Text::Disp("X", CLOSE_BUTTON.X + CLOSE_BUTTON.W / 2, CLOSE_BUTTON.Y + CLOSE_BUTTON.H / 2, Qv::ColorEx(20, 20, 20, 255), 2.0f, 2.0f);
  char line[64];
  const float left = rewardUtility->Length() - rewardUtility->Elapsed();
  // Clamped, so a 15.0 s advert at 15.2 s shows 0.0 and not a negative time.
  std::snprintf(line, sizeof line, "ADVERT  %.1f s", static_cast<double>(left > 0.0f ? left : 0.0f));
  Qv::Text::Disp(line, 0.0f, 0.0f, Qv::ColorEx(255, 255, 255, 255), 2.0f, 2.0f);
  // Puts the layer back to MAIN for whatever draws next.
  Qv::Graphic::SetLayer(Qv::Layer::MAIN);
}
