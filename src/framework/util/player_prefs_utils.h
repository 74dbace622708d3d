#pragma once
// Records kept as JSON text of their public fields in the preferences store (the settings record
// under "SAVE_KEY"). A record type makes itself storable with
//   NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Type, field1, field2, ...)
// so fields missing from older text keep their defaults and unknown fields are ignored.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/io/preferences.h"

class PlayerPrefsUtils {
 public:
  template <class T>
  static std::string ToJson(const T& obj) {
    const nlohmann::json j = obj;
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }

  // nullopt for empty, malformed or mistyped text: stored text is input like any file.
  template <class T>
  static std::optional<T> FromJson(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    try {
      return j.get<T>();
    } catch (const nlohmann::json::exception&) {
      return std::nullopt;
    }
  }

  // Stores the record; the store writes its file on its next save.
  template <class T>
  static void SetObject(std::string_view key, const T& obj) {
    Platform::Preferences::SetString(key, ToJson(obj));
  }

  // A new record from the text under key; nullopt when the key holds no (usable) text.
  template <class T>
  static std::optional<T> GetObject(std::string_view key) {
    const auto text = Platform::Preferences::FindString(key);
    if (!text) return std::nullopt;
    return FromJson<T>(*text);
  }
};
