/*
 * Copies server text one UTF-8 character at a time, dropping or replacing what a window must not
 * receive.
 */
#include "net/client/server_text.h"

namespace Network {
namespace {

// Bytes of the UTF-8 sequence led by c; 0 for a byte that cannot lead one.
size_t SequenceLength(unsigned char c) {
  if (c < 0x80) return 1;
  // 0xC0 and 0xC1 could only lead overlong forms of ASCII, so they are refused.
  if ((c & 0xE0) == 0xC0) return c >= 0xC2 ? 2 : 0;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return c <= 0xF4 ? 4 : 0;
  return 0;
}

}  // namespace

std::string ServerText::Plain(std::string_view text) {
  static constexpr std::string_view kWideHash = "\xEF\xBC\x83";  // U+FF03
  std::string out;
  out.reserve(text.size() < kMaxBytes ? text.size() : kMaxBytes);
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t n = SequenceLength(c);
    bool valid = n != 0 && i + n <= text.size();
    for (size_t k = 1; valid && k < n; ++k) valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (!valid) {  // broken UTF-8: dropped
      // Skips one byte only, so a valid character right after a broken lead survives.
      ++i;
      continue;
    }
    std::string_view chunk = text.substr(i, n);
    if (c == '#')
      chunk = kWideHash;
    else if (n == 1 && (c < 0x20 || c == 0x7F) && c != '\n')
      chunk = {};
    // Checks the replaced size: with 1022 bytes written, a '#' needs 3 more, making 1025, so the
    // text ends there.
    if (out.size() + chunk.size() > kMaxBytes) break;
    out.append(chunk);
    i += n;
  }
  return out;
}

}  // namespace Network
