#include "net/device_info.h"

#include <utility>

namespace Network {

void DeviceInfo::RequestAdvertisingId(IdCallback callback) {
  if (!callback) return;
  if (provider_) {
    provider_(std::move(callback));
    return;
  }
  // No advertising identifier on this platform.
  callback(std::nullopt);
}

void DeviceInfo::SetProviderForTest(Provider provider) {
  provider_ = std::move(provider);
}

}  // namespace Network
