/*
 * Thin static wrapper over the platform's push service, in which Init is guarded by a flag and the
 * other calls go straight through.
 */
#include "app/services/push_notifier.h"

#include "app/services/service_settings.h"
#include "platform/device/push.h"

void PushNotifier::Init() {
  // The guard also covers the launch event below, so a second Init does not report another launch.
  if (initilaze_) return;
#if defined(QV_DEVELOP)
  constexpr auto environment = Platform::PushService::Environment::DEVELOPMENT;
#else
  constexpr auto environment = Platform::PushService::Environment::PRODUCTION;
#endif
  Platform::PushService::Initialize(ServiceSettings::PushApplicationId(), ServiceSettings::PushCredentialId(),
                                    environment, true, "");
  Platform::PushService::RequestDeviceToken();
  initilaze_ = true;
  TrackEvent(LAUNCH_EVENT);
}

void PushNotifier::TrackEvent(std::string_view event_name) {
  Platform::PushService::TrackEvent(event_name);
}

void PushNotifier::SetTag(std::string_view tag, std::string_view value) {
  Platform::PushService::SetTag(tag, value);
}

void PushNotifier::ChangePushNotification(bool enable) {
  // Tag values are text, so the setting is sent as a word.
  SetTag(TAG, enable ? "true" : "false");
}
