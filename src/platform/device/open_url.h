#pragma once
// Opens a web page in the system's browser. Only absolute http(s) addresses with a host and without
// spaces or control characters are accepted. The address is handed over as one argument, never through
// a shell. A desktop build opens nothing unless QV_OPEN_URL=1 is set in the environment; every accepted
// request is remembered either way (development and tests read it back).

#include <string>
#include <string_view>

namespace Platform {

class OpenUrl {
 public:
  // True when the address was accepted. A refused address is logged (by length only) and opens nothing.
  static bool Open(std::string_view url);
  static bool Acceptable(std::string_view url);

  static int OpenCount() { return count_; }
  static const std::string& LastUrl() { return last_; }
  static void ResetForTest() {
    count_ = 0;
    last_.clear();
  }

 private:
  static inline int count_ = 0;
  static inline std::string last_;
};

}  // namespace Platform
