#pragma once
// Device facts the server wants: the advertising identifier, and for account creation, transfer and
// login the device's unique id, its model name and the installed package's version. Phones answer the
// advertising identifier asynchronously (or say they have none); this desktop build has none, so it
// answers "unsupported" at once, and it has no device id or model either ("" for both). Tests script
// the answers.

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

  struct Facts {
    std::string unique_id;
    std::string model;
    std::string package_version;
  };
  static Facts GetFacts();
  // Tests: replace the facts; an empty provider puts the build's own back.
  using FactsProvider = std::function<Facts()>;
  static void SetFactsProviderForTest(FactsProvider provider);

 private:
  static inline Provider provider_;
  static inline FactsProvider facts_provider_;
};

}  // namespace Network
