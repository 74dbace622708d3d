#pragma once
// The reply envelope: the whole HTTP reply body, plain MessagePack (only its "body" is enciphered).

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "net/client/api.h"
#include "net/wire/formatter.h"

namespace Network {

struct Api::CommonResultData {
  int32_t result = 0;                // a Network::ResultCode value
  std::optional<std::string> body;   // with result 0: the enciphered, Base64-encoded reply record
  std::optional<std::string> error;  // with result 1004: text for the API-error window

  static constexpr auto WireFields() {
    using R = CommonResultData;
    return std::make_tuple(QV_WIRE_FIELD(R, result), QV_WIRE_FIELD(R, body), QV_WIRE_FIELD(R, error));
  }
};

namespace Formatters {
using Api_CommonResultDataFormatter = Wire::RecordFormatter<Api::CommonResultData>;
}  // namespace Formatters

}  // namespace Network
