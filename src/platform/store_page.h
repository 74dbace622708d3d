#pragma once
// The app's store page in the external browser. A desktop build has no store: by default the request is
// only remembered (development and tests read it back); with QV_OPEN_STORE_PAGE=1 in the environment an
// http(s) address is handed to the system's browser.

#include <string>
#include <string_view>

namespace Platform {

class StorePage {
 public:
  // True when the address was accepted (http or https, no spaces or control characters). A refused
  // address is logged and opens nothing.
  static bool Open(std::string_view url);
  // Requests accepted since start (or the last reset), and the last accepted address.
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
