#pragma once
// The base addresses the server client posts to, as ServerSetting holds them (it checks them: https
// outside development environments).

#include <optional>
#include <utility>
#include <string>

namespace Network {

class ServerAddress {
 public:
  static std::string ApiUrl();
  static std::string ProjectManagerUrl();

  // Tests: point requests at a loopback server; nullopt goes back to ServerSetting.
  static void SetApiUrlForTest(std::optional<std::string> url) { api_for_test_ = std::move(url); }
  static void SetProjectManagerUrlForTest(std::optional<std::string> url) { pm_for_test_ = std::move(url); }

 private:
  static inline std::optional<std::string> api_for_test_;
  static inline std::optional<std::string> pm_for_test_;
};

}  // namespace Network
