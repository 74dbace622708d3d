#pragma once
// The platform's share sheet for a text, an address and an image file. On the desktop it is a small
// layer of our own: it writes {"text", "url", "image"} as "share.json" beside the image and logs it, so
// development and tests can read what would have been shared.

#include <string>
#include <string_view>

namespace Platform {

class ShareSheet {
 public:
  // False when the record could not be written.
  static bool Open(std::string_view text, std::string_view url, const std::string& image_path);

  static int OpenCount() { return count_; }
  static void ResetForTest() { count_ = 0; }

 private:
  static inline int count_ = 0;
};

}  // namespace Platform
