/*
 * Get calls an installed provider afresh each time and keeps no answer; with none set, it builds
 * the default record.
 */
#include "net/endpoints/device_facts.h"

#include <utility>

#include "framework/define.h"

namespace Network {

DeviceFacts::Facts DeviceFacts::Get() {
  if (provider_) return provider_();
  return Facts{std::string(), std::string(), Qv::Define::VERSION};
}

void DeviceFacts::SetProviderForTest(Provider provider) {
  provider_ = std::move(provider);
}

}  // namespace Network
