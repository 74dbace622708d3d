/*
 * Looks up each base address on every call, so setting or clearing a test override affects the
 * next call.
 */
#include "net/client/server_address.h"

#include "data/settings/server_setting.h"

namespace Network {

std::string ServerAddress::ApiUrl() {
  if (api_for_test_) return *api_for_test_;
  return ServerSetting::ApiUrl();
}

std::string ServerAddress::ProjectManagerUrl() {
  if (pm_for_test_) return *pm_for_test_;
  return ServerSetting::ProjectManagerUrl();
}

}  // namespace Network
