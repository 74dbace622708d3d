#pragma once
// ApiCheckVersion: the current resource, package and master-data versions, and whether the service is in
// maintenance.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "net/client/api.h"
#include "net/wire/formatter.h"

namespace Network {

class ApiCheckVersion : public Api {
 public:
  static constexpr const char* method = "sys/check_version";

  struct SendData {
    std::optional<std::string> os;    // WebUtility::GetOs
    std::optional<std::string> hash;  // the saved user hash; "" when none is saved

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, os), QV_WIRE_FIELD(R, hash));
    }
  };

  struct ResultData {
    int32_t check = 0;                          // 0: open; anything else: maintenance
    std::optional<std::string> resver;          // current resource version
    std::optional<std::string> pkgver;          // package version the server requires
    std::optional<std::string> master_version;  // current master-data version

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, check), QV_WIRE_FIELD(R, resver), QV_WIRE_FIELD(R, pkgver),
                             QV_WIRE_FIELD(R, master_version));
    }
  };

  explicit ApiCheckVersion(bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

namespace Formatters {
using ApiCheckVersion_SendDataFormatter = Wire::RecordFormatter<ApiCheckVersion::SendData>;
using ApiCheckVersion_ResultDataFormatter = Wire::RecordFormatter<ApiCheckVersion::ResultData>;
}  // namespace Formatters

}  // namespace Network
