#pragma once
// Base64 with the standard alphabet and "=" padding (RFC 4648, section 4).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Base64 {
 public:
  static std::string Encode(std::span<const uint8_t> bytes);
  static std::string Encode(std::string_view text) {
    return Encode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  }
  // Accepts ASCII whitespace between characters, as the server's platform does; anything else outside the
  // alphabet, a length (without whitespace) that is not a multiple of 4, or misplaced "=" fails and empties
  // out.
  static bool Decode(std::string_view text, std::vector<uint8_t>& out);
};

}  // namespace Platform
