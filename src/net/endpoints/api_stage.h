#pragma once
// The run's endpoints: the stages open to the player, the report of a run, the advert bonus of a run, and
// two older forms the game no longer sends (a plain game result and an in-game advert report).

#include <cstdint>
#include <span>
#include <tuple>
#include <vector>

#include "net/client/api.h"
#include "net/wire/formatter.h"

namespace Network {

// "game/get_stage_list".
class ApiStageList : public Api {
 public:
  static constexpr const char* method = "game/get_stage_list";

  struct SendData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  struct ResultData {
    std::vector<int32_t> stage_ids;  // MasterStages ids; nil or missing: none

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, stage_ids));
    }
  };

  explicit ApiStageList(bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "game/stage_result": one report per run, cleared or lost.
class ApiStageResult : public Api {
 public:
  static constexpr const char* method = "game/stage_result";

  struct SendData {
    int32_t chara_uid = 0;  // the selected character
    int32_t stage_id = 0;   // StageData::StageId
    uint64_t score = 0;     // distance reached
    int32_t gold = 0;       // coins collected
    int32_t time = 0;       // whole seconds
    bool is_clear = false;  // the stage goal was reached

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, chara_uid), QV_WIRE_FIELD(R, stage_id), QV_WIRE_FIELD(R, score),
                             QV_WIRE_FIELD(R, gold), QV_WIRE_FIELD(R, time), QV_WIRE_FIELD(R, is_clear));
    }
  };

  struct ResultData {
    int32_t log_id = 0;      // sent back in "game/result_ads"
    bool force_ads = false;  // start the result video at once

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, log_id), QV_WIRE_FIELD(R, force_ads));
    }
  };

  // Play time in seconds from the run's clock: the fraction is dropped, and a negative or not-a-number
  // time counts as 0, a time past the int range as its largest value.
  static int32_t WholeSeconds(double seconds);

  ApiStageResult(int32_t chara_uid, int32_t stage_id, uint64_t score, int32_t gold, int32_t time,
                 bool is_clear, bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "game/result_ads": the gold for the video watched on a run's result screen.
class ApiGameResultAds : public Api {
 public:
  static constexpr const char* method = "game/result_ads";

  struct SendData {
    int32_t log_id = 0;  // "log_id" of the run's "game/stage_result" reply

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, log_id));
    }
  };

  struct ResultData {
    int32_t add_gold = 0;  // gold granted, added as is

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, add_gold));
    }
  };

  explicit ApiGameResultAds(int32_t log_id, bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "game/game_result": the older run report without a stage. The game never sends it.
class ApiGameResult : public Api {
 public:
  static constexpr const char* method = "game/game_result";

  struct SendData {
    int32_t chara_id = 0;
    uint64_t score = 0;
    int32_t gold = 0;
    int32_t time = 0;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, chara_id), QV_WIRE_FIELD(R, score), QV_WIRE_FIELD(R, gold),
                             QV_WIRE_FIELD(R, time));
    }
  };

  struct ResultData {
    int32_t log_id = 0;
    bool force_ads = false;

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, log_id), QV_WIRE_FIELD(R, force_ads));
    }
  };

  ApiGameResult(int32_t chara_id, uint64_t score, int32_t gold, int32_t time, bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "game/ingame_ads": a report of a video by purpose. The game never sends it; the purposes are those of
// the rewarded-video flow.
class ApiInGamePlayAds : public Api {
 public:
  static constexpr const char* method = "game/ingame_ads";

  enum class AdsType : int32_t {
    RESULT = 0,  // the video on a run's result screen
    GACHA = 1,   // the video that pays for an advert gacha draw
  };

  struct SendData {
    AdsType ads_type = AdsType::RESULT;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, ads_type));
    }
  };

  struct ResultData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  explicit ApiInGamePlayAds(AdsType ads_type, bool offline = false);
  const ResultData& Result() const { return result_; }

 private:
  ResultData result_;
};

namespace Formatters {
using AdsTypeFormatter = Wire::EnumFormatter<ApiInGamePlayAds::AdsType>;
using ApiStageList_SendDataFormatter = Wire::RecordFormatter<ApiStageList::SendData>;
using ApiStageList_ResultDataFormatter = Wire::RecordFormatter<ApiStageList::ResultData>;
using ApiStageResult_SendDataFormatter = Wire::RecordFormatter<ApiStageResult::SendData>;
using ApiStageResult_ResultDataFormatter = Wire::RecordFormatter<ApiStageResult::ResultData>;
using ApiGameResultAds_SendDataFormatter = Wire::RecordFormatter<ApiGameResultAds::SendData>;
using ApiGameResultAds_ResultDataFormatter = Wire::RecordFormatter<ApiGameResultAds::ResultData>;
using ApiGameResult_SendDataFormatter = Wire::RecordFormatter<ApiGameResult::SendData>;
using ApiGameResult_ResultDataFormatter = Wire::RecordFormatter<ApiGameResult::ResultData>;
using ApiInGamePlayAds_SendDataFormatter = Wire::RecordFormatter<ApiInGamePlayAds::SendData>;
}  // namespace Formatters

}  // namespace Network
