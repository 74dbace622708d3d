#pragma once
// Push notifications: the messaging client (which hands out the device's registration token) and the
// notification service (launch events and tags). On the desktop both are recorders: calls are logged and
// kept in memory, a token request is answered with a local token in a later frame on the main loop, and
// nothing leaves the machine. The application and credential ids are kept apart and never logged.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

class PushMessaging {
 public:
  using TokenHandler = std::function<void(std::string_view sender, std::string_view token)>;
  // Subscribes to the token-received event; the id unsubscribes.
  static int SubscribeTokenReceived(TokenHandler handler);
  static void UnsubscribeTokenReceived(int id);
  static int Subscribers();
  // Every subscriber hears the token (main thread).
  static void DeliverToken(std::string_view sender, std::string_view token);
  static void ResetForTest();
};

class PushService {
 public:
  enum class Environment : int { DEVELOPMENT = 1, PRODUCTION = 2 };

  static void Initialize(std::string_view application_id, std::string_view credential_id, Environment environment,
                         bool advertising_info, std::string_view channel_id);
  // Desktop: the messaging client receives DESKTOP_TOKEN in the next frame.
  static void RequestDeviceToken();
  static void TrackEvent(std::string_view name);
  static void SetTag(std::string_view name, std::string_view value);

  static constexpr const char* DESKTOP_TOKEN = "desktop-push-token";
  static constexpr const char* DESKTOP_SENDER = "desktop";

  struct Record {
    int init_count = 0;
    bool application_id_set = false;
    bool credential_id_set = false;
    Environment environment = Environment::PRODUCTION;
    bool advertising_info = false;
    std::string channel_id;
    int token_requests = 0;
    std::vector<std::string> events;
    std::vector<std::pair<std::string, std::string>> tags;  // in order
  };
  static const Record& Recorded();
  // Tests: whether the service holds these ids.
  static bool IdsAre(std::string_view application_id, std::string_view credential_id);
  static void ResetForTest();
};

}  // namespace Platform
