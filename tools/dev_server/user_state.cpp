/*
 * Turns a player's JSON document into typed values and back, so handlers can read, change and save
 * one player. LoadPlayer hands out a copy of the stored document; the helpers below edit that copy
 * in memory, and nothing about the player reaches the store until SavePlayer. Reads tolerate
 * missing or mistyped numbers by falling back to a default.
 */
#include "tools/dev_server/user_state.h"

#include <algorithm>
#include <string_view>

namespace DevServer {

std::optional<nlohmann::json> LoadPlayer(Context& context) {
  if (context.user_hash.empty() || context.store == nullptr) return std::nullopt;
  return context.store->LoadUser(context.user_hash);
}

bool SavePlayer(Context& context, const nlohmann::json& state) {
  if (context.user_hash.empty() || context.store == nullptr) return false;
  return context.store->SaveUser(context.user_hash, state);
}

// Integers of either signedness pass; a float, string or null gives the fallback.
int64_t Int(const nlohmann::json& state, const char* key, int64_t fallback) {
  const auto it = state.find(key);
  if (it == state.end() || !it->is_number_integer()) return fallback;
  return it->get<int64_t>();
}

// JSON integers may be held as signed or unsigned, so both are accepted; a negative one reads as
// 0.
uint64_t UInt(const nlohmann::json& state, const char* key) {
  const auto it = state.find(key);
  if (it == state.end()) return 0;
  if (it->is_number_unsigned()) return it->get<uint64_t>();
  if (it->is_number_integer() && it->get<int64_t>() > 0) return static_cast<uint64_t>(it->get<int64_t>());
  return 0;
}

// Both inputs are clamped before adding, so a + b stays within [-max, 2 * max]. This needs max >=
// 0 and 2 * max to fit in int64_t. With max 100, 90 + 500 becomes 90 + 100, then 100.
int64_t ClampedSum(int64_t a, int64_t b, int64_t max) {
  a = std::clamp<int64_t>(a, 0, max);
  b = std::clamp<int64_t>(b, -max, max);
  return std::clamp<int64_t>(a + b, 0, max);
}

bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int n;
    uint32_t cp;
    // C0 and C1 could only start overlong forms, so two-byte leads begin at C2.
    if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;  // the sequence runs past the end
    for (int k = 1; k <= n; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (t & 0x3F);
    }
    // Lead bytes alone can't rule these out: E0 80 80 is overlong, ED A0 80 is a surrogate, F4 90
    // 80 80 gives 0x110000.
    if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

// Creates the array, or replaces a value of another type, so callers can iterate and append at
// once.
nlohmann::json& Charas(nlohmann::json& player) {
  nlohmann::json& charas = player["charas"];
  if (!charas.is_array()) charas = nlohmann::json::array();
  return charas;
}

// The pointer leads into the player document and is invalidated when the array grows, as in
// AddChara.
nlohmann::json* FindChara(nlohmann::json& player, int64_t uid) {
  for (nlohmann::json& c : Charas(player)) {
    if (Int(c, "uid") == uid) return &c;
  }
  return nullptr;
}

// The uid is drawn from the store at once, but the new entry lasts only if the caller saves the
// player.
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

// On failure the player is left untouched. Spending 50 from free 30, ads 10, pay 100 leaves 0, 0
// and 90.
bool SpendCoins(nlohmann::json& player, int64_t amount) {
  const auto c = Coins(player);
  // Widened to 64 bits, since three int32 balances can add up past the int32 range.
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
