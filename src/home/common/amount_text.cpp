#include "home/common/amount_text.h"

namespace HomeAmount {

std::string Thousands(int64_t n) {
  // Built on the magnitude as unsigned, so the most negative value does not overflow.
  const bool negative = n < 0;
  uint64_t m = negative ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  char buf[32];
  int at = static_cast<int>(sizeof(buf));
  int group = 0;
  do {
    if (group == 3) {
      buf[--at] = ',';
      group = 0;
    }
    buf[--at] = static_cast<char>('0' + m % 10);
    m /= 10;
    ++group;
  } while (m != 0);
  if (negative) buf[--at] = '-';
  return std::string(buf + at, sizeof(buf) - static_cast<size_t>(at));
}

}  // namespace HomeAmount
