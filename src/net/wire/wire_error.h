#pragma once
// Why a MessagePack read or write failed. Decoding never throws; the first failure is kept and returned.

#include <cstdint>

namespace Network::Wire {

enum class WireError : uint8_t {
  NONE = 0,
  TRUNCATED,        // the input ended inside a value
  UNEXPECTED_TYPE,  // e.g. a string where a map is due
  OUT_OF_RANGE,     // an integer that does not fit the field
  TOO_DEEP,         // containers nested past Reader::kMaxDepth
  COUNT_TOO_LARGE,  // a declared element count or length larger than the input left
  INVALID_BYTE,     // 0xC1, which MessagePack never uses
  NO_FORMATTER,     // no resolver of the chain serves the type
};

const char* WireErrorName(WireError e);

}  // namespace Network::Wire
