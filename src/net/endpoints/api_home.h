#pragma once
// The home screen's endpoints: its start data (ticker lines, rank, banner strip) and the player's titles.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "net/client/api.h"
#include "net/endpoints/endpoint_ids.h"
#include "net/records/common_records.h"
#include "net/wire/formatter.h"

namespace Network {

// "home/load": the first call of every start of the home scene.
class ApiHomeLoad : public Api {
 public:
  static constexpr const char* method = "home/load";

  struct SendData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  // One banner of the home strip.
  struct BannerData {
    std::optional<std::string> image_path;  // file name under the banner address
    int32_t function_type = 0;              // an Id::FUNCTION_TYPE value; others do nothing
    std::optional<std::string> value;       // scene name, page address or external address
    std::optional<std::string> commit_oid;  // commit id of the image

    static constexpr auto WireFields() {
      using R = BannerData;
      return std::make_tuple(QV_WIRE_FIELD(R, image_path), QV_WIRE_FIELD(R, function_type),
                             QV_WIRE_FIELD(R, value), QV_WIRE_FIELD(R, commit_oid));
    }
  };

  struct ResultData {
    std::vector<Api::CommonTickerResultData> tickers;  // in display order; nil or missing: none
    int32_t ranking = 0;                               // 0: not ranked
    std::vector<BannerData> banners;                   // in strip order; nil or missing: none

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, tickers), QV_WIRE_FIELD(R, ranking), QV_WIRE_FIELD(R, banners));
    }
  };

  explicit ApiHomeLoad(bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "user_title/get_list": the titles the player owns.
class ApiUserTitleList : public Api {
 public:
  static constexpr const char* method = "user_title/get_list";

  struct SendData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  struct ResultData {
    std::vector<int32_t> title_ids;  // MasterTitles ids in list order; nil or missing: none

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, title_ids));
    }
  };

  explicit ApiUserTitleList(bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "user_title/select_title": the title to wear, 0 for none. The reply is not read.
class ApiTitleSelect : public Api {
 public:
  static constexpr const char* method = "user_title/select_title";

  struct SendData {
    int32_t title_id = 0;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, title_id));
    }
  };

  struct ResultData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  explicit ApiTitleSelect(int32_t title_id, bool offline = false);
  const ResultData& Result() const { return result_; }

 private:
  ResultData result_;
};

namespace Formatters {
using ApiHomeLoad_SendDataFormatter = Wire::RecordFormatter<ApiHomeLoad::SendData>;
using ApiHomeLoad_BannerDataFormatter = Wire::RecordFormatter<ApiHomeLoad::BannerData>;
using ApiHomeLoad_ResultDataFormatter = Wire::RecordFormatter<ApiHomeLoad::ResultData>;
using ApiUserTitleList_SendDataFormatter = Wire::RecordFormatter<ApiUserTitleList::SendData>;
using ApiUserTitleList_ResultDataFormatter = Wire::RecordFormatter<ApiUserTitleList::ResultData>;
using ApiTitleSelect_SendDataFormatter = Wire::RecordFormatter<ApiTitleSelect::SendData>;
}  // namespace Formatters

}  // namespace Network
