#pragma once
// Text from the server shown in a window: plain text only. A '#' would start a colour escape, so it
// becomes the full-width '＃' (as typed text does); control characters other than line breaks go, and
// the text is cut (on a character boundary) to a length a window can hold.

#include <cstddef>
#include <string>
#include <string_view>

namespace Network {

class ServerText {
 public:
  static constexpr size_t kMaxBytes = 1024;
  static std::string Plain(std::string_view text);
};

}  // namespace Network
