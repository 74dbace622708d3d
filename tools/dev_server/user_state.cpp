#include "tools/dev_server/user_state.h"

#include <algorithm>

namespace DevServer {

std::optional<nlohmann::json> LoadPlayer(Context& context) {
  if (context.user_hash.empty() || context.store == nullptr) return std::nullopt;
  return context.store->LoadUser(context.user_hash);
}

bool SavePlayer(Context& context, const nlohmann::json& state) {
  if (context.user_hash.empty() || context.store == nullptr) return false;
  return context.store->SaveUser(context.user_hash, state);
}

int64_t Int(const nlohmann::json& state, const char* key, int64_t fallback) {
  const auto it = state.find(key);
  if (it == state.end() || !it->is_number_integer()) return fallback;
  return it->get<int64_t>();
}

nlohmann::json& Charas(nlohmann::json& player) {
  nlohmann::json& charas = player["charas"];
  if (!charas.is_array()) charas = nlohmann::json::array();
  return charas;
}

nlohmann::json* FindChara(nlohmann::json& player, int64_t uid) {
  for (nlohmann::json& c : Charas(player)) {
    if (Int(c, "uid") == uid) return &c;
  }
  return nullptr;
}

nlohmann::json& AddChara(nlohmann::json& player, Store& store, int32_t cid) {
  nlohmann::json chara = {{"uid", store.NextId("chara_uid")},
                          {"cid", cid},
                          {"sid", cid},
                          {"slv", 1},
                          {"kp", 100},
                          {"tkp", 100},
                          {"sdw", 1},
                          {"spd", 1},
                          {"jmp", 1},
                          {"fly", 1},
                          {"lck", false},
                          {"isnew", true}};
  Charas(player).push_back(std::move(chara));
  return Charas(player).back();
}

Network::Api::CommonCharaResultData ToRecord(const nlohmann::json& c) {
  Network::Api::CommonCharaResultData r;
  r.uid = static_cast<int32_t>(Int(c, "uid"));
  r.cid = static_cast<int32_t>(Int(c, "cid"));
  r.sid = static_cast<int32_t>(Int(c, "sid"));
  r.slv = static_cast<int32_t>(Int(c, "slv"));
  r.kp = static_cast<int32_t>(Int(c, "kp"));
  r.tkp = static_cast<int32_t>(Int(c, "tkp"));
  r.sdw = static_cast<int32_t>(Int(c, "sdw"));
  r.spd = static_cast<int32_t>(Int(c, "spd"));
  r.jmp = static_cast<int32_t>(Int(c, "jmp"));
  r.fly = static_cast<int32_t>(Int(c, "fly"));
  r.lck = c.value("lck", false);
  r.isnew = c.value("isnew", false);
  return r;
}

Network::Api::CommonQvCoinResultData Coins(const nlohmann::json& player) {
  Network::Api::CommonQvCoinResultData r;
  const auto it = player.find("qv_coin");
  if (it == player.end() || !it->is_object()) return r;
  r.pay = static_cast<int32_t>(Int(*it, "pay"));
  r.ads = static_cast<int32_t>(Int(*it, "ads"));
  r.free = static_cast<int32_t>(Int(*it, "free"));
  return r;
}

bool SpendCoins(nlohmann::json& player, int64_t amount) {
  const auto c = Coins(player);
  if (amount < 0 || int64_t{c.pay} + c.ads + c.free < amount) return false;
  int64_t left = amount;
  int64_t parts[3] = {c.free, c.ads, c.pay};
  for (int64_t& p : parts) {
    const int64_t take = std::min(p, left);
    p -= take;
    left -= take;
  }
  player["qv_coin"] = {{"free", parts[0]}, {"ads", parts[1]}, {"pay", parts[2]}};
  return true;
}

}  // namespace DevServer
