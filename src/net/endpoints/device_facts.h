#pragma once
// Device facts that account creation, transfer and login send beside the OS name and the advertising
// identifier: the device's unique id, its model name and the installed package's version. This desktop
// build has no device id or model to report and sends "" for both; the package version is the build's.

#include <functional>
#include <string>

namespace Network {

class DeviceFacts {
 public:
  struct Facts {
    std::string unique_id;
    std::string model;
    std::string package_version;
  };

  static Facts Get();

  // Tests and other hosts: replace the answer; an empty provider puts the build's own back.
  using Provider = std::function<Facts()>;
  static void SetProviderForTest(Provider provider);

 private:
  static inline Provider provider_;
};

}  // namespace Network
