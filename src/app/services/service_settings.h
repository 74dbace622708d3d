#pragma once
// The phone SDKs' keys and ids. They are settings of the build's environment (never written in the
// source tree) and are never logged: a setting that is missing or malformed is reported by its name only
// and read as empty, so the SDK starts without it.

#include <string>

class ServiceSettings {
 public:
  // 22 letters and digits.
  static constexpr const char* ATTRIBUTION_DEV_KEY = "UNKAI_ATTRIBUTION_DEV_KEY";
  // The application's package identifier given to the attribution SDK (not a secret: it has a default).
  static constexpr const char* APPLICATION_ID = "UNKAI_APPLICATION_ID";
  static constexpr const char* DEFAULT_APPLICATION_ID = "unkai_run";
  // 16 and 32 letters and digits.
  static constexpr const char* PUSH_APPLICATION_ID = "UNKAI_PUSH_APPLICATION_ID";
  static constexpr const char* PUSH_CREDENTIAL_ID = "UNKAI_PUSH_CREDENTIAL_ID";
  // 24 lowercase hexadecimal digits each.
  static constexpr const char* ADS_IPHONE_APP_ID = "UNKAI_ADS_IPHONE_APP_ID";
  static constexpr const char* ADS_ANDROID_APP_ID = "UNKAI_ADS_ANDROID_APP_ID";

  enum class Charset { ALNUM, LOWER_HEX };

  static std::string AttributionDevKey() { return Read(ATTRIBUTION_DEV_KEY, 22, Charset::ALNUM); }
  static std::string ApplicationId();
  static std::string PushApplicationId() { return Read(PUSH_APPLICATION_ID, 16, Charset::ALNUM); }
  static std::string PushCredentialId() { return Read(PUSH_CREDENTIAL_ID, 32, Charset::ALNUM); }
  static std::string AdsIphoneAppId() { return Read(ADS_IPHONE_APP_ID, 24, Charset::LOWER_HEX); }
  static std::string AdsAndroidAppId() { return Read(ADS_ANDROID_APP_ID, 24, Charset::LOWER_HEX); }

  // The variable's value when it has exactly `length` characters of `charset`; empty otherwise.
  static std::string Read(const char* variable, size_t length, Charset charset);
  static bool Valid(const std::string& value, size_t length, Charset charset);
};
