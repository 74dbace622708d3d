#pragma once
// The present box: the list of boxes, receiving one box, receiving every box at once.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "net/client/api.h"
#include "net/records/common_records.h"
#include "net/wire/formatter.h"

namespace Network {

// "user_present_box/get_list": every box, in list order.
class ApiUserPresentList : public Api {
 public:
  static constexpr const char* method = "user_present_box/get_list";

  struct SendData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  // One box.
  struct PresentBoxData {
    int32_t uid = 0;                 // sent back as "box_uid" to receive the box
    bool rcvd = false;               // already received
    std::optional<std::string> lmt;  // expiry as display text; a year of 2050 or later means none
    std::optional<std::string> txt;  // message shown on receipt
    std::optional<std::string> ttl;  // title in the list
    std::vector<Api::CommonItemResultData> itms;  // empty: the box carries only its message

    static constexpr auto WireFields() {
      using R = PresentBoxData;
      return std::make_tuple(QV_WIRE_FIELD(R, uid), QV_WIRE_FIELD(R, rcvd), QV_WIRE_FIELD(R, lmt),
                             QV_WIRE_FIELD(R, txt), QV_WIRE_FIELD(R, ttl), QV_WIRE_FIELD(R, itms));
    }
  };

  struct ResultData {
    std::vector<PresentBoxData> present_boxes;  // nil or missing: none

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, present_boxes));
    }
  };

  explicit ApiUserPresentList(bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "user_present_box/receive": one box not yet received.
class ApiPresentReceive : public Api {
 public:
  static constexpr const char* method = "user_present_box/receive";

  struct SendData {
    int32_t box_uid = 0;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, box_uid));
    }
  };

  // The goods of the box with the new totals: the receipt record itself, under a type of its own.
  struct ResultData : Api::CommonReceiveResultData {};

  explicit ApiPresentReceive(int32_t box_uid, bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "user_present_box/receive_all": every listed box at once.
class ApiPresentReceiveAll : public Api {
 public:
  static constexpr const char* method = "user_present_box/receive_all";

  struct SendData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  struct ResultData {
    Api::CommonReceiveResultData rewards;    // everything received, with the new totals; nil: nothing
    std::vector<int32_t> not_received_uids;  // listed boxes left unreceived; nil or missing: none

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, rewards), QV_WIRE_FIELD(R, not_received_uids));
    }
  };

  explicit ApiPresentReceiveAll(bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

namespace Formatters {
using ApiUserPresentList_SendDataFormatter = Wire::RecordFormatter<ApiUserPresentList::SendData>;
using ApiUserPresentList_PresentBoxDataFormatter = Wire::RecordFormatter<ApiUserPresentList::PresentBoxData>;
using ApiUserPresentList_ResultDataFormatter = Wire::RecordFormatter<ApiUserPresentList::ResultData>;
using ApiPresentReceive_SendDataFormatter = Wire::RecordFormatter<ApiPresentReceive::SendData>;
using ApiPresentReceive_ResultDataFormatter = Wire::RecordFormatter<ApiPresentReceive::ResultData>;
using ApiPresentReceiveAll_SendDataFormatter = Wire::RecordFormatter<ApiPresentReceiveAll::SendData>;
using ApiPresentReceiveAll_ResultDataFormatter = Wire::RecordFormatter<ApiPresentReceiveAll::ResultData>;
}  // namespace Formatters

}  // namespace Network
