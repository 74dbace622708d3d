#pragma once
// The body cipher: Rijndael with a 256-bit block and key, CBC, zero padding. Request bodies travel as
// Base64(cipher(Base64(MessagePack))), reply bodies as Base64(cipher(MessagePack)) with the padding left in.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class AESManager {
 public:
  enum class AESType : int32_t {
    NONE = 0,             // no cipher
    NORMAL = 1,           // every endpoint but the project lookup
    PROJECT_MANAGER = 2,  // the project lookup; same key as NORMAL
  };

  enum class Error {
    NONE = 0,
    NOT_BASE64,  // the text is not standard Base64
    BAD_LENGTH,  // the cipher text is not a whole number of 32-byte blocks
    BAD_IV,      // the iv is not 32 bytes (an empty iv: the OS random source failed)
  };

  // The iv alphabet: 0-9, a-z, A-Z, in that order.
  static constexpr std::string_view kRandomStringChars =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

  // length characters drawn uniformly from the alphabet by the OS random source, so ivs cannot be predicted
  // and never repeat by clock tick. Empty if the source fails (enciphering with it then reports BAD_IV).
  static std::string RandomString(int length);

  // The key's bytes for NORMAL and PROJECT_MANAGER; empty for NONE.
  static std::vector<uint8_t> GetKey(AESType type);

  // NONE: out = text. Otherwise the UTF-8 bytes of text enciphered with the UTF-8 bytes of iv, as Base64.
  static Error EncryptRJ256(std::string_view iv, std::string_view text, AESType type, std::string& out);
  // NONE: out = the bytes of text. Otherwise Base64-decoded and deciphered; out is exactly as long as the
  // cipher text, zero padding included. On failure out is empty.
  static Error DecryptRJ256(std::string_view iv, std::string_view text, AESType type,
                            std::vector<uint8_t>& out);

  // The request body from the endpoint's MessagePack bytes: Base64, then EncryptRJ256.
  static Error EncryptBody(std::string_view iv, std::span<const uint8_t> message_pack, AESType type,
                           std::string& out);
};

const char* AESManagerErrorName(AESManager::Error e);
