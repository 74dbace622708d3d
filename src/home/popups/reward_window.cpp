/*
 * Shows the quest tabs and carries each receipt through the server and a result popup. Refresh
 * fetches the quests, Split sorts them, Init builds the entries and SetElements fills them once
 * loading has finished. A receipt clears the list, refreshes it and then opens RewardGetWindow
 * through RECEIVE or ALL_RECEIVE. State NONE blocks input while a request is under way, and the
 * reply handler chooses the state that follows. When amounts are to be shown, the reward is held
 * back until the popup closes, because they are differences from the old balances.
 */
#include "home/popups/reward_window.h"

#include <unordered_set>

#include "data/ids/ae_id.h"
#include "data/ids/atlas_id.h"
#include "data/ids/resource_id.h"
#include "data/loader/loader_system.h"
#include "data/master/master_data.h"
#include "data/master/master_item_types.h"
#include "data/master/master_quest_reward_sets.h"
#include "data/master/master_quest_rewards.h"
#include "data/master/master_quests.h"
#include "data/ui/ae_scroll_layer.h"
#include "data/ui/ae_scroll_view.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/draw/graphic.h"
#include "home/popups/home_text.h"
#include "net/client/web_utility.h"
#include "net/user/player_data.h"
#include "net/user/user_data.h"

namespace Popup {

namespace {

using QL = AeId::QuestList;
using CT = AeId::Content;

// Gives an empty name while the item type table is not available.
std::string ItemName(Home::ItemType kind) {
  const MasterItemTypes* table = MasterData::ItemTypes();
  return table != nullptr ? table->Item(static_cast<int32_t>(kind)).name : std::string();
}

// Goes from the quest to its reward set and takes that set's name; empty when either table is
// missing.
std::string RewardSetName(int32_t quest_id) {
  const MasterQuests* quests = MasterData::Quests();
  const MasterQuestRewardSets* sets = MasterData::QuestRewardSets();
  if (quests == nullptr || sets == nullptr) return {};
  return sets->Item(quests->Item(quest_id).reward_set_id).name;
}

}  // namespace

RewardWindow::RewardWindow(Token t, std::shared_ptr<Qv::Atlas> atlas, std::shared_ptr<Qv::AePlayer> ae,
                           std::shared_ptr<Qv::AePlayer> ae_get, AeScrollView* ae_scroll_view,
                           Platform::SceneObject* scroll_view)
    : ScrollViewWindow(t, std::move(atlas), std::move(ae), ae_scroll_view, scroll_view), ae_get_(std::move(ae_get)) {}

// A quest belongs to the title tab when its reward set holds at least one title. If set 7 has a
// title and set 8 has none, a STATE_NOT_DISP quest with set 7 still goes into tab 1, to be shown
// as a secret, while one with set 8 is dropped. The returned flag covers both tabs.
bool RewardWindow::Split(const std::vector<Quest>& quests, std::array<std::vector<Quest>, 2>& tabs) {
  std::unordered_set<int32_t> title_sets;
  if (const MasterQuestRewards* rewards = MasterData::QuestRewards()) {
    for (const auto& r : rewards->Values()) {
      if (r.item_type_id == static_cast<int32_t>(Home::ItemType::TITLE)) title_sets.insert(r.reward_set_id);
    }
  }
  const MasterQuests* master = MasterData::Quests();
  bool receive = false;
  tabs[0].clear();
  tabs[1].clear();
  for (const Quest& q : quests) {
    if (q.state == QuestState::STATE_CLEAR) receive = true;
    const int32_t set = master != nullptr ? master->Item(q.qid).reward_set_id : 0;
    if (title_sets.count(set) != 0)
      tabs[1].push_back(q);
    else if (q.state != QuestState::STATE_NOT_DISP)
      tabs[0].push_back(q);
  }
  return receive;
}

// Shows the button leading to the other tab and hides the current tab's own. Active changes along
// with Visible, so the hidden button is switched off as well.
void RewardWindow::ChangeMode() {
  const bool quest = mode_ == Mode::QUEST;
  ae_->Item(QL::QuestTitle)->Visible = quest;
  ae_->Item(QL::TrophyTitle)->Visible = !quest;
  Qv::AeLayer* trophy = ae_->Item(QL::TrophyBotton);
  trophy->Visible = trophy->Active = quest;
  Qv::AeLayer* quest2 = ae_->Item(QL::Quest2);
  quest2->Visible = quest2->Active = !quest;
  // Stays grey until SetElements has filled the new entries and knows whether something can be
  // received.
  SetReceiveButton(false);
}

// Puts one of two layer objects into the same slot, and only the normal one is made active. Before
// START has created them there is nothing to swap.
void RewardWindow::SetReceiveButton(bool live) {
  std::shared_ptr<Qv::AeLayer> layer = live ? ae_layer_normal_receive_all_ : ae_layer_mono_receive_all_;
  if (!layer) return;
  ae_->SetItem(QL::ReceiveBotton, layer);
  layer->Active = live;
}

// Asks the server for the quests again, then continues in next_state. Callers with a list on
// screen clear it first, since Init builds a new one.
void RewardWindow::Refresh(State next_state) {
  // Update does nothing in NONE, so no tap is handled between the request and its reply.
  state_ = State::NONE;
  auto api = Network::Api::Create<Network::ApiQuestList>(false);
  WebUtility::Connect<Network::ApiQuestList>(
      api, [this, next_state, life = life_.Take()](Network::ApiQuestList& a) {
        if (!life) return;
        receive_flg_ = Split(a.Result().quests, quest_result_datas_);
        // The entries have to exist before next_state runs, because that state fills them.
        Init();
        state_ = next_state;
      });
}

// Rebuilds the entries of the current tab from the quests already split, without asking the
// server.
void RewardWindow::Init() {
  const auto& list = quest_result_datas_[static_cast<size_t>(mode_)];
  const int n = static_cast<int>(list.size());
  // Done even for an empty tab, so no entry keeps pointing at a player from the previous list.
  elements_.assign(static_cast<size_t>(n), Element{});
  if (n == 0) return;
  BuildList(QL::QuestFrame, QL::Quest, static_cast<int>(Id::Ae::Content), n);
  const auto& elms = ae_scroll_view_ != nullptr ? ae_scroll_view_->ElmList() : std::vector<AeScrollElement*>{};
  // Pairs quests with list elements by position, up to the shorter of the two. With 5 quests and 3
  // elements, entries 3 and 4 keep a null Ae, which SetElements and the tap loop skip.
  for (int i = 0; i < n && i < static_cast<int>(elms.size()); ++i) {
    elements_[static_cast<size_t>(i)].Ae = elms[static_cast<size_t>(i)]->Ae;
    elements_[static_cast<size_t>(i)].Result = list[static_cast<size_t>(i)];
  }
}

void RewardWindow::SetElements() {
  const MasterQuests* quests = MasterData::Quests();
  for (Element& e : elements_) {
    if (!e.Ae || !e.Ae->Ready()) continue;
    const auto& q = quests != nullptr ? quests->Item(e.Result.qid) : MasterQuests::Items{};
    e.Ae->Item(CT::Time)->SetString(Home::HomeText::LimitText(q.finish_at));
    Qv::AeLayer* get = e.Ae->Item(CT::GetBotton);
    // Only the title tab holds undisclosed quests: the secret mark replaces the title and the
    // receive button is switched off.
    if (mode_ == Mode::TITLE && e.Result.state == QuestState::STATE_NOT_DISP) {
      e.Ae->Item(CT::Title)->Visible = false;
      e.Ae->Item(CT::Secret)->Visible = true;
      get->Visible = get->Active = false;
      e.Ae->Item(CT::GetBottonOff)->Visible = true;
      e.Ae->Item(CT::GetBottonComp)->Visible = false;
    } else {
      Qv::AeLayer* title = e.Ae->Item(CT::Title);
      title->Visible = true;
      title->SetString(q.title);
      e.Ae->Item(CT::Secret)->Visible = false;
      // At most one of the three button pictures shows: cleared can be received, displayed is
      // still open, received is complete.
      get->Visible = get->Active = e.Result.state == QuestState::STATE_CLEAR;
      e.Ae->Item(CT::GetBottonOff)->Visible = e.Result.state == QuestState::STATE_DISP;
      e.Ae->Item(CT::GetBottonComp)->Visible = e.Result.state == QuestState::STATE_RECEIVED;
    }
    e.Ae->Item(CT::ItemName)->SetString(RewardSetName(e.Result.qid));
    e.Ae->Loop = true;
    e.Ae->Play();
  }
  // The flag covers both tabs, so the button can be live on a tab with nothing to receive in it.
  SetReceiveButton(receive_flg_);
  result_ = receive_flg_;
}

void RewardWindow::Update() {
  switch (state_) {
    case State::START: {
      if (!ReadyToStart(ae_)) return;
      mode_ = Mode::QUEST;
      // Held as a shared pointer so that the normal layer survives while the grey one occupies its
      // slot.
      ae_layer_normal_receive_all_ = ae_->ItemPtr(QL::ReceiveBotton);
      Qv::AeTexture grey;
      // The grey version uses the atlas picture if the atlas is long enough, otherwise the
      // button's own texture.
      if (atlas_ && atlas_->Length() > AtlasId::QuestList::ReceiveBotton)
        grey = Qv::AeTexture(atlas_, AtlasId::QuestList::ReceiveBotton);
      else
        grey = ae_layer_normal_receive_all_->Texture();
      ae_layer_mono_receive_all_ = std::make_shared<AeLayerMono>(grey);
      // Comes after both button layers are made, because it puts the grey one in place.
      ChangeMode();
      ae_->Loop = true;
      ae_->Play();
      Refresh(State::LOAD_ELEMENTS);
      break;
    }
    case State::LOAD_ELEMENTS:
      // Entry animations are skipped by SetElements until ready, so filling waits for the loader.
      if (Loader::System::Loading()) return;
      SetElements();
      state_ = State::MAIN;
      break;
    case State::MAIN: {
      if (ae_->Item(QL::CloseButton)->Tap()) {
        PlayDecision();
        ClearList();
        SetListActive(false);
        ae_->Stop();
        SetDone(true);
        state_ = State::NONE;
        return;
      }
      const bool to_title = ae_->Item(QL::TrophyBotton)->Tap();
      const bool to_quest = !to_title && ae_->Item(QL::Quest2)->Tap();
      if (to_title || to_quest) {
        PlayDecision();
        ClearList();
        mode_ = to_title ? Mode::TITLE : Mode::QUEST;
        ChangeMode();
        // Both tabs came from the last refresh, so switching needs no request.
        Init();
        state_ = State::LOAD_ELEMENTS;
        return;
      }
      if (ae_->Item(QL::ReceiveBotton)->Tap()) {
        PlayDecision();
        state_ = State::NONE;
        auto api = Network::Api::Create<Network::ApiGetQuestRewardAll>(false);
        WebUtility::Connect<Network::ApiGetQuestRewardAll>(
            api, [this, life = life_.Take()](Network::ApiGetQuestRewardAll& a) {
              if (!life) return;
              // Kept for the result popup and applied to the player after that popup closes.
              result_reward_all_ = a.Result().rewards;
              ClearList();
              Refresh(State::ALL_RECEIVE);
            });
        return;
      }
      if (!FrameTapped(QL::QuestFrame)) return;
      for (const Element& e : elements_) {
        if (!e.Ae || !e.Ae->Ready() || !e.Ae->Item(CT::GetBotton)->Tap()) continue;
        PlayDecision();
        element_ = e.Result;
        // Copied now, because the refresh replaces elements_ before the popup needs the name.
        received_name_ = RewardSetName(e.Result.qid);
        state_ = State::NONE;
        auto api = Network::Api::Create<Network::ApiGetQuestReward>(e.Result.qid, false);
        WebUtility::Connect<Network::ApiGetQuestReward>(
            api, [this, life = life_.Take()](Network::ApiGetQuestReward& a) {
              if (!life) return;
              ClearList();
              const auto& reward = a.Result().reward;
              // A reward with a title shows just its set name, so it can be applied at once. Any
              // other reward takes the receive-all path, where the amounts need the old balances.
              if (!reward.title_ids.empty()) {
                UserData::CommonReceive(reward);
                Refresh(State::RECEIVE);
              } else {
                result_reward_all_ = reward;
                Refresh(State::ALL_RECEIVE);
              }
            });
        return;
      }
      break;
    }
    case State::RECEIVE:
      if (Loader::System::Loading()) return;
      SetElements();
      popup_window_ = System::Open<RewardGetWindow>(received_name_, ae_get_);
      // The list is an engine object of its own, so it is hidden until the result popup is closed.
      SetListActive(false);
      state_ = State::WAIT_OK_WINDOW;
      break;
    case State::WAIT_OK_WINDOW:
      if (!popup_window_ || !popup_window_->Done()) return;
      popup_window_.reset();
      SetListActive(true);
      state_ = State::MAIN;
      break;
    case State::ALL_RECEIVE:
      if (Loader::System::Loading()) return;
      SetElements();
      // The popup gets its own shared pointer to ae_get_; letting go of it on closing leaves the
      // animation available for the next receipt.
      popup_window_ = System::Open<RewardGetWindow>(
          result_reward_all_.value_or(Network::Api::CommonReceiveResultData{}), ae_get_);
      SetListActive(false);
      state_ = State::WAIT_OK_WINDOW_ALL;
      break;
    case State::WAIT_OK_WINDOW_ALL:
      if (!popup_window_ || !popup_window_->Done()) return;
      popup_window_.reset();
      // Applied only now: the result popup computed its amounts from the balances before.
      if (result_reward_all_) UserData::CommonReceive(*result_reward_all_);
      // Cleared so that the same reward cannot be applied again after a later popup.
      result_reward_all_.reset();
      SetListActive(true);
      state_ = State::MAIN;
      break;
    case State::NONE:
    case State::START2:
      break;
  }
}

void RewardWindow::Delete() {
  ae_get_.reset();
  ScrollViewWindow::Delete();
}

RewardGetWindow::RewardGetWindow(Token t, std::string reward_text, std::shared_ptr<Qv::AePlayer> ae)
    : BaseWindow(t), ae_(std::move(ae)), reward_text_(std::move(reward_text)) {}

RewardGetWindow::RewardGetWindow(Token t, Network::Api::CommonReceiveResultData result_reward_all,
                                 std::shared_ptr<Qv::AePlayer> ae)
    : BaseWindow(t), ae_(std::move(ae)), result_reward_all_(std::move(result_reward_all)) {}

// Money and coins arrive as new balances, so the gain is the reply minus the old balance: 1500
// against a Credit of 1200 gives 300. Free coins add the advert part first: 40 + 10 against 30
// gives 20. A missing entry counts as 0 rather than as a loss of the whole balance. Characters and
// titles are simply counted.
std::string RewardGetWindow::RewardText(const Network::Api::CommonReceiveResultData& r, const PlayerData& before) {
  const int64_t money = r.money.empty() ? 0 : int64_t{r.money.front().qty} - before.Credit;
  const int64_t pay = r.qv_coin.empty() ? 0 : int64_t{r.qv_coin.front().pay} - before.PayCurrency;
  const int64_t free =
      r.qv_coin.empty() ? 0 : int64_t{r.qv_coin.front().free} + r.qv_coin.front().ads - before.FreeCurrency;
  const std::pair<Home::ItemType, std::pair<int64_t, const char*>> lines[] = {
      {Home::ItemType::CHARACTER, {static_cast<int64_t>(r.charas.size()), "体\n"}},
      {Home::ItemType::MONEY, {money, "枚\n"}},
      {Home::ItemType::QV_COIN_PAY, {pay, "枚\n"}},
      {Home::ItemType::QV_COIN_FREE, {free, "枚\n"}},
      {Home::ItemType::TITLE, {static_cast<int64_t>(r.title_ids.size()), "個\n"}},
  };
  std::string text;
  for (const auto& [kind, amount] : lines) {
    // Goods that did not increase get no line, so a reply of 1000 against 1200 adds nothing to the
    // text.
    if (amount.first <= 0) continue;
    text += ItemName(kind) + "\u3000" + std::to_string(amount.first) + amount.second;
  }
  return text;
}

void RewardGetWindow::Update() {
  using L = AeId::Reward;
  switch (state_) {
    case State::START:
      if (!ReadyToStart(ae_)) return;
      ae_->Item(L::RewardText)->SetString(Home::HomeText::Get(Id::SYSTEM_TEXT::HOME_REWARD_GET));
      // Each constructor fills one of the two optionals. Amounts are worked out here, once, while
      // the player still has the old balances.
      if (reward_text_) {
        ae_->Item(L::RewardName)->SetString(*reward_text_);
      } else if (result_reward_all_ && UserData::Player() != nullptr) {
        ae_->Item(L::RewardName)->SetString(RewardText(*result_reward_all_, *UserData::Player()));
      }
      PlayLooping(ae_);
      state_ = State::MAIN;
      break;
    case State::MAIN:
      // ClosedBy has released ae_ by now, so leaving MAIN is required: another pass would use a
      // null pointer.
      if (ClosedBy(ae_, L::ButtonClose)) {
        SetDone(true);
        state_ = State::NONE;
      }
      break;
    case State::NONE:
      break;
  }
}

void RewardGetWindow::Disp() {
  DispOn(ae_, static_cast<int>(Qv::Layer::LOADER));
}

void RewardGetWindow::Delete() {
  ae_.reset();
}

}  // namespace Popup
