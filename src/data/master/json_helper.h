#pragma once
// Reads a JSON text that is a top-level array of records (the built-in text file) into a list, by
// wrapping it as {"Items": [...]} the way a reader of plain records needs. Records make themselves
// readable with NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class JsonHelper {
 public:
  template <class T>
  struct Wrapper {
    std::vector<T> Items;
  };

  // The array's elements; a text that is one record (no leading '[') gives a list of just it. nullopt
  // when the text cannot be read. Never throws.
  template <class T>
  static std::optional<std::vector<T>> FromJsonList(std::string_view json) {
    const std::string_view text = Trim(json);
    try {
      if (!text.empty() && text.front() == '[') {
        // Everything after the last ']' is dropped with it: "[...]" becomes {"Items":[...]}.
        const size_t last = text.rfind(']');
        if (last == std::string_view::npos) return std::nullopt;
        std::string wrapped = "{\"Items\":";
        wrapped.append(text.substr(0, last));
        wrapped.append("]}");
        const nlohmann::json j = nlohmann::json::parse(wrapped, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return std::nullopt;
        const auto it = j.find("Items");
        if (it == j.end() || !it->is_array()) return std::nullopt;
        return it->template get<std::vector<T>>();
      }
      const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
      if (j.is_discarded() || !j.is_object()) return std::nullopt;
      return std::vector<T>{j.template get<T>()};
    } catch (const nlohmann::json::exception&) {
      return std::nullopt;
    }
  }

  template <class T>
  static std::string ToJsonList(const T& obj) {
    const nlohmann::json j = obj;
    return "[" + j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "]";
  }

 private:
  static std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\n\f\v";
    const size_t a = s.find_first_not_of(ws);
    if (a == std::string_view::npos) return {};
    const size_t b = s.find_last_not_of(ws);
    return s.substr(a, b - a + 1);
  }
};
