// Reply body decipher and decode. The first byte picks the path:
//   even: the rest is the envelope's "body" text, deciphered as received (bad Base64, partial blocks);
//   odd:  the rest is a reply record, enciphered as the server would and then deciphered and decoded, so
//         the decoder sees fuzzer-made records behind real zero padding.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/client/aes_manager.h"
#include "net/records/common_records.h"
#include "net/records/common_result_data.h"
#include "net/wire/serializer.h"

namespace {

using Network::Api;
using Network::Wire::MessagePackSerializer;

constexpr std::string_view kIv = "0123456789abcdefghijABCDEFGHIJxy";

void DecodeAll(std::span<const uint8_t> plain) {
  const auto r = MessagePackSerializer::Deserialize<Api::CommonReceiveResultData>(plain);
  if (r.Ok() && r.read_size > plain.size()) std::abort();
  MessagePackSerializer::Deserialize<Api::CommonCharaResultData>(plain);
  MessagePackSerializer::Deserialize<Api::CommonQvCoinResultData>(plain);
  MessagePackSerializer::Deserialize<Api::CommonItemResultData>(plain);
  MessagePackSerializer::Deserialize<Api::CommonTickerResultData>(plain);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<uint8_t> plain;
  if ((data[0] & 1) == 0) {
    const AESManager::Error e = AESManager::DecryptRJ256(kIv, rest, AESManager::AESType::NORMAL, plain);
    if (e != AESManager::Error::NONE) {
      if (!plain.empty()) std::abort();  // a failed decipher hands nothing on
      return 0;
    }
    if (plain.size() % 32 != 0) std::abort();
    DecodeAll(plain);
    return 0;
  }
  std::string body;
  if (AESManager::EncryptRJ256(kIv, rest, AESManager::AESType::NORMAL, body) != AESManager::Error::NONE)
    std::abort();
  if (AESManager::DecryptRJ256(kIv, body, AESManager::AESType::NORMAL, plain) != AESManager::Error::NONE)
    std::abort();
  // The padding is kept: the record, then zero bytes up to the block.
  if (plain.size() != (rest.size() + 31) / 32 * 32) std::abort();
  if (std::string_view(reinterpret_cast<const char*>(plain.data()), rest.size()) != rest) std::abort();
  for (size_t i = rest.size(); i < plain.size(); ++i) {
    if (plain[i] != 0) std::abort();
  }
  DecodeAll(plain);
  return 0;
}
