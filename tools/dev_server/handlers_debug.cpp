// The debug paths of the development build: set a player's gold, premium currency, characters and gacha
// state directly. Values are held within the ranges the other endpoints keep.

#include "tools/dev_server/handlers.h"

#if defined(QV_DEVELOP)

#include <algorithm>

#include "net/endpoints/debug_api.h"
#include "tools/dev_server/dev_world.h"
#include "tools/dev_server/user_state.h"

namespace DevServer {
namespace {

// Must stay equal to the constant in handlers_chara.cpp, so that a level set here is one that
// combining could reach.
constexpr int64_t kSkillLevelMax = 10;

// Accepts the ids the gacha can draw, as DrawCid picks from the same array.
bool KnownChara(int32_t cid) {
  return std::find(std::begin(World::kCharaIds), std::end(World::kCharaIds), cid) != std::end(World::kCharaIds);
}

// The handlers that change one owned character and answer it.
template <class ApiT, class Change>
void HandleChara(Server& server, Change change) {
  using Send = typename ApiT::SendData;
  using Result = typename ApiT::ResultData;
  // The change is captured by value because the handler runs after the registering function has
  // returned. It gets the request and the stored character, and may edit the character directly.
  server.Handle<Send, Result>(ApiT::method, [change](const Send& send, Context& context) {
    auto player = LoadPlayer(context);
    if (!player) return Reply<Result>::Code(kUserError);
    nlohmann::json* chara = FindChara(*player, send.chara_uid);
    if (!chara) return Reply<Result>::Code(1004, "キャラクターがいません");
    // A change returns false to refuse the request. The player is not saved then, so even a
    // half-made edit would not reach the store.
    if (!change(send, *chara)) return Reply<Result>::Code(1004, "値が正しくありません");
    SavePlayer(context, *player);
    Result r;
    // Read from the same object the change edited, so the client sees the values as they were
    // stored, after clamping.
    r.chara = ToRecord(*chara);
    return Reply<Result>::Ok(r);
  });
}

}  // namespace

// Money, coins, characters and gacha state have handlers of their own; the three calls that edit
// one owned character go through HandleChara and supply just the check and the edit.
void RegisterDebug(Server& server) {
  using All = Network::DebugApiAllCharaCreate;
  server.Handle<All::SendData, All::ResultData>(All::method, [](const All::SendData&, Context& context) {
    auto player = LoadPlayer(context);
    if (!player) return Reply<All::ResultData>::Code(kUserError);
    All::ResultData r;
    // Adds one of each known character without looking at what the player has: a second call adds
    // eight more instead of filling gaps. ToRecord copies the new entry at once, before the next
    // AddChara can grow the array and move it.
    for (const int32_t cid : World::kCharaIds) r.charas.push_back(ToRecord(AddChara(*player, *context.store, cid)));
    SavePlayer(context, *player);
    return Reply<All::ResultData>::Ok(r);
  });

  using Money = Network::DebugApiChangeMoney;
  server.Handle<Money::SendData, Money::ResultData>(
      Money::method, [](const Money::SendData& send, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<Money::ResultData>::Code(kUserError);
        // Out-of-range amounts are pulled to the nearest limit, not refused: -5 becomes 0 and
        // 200000000 becomes 99999999. The result fits the int32 of the reply. total_money is not
        // touched, as this gold was not earned.
        const int64_t money = std::clamp<int64_t>(send.money, 0, World::kMaxMoney);
        (*player)["money"] = money;
        SavePlayer(context, *player);
        Money::ResultData r;
        r.money = static_cast<int32_t>(money);
        return Reply<Money::ResultData>::Ok(r);
      });

  using Coin = Network::DebugApiChangeQvCoin;
  server.Handle<Coin::SendData, Coin::ResultData>(
      Coin::method, [](const Coin::SendData& send, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<Coin::ResultData>::Code(kUserError);
        // Holds one balance within 0..kMaxCoins. The three values replace the whole qv_coin
        // object, so they are new balances and not amounts to add.
        const auto held = [](int32_t v) { return std::clamp<int64_t>(v, 0, World::kMaxCoins); };
        (*player)["qv_coin"] = {{"pay", held(send.pay)}, {"ads", held(send.ads)}, {"free", held(send.free)}};
        SavePlayer(context, *player);
        Coin::ResultData r;
        // The result type derives from the common coin result. The cast assigns that base part and
        // leaves the rest of r alone.
        static_cast<Network::Api::CommonQvCoinResultData&>(r) = Coins(*player);
        return Reply<Coin::ResultData>::Ok(r);
      });

  using Create = Network::DebugApiCharaCreate;
  server.Handle<Create::SendData, Create::ResultData>(
      Create::method, [](const Create::SendData& send, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<Create::ResultData>::Code(kUserError);
        // Tested before AddChara, so an unknown id neither creates an entry nor uses the store.
        if (!KnownChara(send.chara_id)) return Reply<Create::ResultData>::Code(1004, "そのキャラクターはいません");
        // A reference into the player's character array. It stays good until the reply is built
        // because no other character is added in between.
        nlohmann::json& chara = AddChara(*player, *context.store, send.chara_id);
        // Zero or a negative skill id means no choice, and the character keeps the skill AddChara
        // left it with.
        if (send.skill_id > 0) chara["sid"] = send.skill_id;
        SavePlayer(context, *player);
        Create::ResultData r;
        r.chara = ToRecord(chara);
        return Reply<Create::ResultData>::Ok(r);
      });

  // The two kinds of bad value are treated differently: negative points are refused, while points
  // above kMaxPower are cut down to it.
  HandleChara<Network::DebugApiCharaKPChange>(
      server, [](const Network::DebugApiCharaKPChange::SendData& send, nlohmann::json& chara) {
        if (send.kp < 0) return false;
        const int64_t kp = std::min<int64_t>(send.kp, World::kMaxPower);
        chara["kp"] = kp;
        // The total may not be less than what is left to spend, so it is raised when needed but
        // not lowered. Setting kp 500 on a character with tkp 300 gives tkp 500; setting kp 100
        // leaves tkp at 300.
        chara["tkp"] = std::max(Int(chara, "tkp"), kp);
        return true;
      });
  HandleChara<Network::DebugApiCharaPowerReset>(
      server, [](const Network::DebugApiCharaPowerReset::SendData&, nlohmann::json& chara) {
        // Level 1 is also what the power-up handler assumes for a missing level. The points spent
        // on the old levels are not given back.
        for (const char* key : {"sdw", "spd", "jmp", "fly"}) chara[key] = 1;
        return true;
      });
  HandleChara<Network::DebugApiCharaSkillChange>(
      server, [](const Network::DebugApiCharaSkillChange::SendData& send, nlohmann::json& chara) {
        // A level outside 1..10 is refused rather than clamped, and both fields are written
        // together or not at all.
        if (send.skill_id <= 0 || send.skill_lv < 1 || send.skill_lv > kSkillLevelMax) return false;
        chara["sid"] = send.skill_id;
        chara["slv"] = send.skill_lv;
        return true;
      });

  using Gacha = Network::DebugApiGachaStateChange;
  server.Handle<Gacha::SendData, Gacha::ResultData>(
      Gacha::method, [](const Gacha::SendData& send, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<Gacha::ResultData>::Code(kUserError);
        // The button must belong to the named gacha, since the state is stored under the button id
        // alone. Negative counts or waits are refused before anything is written.
        if (!GachaButtonKnown(send.gacha_id, send.button_id) || send.play_count < 0 || send.day_count < 0 ||
            send.wait_time < 0) {
          return Reply<Gacha::ResultData>::Code(1004, "値が正しくありません");
        }
        // The list shows this state on the button until it is changed again.
        (*player)["gacha_state"][std::to_string(send.button_id)] = {
            {"ucnt", send.play_count}, {"udcnt", send.day_count}, {"wait", send.wait_time}};
        // The stored state is read back by ApplyState when the gacha list is built. Playing a
        // gacha does not read it: a wait set here is shown, while AdsWait decides whether the
        // advert draw is allowed.
        SavePlayer(context, *player);
        return Reply<Gacha::ResultData>::Ok({});
      });
}

}  // namespace DevServer

#endif  // QV_DEVELOP
