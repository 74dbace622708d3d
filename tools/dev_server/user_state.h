#pragma once
// One player's state on the development server: a JSON document in the store, loaded for a request and
// written back when the handler changed it.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "net/records/common_records.h"
#include "tools/dev_server/dev_server.h"

namespace DevServer {

// The result code the game treats as "this account is unknown or broken" (it restarts).
inline constexpr int32_t kUserError = 1001;

// The player the request's "hash" names, or nothing when the hash is empty or unknown.
std::optional<nlohmann::json> LoadPlayer(Context& context);
bool SavePlayer(Context& context, const nlohmann::json& state);

// An int field of the state with a default.
int64_t Int(const nlohmann::json& state, const char* key, int64_t fallback = 0);
// An unsigned 64-bit field (the best distance).
uint64_t UInt(const nlohmann::json& state, const char* key);

// `a + b` held within [0, max]: totals never wrap, whatever the runs report.
int64_t ClampedSum(int64_t a, int64_t b, int64_t max);

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool ValidUtf8(std::string_view s);

// Owned characters live in the state's "charas" array with the wire record's keys.
nlohmann::json& Charas(nlohmann::json& player);
nlohmann::json* FindChara(nlohmann::json& player, int64_t uid);
// A new character of master id `cid`, with its uid from the store's counter; returns the stored entry.
nlohmann::json& AddChara(nlohmann::json& player, Store& store, int32_t cid);
Network::Api::CommonCharaResultData ToRecord(const nlohmann::json& chara);

// Premium currency: "qv_coin" {pay, ads, free}; spending takes free coins first, then ads, then paid.
Network::Api::CommonQvCoinResultData Coins(const nlohmann::json& player);
bool SpendCoins(nlohmann::json& player, int64_t amount);

}  // namespace DevServer
