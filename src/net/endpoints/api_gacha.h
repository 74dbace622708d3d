#pragma once
// The gacha endpoints: the gachas on offer with their draw buttons, and a draw. The first-run tutorial has
// its own list and draw on the server with the same records.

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

// "gacha/get_list".
class ApiGachaList : public Api {
 public:
  static constexpr const char* method = "gacha/get_list";

  struct SendData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  // One draw button. Fields marked "carried" are decoded and not used by the game.
  struct GachaButtonResultData {
    int32_t id = 0;                  // sent back as "button_id"
    Id::GACHA_COST_TYPES type{};     // what a draw costs
    int32_t num = 0;                 // carried
    int32_t cnt = 0;                 // characters per draw: 1 and 11 are the buttons the screen uses
    int32_t prc = 0;                 // price; 0 or less: free
    int32_t lmt = 0;                 // carried
    int32_t dlmt = 0;                // carried
    int32_t ucnt = 0;                // carried
    int32_t udcnt = 0;               // carried
    int32_t wait = 0;                // seconds until the button can be used again
    bool enable = false;             // carried
    std::optional<std::string> fin;  // carried

    static constexpr auto WireFields() {
      using R = GachaButtonResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, id), QV_WIRE_FIELD(R, type), QV_WIRE_FIELD(R, num),
                             QV_WIRE_FIELD(R, cnt), QV_WIRE_FIELD(R, prc), QV_WIRE_FIELD(R, lmt),
                             QV_WIRE_FIELD(R, dlmt), QV_WIRE_FIELD(R, ucnt), QV_WIRE_FIELD(R, udcnt),
                             QV_WIRE_FIELD(R, wait), QV_WIRE_FIELD(R, enable), QV_WIRE_FIELD(R, fin));
    }
  };

  // One gacha.
  struct GachaResultData {
    int32_t id = 0;                           // a MasterGachas id; sent back as "gacha_id"
    Id::GACHA_TYPE type{};                    // kind of gacha
    std::optional<std::string> banner;        // banner image file name
    std::optional<std::string> oid;           // commit id of the banner image
    std::optional<std::string> fin;           // carried
    std::vector<GachaButtonResultData> btns;  // nil or missing: none

    static constexpr auto WireFields() {
      using R = GachaResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, id), QV_WIRE_FIELD(R, type), QV_WIRE_FIELD(R, banner),
                             QV_WIRE_FIELD(R, oid), QV_WIRE_FIELD(R, fin), QV_WIRE_FIELD(R, btns));
    }
  };

  struct ResultData {
    std::vector<GachaResultData> gachas;  // in list order; nil or missing: none

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, gachas));
    }
  };

  explicit ApiGachaList(bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "tutorial/get_gacha": the list of the first-run tutorial.
class ApiTutorialGachaList : public Api {
 public:
  static constexpr const char* method = "tutorial/get_gacha";

  struct SendData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  // The list record under a type of its own.
  struct ResultData : ApiGachaList::ResultData {};

  explicit ApiTutorialGachaList(bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "gacha/lottery": one draw.
class ApiGachaPlay : public Api {
 public:
  static constexpr const char* method = "gacha/lottery";

  struct SendData {
    int32_t gacha_id = 0;
    int32_t button_id = 0;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, gacha_id), QV_WIRE_FIELD(R, button_id));
    }
  };

  // The characters drawn and the new balances: the receipt record itself, under a type of its own.
  struct ResultData : Api::CommonReceiveResultData {};

  ApiGachaPlay(int32_t gacha_id, int32_t button_id, bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "tutorial/gacha_lottery": the draw of the first-run tutorial.
class ApiTutorialGachaPlay : public Api {
 public:
  static constexpr const char* method = "tutorial/gacha_lottery";

  struct SendData {
    int32_t gacha_id = 0;
    int32_t button_id = 0;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, gacha_id), QV_WIRE_FIELD(R, button_id));
    }
  };

  // As a normal draw; the game selects the first character of "charas" afterwards.
  struct ResultData : Api::CommonReceiveResultData {};

  ApiTutorialGachaPlay(int32_t gacha_id, int32_t button_id, bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

namespace Formatters {
using GACHA_TYPEFormatter = Wire::EnumFormatter<Id::GACHA_TYPE>;
using GACHA_COST_TYPESFormatter = Wire::EnumFormatter<Id::GACHA_COST_TYPES>;
using ApiGachaList_SendDataFormatter = Wire::RecordFormatter<ApiGachaList::SendData>;
using ApiGachaList_GachaButtonResultDataFormatter =
    Wire::RecordFormatter<ApiGachaList::GachaButtonResultData>;
using ApiGachaList_GachaResultDataFormatter = Wire::RecordFormatter<ApiGachaList::GachaResultData>;
using ApiGachaList_ResultDataFormatter = Wire::RecordFormatter<ApiGachaList::ResultData>;
using ApiTutorialGachaList_SendDataFormatter = Wire::RecordFormatter<ApiTutorialGachaList::SendData>;
using ApiTutorialGachaList_ResultDataFormatter = Wire::RecordFormatter<ApiTutorialGachaList::ResultData>;
using ApiGachaPlay_SendDataFormatter = Wire::RecordFormatter<ApiGachaPlay::SendData>;
using ApiGachaPlay_ResultDataFormatter = Wire::RecordFormatter<ApiGachaPlay::ResultData>;
using ApiTutorialGachaPlay_SendDataFormatter = Wire::RecordFormatter<ApiTutorialGachaPlay::SendData>;
using ApiTutorialGachaPlay_ResultDataFormatter = Wire::RecordFormatter<ApiTutorialGachaPlay::ResultData>;
}  // namespace Formatters

}  // namespace Network
