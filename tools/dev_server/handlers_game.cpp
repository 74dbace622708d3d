// The rest of the game's calls: gachas, stages and results, quests, presents, the home screen and titles.

#include <algorithm>
#include <ctime>
#include <random>

#include "net/endpoints/api_gacha.h"
#include "net/endpoints/api_home.h"
#include "net/endpoints/api_present.h"
#include "net/endpoints/api_quest.h"
#include "net/endpoints/api_stage.h"
#include "net/user/tutorial_data.h"
#include "tools/dev_server/dev_world.h"
#include "tools/dev_server/handlers.h"
#include "tools/dev_server/user_state.h"

namespace DevServer {
namespace {

using Network::Api;
using Receive = Api::CommonReceiveResultData;

// One draw offer: the gacha it belongs to, its own id, what it is paid with, how many characters
// it gives and the price of the whole draw.
struct Button {
  int32_t gacha, id;
  Id::GACHA_COST_TYPES cost;
  int32_t count, price;
};
// The list, the draw and GachaButtonKnown read this one table, so a button that is shown can also
// be played. Button ids must be unique across the gachas, because gacha_state is keyed by button
// id alone. The larger draws give eleven characters for the price of ten: 10000 against 1000, and
// 300 against 30.
constexpr Button kButtons[] = {
    {World::kGoldGacha, 11, Id::GACHA_COST_TYPES::MONEY, 1, 1000},
    {World::kGoldGacha, 12, Id::GACHA_COST_TYPES::MONEY, 11, 10000},
    {World::kPremiumGacha, 21, Id::GACHA_COST_TYPES::CURRENCY, 1, 30},
    {World::kPremiumGacha, 22, Id::GACHA_COST_TYPES::CURRENCY, 11, 300},
    {World::kAdsGacha, 31, Id::GACHA_COST_TYPES::ADS, 1, 0},
};

// Seconds left until the advert gacha may be drawn again (its last draw is kept in the player).
int64_t AdsWait(const nlohmann::json& player) {
  const auto it = player.find("ads_gacha_at");
  // An account that has not drawn yet, or one with an unusable entry, does not have to wait.
  if (it == player.end() || !it->is_number_integer()) return 0;
  const int64_t since = static_cast<int64_t>(std::time(nullptr)) - it->get<int64_t>();
  // The full wait is 14400 seconds, so a draw 3600 seconds ago leaves 10800. The clamp gives 0
  // once the time is over, and holds the answer at 14400 if the clock was set back and the last
  // draw seems to lie ahead.
  return std::clamp<int64_t>(World::kAdsGachaWait - since, 0, World::kAdsGachaWait);
}
// Kept out of kButtons, so the normal draw refuses it and the debug path does not know it. The
// tutorial's own two calls use it.
constexpr int32_t kTutorialButton = 91;

// The first-run tutorial's second draw is the gold gacha's single draw, which the tutorial offers as free:
// while the account has finished the tutorial run but not that draw, the button costs nothing.
bool HasFlag(const nlohmann::json& player, Id::TUTORIAL_FLAGS flag) {
  // A missing or malformed list counts as no flags set. The flags are stored as plain integers,
  // hence the cast before comparing.
  const auto flags = player.find("tutorial_flags");
  if (flags == player.end() || !flags->is_array()) return false;
  return std::find(flags->begin(), flags->end(), static_cast<int32_t>(flag)) != flags->end();
}
// Narrows the free draw to one button of the table, the single gold draw. Without a player there
// is no tutorial progress to read, so the normal price applies.
bool TutorialFreeDraw(const nlohmann::json* player, const Button& b) {
  return player != nullptr && b.gacha == World::kGoldGacha && b.count == 1 &&
         HasFlag(*player, Id::TUTORIAL_FLAGS::GAME_END) &&
         !HasFlag(*player, Id::TUTORIAL_FLAGS::SECOND_GACHA_END);
}
// Both the list and the draw ask here, which keeps the price shown equal to the price charged. For
// button 11 that is 0 during the tutorial step and 1000 otherwise.
int32_t PriceFor(const nlohmann::json* player, const Button& b) {
  return TutorialFreeDraw(player, b) ? 0 : b.price;
}

// Copies the table row as it stands. The price is the normal one; GachaList replaces it with the
// player's own afterwards.
Network::ApiGachaList::GachaButtonResultData ToButton(const Button& b) {
  Network::ApiGachaList::GachaButtonResultData r;
  r.id = b.id;
  r.type = b.cost;
  r.cnt = b.count;
  r.prc = b.price;
  r.enable = true;
  return r;
}

// The per-button state the debug path set, if any.
void ApplyState(const nlohmann::json* player, Network::ApiGachaList::GachaButtonResultData& b) {
  // The list may be asked for without an account, and then there is nothing to apply.
  if (player == nullptr) return;
  const auto state = player->find("gacha_state");
  if (state == player->end() || !state->is_object()) return;
  const auto it = state->find(std::to_string(b.id));
  if (it == state->end()) return;
  // All three values are overwritten once an entry exists, including the advert wait that
  // GachaList has just worked out.
  b.ucnt = static_cast<int32_t>(Int(*it, "ucnt"));
  b.udcnt = static_cast<int32_t>(Int(*it, "udcnt"));
  b.wait = static_cast<int32_t>(Int(*it, "wait"));
}

// Builds the list for one player, or a general one with normal prices and no waits when player is
// null.
Network::ApiGachaList::ResultData GachaList(const nlohmann::json* player) {
  Network::ApiGachaList::ResultData list;
  // This is the order in which the gachas appear in the reply.
  for (const int32_t id : {World::kPremiumGacha, World::kGoldGacha, World::kAdsGacha}) {
    Network::ApiGachaList::GachaResultData g;
    g.id = id;
    g.type = id == World::kGoldGacha   ? Id::GACHA_TYPE::GOLD
             : id == World::kAdsGacha ? Id::GACHA_TYPE::ADS
                                      : Id::GACHA_TYPE::PREMIUM;
    g.banner = id == World::kGoldGacha   ? World::kGoldGachaBanner
               : id == World::kAdsGacha ? World::kAdsGachaBanner
                                        : World::kPremiumGachaBanner;
    g.oid = World::kBannerCommit;
    for (const Button& b : kButtons) {
      if (b.gacha != id) continue;
      g.btns.push_back(ToButton(b));
      // Works on the entry just pushed. The order matters: table row, then the player's price and
      // advert wait, then the debug state, so that what was set by hand has the last word.
      g.btns.back().prc = PriceFor(player, b);
      if (b.cost == Id::GACHA_COST_TYPES::ADS && player != nullptr)
        g.btns.back().wait = static_cast<int32_t>(AdsWait(*player));
      ApplyState(player, g.btns.back());
    }
    list.gachas.push_back(std::move(g));
  }
  return list;
}

// Each known character has the same chance.
int32_t DrawCid() {
  // One generator per thread, seeded once. A shared mt19937 would need a lock, since drawing from
  // it changes its state.
  static thread_local std::mt19937 rng{std::random_device{}()};
  // Both bounds are inclusive, hence the - 1: eight characters give the indexes 0..7.
  std::uniform_int_distribution<size_t> pick(0, std::size(World::kCharaIds) - 1);
  return World::kCharaIds[pick(rng)];
}

// Puts the balances in the reply, not the amounts gained or spent. Call it after the last change
// to the player, or the client shows an old balance.
void AddTotals(nlohmann::json& player, Receive& r) {
  r.qv_coin.push_back(Coins(player));
  Api::CommonMoneyResultData money;
  money.qty = static_cast<int32_t>(Int(player, "money"));
  r.money.push_back(money);
}

// For gold that is earned. Spending lowers money directly and leaves total_money alone, so the
// total keeps growing while the balance goes up and down. Both stop at kMaxMoney: 99999900 plus
// 500 gives 99999999.
void AddMoney(nlohmann::json& player, int64_t n) {
  player["money"] = ClampedSum(Int(player, "money"), n, World::kMaxMoney);
  player["total_money"] = ClampedSum(Int(player, "total_money"), n, World::kMaxMoney);
}

// Draws `count` characters into `r`; false when the slots are full.
bool Draw(nlohmann::json& player, Store& store, int32_t count, Receive& r) {
  // The whole draw must fit, so there is no partial one. With 50 slots, a draw of eleven passes
  // with 39 characters owned and fails with 40. The test comes before the loop, so a refusal
  // leaves the list as it was.
  if (static_cast<int64_t>(Charas(player).size()) + count > Int(player, "chara_max", 50)) return false;
  for (int32_t i = 0; i < count; ++i) r.charas.push_back(ToRecord(AddChara(player, store, DrawCid())));
  return true;
}

// Finished runs, raised by the stage result handler. The quests and the forced advert are both
// worked out from it.
int64_t RunsOf(const nlohmann::json& p) {
  return Int(p, "runs");
}

Api::CommonItemResultData Item(int32_t type, int32_t qty) {
  Api::CommonItemResultData i;
  i.type = type;
  i.qty = qty;
  return i;
}

// The player's present boxes; a new account finds a welcome box.
nlohmann::json& Presents(nlohmann::json& player) {
  // The [] inserts a null entry when the key is missing, and the array replaces it. The call can
  // therefore change the player, and the welcome box is kept just when the caller saves. Its type
  // is not 2, so ReceiveBox pays it out as 100 free coins.
  nlohmann::json& boxes = player["presents"];
  if (!boxes.is_array()) {
    boxes = nlohmann::json::array();
    boxes.push_back({{"uid", 1},
                     {"rcvd", false},
                     {"ttl", "ようこそ"},
                     {"txt", "雲海疾駆 RUNへようこそ！"},
                     {"lmt", "2099/12/31"},
                     {"type", 4},
                     {"qty", World::kWelcomeCoins}});
  }
  return boxes;
}

// What a receipt of present boxes brought: its reply holds the balances of those goods only, so the
// game's list of what was received names nothing the boxes did not hold.
struct Received {
  // Set by ReceiveBox while boxes are applied and read once at the end. Several boxes of the same
  // kind therefore give one balance entry, taken after the last of them.
  bool coins = false, gold = false;
  void Reply(nlohmann::json& player, Receive& r) const {
    if (coins) r.qv_coin.push_back(Coins(player));
    if (gold) {
      Api::CommonMoneyResultData money;
      money.qty = static_cast<int32_t>(Int(player, "money"));
      r.money.push_back(money);
    }
  }
};

// Applies one box's goods (free premium coins or gold) to the player.
void ReceiveBox(nlohmann::json& player, nlohmann::json& box, Received& got) {
  // Does not look at the old value, so callers must skip boxes already received or the goods are
  // paid twice. The box lies inside player; adding other keys to player does not move it, because
  // nlohmann::json keeps objects in a std::map.
  box["rcvd"] = true;
  const int64_t qty = Int(box, "qty");
  // Type 2 is gold and goes through AddMoney, so it counts towards total_money. Other types are
  // credited as free coins.
  if (Int(box, "type") == 2) {
    got.gold = true;
    AddMoney(player, qty);
  } else {
    got.coins = true;
    nlohmann::json& coins = player["qv_coin"];
    // Rebuilds the balances when they are missing or not an object, so the line below has a place
    // to write to.
    if (!coins.is_object()) coins = {{"pay", 0}, {"ads", 0}, {"free", 0}};
    coins["free"] = ClampedSum(Int(coins, "free"), qty, World::kMaxCoins);
  }
}

}  // namespace

// Both ids must match in the same row: gacha 1 with button 11 is known, gacha 1 with button 21 is
// not. The tutorial button is not in the table and gives false.
bool GachaButtonKnown(int32_t gacha_id, int32_t button_id) {
  return std::any_of(std::begin(kButtons), std::end(kButtons),
                     [&](const Button& b) { return b.gacha == gacha_id && b.id == button_id; });
}

// Handlers follow one pattern: load the player, check, change it in memory, save, answer. A
// refusal that returns before SavePlayer drops the changes made so far, and several handlers rely
// on this. The helper lambdas are captured by value because the handlers run after this function
// has returned.
void RegisterGame(Server& server) {
  // Gachas.
  using List = Network::ApiGachaList;
  server.Handle<List::SendData, List::ResultData>(
      List::method, [](const List::SendData&, Context& context) {
        // A caller without an account gets the general list here instead of an error.
        const auto player = LoadPlayer(context);
        return Reply<List::ResultData>::Ok(GachaList(player ? &*player : nullptr));
      });
  using TutorialList = Network::ApiTutorialGachaList;
  server.Handle<TutorialList::SendData,
                TutorialList::ResultData>(TutorialList::method, [](const TutorialList::SendData&, Context&) {
    TutorialList::ResultData r;
    List::GachaResultData g;
    // The entry carries the premium gacha's id and is told apart by its type and button. No player
    // is loaded, so it is also listed after the draw was used; the play call is what refuses a
    // second one.
    g.id = World::kPremiumGacha;
    g.type = Id::GACHA_TYPE::TUTORIAL;
    g.banner = World::kTutorialGachaBanner;
    g.oid = World::kBannerCommit;
    g.btns.push_back(ToButton({World::kPremiumGacha, kTutorialButton, Id::GACHA_COST_TYPES::UNDEFINE, 1, 0}));
    r.gachas.push_back(std::move(g));
    return Reply<TutorialList::ResultData>::Ok(r);
  });
  using Play = Network::ApiGachaPlay;
  server.Handle<Play::SendData, Play::ResultData>(
      Play::method, [](const Play::SendData& send, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<Play::ResultData>::Code(kUserError);
        // The gacha and the button must belong together, as in GachaButtonKnown. The row itself is
        // needed here for its cost, count and price.
        const auto b = std::find_if(std::begin(kButtons), std::end(kButtons), [&](const Button& x) {
          return x.gacha == send.gacha_id && x.id == send.button_id;
        });
        if (b == std::end(kButtons)) return Reply<Play::ResultData>::Code(1004, "このガチャは引けません");
        if (b->cost == Id::GACHA_COST_TYPES::ADS) {
          // Free after the video, then not again until the wait is over.
          if (AdsWait(*player) > 0) return Reply<Play::ResultData>::Code(1004, "まだ引けません");
          (*player)["ads_gacha_at"] = static_cast<int64_t>(std::time(nullptr));
        } else if (b->cost == Id::GACHA_COST_TYPES::MONEY) {
          // Asks for the player's price again instead of trusting the list sent earlier, since the
          // tutorial flags may have changed since then.
          const int32_t price = PriceFor(&*player, *b);
          if (Int(*player, "money") < price)
            return Reply<Play::ResultData>::Code(1004, "ゴールドが足りません");
          (*player)["money"] = Int(*player, "money") - price;
        } else if (!SpendCoins(*player, b->price)) {
          return Reply<Play::ResultData>::Code(1004, "クレジットが足りません");
        }
        Play::ResultData r;
        // The payment, or the new advert time, is already in the loaded player at this point.
        // Returning without SavePlayer is what gives it back, so no save may be placed above this
        // line.
        if (!Draw(*player, *context.store, b->count, r)) {
          return Reply<Play::ResultData>::Code(1004, "キャラクターの所持数が上限です");
        }
        // Taken after payment and draw, so the reply holds the balances that are left.
        AddTotals(*player, r);
        SavePlayer(context, *player);
        return Reply<Play::ResultData>::Ok(r);
      });
  using TutorialPlay = Network::ApiTutorialGachaPlay;
  server.Handle<TutorialPlay::SendData, TutorialPlay::ResultData>(
      TutorialPlay::method, [](const TutorialPlay::SendData& send, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<TutorialPlay::ResultData>::Code(kUserError);
        // The tutorial draw is allowed once per account, recorded by tutorial_drawn. The button is
        // compared with the one constant, as it has no row in the table.
        if (send.button_id != kTutorialButton || player->value("tutorial_drawn", false)) {
          return Reply<TutorialPlay::ResultData>::Code(1004, "このガチャは引けません");
        }
        TutorialPlay::ResultData r;
        Draw(*player, *context.store, 1, r);
        (*player)["tutorial_drawn"] = true;
        AddTotals(*player, r);
        SavePlayer(context, *player);
        return Reply<TutorialPlay::ResultData>::Ok(r);
      });

  // Stages and results.
  using Stages = Network::ApiStageList;
  server.Handle<Stages::SendData, Stages::ResultData>(
      Stages::method, [](const Stages::SendData&, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<Stages::ResultData>::Code(kUserError);
        Stages::ResultData r;
        // The stages cleared so far and the next one are open. A new account gets stage 1, cleared
        // = 2 opens 1 to 3, and cleared = 6 still gives 6 because of the clamp.
        const int64_t open = std::clamp<int64_t>(Int(*player, "cleared") + 1, 1, World::kStageCount);
        for (int32_t id = 1; id <= open; ++id) r.stage_ids.push_back(id);
        return Reply<Stages::ResultData>::Ok(r);
      });
  using Result = Network::ApiStageResult;
  server.Handle<Result::SendData, Result::ResultData>(
      Result::method, [](const Result::SendData& send, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<Result::ResultData>::Code(kUserError);
        // Negative amounts would lower the money and the play time, so the whole result is refused
        // before anything is added.
        if (send.gold < 0 || send.time < 0)
          return Reply<Result::ResultData>::Code(1004, "記録が正しくありません");
        nlohmann::json& p = *player;
        AddMoney(p, send.gold);
        // Compared as unsigned 64-bit values, and a lower score leaves the record alone.
        p["high_score"] = std::max<uint64_t>(UInt(p, "high_score"), send.score);
        p["total_play_time"] = ClampedSum(Int(p, "total_play_time"), send.time, World::kMaxPlayTime);
        p["runs"] = RunsOf(p) + 1;
        // Just the next stage in line moves the progress. With cleared = 2, clearing stage 3 sets
        // it to 3, while clearing stage 1 again or jumping to stage 5 changes nothing.
        if (send.is_clear && send.stage_id == Int(p, "cleared") + 1) p["cleared"] = send.stage_id;
        // The id is both kept in the player and sent back, because the advert bonus call compares
        // the two.
        const int64_t log_id = context.store->NextId("run_log");
        p["last_log_id"] = log_id;
        SavePlayer(context, p);
        Result::ResultData r;
        r.log_id = static_cast<int32_t>(log_id);
        // The run has already been counted above, so this is true for runs 10, 20, 30 and so on.
        r.force_ads = RunsOf(p) % World::kForceAdsEvery == 0;
        return Reply<Result::ResultData>::Ok(r);
      });
  using Old = Network::ApiGameResult;
  // Accepted and answered with an empty result; nothing is recorded.
  server.Handle<Old::SendData, Old::ResultData>(
      Old::method, [](const Old::SendData&, Context&) { return Reply<Old::ResultData>::Ok({}); });
  using ResultAds = Network::ApiGameResultAds;
  server.Handle<ResultAds::SendData, ResultAds::ResultData>(
      ResultAds::method, [](const ResultAds::SendData& send, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<ResultAds::ResultData>::Code(kUserError);
        ResultAds::ResultData r;
        // One bonus per run, for the player's own last run.
        if (send.log_id == Int(*player, "last_log_id", -1)) {
          // The reply names the nominal bonus, even if the balance is stopped at its maximum.
          r.add_gold = static_cast<int32_t>(World::kAdsGold);
          AddMoney(*player, World::kAdsGold);
          (*player)["last_log_id"] = -1;
          SavePlayer(context, *player);
        }
        // A log_id that does not match is no error: the reply is Ok, with nothing added and
        // nothing saved.
        return Reply<ResultAds::ResultData>::Ok(r);
      });
  using Ads = Network::ApiInGamePlayAds;
  // An acknowledgement alone; no player is loaded or changed.
  server.Handle<Ads::SendData, Ads::ResultData>(
      Ads::method, [](const Ads::SendData&, Context&) { return Reply<Ads::ResultData>::Ok({}); });

  // Quests: quest n is reached after n runs.
  using Quests = Network::ApiQuestList;
  server.Handle<Quests::SendData, Quests::ResultData>(
      Quests::method, [](const Quests::SendData&, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<Quests::ResultData>::Code(kUserError);
        // A copy with an empty list as its default, so listing the quests changes nothing in the
        // player.
        const nlohmann::json received = player->value("quests_received", nlohmann::json::array());
        Quests::ResultData r;
        for (int32_t id = 1; id <= World::kQuestCount; ++id) {
          Quests::QuestResultData q;
          q.qid = id;
          // Progress stops at the goal. After three runs quest 2 shows 2 and quest 5 shows 3.
          q.cnt = static_cast<int32_t>(std::min<int64_t>(RunsOf(*player), id));
          const bool got = std::find(received.begin(), received.end(), id) != received.end();
          // Received is tested first, because a collected quest also still meets the condition for
          // being cleared.
          q.state = got                     ? Quests::QuestState::STATE_RECEIVED
                    : RunsOf(*player) >= id ? Quests::QuestState::STATE_CLEAR
                                            : Quests::QuestState::STATE_DISP;
          r.quests.push_back(q);
        }
        return Reply<Quests::ResultData>::Ok(r);
      });
  // Collects quest `id` when it is reached and not yet collected.
  auto collect = [](nlohmann::json& player, int32_t id) {
    nlohmann::json& received = player["quests_received"];
    // The list is created even if the quest is then refused. That reaches the store just when the
    // caller saves.
    if (!received.is_array()) received = nlohmann::json::array();
    // The id comes from the request in the single call, so its range is tested here and not left
    // to the caller.
    if (id < 1 || id > World::kQuestCount || RunsOf(player) < id) return false;
    if (std::find(received.begin(), received.end(), id) != received.end()) return false;
    // Marked and paid in the same step, so the check above finds the quest on the next call.
    received.push_back(id);
    AddMoney(player, World::kQuestRewardGold);
    return true;
  };
  using Reward = Network::ApiGetQuestReward;
  server.Handle<Reward::SendData, Reward::ResultData>(
      Reward::method, [collect](const Reward::SendData& send, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<Reward::ResultData>::Code(kUserError);
        if (!collect(*player, send.quest_id))
          return Reply<Reward::ResultData>::Code(1004, "報酬を受け取れません");
        Reward::ResultData r;
        // The reward is reported as the new balances of coins and gold, not as the 500 gold
        // itself.
        AddTotals(*player, r.reward);
        SavePlayer(context, *player);
        return Reply<Reward::ResultData>::Ok(r);
      });
  using RewardAll = Network::ApiGetQuestRewardAll;
  server.Handle<RewardAll::SendData, RewardAll::ResultData>(
      RewardAll::method, [collect](const RewardAll::SendData&, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<RewardAll::ResultData>::Code(kUserError);
        RewardAll::ResultData r;
        for (int32_t id = 1; id <= World::kQuestCount; ++id) {
          // Quests that cannot be collected are passed over. After three runs with nothing
          // received, quests 1, 2 and 3 are collected for 1500 gold together. If none is ready,
          // the reply is still Ok with an empty list.
          if (collect(*player, id)) r.quest_ids.push_back(id);
        }
        AddTotals(*player, r.rewards);
        SavePlayer(context, *player);
        return Reply<RewardAll::ResultData>::Ok(r);
      });

  // Presents.
  using Boxes = Network::ApiUserPresentList;
  server.Handle<Boxes::SendData, Boxes::ResultData>(
      Boxes::method, [](const Boxes::SendData&, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<Boxes::ResultData>::Code(kUserError);
        // Only a first listing changes the player (the welcome box is made then).
        const bool first = !player->contains("presents");
        Boxes::ResultData r;
        // Presents creates the key it looks for, so the flag above has to be read before this
        // call; afterwards it would be false even on a first listing.
        for (const nlohmann::json& b : Presents(*player)) {
          Boxes::PresentBoxData box;
          box.uid = static_cast<int32_t>(Int(b, "uid"));
          // Received boxes stay in the list and are marked, not left out.
          box.rcvd = b.value("rcvd", false);
          box.lmt = b.value("lmt", "");
          box.txt = b.value("txt", "");
          box.ttl = b.value("ttl", "");
          box.itms.push_back(Item(static_cast<int32_t>(Int(b, "type")), static_cast<int32_t>(Int(b, "qty"))));
          r.present_boxes.push_back(std::move(box));
        }
        // Without this save the welcome box would be made anew on the next listing.
        if (first) SavePlayer(context, *player);
        return Reply<Boxes::ResultData>::Ok(r);
      });
  using One = Network::ApiPresentReceive;
  server.Handle<One::SendData, One::ResultData>(One::method, [](const One::SendData& send, Context& context) {
    auto player = LoadPlayer(context);
    if (!player) return Reply<One::ResultData>::Code(kUserError);
    for (nlohmann::json& b : Presents(*player)) {
      // An unknown uid and a box already received both run through to the refusal below the loop.
      // A player who has not listed the presents can still receive the welcome box, as Presents
      // makes it here too.
      if (Int(b, "uid") != send.box_uid || b.value("rcvd", false)) continue;
      Received got;
      ReceiveBox(*player, b, got);
      One::ResultData r;
      got.Reply(*player, r);
      // Saves the mark on the box and the goods together, so neither is kept without the other.
      SavePlayer(context, *player);
      return Reply<One::ResultData>::Ok(r);
    }
    return Reply<One::ResultData>::Code(1004, "受け取れるプレゼントがありません");
  });
  using All = Network::ApiPresentReceiveAll;
  server.Handle<All::SendData, All::ResultData>(All::method, [](const All::SendData&, Context& context) {
    auto player = LoadPlayer(context);
    if (!player) return Reply<All::ResultData>::Code(kUserError);
    Received got;
    for (nlohmann::json& b : Presents(*player)) {
      // This test keeps an earlier receipt from being paid again, since ReceiveBox does not check.
      if (!b.value("rcvd", false)) ReceiveBox(*player, b, got);
    }
    All::ResultData r;
    // Called once after the loop, so the balances include every box. With nothing left to receive,
    // the rewards stay empty and the reply is still Ok.
    got.Reply(*player, r.rewards);
    SavePlayer(context, *player);
    return Reply<All::ResultData>::Ok(r);
  });

  // Home and titles: every player owns title 1 and earns one more per stage cleared.
  using Home = Network::ApiHomeLoad;
  server.Handle<Home::SendData, Home::ResultData>(Home::method, [](const Home::SendData&, Context& context) {
    auto player = LoadPlayer(context);
    // The player is loaded just to make sure the account exists; the tickers and the banner are
    // the same for everyone.
    if (!player) return Reply<Home::ResultData>::Code(kUserError);
    Home::ResultData r;
    for (const char* line : {"開発サーバーで動いています", "雲の上をどこまでも駆けよう"}) {
      Api::CommonTickerResultData t;
      t.text = line;
      r.tickers.push_back(t);
    }
    Home::BannerData banner;
    banner.image_path = World::kHomeBanner;
    // The banner's action is a scene jump, and value below holds the name of the scene.
    banner.function_type = static_cast<int32_t>(Id::FUNCTION_TYPE::JUMP_SCENE);
    banner.value = "StageSelect";
    banner.commit_oid = World::kBannerCommit;
    r.banners.push_back(banner);
    return Reply<Home::ResultData>::Ok(r);
  });
  // Titles are worked out from the progress and not stored, so the list and the selection cannot
  // disagree. A new account has title 1, cleared = 3 gives titles 1 to 4, and from cleared = 4 on
  // the clamp holds at 5.
  auto owned_titles = [](const nlohmann::json& player) {
    std::vector<int32_t> ids;
    const int64_t n = std::clamp<int64_t>(1 + Int(player, "cleared"), 1, World::kTitleCount);
    for (int32_t id = 1; id <= n; ++id) ids.push_back(id);
    return ids;
  };
  using Titles = Network::ApiUserTitleList;
  server.Handle<Titles::SendData, Titles::ResultData>(
      Titles::method, [owned_titles](const Titles::SendData&, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<Titles::ResultData>::Code(kUserError);
        Titles::ResultData r;
        r.title_ids = owned_titles(*player);
        return Reply<Titles::ResultData>::Ok(r);
      });
  using Title = Network::ApiTitleSelect;
  server.Handle<Title::SendData, Title::ResultData>(
      Title::method, [owned_titles](const Title::SendData& send, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<Title::ResultData>::Code(kUserError);
        const auto owned = owned_titles(*player);
        // Title 0, the value a new account starts with, is accepted without being owned, so a
        // player can go back to it.
        if (send.title_id != 0 && std::find(owned.begin(), owned.end(), send.title_id) == owned.end()) {
          return Reply<Title::ResultData>::Code(1004, "この称号は選べません");
        }
        (*player)["title_id"] = send.title_id;
        SavePlayer(context, *player);
        return Reply<Title::ResultData>::Ok({});
      });
}

}  // namespace DevServer
