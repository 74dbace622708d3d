#pragma once
// Helpers of the server client shared by every request.

#include <chrono>
#include <string>

class WebUtility {
 public:
  // The local time now as "yyyyMMddHHmmssfff": year, month, day, hour 00-23, minute, second, milliseconds;
  // 17 digits.
  static std::string GetDateString();
  static std::string GetDateString(std::chrono::system_clock::time_point when);
};
