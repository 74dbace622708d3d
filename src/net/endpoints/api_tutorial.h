#pragma once
// The tutorial-flag endpoints: the completed flags of the account, and marking flags completed.

#include <cstdint>
#include <tuple>
#include <vector>

#include "net/client/api.h"
#include "net/wire/formatter.h"

namespace Network {

// "tutorial/get_completed_flags": every flag the player has completed.
class ApiTutorialList : public Api {
 public:
  static constexpr const char* method = "tutorial/get_completed_flags";

  struct SendData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  struct ResultData {
    std::vector<int32_t> flag_ids;  // in any order; nil or missing: none

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, flag_ids));
    }
  };

  explicit ApiTutorialList(bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "tutorial/complete": one flag completed. Only the envelope's result matters; the reply is not read.
class ApiTutorialComplete : public Api {
 public:
  static constexpr const char* method = "tutorial/complete";

  struct SendData {
    int32_t tutorial_flag_id = 0;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, tutorial_flag_id));
    }
  };

  struct ResultData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  ApiTutorialComplete(int32_t tutorial_flag_id, bool offline = false);
  const ResultData& Result() const { return result_; }

 private:
  ResultData result_;
};

// "tutorial/complete_multi": several flags in one request; the game sends single flags instead.
class ApiTutorialCompleteMulti : public Api {
 public:
  static constexpr const char* method = "tutorial/complete_multi";

  struct SendData {
    std::vector<int32_t> tutorial_flag_ids;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, tutorial_flag_ids));
    }
  };

  struct ResultData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  ApiTutorialCompleteMulti(std::vector<int32_t> tutorial_flag_ids, bool offline = false);
  const ResultData& Result() const { return result_; }

 private:
  ResultData result_;
};

namespace Formatters {
using ApiTutorialList_SendDataFormatter = Wire::RecordFormatter<ApiTutorialList::SendData>;
using ApiTutorialList_ResultDataFormatter = Wire::RecordFormatter<ApiTutorialList::ResultData>;
using ApiTutorialComplete_SendDataFormatter = Wire::RecordFormatter<ApiTutorialComplete::SendData>;
using ApiTutorialComplete_ResultDataFormatter = Wire::RecordFormatter<ApiTutorialComplete::ResultData>;
using ApiTutorialCompleteMulti_SendDataFormatter = Wire::RecordFormatter<ApiTutorialCompleteMulti::SendData>;
using ApiTutorialCompleteMulti_ResultDataFormatter =
    Wire::RecordFormatter<ApiTutorialCompleteMulti::ResultData>;
}  // namespace Formatters

}  // namespace Network
