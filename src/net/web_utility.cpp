/*
 * Formats a moment as a fixed-width local time stamp of digits only.
 */
#include "net/web_utility.h"

#include <cstdio>
#include <ctime>

std::string WebUtility::GetDateString() {
  return GetDateString(std::chrono::system_clock::now());
}

std::string WebUtility::GetDateString(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const auto since_epoch = when.time_since_epoch();
  // The cast truncates toward zero, so 250 ms before the epoch gives 0 s and -250 ms, which the
  // correction turns into -1 s and 750 ms.
  auto secs = duration_cast<seconds>(since_epoch);
  auto millis = duration_cast<milliseconds>(since_epoch - secs).count();
  if (millis < 0) {  // before 1970: floor, not truncate
    millis += 1000;
    secs -= seconds(1);
  }
  const std::time_t t = static_cast<std::time_t>(secs.count());
  std::tm local{};
  localtime_r(&t, &local);
  char buf[32];
  // The modulo holds the year to four digits, keeping the width fixed.
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d%03d", (local.tm_year + 1900) % 10000,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(millis));
  return buf;
}
