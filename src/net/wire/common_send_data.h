#pragma once
// The frame of one request: made once when the request starts and kept through every resend, so a resend
// posts the same iv, hash and date (with "retry" raised).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/client/aes_manager.h"
#include "net/client/api.h"

namespace Network {

struct Api::CommonSendData {
  static constexpr int kIvLength = 32;

  std::string hash;   // the user hash; "" before login
  std::string date;   // local time at the start, WebUtility::GetDateString
  std::string iv;     // 32 characters of AESManager::RandomString; posted in the clear
  int32_t retry = 0;  // raised by resends
  std::string body;   // the enciphered send record, written before each post

  // A new frame: hash, the date now, a new iv, retry 0.
  static CommonSendData Make(std::string_view user_hash);

  // body = Base64(cipher(Base64(message_pack))) with this frame's iv; the same inputs give the same text.
  AESManager::Error SetBody(std::span<const uint8_t> message_pack, AESManager::AESType type);

  // The form fields in posting order: "iv", "hash", "date", "retry" (decimal), "body".
  std::vector<std::pair<std::string, std::string>> FormFields() const;
  // The fields URL-encoded for a text form post.
  std::string FormBody() const;
};

}  // namespace Network
