/*
 * Create attaches a component that passes push tokens on to the attribution SDK, and sets the SDK
 * up the first time. The event methods send fixed names without parameters through Send, and Track
 * finds them by operation name. Destroy drops the component but keeps sdk_initialized_, so a later
 * Create renews the subscription without a second SDK set-up.
 */
#include "app/services/event_tracker.h"

#include <map>
#include <string>

#include "app/services/service_settings.h"
#include "platform/device/attribution.h"
#include "platform/device/push.h"

void EventTracker::TrackerUnInstall::OnAttach() {
  // The callback captures this, so OnDestroy has to unsubscribe before the component goes.
  subscription_ = Platform::PushMessaging::SubscribeTokenReceived(
      [this](std::string_view sender, std::string_view token) { OnTokenReceived(sender, token); });
}

void EventTracker::TrackerUnInstall::OnDestroy() {
  Platform::PushMessaging::UnsubscribeTokenReceived(subscription_);
  subscription_ = 0;
  // Destroy has cleared the pointer already; the comparison keeps an old component from wiping a
  // newer one's entry.
  if (instance_ == this) instance_ = nullptr;
}

void EventTracker::TrackerUnInstall::OnTokenReceived(std::string_view, std::string_view token) {
  Platform::Attribution::UpdateUninstallToken(token);
}

void EventTracker::Create() {
  if (instance_ != nullptr) return;
  Platform::SceneObject* object = Platform::SceneObject::Create(OBJECT_NAME);
  object->KeepAcrossScenes();
  instance_ = object->Attach<TrackerUnInstall>();
  if (sdk_initialized_) return;
  sdk_initialized_ = true;
  const std::string key = ServiceSettings::AttributionDevKey();
  // Key and application id are handed over before Init starts the SDK.
  Platform::Attribution::SetDeveloperKey(key);
  Platform::Attribution::SetAppId(ServiceSettings::ApplicationId());
  Platform::Attribution::Init(key, CALLBACK_OBJECT);
}

void EventTracker::Destroy() {
  if (instance_ == nullptr) return;
  Platform::SceneObject* object = instance_->Owner();
  // Cleared first, so Create can make a new object whenever the old one's OnDestroy runs.
  instance_ = nullptr;
  Platform::SceneObject::Destroy(object);
}

void EventTracker::Send(std::string_view event) {
  Platform::Attribution::TrackRichEvent(event, std::map<std::string, std::string>{});
}

void EventTracker::PayGacha1() { Send("pay_gacha_1"); }
void EventTracker::PayGacha11() { Send("pay_gacha_11"); }
void EventTracker::GoldGacha1() { Send("gold_gacha_1"); }
void EventTracker::GoldGacha11() { Send("gold_gacha_11"); }
void EventTracker::AdGacha() { Send("ad_gacha"); }
void EventTracker::ClearTutorial() { Send("tutorial_clear"); }

void EventTracker::ResetForTest() {
  Destroy();
  sdk_initialized_ = false;
}

bool EventTracker::Track(std::string_view operation) {
  struct Row {
    std::string_view operation;
    void (*send)();
  };
  static constexpr Row kRows[] = {{"PayGacha1", &PayGacha1},   {"PayGacha11", &PayGacha11},
                                  {"GoldGacha1", &GoldGacha1}, {"GoldGacha11", &GoldGacha11},
                                  {"AdGacha", &AdGacha},       {"ClearTutorial", &ClearTutorial}};
  for (const Row& r : kRows) {
    // The match is exact, including case: "payGacha1" finds no row and returns false.
    if (r.operation != operation) continue;
    r.send();
    return true;
  }
  return false;
}
