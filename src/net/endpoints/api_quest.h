#pragma once
// The quest endpoints: the player's quests and their states, collecting one reward or all of them.

#include <cstdint>
#include <span>
#include <tuple>
#include <vector>

#include "net/client/api.h"
#include "net/records/common_records.h"
#include "net/wire/formatter.h"

namespace Network {

// "quest/get_list".
class ApiQuestList : public Api {
 public:
  static constexpr const char* method = "quest/get_list";

  struct SendData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  enum class QuestState : int32_t {
    STATE_NOT_DISP = 1,  // not yet revealed
    STATE_DISP = 2,      // revealed, goal still open
    STATE_CLEAR = 3,     // goal reached, reward waiting
    STATE_RECEIVED = 4,  // reward collected
  };

  // One quest.
  struct QuestResultData {
    int32_t qid = 0;     // a MasterQuests id; sent back as "quest_id"
    int32_t cnt = 0;     // carried, not used by the game
    QuestState state{};  // 0 until read: no member

    static constexpr auto WireFields() {
      using R = QuestResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, qid), QV_WIRE_FIELD(R, cnt), QV_WIRE_FIELD(R, state));
    }
  };

  struct ResultData {
    std::vector<QuestResultData> quests;  // in list order; nil or missing: none

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, quests));
    }
  };

  explicit ApiQuestList(bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "quest/get_reward": the reward of one cleared quest.
class ApiGetQuestReward : public Api {
 public:
  static constexpr const char* method = "quest/get_reward";

  struct SendData {
    int32_t quest_id = 0;

    static constexpr auto WireFields() {
      using R = SendData;
      return std::make_tuple(QV_WIRE_FIELD(R, quest_id));
    }
  };

  struct ResultData {
    Api::CommonReceiveResultData reward;  // the goods of the quest; nil: nothing

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, reward));
    }
  };

  explicit ApiGetQuestReward(int32_t quest_id, bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

// "quest/get_all_reward": every waiting reward in one receipt.
class ApiGetQuestRewardAll : public Api {
 public:
  static constexpr const char* method = "quest/get_all_reward";

  struct SendData {
    static constexpr auto WireFields() { return std::make_tuple(); }
  };

  struct ResultData {
    Api::CommonReceiveResultData rewards;  // nil: nothing
    std::vector<int32_t> quest_ids;        // carried, not used by the game

    static constexpr auto WireFields() {
      using R = ResultData;
      return std::make_tuple(QV_WIRE_FIELD(R, rewards), QV_WIRE_FIELD(R, quest_ids));
    }
  };

  explicit ApiGetQuestRewardAll(bool offline = false);
  const ResultData& Result() const { return result_; }

 protected:
  bool Finish(std::span<const uint8_t> body) override { return DecodeResult(body, result_); }

 private:
  ResultData result_;
};

namespace Formatters {
using QuestStateFormatter = Wire::EnumFormatter<ApiQuestList::QuestState>;
using ApiQuestList_SendDataFormatter = Wire::RecordFormatter<ApiQuestList::SendData>;
using ApiQuestList_QuestResultDataFormatter = Wire::RecordFormatter<ApiQuestList::QuestResultData>;
using ApiQuestList_ResultDataFormatter = Wire::RecordFormatter<ApiQuestList::ResultData>;
using ApiGetQuestReward_SendDataFormatter = Wire::RecordFormatter<ApiGetQuestReward::SendData>;
using ApiGetQuestReward_ResultDataFormatter = Wire::RecordFormatter<ApiGetQuestReward::ResultData>;
using ApiGetQuestRewardAll_SendDataFormatter = Wire::RecordFormatter<ApiGetQuestRewardAll::SendData>;
using ApiGetQuestRewardAll_ResultDataFormatter = Wire::RecordFormatter<ApiGetQuestRewardAll::ResultData>;
}  // namespace Formatters

}  // namespace Network
