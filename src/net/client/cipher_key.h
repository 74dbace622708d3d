#pragma once
// The body cipher's key, agreed with the server: 32 ASCII letters and digits. Read once, from the
// environment variable UNKAI_CIPHER_KEY when it holds a valid key, else the agreed default. The local
// development server reads it through this same class. Never log or store the value.

#include <string>
#include <string_view>

namespace Network {

class CipherKey {
 public:
  static constexpr const char* kEnvironmentVariable = "UNKAI_CIPHER_KEY";
  static constexpr size_t kLength = 32;

  enum class Source { DEFAULT, ENVIRONMENT, INVALID_ENVIRONMENT };

  // The key's text; its UTF-8 (here ASCII) bytes are the 256-bit key.
  static const std::string& Value();
  // Where Value() came from; INVALID_ENVIRONMENT means the variable was set but not a valid key, and the
  // default is used (say so without the value).
  static Source From();

  static bool IsValid(std::string_view key);
};

}  // namespace Network
