#pragma once
// ApiGetProjectUrl: asks the project lookup service for the API and web base addresses of this package.
// Posted to the lookup service's own address, not the API base.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "net/client/api.h"
#include "net/wire/formatter.h"

namespace Network {

class ApiGetProjectUrl : public Api {
 public:
  static constexpr const char* method = "api/get_project_url";

  struct SendData {
    std::optional<std::string> project;  // the product id, "kelmo2"
    std::optional<std::string> version;  // the package version, "1.0"

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, project), QV_WIRE_FIELD(R, version));
    }
  };

  struct ResultData {
    int32_t result = 0;                  // 0: open; anything else: maintenance
    std::optional<std::string> api_url;  // base address of the server API
    std::optional<std::string> web_url;  // base address of the server's web pages

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, result), QV_WIRE_FIELD(R, api_url), QV_WIRE_FIELD(R, web_url));
    }
  };

  // The lookup address, taken from the server settings the first time it is asked for and kept.
  static const std::string& URL();

  explicit ApiGetProjectUrl(bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

namespace Formatters {
using ApiGetProjectUrl_SendDataFormatter = Wire::RecordFormatter<ApiGetProjectUrl::SendData>;
using ApiGetProjectUrl_ResultDataFormatter = Wire::RecordFormatter<ApiGetProjectUrl::ResultData>;
}  // namespace Formatters

}  // namespace Network
