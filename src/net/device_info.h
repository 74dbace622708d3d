#pragma once
// Device facts the server wants: the advertising identifier. Phones answer asynchronously (or say they
// have none); this desktop build has none, so it answers "unsupported" at once. Tests script the answer.

#include <functional>
#include <optional>
#include <string>

namespace Network {

class DeviceInfo {
 public:
  // Called once with the identifier, or with nullopt when the device cannot supply one. May be called
  // before RequestAdvertisingId returns or in a later frame, always on the main thread.
  using IdCallback = std::function<void(std::optional<std::string> id)>;

  static void RequestAdvertisingId(IdCallback callback);

  // Tests: replace the device's answer; an empty provider puts the device's own back.
  using Provider = std::function<void(IdCallback)>;
  static void SetProviderForTest(Provider provider);

 private:
  static inline Provider provider_;
};

}  // namespace Network
