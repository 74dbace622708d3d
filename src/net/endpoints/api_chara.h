#pragma once
// The owned-character endpoints: the whole list, selecting, powering up, combining, more slots, clearing the
// new mark and locking. The server decides every outcome; callers change their own data only on success.

#include <cstdint>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

#include "net/client/api.h"
#include "net/endpoints/endpoint_ids.h"
#include "net/records/common_records.h"
#include "net/wire/formatter.h"

namespace Network {

// "user_chara/get_list": every character the player owns.
class ApiUserCharaList : public Api {
 public:
  static constexpr const char* method = "user_chara/get_list";

  struct SendData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  struct ResultData {
    std::vector<Api::CommonCharaResultData> charas;  // nil or missing: none

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, charas));
    }
  };

  explicit ApiUserCharaList(bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "user_chara/select_chara": the character to play with. The reply is not read.
class ApiCharaSelect : public Api {
 public:
  static constexpr const char* method = "user_chara/select_chara";

  struct SendData {
    int32_t chara_uid = 0;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, chara_uid));
    }
  };

  struct ResultData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  explicit ApiCharaSelect(int32_t chara_uid, bool offline = false);
  const ResultData& Result() const { return result_; }

 private:
  ResultData result_;
};

// "user_chara/power_up": one level of one place.
class ApiCharaPowerUp : public Api {
 public:
  static constexpr const char* method = "user_chara/power_up";

  struct SendData {
    int32_t chara_uid = 0;
    int32_t place_id = 0;  // an Id::POWER_UP_PLACES value

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, chara_uid), QV_WIRE_FIELD(R, place_id));
    }
  };

  struct ResultData {
    std::optional<Api::CommonCharaResultData> chara;  // the character after the power-up; nil: none sent

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, chara));
    }
  };

  ApiCharaPowerUp(int32_t chara_uid, Id::POWER_UP_PLACES place_id, bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "user_chara/mix": material characters combined into the base character.
class ApiCharaMix : public Api {
 public:
  static constexpr const char* method = "user_chara/mix";

  struct SendData {
    int32_t base_uid = 0;                // always the selected character
    std::vector<int32_t> material_uids;  // in the order the combine popup shows them

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, base_uid), QV_WIRE_FIELD(R, material_uids));
    }
  };

  struct ResultData {
    std::optional<Api::CommonCharaResultData> chara;  // the base character after the combination

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, chara));
    }
  };

  ApiCharaMix(int32_t base_uid, std::vector<int32_t> material_uids, bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "user/chara_max_extension": more character slots for premium currency.
class ApiCharaMaxExtension : public Api {
 public:
  static constexpr const char* method = "user/chara_max_extension";

  struct SendData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  struct ResultData {
    Api::CommonQvCoinResultData qv_coin;  // balances after paying
    int32_t chara_max = 0;                // the new number of slots

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, qv_coin), QV_WIRE_FIELD(R, chara_max));
    }
  };

  explicit ApiCharaMaxExtension(bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "user_chara/new_flag_down": characters the player has now seen. The reply is not read.
class ApiCharaNewFlagDown : public Api {
 public:
  static constexpr const char* method = "user_chara/new_flag_down";

  struct SendData {
    std::vector<int64_t> chara_uids;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, chara_uids));
    }
  };

  struct ResultData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  explicit ApiCharaNewFlagDown(std::vector<int64_t> chara_uids, bool offline = false);
  const ResultData& Result() const { return result_; }

 private:
  ResultData result_;
};

// "user_chara/change_lock": lock a character against use as a material, or unlock it. The reply is not
// read.
class ApiCharaLock : public Api {
 public:
  static constexpr const char* method = "user_chara/change_lock";

  struct SendData {
    int32_t chara_uid = 0;
    bool is_lock = false;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, chara_uid), QV_WIRE_FIELD(R, is_lock));
    }
  };

  struct ResultData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  ApiCharaLock(int32_t chara_uid, bool is_lock, bool offline = false);
  const ResultData& Result() const { return result_; }

 private:
  ResultData result_;
};

namespace Formatters {
using ApiUserCharaList_SendDataFormatter = Wire::RecordFormatter<ApiUserCharaList::SendData>;
using ApiUserCharaList_ResultDataFormatter = Wire::RecordFormatter<ApiUserCharaList::ResultData>;
using ApiCharaSelect_SendDataFormatter = Wire::RecordFormatter<ApiCharaSelect::SendData>;
using ApiCharaPowerUp_SendDataFormatter = Wire::RecordFormatter<ApiCharaPowerUp::SendData>;
using ApiCharaPowerUp_ResultDataFormatter = Wire::RecordFormatter<ApiCharaPowerUp::ResultData>;
using ApiCharaMix_SendDataFormatter = Wire::RecordFormatter<ApiCharaMix::SendData>;
using ApiCharaMix_ResultDataFormatter = Wire::RecordFormatter<ApiCharaMix::ResultData>;
using ApiCharaMaxExtension_SendDataFormatter = Wire::RecordFormatter<ApiCharaMaxExtension::SendData>;
using ApiCharaMaxExtension_ResultDataFormatter = Wire::RecordFormatter<ApiCharaMaxExtension::ResultData>;
using ApiCharaNewFlagDown_SendDataFormatter = Wire::RecordFormatter<ApiCharaNewFlagDown::SendData>;
using ApiCharaNewFlagDown_ResultDataFormatter = Wire::RecordFormatter<ApiCharaNewFlagDown::ResultData>;
using ApiCharaLock_SendDataFormatter = Wire::RecordFormatter<ApiCharaLock::SendData>;
using ApiCharaLock_ResultDataFormatter = Wire::RecordFormatter<ApiCharaLock::ResultData>;
}  // namespace Formatters

}  // namespace Network
