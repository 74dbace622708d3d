/*
 * Turns bytes into padded Base64 text and back. Encode packs three bytes into a 24-bit word and
 * cuts it into four 6-bit alphabet indexes. Decode looks each character up in a table built from
 * the same alphabet at compile time, gathers four values and cuts them back into up to three
 * bytes.
 */
#include "platform/crypto/base64.h"

#include <array>

namespace Platform {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kPad = -2;
constexpr int8_t kSpace = -3;
constexpr int8_t kBad = -1;

constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> t{};
  // Zero is a real value ('A'), so every entry must start as kBad and only named characters become
  // valid.
  for (auto& v : t) v = kBad;
  for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  t['='] = kPad;
  t[' '] = t['\t'] = t['\r'] = t['\n'] = kSpace;
  return t;
}

constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v =
        static_cast<uint32_t>(bytes[i]) << 16 | static_cast<uint32_t>(bytes[i + 1]) << 8 | bytes[i + 2];
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back(kAlphabet[v & 63]);
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One or two bytes are left, and the missing ones count as zero. The single byte 0x4D gives
    // indexes 19 and 16, so the text is "TQ==".
    uint32_t v = static_cast<uint32_t>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<uint32_t>(bytes[i + 1]) << 8;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

bool Base64::Decode(std::string_view text, std::vector<uint8_t>& out) {
  out.clear();
  out.reserve(text.size() / 4 * 3);
  uint32_t quad[4];
  int n = 0;              // characters in the current group
  int pads = 0;           // "=" in the current group
  bool finished = false;  // a padded group ended the text
  for (const char c : text) {
    // char may be signed, so without the cast a byte above 0x7F could index before the table.
    const int8_t v = kDecode[static_cast<uint8_t>(c)];
    if (v == kSpace) continue;
    // "=" only in the last two places of a group; after it only "=" of the same group.
    const bool ok = !finished && v != kBad && (v == kPad ? n >= 2 : pads == 0);
    if (!ok) {
      out.clear();
      return false;
    }
    if (v == kPad) ++pads;
    quad[n++] = v == kPad ? 0 : static_cast<uint32_t>(v);
    if (n == 4) {
      const uint32_t w = quad[0] << 18 | quad[1] << 12 | quad[2] << 6 | quad[3];
      out.push_back(static_cast<uint8_t>(w >> 16));
      if (pads < 2) out.push_back(static_cast<uint8_t>(w >> 8));
      if (pads < 1) out.push_back(static_cast<uint8_t>(w));
      // Anything but whitespace after a padded group fails, so "TQ==TQ==" is rejected.
      finished = pads > 0;
      n = 0;
      pads = 0;
    }
  }
  // The text stopped inside a group, for example after "TQ".
  if (n != 0) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace Platform
