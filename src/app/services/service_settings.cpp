/*
 * Reads service settings from environment variables, checking length and characters where a format
 * is given.
 */
#include "app/services/service_settings.h"

#include <cstdlib>

#include "framework/debug/qv_debug.h"

bool ServiceSettings::Valid(const std::string& value, size_t length, Charset charset) {
  if (value.size() != length) return false;
  for (const char c : value) {
    const bool digit = c >= '0' && c <= '9';
    // LOWER_HEX refuses capitals: "a1" passes at length 2, "A1" does not.
    const bool ok = charset == Charset::LOWER_HEX
                        ? digit || (c >= 'a' && c <= 'f')
                        : digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!ok) return false;
  }
  return true;
}

std::string ServiceSettings::Read(const char* variable, size_t length, Charset charset) {
  const char* env = std::getenv(variable);
  // Unset and empty both mean not configured and give an empty string without a warning.
  if (env == nullptr || *env == '\0') return {};
  std::string value(env);
  if (Valid(value, length, charset)) return value;
  // Logs the variable's name and leaves its value out.
  Qv::QvDebug::LogWarning("setting %s is malformed and is not used", variable);
  return {};
}

std::string ServiceSettings::ApplicationId() {
  const char* env = std::getenv(APPLICATION_ID);
  if (env == nullptr || *env == '\0') return DEFAULT_APPLICATION_ID;
  return env;
}
