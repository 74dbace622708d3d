// Server text shown in windows and present expiry texts: any bytes give plain, bounded, valid UTF-8 without
// colour escapes or control characters, and a date that is either none or within the calendar's ranges.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/user/present_data.h"
#include "net/client/server_text.h"

namespace {

void CheckPlain(const std::string& out) {
  if (out.size() > Network::ServerText::kMaxBytes) std::abort();
  size_t i = 0;
  while (i < out.size()) {
    const auto c = static_cast<unsigned char>(out[i]);
    size_t n = 1;
    if (c >= 0x80) {
      if ((c & 0xE0) == 0xC0)
        n = 2;
      else if ((c & 0xF0) == 0xE0)
        n = 3;
      else if ((c & 0xF8) == 0xF0)
        n = 4;
      else
        std::abort();
      if (i + n > out.size()) std::abort();
      for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(out[i + k]) & 0xC0) != 0x80) std::abort();
    } else if (c == '#' || (c < 0x20 && c != '\n') || c == 0x7F) {
      std::abort();
    }
    i += n;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string plain = Network::ServerText::Plain(text);
  CheckPlain(plain);
  if (Network::ServerText::Plain(plain) != plain) std::abort();  // already plain text stays as it is

  if (const auto dt = PresentData::ParseLimit(text)) {
    if (dt->month < 1 || dt->month > 12 || dt->day < 1 || dt->day > 31) std::abort();
    if (dt->hour < 0 || dt->hour > 23 || dt->minute < 0 || dt->minute > 59 || dt->second < 0 ||
        dt->second > 59)
      std::abort();
    if (dt->year < 0 || dt->year > 9999) std::abort();
  }
  return 0;
}
