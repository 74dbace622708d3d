// Reply envelope decoding: any bytes must give a record or an error, never a crash or an over-read, and a
// record that decodes must re-encode to bytes that decode to the same encoding.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "net/client/aes_manager.h"
#include "net/records/common_records.h"
#include "net/records/common_result_data.h"
#include "net/wire/serializer.h"

namespace {

using Network::Api;
using Network::Wire::MessagePackSerializer;

// Compares the two encodings with each other and not with the input, because MessagePack allows
// several forms of one value and the input may use a longer one than Serialize writes.
template <class T>
void DecodeStable(std::span<const uint8_t> bytes) {
  const auto first = MessagePackSerializer::Deserialize<T>(bytes);
  if (!first.Ok()) return;
  // Bytes left over after the record are accepted here; only a reported size beyond the input
  // aborts.
  if (first.read_size > bytes.size()) std::abort();
  std::vector<uint8_t> once;
  if (MessagePackSerializer::Serialize(first.value, once) != Network::Wire::WireError::NONE) std::abort();
  const auto second = MessagePackSerializer::Deserialize<T>(once);
  // The second pass is stricter: these bytes came from Serialize, so they must decode and be
  // consumed to the last one.
  if (!second.Ok() || second.read_size != once.size()) std::abort();
  std::vector<uint8_t> twice;
  MessagePackSerializer::Serialize(second.value, twice);
  if (once != twice) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const auto envelope = MessagePackSerializer::Deserialize<Api::CommonResultData>(bytes);
  if (envelope.Ok() && envelope.value && envelope.value->result == 0 && envelope.value->body) {
    std::vector<uint8_t> plain;
    // The key is fixed, so a corpus entry encrypted under it reaches the inner record on every
    // run.
    if (AESManager::DecryptRJ256("0123456789abcdefghijABCDEFGHIJxy", *envelope.value->body,
                                 AESManager::AESType::NORMAL, plain) == AESManager::Error::NONE) {
      DecodeStable<Api::CommonReceiveResultData>(plain);
    }
  }
  DecodeStable<Api::CommonResultData>(bytes);
  // The inner record is also decoded straight from the input, so its decoder gets bytes that never
  // passed decryption.
  DecodeStable<Api::CommonReceiveResultData>(bytes);
  DecodeStable<Api::CommonCharaResultData>(bytes);
  DecodeStable<Api::CommonTickerResultData>(bytes);
  return 0;
}
