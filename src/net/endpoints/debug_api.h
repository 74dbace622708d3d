/*
 * The classes share one pattern: a SendData record for the request, a ResultData record for the
 * reply, and a WireFields tuple, declared or inherited, that tells the wire formatter which
 * members take part. The constructor hands over the filled SendData; Finish later decodes the
 * reply body into result_, which Result exposes by reference. Until Finish has run, Result gives
 * the default record. The .cpp has the same QV_DEVELOP guard, so declarations and definitions
 * appear or vanish together, and code using these classes needs that guard too.
 */
#pragma once
// The server's debug paths: change a player's gold, premium currency, characters and gacha state directly.
// Development builds only. Each request is complete (path and body set by its constructor) so that the
// debug menu and the development server can use them; nothing in the game sends one on its own.

#if defined(QV_DEVELOP)

#include <cstdint>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

#include "net/client/api.h"
#include "net/records/common_records.h"
#include "net/wire/formatter.h"

namespace Network {

// "debug/all_chara_create": one of every character.
class DebugApiAllCharaCreate : public Api {
 public:
  static constexpr const char* method = "debug/all_chara_create";

  // The request has no parameters, so its tuple is empty, but the record must still exist because
  // the constructor passes one to SetSend.
  struct SendData {
    static constexpr auto WireFields() { return std::make_tuple(); }
    using MessagePackFormatter = Wire::RecordFormatter<SendData>;  // not in the registry
  };

  struct ResultData {
    // An empty list can mean either that Finish has not run yet or that the reply held no
    // characters.
    std::vector<Api::CommonCharaResultData> charas;

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, charas));
    }
  };

  // The defaulted argument makes this a converting constructor as well as the default one;
  // explicit keeps a bare bool from silently becoming a request.
  explicit DebugApiAllCharaCreate(bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  // The body span does not own its bytes, so the reply is decoded into a member that stays
  // readable afterwards. DecodeResult's return value becomes the return value of Finish.
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "debug/change_money": sets the gold.
class DebugApiChangeMoney : public Api {
 public:
  static constexpr const char* method = "debug/change_money";

  struct SendData {
    int32_t money = 0;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, money));
    }
  };

  struct ResultData {
    // The key here is "money", unlike the "qty" of CommonMoneyResultData, so that shared record
    // cannot stand in for this one.
    int32_t money = 0;

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, money));
    }
  };

  // Explicit, so that a plain integer is not converted to a request by accident.
  explicit DebugApiChangeMoney(int32_t money, bool offline = false);
  // The reference points into this request object, so the amount must be copied out if it is
  // needed after the request is destroyed.
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "debug/change_qv_coin": sets the three premium-currency balances.
class DebugApiChangeQvCoin : public Api {
 public:
  static constexpr const char* method = "debug/change_qv_coin";

  // All three balances travel together, so changing one means sending the wanted values of the
  // other two as well: pay 0, ads 0, free 500 also asks for zero in the first two.
  struct SendData {
    int32_t pay = 0;
    int32_t ads = 0;
    int32_t free = 0;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, pay), QV_WIRE_FIELD(R, ads), QV_WIRE_FIELD(R, free));
    }
  };

  // The balances after the change, under a type of their own.
  struct ResultData : Api::CommonQvCoinResultData {};

  DebugApiChangeQvCoin(int32_t pay, int32_t ads, int32_t free, bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  // ResultData inherits WireFields, so decoding fills the pay, ads and free members of its base
  // record.
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "debug/chara_create": one new character with the given skill.
class DebugApiCharaCreate : public Api {
 public:
  static constexpr const char* method = "debug/chara_create";

  struct SendData {
    // This names a kind of character, not an owned one, as the character to be created has no
    // unique id yet. The uid in the reply identifies the new one.
    int32_t chara_id = 0;
    int32_t skill_id = 0;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, chara_id), QV_WIRE_FIELD(R, skill_id));
    }
    using MessagePackFormatter = Wire::RecordFormatter<SendData>;  // not in the registry
  };

  struct ResultData {
    // Empty until a decode fills it, so readers must test it before use; a default record with uid
    // 0 would not show that nothing arrived.
    std::optional<Api::CommonCharaResultData> chara;

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, chara));
    }
  };

  DebugApiCharaCreate(int32_t chara_id, int32_t skill_id, bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "debug/change_chara_kp": sets a character's power points.
class DebugApiCharaKPChange : public Api {
 public:
  static constexpr const char* method = "debug/change_chara_kp";

  struct SendData {
    // An owned character's unique id, the uid of CommonCharaResultData, not its row in the master
    // table.
    int32_t chara_uid = 0;
    // Only kp can be set here; the reply record carries the separate total, tkp, beside it.
    int32_t kp = 0;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, chara_uid), QV_WIRE_FIELD(R, kp));
    }
    using MessagePackFormatter = Wire::RecordFormatter<SendData>;  // not in the registry
  };

  struct ResultData {
    std::optional<Api::CommonCharaResultData> chara;

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, chara));
    }
  };

  DebugApiCharaKPChange(int32_t chara_uid, int32_t kp, bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "debug/reset_chara_power": a character's power-up levels back to the start.
class DebugApiCharaPowerReset : public Api {
 public:
  static constexpr const char* method = "debug/reset_chara_power";

  // No levels are sent: the uid alone selects the character, and the starting values are left to
  // the server.
  struct SendData {
    int32_t chara_uid = 0;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, chara_uid));
    }
    using MessagePackFormatter = Wire::RecordFormatter<SendData>;  // not in the registry
  };

  struct ResultData {
    // The levels after the reset can be read from sdw, spd, jmp and fly of this record, once it is
    // known to hold a value.
    std::optional<Api::CommonCharaResultData> chara;

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, chara));
    }
  };

  explicit DebugApiCharaPowerReset(int32_t chara_uid, bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "debug/change_chara_skill": sets a character's skill and skill level.
class DebugApiCharaSkillChange : public Api {
 public:
  static constexpr const char* method = "debug/change_chara_skill";

  // Skill and level are sent as a pair, so a change of level alone must repeat the current skill
  // id, and a change of skill must also give a level.
  struct SendData {
    int32_t chara_uid = 0;
    int32_t skill_id = 0;
    int32_t skill_lv = 0;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, chara_uid), QV_WIRE_FIELD(R, skill_id),
                             QV_WIRE_FIELD(R, skill_lv));
    }
    using MessagePackFormatter = Wire::RecordFormatter<SendData>;  // not in the registry
  };

  struct ResultData {
    // The skill and its level come back as sid and slv, under shorter names than in the request.
    std::optional<Api::CommonCharaResultData> chara;

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, chara));
    }
  };

  DebugApiCharaSkillChange(int32_t chara_uid, int32_t skill_id, int32_t skill_lv, bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "debug/change_gacha_state": a gacha button's play counts and wait.
class DebugApiGachaStateChange : public Api {
 public:
  static constexpr const char* method = "debug/change_gacha_state";

  // Gacha and button ids together select the target; the other three values are all sent, so one
  // left at its default goes out as 0.
  struct SendData {
    int32_t gacha_id = 0;
    int32_t button_id = 0;
    int32_t play_count = 0;
    int32_t day_count = 0;
    int32_t wait_time = 0;

    static constexpr auto WireFields() {
      using R = SendData;
      // A member added to SendData must also be listed here, or the formatter is not told of it.
      return std::make_tuple(QV_WIRE_FIELD(R, gacha_id), QV_WIRE_FIELD(R, button_id),
                             QV_WIRE_FIELD(R, play_count), QV_WIRE_FIELD(R, day_count),
                             QV_WIRE_FIELD(R, wait_time));
    }
    using MessagePackFormatter = Wire::RecordFormatter<SendData>;  // not in the registry
  };

  // The reply has no fields to read, so callers learn nothing from Result about the new counts.
  struct ResultData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  DebugApiGachaStateChange(int32_t gacha_id, int32_t button_id, int32_t play_count, int32_t day_count,
                           int32_t wait_time, bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  // Even with an empty record the body still goes through DecodeResult, so its return value
  // decides what Finish reports.
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

namespace Formatters {
using DebugApiAllCharaCreate_ResultDataFormatter = Wire::RecordFormatter<DebugApiAllCharaCreate::ResultData>;
using DebugApiChangeMoney_SendDataFormatter = Wire::RecordFormatter<DebugApiChangeMoney::SendData>;
using DebugApiChangeMoney_ResultDataFormatter = Wire::RecordFormatter<DebugApiChangeMoney::ResultData>;
using DebugApiChangeQvCoin_SendDataFormatter = Wire::RecordFormatter<DebugApiChangeQvCoin::SendData>;
using DebugApiChangeQvCoin_ResultDataFormatter = Wire::RecordFormatter<DebugApiChangeQvCoin::ResultData>;
using DebugApiCharaCreate_ResultDataFormatter = Wire::RecordFormatter<DebugApiCharaCreate::ResultData>;
using DebugApiCharaKPChange_ResultDataFormatter = Wire::RecordFormatter<DebugApiCharaKPChange::ResultData>;
using DebugApiCharaPowerReset_ResultDataFormatter =
    Wire::RecordFormatter<DebugApiCharaPowerReset::ResultData>;
using DebugApiCharaSkillChange_ResultDataFormatter =
    Wire::RecordFormatter<DebugApiCharaSkillChange::ResultData>;
using DebugApiGachaStateChange_ResultDataFormatter =
    Wire::RecordFormatter<DebugApiGachaStateChange::ResultData>;
}  // namespace Formatters

}  // namespace Network

#endif  // QV_DEVELOP
