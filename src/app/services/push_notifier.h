#pragma once
// PushNotifier: registers the device with the push-notification service once per process (a restart's
// Init does nothing), reports the launch, and keeps the tag "PushNotification" in step with the player's
// push setting.

#include <string_view>

class PushNotifier {
 public:
  static constexpr const char* TAG = "PushNotification";
  static constexpr const char* LAUNCH_EVENT = "Launch";

  static void Init();
  static void TrackEvent(std::string_view event_name);
  static void SetTag(std::string_view tag, std::string_view value);
  // Does not wait for Init: the service keeps tags given before it.
  static void ChangePushNotification(bool enable);

  static bool Initialized() { return initilaze_; }
  static void ResetForTest() { initilaze_ = false; }

 private:
  static inline bool initilaze_ = false;  // (sic) set once the service is initialised
};
