#pragma once
// The app's store page in the external browser, through Platform::OpenUrl (its address check, and it
// opens nothing on a desktop build unless QV_OPEN_URL=1). Store-page requests are remembered apart so
// development and tests can read them back.

#include <string>
#include <string_view>

namespace Platform {

class StorePage {
 public:
  // True when the address was accepted (OpenUrl::Acceptable). A refused address is logged and opens
  // nothing.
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
