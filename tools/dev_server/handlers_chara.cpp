// Owned characters: the list, the selection, power-ups, combining, slots, the new mark and the lock.

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

#include "net/endpoints/api_chara.h"
#include "tools/content/master_content.h"
#include "tools/dev_server/dev_world.h"
#include "tools/dev_server/handlers.h"
#include "tools/dev_server/user_state.h"

namespace DevServer {
namespace {

// One purchase takes 50 coins and adds five slots.
constexpr int64_t kExtensionPrice = 50;         // premium coins
constexpr int64_t kExtensionCount = 5;
// Mix stops raising slv here. The debug handlers keep a constant of the same name and value, so
// the two must change together.
constexpr int64_t kSkillLevelMax = 10;

// Turns the place number of a request into the JSON key that holds the level. The order 1..4 must
// stay that of PowerUpRule::max, which is indexed with place - 1. Null means an unknown place, and
// the caller refuses it before using that index.
const char* PlaceKey(int32_t place) {
  switch (place) {
    case 1:
      return "sdw";
    case 2:
      return "spd";
    case 3:
      return "jmp";
    case 4:
      return "fly";
    default:
      return nullptr;
  }
}

// What one power-up step of a character costs (its own points, not gold) and how far each place goes,
// as the development master data that the game reads says.
struct PowerUpRule {
  // A cost of 0 would make the step free; the value is the row's power_up_cost.
  int64_t cost = 0;
  std::array<int64_t, 4> max{};  // shadow, speed, jump, flight
};

// Looks the rule up in a table built from the master data on the first call and kept until the
// process ends. Building it generates and parses the whole master JSON, which is too much work for
// each request. A character id without a row gives nullopt.
std::optional<PowerUpRule> RuleFor(int64_t cid) {
  static const std::map<int64_t, PowerUpRule> rules = [] {
    std::map<int64_t, PowerUpRule> m;
    MasterContent::Options options;
    options.run_rows = true;  // every character the development content may name
    const nlohmann::json master = nlohmann::json::parse(MasterContent::BuildJson(options));
    for (const nlohmann::json& row : master.value("Chara", nlohmann::json::array())) {
      PowerUpRule r;
      r.cost = Int(row, "power_up_cost");
      // Here the master data's column names meet the order of PlaceKey: shadow, speed, jump,
      // flight. Swapping two entries would apply one place's maximum to another.
      r.max = {Int(row, "max_sha"), Int(row, "max_spd"), Int(row, "max_jmp"), Int(row, "max_fli")};
      m[Int(row, "id")] = r;
    }
    return m;
  }();
  const auto it = rules.find(cid);
  if (it == rules.end()) return std::nullopt;
  return it->second;
}

}  // namespace

// FindChara hands out a pointer into the loaded player, so a change through it becomes part of the
// player and is kept by SavePlayer. A return before that call leaves the stored account as it was.
void RegisterChara(Server& server) {
  using List = Network::ApiUserCharaList;
  server.Handle<List::SendData, List::ResultData>(List::method, [](const List::SendData&, Context& context) {
    auto player = LoadPlayer(context);
    if (!player) return Reply<List::ResultData>::Code(kUserError);
    List::ResultData r;
    for (const auto& c : Charas(*player)) r.charas.push_back(ToRecord(c));
    return Reply<List::ResultData>::Ok(r);
  });

  using Select = Network::ApiCharaSelect;
  server.Handle<Select::SendData, Select::ResultData>(
      Select::method, [](const Select::SendData& send, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<Select::ResultData>::Code(kUserError);
        // The uid must belong to a character this player owns; otherwise the earlier selection
        // stays.
        if (!FindChara(*player, send.chara_uid))
          return Reply<Select::ResultData>::Code(1004, "キャラクターがいません");
        (*player)["select_chara_uid"] = send.chara_uid;
        SavePlayer(context, *player);
        return Reply<Select::ResultData>::Ok({});
      });

  using PowerUp = Network::ApiCharaPowerUp;
  server.Handle<PowerUp::SendData, PowerUp::ResultData>(
      PowerUp::method, [](const PowerUp::SendData& send, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<PowerUp::ResultData>::Code(kUserError);
        nlohmann::json* chara = FindChara(*player, send.chara_uid);
        const char* key = PlaceKey(send.place_id);
        // Both are tested before the rule is read, which keeps place_id - 1 within 0..3 further
        // down.
        if (!chara || !key) return Reply<PowerUp::ResultData>::Code(1004, "強化できません");
        const std::optional<PowerUpRule> rule = RuleFor(Int(*chara, "cid"));
        if (!rule) return Reply<PowerUp::ResultData>::Code(1004, "強化できません");
        // The client enables a place while its level is below the maximum and the character's points
        // cover the cost; the server holds to the same rule and takes the points.
        const int64_t level = Int(*chara, key, 1);
        // kp is what can still be spent, while tkp is left alone here. With kp 120, a cost of 100
        // and level 3 of 5, the step leaves kp 20 and level 4; a second one is refused because 20
        // is below 100.
        const int64_t points = Int(*chara, "kp");
        if (level >= rule->max[static_cast<size_t>(send.place_id - 1)] || points < rule->cost) {
          return Reply<PowerUp::ResultData>::Code(1004, "強化できません");
        }
        (*chara)["kp"] = points - rule->cost;
        (*chara)[key] = level + 1;
        PowerUp::ResultData r;
        r.chara = ToRecord(*chara);
        SavePlayer(context, *player);
        return Reply<PowerUp::ResultData>::Ok(r);
      });

  using Mix = Network::ApiCharaMix;
  server.Handle<Mix::SendData, Mix::ResultData>(Mix::method, [](const Mix::SendData& send, Context& context) {
    auto player = LoadPlayer(context);
    if (!player) return Reply<Mix::ResultData>::Code(kUserError);
    // The set drops repeated uids, so comparing its size with that of the request reveals a
    // character named twice, which would otherwise raise the question of counting it twice.
    const std::set<int32_t> materials(send.material_uids.begin(), send.material_uids.end());
    nlohmann::json* base = FindChara(*player, send.base_uid);
    // The base cannot be its own material, since it would be erased at the end. An empty list is
    // refused too.
    bool ok = base != nullptr && !materials.empty() && materials.size() == send.material_uids.size() &&
              !materials.count(send.base_uid);
    int64_t gained = 0;
    for (const int32_t uid : materials) {
      // When the request has already failed, m is null and the loop stops at its first pass. A
      // material the player does not own, or one that is locked, fails the whole request.
      const nlohmann::json* m = ok ? FindChara(*player, uid) : nullptr;
      if (!m || m->value("lck", false)) {
        ok = false;
        break;
      }
      // A material is worth its total points, not its unspent ones, so points already put into its
      // levels count as well.
      gained += Int(*m, "tkp");
    }
    // Nothing has been changed up to here, so a refusal has nothing to undo. With kp 50, tkp 200
    // and slv 3, two materials of tkp 30 and 70 give kp 150, tkp 300 and slv 5.
    if (!ok) return Reply<Mix::ResultData>::Code(1004, "合成できません");
    (*base)["kp"] = ClampedSum(Int(*base, "kp"), gained, World::kMaxPower);
    (*base)["tkp"] = ClampedSum(Int(*base, "tkp"), gained, World::kMaxPower);
    (*base)["slv"] = std::min(kSkillLevelMax, Int(*base, "slv") + static_cast<int64_t>(materials.size()));
    Mix::ResultData r;
    // The reply is filled before the erase below. Erasing moves the later elements of the array,
    // after which base may point at another character or past the end.
    r.chara = ToRecord(*base);
    nlohmann::json& charas = Charas(*player);
    charas.erase(std::remove_if(charas.begin(), charas.end(),
                                [&](const nlohmann::json& c) {
                                  return materials.count(static_cast<int32_t>(Int(c, "uid"))) != 0;
                                }),
                 charas.end());
    SavePlayer(context, *player);
    return Reply<Mix::ResultData>::Ok(r);
  });

  using Extend = Network::ApiCharaMaxExtension;
  server.Handle<Extend::SendData, Extend::ResultData>(
      Extend::method, [](const Extend::SendData&, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<Extend::ResultData>::Code(kUserError);
        // SpendCoins refuses when the coins do not cover the price, and then the slots are not
        // raised. The reply carries both the balance after payment and the new limit.
        if (!SpendCoins(*player, kExtensionPrice))
          return Reply<Extend::ResultData>::Code(1004, "クレジットが足りません");
        (*player)["chara_max"] = Int(*player, "chara_max") + kExtensionCount;
        Extend::ResultData r;
        r.qv_coin = Coins(*player);
        r.chara_max = static_cast<int32_t>(Int(*player, "chara_max"));
        SavePlayer(context, *player);
        return Reply<Extend::ResultData>::Ok(r);
      });

  using NewDown = Network::ApiCharaNewFlagDown;
  server.Handle<NewDown::SendData, NewDown::ResultData>(
      NewDown::method, [](const NewDown::SendData& send, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<NewDown::ResultData>::Code(kUserError);
        for (const int64_t uid : send.chara_uids) {
          // A uid the player does not own is passed over, so one stale entry does not keep the
          // others from being cleared.
          if (nlohmann::json* c = FindChara(*player, uid)) (*c)["isnew"] = false;
        }
        SavePlayer(context, *player);
        return Reply<NewDown::ResultData>::Ok({});
      });

  using Lock = Network::ApiCharaLock;
  server.Handle<Lock::SendData, Lock::ResultData>(
      Lock::method, [](const Lock::SendData& send, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<Lock::ResultData>::Code(kUserError);
        nlohmann::json* c = FindChara(*player, send.chara_uid);
        // The lock is what Mix tests on its materials. It does not stop a locked character from
        // being powered up or used as the base.
        if (!c) return Reply<Lock::ResultData>::Code(1004, "キャラクターがいません");
        (*c)["lck"] = send.is_lock;
        SavePlayer(context, *player);
        return Reply<Lock::ResultData>::Ok({});
      });
}

}  // namespace DevServer
