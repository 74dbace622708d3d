#pragma once
// The preferences store: strings and integers by key, kept in one small JSON file in the persistent
// data folder. It holds the login hash, so the file is readable by its user only (0600) and values
// are never logged. Set and Delete change memory only; Save writes the file atomically (the host
// saves at quit and when the app goes to the background; account code saves right after its writes).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class Preferences {
 public:
  static constexpr const char* kFileName = "prefs.json";
  static constexpr size_t kMaxFileSize = size_t{4} << 20;  // a larger file is damaged, not ours

  static bool HasKey(std::string_view key);
  // The value, or `fallback` when the key is missing or holds the other type.
  static std::string GetString(std::string_view key, std::string_view fallback = {});
  static int32_t GetInt(std::string_view key, int32_t fallback = 0);
  static std::optional<std::string> FindString(std::string_view key);
  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, int32_t value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes the file when something changed since the last save; true when the file is current.
  static bool Save();
  static bool Dirty();

  // Tests: use another file (and forget what was loaded), or re-read the current one.
  static void SetPathForTest(std::string path);
  static void ReloadForTest();
  static std::string Path();
};

}  // namespace Platform
