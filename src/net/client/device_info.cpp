/*
 * Answers from a provider if one is set, else with the build's own values, where only the package
 * version is filled in.
 */
#include "net/client/device_info.h"

#include <utility>

#include "framework/core/define.h"

namespace Network {

void DeviceInfo::RequestAdvertisingId(IdCallback callback) {
  if (!callback) return;
  if (provider_) {
    // The callback is handed over, so from here on only the provider can answer.
    provider_(std::move(callback));
    return;
  }
  // No advertising identifier on this platform.
  callback(std::nullopt);
}

void DeviceInfo::SetProviderForTest(Provider provider) {
  provider_ = std::move(provider);
}

DeviceInfo::Facts DeviceInfo::GetFacts() {
  if (facts_provider_) return facts_provider_();
  return Facts{std::string(), std::string(), Qv::Define::VERSION};
}

void DeviceInfo::SetFactsProviderForTest(FactsProvider provider) {
  facts_provider_ = std::move(provider);
}

}  // namespace Network
