/*
 * Builds a form body from name and value pairs: FormEncode escapes both halves through
 * FormUrlEncode, so the "=" and "&" it adds itself can't be confused with data.
 */
#include "net/wire/form_encoding.h"

namespace Network::Wire {

std::string FormUrlEncode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size() * 3);
  for (const char ch : value) {
    const unsigned char c = static_cast<unsigned char>(ch);
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || c == '.' || c == '~';
    if (keep) {
      out.push_back(ch);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      // High nibble first, so "/" (0x2F) gives "%2F". The index comes from the unsigned c, since a
      // signed char above 0x7F would shift to a negative index.
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out.push_back('&');
    out += FormUrlEncode(name);
    out.push_back('=');
    out += FormUrlEncode(value);
  }
  return out;
}

}  // namespace Network::Wire
