#pragma once
// The account endpoints: sign-up, login, transfer to this phone with a transfer id and password, making a
// transfer password, changing the name and the push setting.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tuple>

#include "net/client/api.h"
#include "net/records/common_records.h"
#include "net/wire/formatter.h"

namespace Network {

// The language code sign-up and transfer always send: the settings record's code for Japanese.
inline constexpr int32_t kAccountLanguage = 22;

// "user/create": a new account; with a transfer id and password when the player typed ones that no
// account has yet.
class ApiCreate : public Api {
 public:
  static constexpr const char* method = "user/create";

  struct SendData {
    std::optional<std::string> name;
    int32_t language = 0;  // always kAccountLanguage
    std::optional<std::string> duid;
    std::optional<std::string> model;
    std::optional<std::string> os;
    std::optional<std::string> idfa;
    std::optional<std::string> qv_id;  // nil for an ordinary sign-up
    std::optional<std::string> pass;   // nil for an ordinary sign-up

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, name), QV_WIRE_FIELD(R, language), QV_WIRE_FIELD(R, duid),
                             QV_WIRE_FIELD(R, model), QV_WIRE_FIELD(R, os), QV_WIRE_FIELD(R, idfa),
                             QV_WIRE_FIELD(R, qv_id), QV_WIRE_FIELD(R, pass));
    }
  };

  enum class State : int32_t {
    SUCCESS = 0,
    LOGIN_ERROR = 1,
    USER_EXIST = 2,
    NG_NAME = 3,
  };

  struct ResultData {
    State state = State::SUCCESS;
    std::optional<std::string> hash;   // the new account's user hash
    std::optional<std::string> name;   // the registered name; not read
    std::optional<std::string> qv_id;  // the new account's transfer id

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, state), QV_WIRE_FIELD(R, hash), QV_WIRE_FIELD(R, name),
                             QV_WIRE_FIELD(R, qv_id));
    }
  };

  explicit ApiCreate(std::string name, std::optional<std::string> qv_id = std::nullopt,
                     std::optional<std::string> pass = std::nullopt, bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "user/login": opens the session of the account with this user hash. From construction on every request
// frame carries that hash.
class ApiLogin : public Api {
 public:
  static constexpr const char* method = "user/login";

  struct SendData {
    std::optional<std::string> resver;  // the resource version of the version check
    std::optional<std::string> pkgver;  // the installed package's version
    std::optional<std::string> os;
    std::optional<std::string> idfa;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, resver), QV_WIRE_FIELD(R, pkgver), QV_WIRE_FIELD(R, os),
                             QV_WIRE_FIELD(R, idfa));
    }
  };

  struct ResultData {
    std::optional<std::string> name;
    std::optional<std::string> qv_id;
    int32_t money = 0;
    uint64_t high_score = 0;  // best distance ever run
    int32_t total_money = 0;
    int32_t total_play_time = 0;
    std::optional<Api::CommonQvCoinResultData> qv_coin;  // nil or absent: the balances stay as they are
    bool qv_pass_set = false;
    bool push_enabled = false;
    int32_t chara_max = 0;
    int32_t select_chara_uid = 0;  // 0 or less: none chosen
    int32_t title_id = 0;          // 0: none

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(
          QV_WIRE_FIELD(R, name), QV_WIRE_FIELD(R, qv_id), QV_WIRE_FIELD(R, money),
          QV_WIRE_FIELD(R, high_score), QV_WIRE_FIELD(R, total_money), QV_WIRE_FIELD(R, total_play_time),
          QV_WIRE_FIELD(R, qv_coin), QV_WIRE_FIELD(R, qv_pass_set), QV_WIRE_FIELD(R, push_enabled),
          QV_WIRE_FIELD(R, chara_max), QV_WIRE_FIELD(R, select_chara_uid), QV_WIRE_FIELD(R, title_id));
    }
  };

  explicit ApiLogin(std::string hash, bool offline = false);
  const ResultData& Result() const { return result_; }
  // The hash given to the constructor: the profile's user id comes from here, not from the reply.
  const std::string& Hash() const { return hash_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
  std::string hash_;
};

// "qv_user/transfer_check": whether an account has this transfer id and password.
class ApiUserTransferCheck : public Api {
 public:
  static constexpr const char* method = "qv_user/transfer_check";

  struct SendData {
    std::optional<std::string> qv_id;
    std::optional<std::string> pass;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, qv_id), QV_WIRE_FIELD(R, pass));
    }
  };

  enum class QvLoginState : int32_t {
    SUCCESS = 0,
    LOGIN_ERROR = 1,
    USER_NOT_EXIST = 2,
  };

  struct ResultData {
    QvLoginState state = QvLoginState::SUCCESS;
    std::optional<std::string> name;  // with SUCCESS: the name of the account found

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, state), QV_WIRE_FIELD(R, name));
    }
  };

  ApiUserTransferCheck(std::string qv_id, std::string pass, bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "qv_user/transfer": binds the account of this transfer id and password to this phone.
class ApiUserTransfer : public Api {
 public:
  static constexpr const char* method = "qv_user/transfer";

  struct SendData {
    std::optional<std::string> qv_id;
    std::optional<std::string> pass;
    int32_t language = 0;  // always kAccountLanguage
    std::optional<std::string> duid;
    std::optional<std::string> model;
    std::optional<std::string> os;
    std::optional<std::string> idfa;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, qv_id), QV_WIRE_FIELD(R, pass), QV_WIRE_FIELD(R, language),
                             QV_WIRE_FIELD(R, duid), QV_WIRE_FIELD(R, model), QV_WIRE_FIELD(R, os),
                             QV_WIRE_FIELD(R, idfa));
    }
  };

  struct ResultData {
    std::optional<std::string> hash;  // the user hash of the account now on this phone

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, hash));
    }
  };

  ApiUserTransfer(std::string qv_id, std::string pass, bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "qv_user/change_qv_pass": a new transfer password for the account of the frame's user hash.
class ApiQvUserChangePass : public Api {
 public:
  static constexpr const char* method = "qv_user/change_qv_pass";

  struct SendData {
    std::optional<std::string> pass;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, pass));
    }
  };

  struct ResultData {
    std::optional<std::string> qv_id;  // the transfer id that goes with the password

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, qv_id));
    }
  };

  explicit ApiQvUserChangePass(std::string pass, bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "user/change_name".
class ApiUserNameChange : public Api {
 public:
  static constexpr const char* method = "user/change_name";

  struct SendData {
    std::optional<std::string> name;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, name));
    }
  };

  struct ResultData {
    bool success = false;  // false: the name was refused and stays as it was

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, success));
    }
  };

  explicit ApiUserNameChange(std::string name, bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "user/change_push_setting". The reply is not read.
class ApiChangePushSetting : public Api {
 public:
  static constexpr const char* method = "user/change_push_setting";

  struct SendData {
    bool push_enabled = false;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, push_enabled));
    }
  };

  struct ResultData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  explicit ApiChangePushSetting(bool push_enabled, bool offline = false);
  const ResultData& Result() const { return result_; }

 private:
  ResultData result_;
};

// "user/delete_cache". Nothing in the game sends it; the reply is not read.
class ApiDeleteCache : public Api {
 public:
  static constexpr const char* method = "user/delete_cache";

  struct SendData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  struct ResultData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  explicit ApiDeleteCache(bool offline = false);
  const ResultData& Result() const { return result_; }

 private:
  ResultData result_;
};

namespace Formatters {
using StateFormatter = Wire::EnumFormatter<ApiCreate::State>;
using QvLoginStateFormatter = Wire::EnumFormatter<ApiUserTransferCheck::QvLoginState>;
using ApiCreate_SendDataFormatter = Wire::RecordFormatter<ApiCreate::SendData>;
using ApiCreate_ResultDataFormatter = Wire::RecordFormatter<ApiCreate::ResultData>;
using ApiLogin_SendDataFormatter = Wire::RecordFormatter<ApiLogin::SendData>;
using ApiLogin_ResultDataFormatter = Wire::RecordFormatter<ApiLogin::ResultData>;
using ApiUserTransferCheck_SendDataFormatter = Wire::RecordFormatter<ApiUserTransferCheck::SendData>;
using ApiUserTransferCheck_ResultDataFormatter = Wire::RecordFormatter<ApiUserTransferCheck::ResultData>;
using ApiUserTransfer_SendDataFormatter = Wire::RecordFormatter<ApiUserTransfer::SendData>;
using ApiUserTransfer_ResultDataFormatter = Wire::RecordFormatter<ApiUserTransfer::ResultData>;
using ApiQvUserChangePass_SendDataFormatter = Wire::RecordFormatter<ApiQvUserChangePass::SendData>;
using ApiQvUserChangePass_ResultDataFormatter = Wire::RecordFormatter<ApiQvUserChangePass::ResultData>;
using ApiUserNameChange_SendDataFormatter = Wire::RecordFormatter<ApiUserNameChange::SendData>;
using ApiUserNameChange_ResultDataFormatter = Wire::RecordFormatter<ApiUserNameChange::ResultData>;
using ApiChangePushSetting_SendDataFormatter = Wire::RecordFormatter<ApiChangePushSetting::SendData>;
using ApiDeleteCache_SendDataFormatter = Wire::RecordFormatter<ApiDeleteCache::SendData>;
}  // namespace Formatters

}  // namespace Network
