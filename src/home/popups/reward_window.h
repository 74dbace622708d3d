#pragma once
// The quest list: two tabs (ordinary quests and title quests), one receive button per entry and a
// receive-all button; after a receipt RewardGetWindow lists what was received. Result: some reward is
// waiting to be received (the home's quest badge).

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "home/popups/scroll_view_window.h"
#include "net/endpoints/api_quest.h"
#include "framework/util/life_token.h"

class PlayerData;

namespace Popup {

class RewardWindow : public ScrollViewWindow {
 public:
  enum class Mode { QUEST = 0, TITLE = 1 };
  using Quest = Network::ApiQuestList::QuestResultData;
  using QuestState = Network::ApiQuestList::QuestState;

  struct Element {
    std::shared_ptr<Qv::AePlayer> Ae;
    Quest Result;
  };

  RewardWindow(Token t, std::shared_ptr<Qv::Atlas> atlas, std::shared_ptr<Qv::AePlayer> ae,
               std::shared_ptr<Qv::AePlayer> ae_get, AeScrollView* ae_scroll_view, Platform::SceneObject* scroll_view);

  void Update() override;
  void Delete() override;
  bool Result() const { return result_; }
  Mode GetMode() const { return mode_; }
  const std::vector<Element>& Elements() const { return elements_; }

  // Splits a quest list into the two tabs; returns whether some quest is cleared and not received.
  static bool Split(const std::vector<Quest>& quests, std::array<std::vector<Quest>, 2>& tabs);

 private:
  void ChangeMode();
  void Refresh(State next_state);
  void Init();
  void SetElements();
  void SetReceiveButton(bool live);

  bool result_ = false;
  std::vector<Element> elements_;
  std::optional<Quest> element_;
  Mode mode_ = Mode::QUEST;
  std::array<std::vector<Quest>, 2> quest_result_datas_;
  std::shared_ptr<Qv::AePlayer> ae_get_;
  std::shared_ptr<Qv::AeLayer> ae_layer_normal_receive_all_;
  std::shared_ptr<Qv::AeLayer> ae_layer_mono_receive_all_;
  std::optional<Network::Api::CommonReceiveResultData> result_reward_all_;
  bool receive_flg_ = false;
  std::string received_name_;
  Qv::LifeToken life_;  // the server replies check it
};

class RewardGetWindow : public BaseWindow {
 public:
  enum class State { NONE = 0, START = 1, MAIN = 2 };

  RewardGetWindow(Token t, std::string reward_text, std::shared_ptr<Qv::AePlayer> ae);
  RewardGetWindow(Token t, Network::Api::CommonReceiveResultData result_reward_all, std::shared_ptr<Qv::AePlayer> ae);

  void Update() override;
  void Disp() override;
  void Delete() override;
  State GetState() const { return state_; }

  // The goods list of a reward against the balances before it is applied: what the player really gets
  // (the first money and coin entries, as they are applied; free coins with the advert-earned ones).
  static std::string RewardText(const Network::Api::CommonReceiveResultData& r, const PlayerData& before);

 private:
  State state_ = State::START;
  std::shared_ptr<Qv::AePlayer> ae_;
  std::optional<std::string> reward_text_;
  std::optional<Network::Api::CommonReceiveResultData> result_reward_all_;
};

}  // namespace Popup
