// Accounts: sign-up, login, transfer to another phone, transfer password, name and push setting.
// Transfer passwords are kept only as salted PBKDF2 digests.

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <cstdio>

#include "net/endpoints/api_account.h"
#include "platform/crypto/secure_random.h"
#include "tools/dev_server/handlers.h"
#include "tools/dev_server/user_state.h"

namespace DevServer {
namespace {

// The limit counts code points, not bytes: a name of ten kana passes although it takes thirty
// bytes in UTF-8.
constexpr int kNameMax = 10;  // characters (UTF-8 code points)
// Character slots of a new account. Login also falls back on this number when a stored player has
// no chara_max.
constexpr int kStartCharaMax = 50;
constexpr int kStartMoney = 1000;
constexpr int kStartFreeCoin = 300;

// Writes two lower-case digits per byte, so the text is twice as long as the input; the bytes 0x0a
// 0xff become "0aff".
std::string Hex(std::span<const uint8_t> bytes) {
  std::string out;
  // Two digits and the terminating zero that snprintf writes.
  char two[3];
  for (const uint8_t b : bytes) {
    std::snprintf(two, sizeof two, "%02x", b);
    out += two;
  }
  return out;
}

// The argument counts raw bytes, not characters: RandomHex(16) gives 32 hex digits. It makes both
// the account hashes and the password salts.
std::string RandomHex(size_t bytes) {
  std::vector<uint8_t> raw(bytes);
  Platform::SecureRandom::Fill(raw);
  return Hex(raw);
}

// PBKDF2 with HMAC-SHA-256 and 10000 rounds, giving 32 bytes or 64 hex digits. The salt goes in as
// its stored hex text, not decoded back to bytes. Changing the rounds, the hash or the form of the
// salt makes stored digests stop matching, as nothing kept with the player says how a digest was
// made.
std::string Digest(const std::string& pass, const std::string& salt) {
  std::array<uint8_t, 32> out{};
  PKCS5_PBKDF2_HMAC(pass.data(), static_cast<int>(pass.size()), reinterpret_cast<const uint8_t*>(salt.data()),
                    static_cast<int>(salt.size()), 10000, EVP_sha256(), static_cast<int>(out.size()),
                    out.data());
  return Hex(out);
}

bool PassMatches(const nlohmann::json& player, const std::string& pass) {
  const std::string salt = player.value("pass_salt", "");
  const std::string want = player.value("pass_digest", "");
  // An account without a transfer password matches nothing, not even an empty one. This is also
  // the state after a transfer, which erases both fields.
  if (salt.empty() || want.empty()) return false;
  const std::string got = Digest(pass, salt);
  // The sizes are compared first because CRYPTO_memcmp reads the same length from both sides. It
  // is used in place of == because its running time does not depend on where the two differ.
  return got.size() == want.size() && CRYPTO_memcmp(got.data(), want.data(), got.size()) == 0;
}

// Draws a new salt with each password, so setting the same password again stores a different
// digest. The salt must be in place before the digest is made from it.
void SetPass(nlohmann::json& player, const std::string& pass) {
  player["pass_salt"] = RandomHex(16);
  player["pass_digest"] = Digest(pass, player["pass_salt"].get<std::string>());
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). The three bytes E3 81 82 of
// one kana count as 1, because the last two are skipped. The result means something just for valid
// UTF-8, so NameAllowed checks that first.
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (const unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Used by both sign-up and the name change, so the two accept the same names. A missing name is
// refused like an empty one.
bool NameAllowed(const std::optional<std::string>& name) {
  return name && !name->empty() && ValidUtf8(*name) && CodePoints(*name) <= kNameMax;
}

// A transfer password, whether it comes with a sign-up or is made for the account: text that could be
// typed again on the next phone.
bool PassAllowed(const std::optional<std::string>& pass) {
  return pass && !pass->empty() && ValidUtf8(*pass);
}

// A transfer id: nine digits, unique on this server.
std::string NewQvId(Store& store) {
  for (;;) {
    std::vector<uint8_t> raw(4);
    Platform::SecureRandom::Fill(raw);
    // The remainder lies in 0..899999999, so adding 100000000 gives 100000000..999999999: nine
    // digits with no leading zero, which would be lost in a number.
    const uint32_t v =
        (uint32_t{raw[0]} << 24 | uint32_t{raw[1]} << 16 | uint32_t{raw[2]} << 8 | raw[3]) % 900000000u;
    const std::string id = std::to_string(100000000u + v);
    // An id already held by an account is dropped and another is drawn.
    if (!store.FindUser("qv_id", id)) return id;
  }
}

}  // namespace

// Handlers for an existing session load the account with LoadPlayer, change it in memory and hand
// it to SavePlayer. Sign-up and the two transfer calls go to the Store directly, because they
// create the account or find it by its transfer id rather than by the caller's session.
void RegisterAccounts(Server& server) {
  using Create = Network::ApiCreate;
  server.Handle<Create::SendData, Create::ResultData>(
      Create::method, [](const Create::SendData& send, Context& context) {
        Create::ResultData r;
        // Refusals that sign-up has a state for travel in an Ok reply; an error code is left for
        // the failed save below.
        if (!NameAllowed(send.name)) {
          r.state = Create::State::NG_NAME;
          return Reply<Create::ResultData>::Ok(r);
        }
        Store& store = *context.store;
        // Both fields are needed to choose one's own transfer id. With just one of them the other
        // is ignored and the account gets a generated id and no password.
        const bool with_transfer = send.qv_id && send.pass;
        // An id or password that is not text could never be typed again.
        if (with_transfer && (!ValidUtf8(*send.qv_id) || !PassAllowed(send.pass) || send.qv_id->empty())) {
          r.state = Create::State::LOGIN_ERROR;
          return Reply<Create::ResultData>::Ok(r);
        }
        // FindUser looks accounts up by qv_id, so a second account under the same id would make a
        // later transfer ambiguous.
        if (with_transfer && store.FindUser("qv_id", *send.qv_id)) {
          r.state = Create::State::USER_EXIST;
          return Reply<Create::ResultData>::Ok(r);
        }
        // The fields the other handlers read later. Total money starts equal to money, so the
        // starting gold counts as earned.
        nlohmann::json player = {{"name", *send.name},
                                 {"money", kStartMoney},
                                 {"total_money", kStartMoney},
                                 {"high_score", 0},
                                 {"total_play_time", 0},
                                 {"qv_coin", {{"pay", 0}, {"ads", 0}, {"free", kStartFreeCoin}}},
                                 {"push_enabled", false},
                                 {"chara_max", kStartCharaMax},
                                 {"select_chara_uid", 0},
                                 {"title_id", 0},
                                 {"charas", nlohmann::json::array()},
                                 {"tutorial_flags", nlohmann::json::array()}};
        // Comes after the USER_EXIST check, so a chosen id is free at this point; NewQvId makes
        // the same test for a generated one.
        player["qv_id"] = with_transfer ? *send.qv_id : NewQvId(store);
        if (with_transfer) SetPass(player, *send.pass);
        const std::string hash = RandomHex(16);
        // The hash goes to the client after the save has succeeded; a failed save answers code
        // 1000 and no hash.
        if (!store.SaveUser(hash, player)) return Reply<Create::ResultData>::Code(1000);
        r.state = Create::State::SUCCESS;
        r.hash = hash;
        r.name = *send.name;
        r.qv_id = player["qv_id"].get<std::string>();
        return Reply<Create::ResultData>::Ok(r);
      });

  using Login = Network::ApiLogin;
  server.Handle<Login::SendData, Login::ResultData>(
      Login::method, [](const Login::SendData&, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<Login::ResultData>::Code(kUserError);
        // Fields are read with defaults, so a player stored without some of them can still log in.
        const nlohmann::json& p = *player;
        Login::ResultData r;
        r.name = p.value("name", "");
        r.qv_id = p.value("qv_id", "");
        r.money = static_cast<int32_t>(Int(p, "money"));
        r.high_score = UInt(p, "high_score");
        r.total_money = static_cast<int32_t>(Int(p, "total_money"));
        r.total_play_time = static_cast<int32_t>(Int(p, "total_play_time"));
        // The coin totals are optional in the reply and stay unset when the stored value is
        // missing or not an object.
        if (p.contains("qv_coin") && p["qv_coin"].is_object()) {
          auto& coin = r.qv_coin.emplace();
          coin.pay = static_cast<int32_t>(Int(p["qv_coin"], "pay"));
          coin.ads = static_cast<int32_t>(Int(p["qv_coin"], "ads"));
          coin.free = static_cast<int32_t>(Int(p["qv_coin"], "free"));
        }
        // Reports that a transfer password exists without sending anything derived from it. It
        // turns false again after a transfer, which erases the digest.
        r.qv_pass_set = p.contains("pass_digest");
        r.push_enabled = p.value("push_enabled", false);
        r.chara_max = static_cast<int32_t>(Int(p, "chara_max", kStartCharaMax));
        r.select_chara_uid = static_cast<int32_t>(Int(p, "select_chara_uid"));
        r.title_id = static_cast<int32_t>(Int(p, "title_id"));
        return Reply<Login::ResultData>::Ok(r);
      });

  using Check = Network::ApiUserTransferCheck;
  server.Handle<Check::SendData, Check::ResultData>(
      Check::method, [](const Check::SendData& send, Context& context) {
        Check::ResultData r;
        // A request without an id takes the same path as an unknown id.
        const auto hash = send.qv_id ? context.store->FindUser("qv_id", *send.qv_id) : std::nullopt;
        if (!hash) {
          r.state = Check::QvLoginState::USER_NOT_EXIST;
          return Reply<Check::ResultData>::Ok(r);
        }
        const auto player = context.store->LoadUser(*hash);
        // A missing password and a wrong one give the same state. Nothing is written here: the
        // check shows the name of the account, and ApiUserTransfer does the move.
        if (!player || !send.pass || !PassMatches(*player, *send.pass)) {
          r.state = Check::QvLoginState::LOGIN_ERROR;
          return Reply<Check::ResultData>::Ok(r);
        }
        r.state = Check::QvLoginState::SUCCESS;
        r.name = player->value("name", "");
        return Reply<Check::ResultData>::Ok(r);
      });

  using Transfer = Network::ApiUserTransfer;
  server.Handle<Transfer::SendData, Transfer::ResultData>(
      Transfer::method, [](const Transfer::SendData& send, Context& context) {
        Store& store = *context.store;
        const auto old_hash = send.qv_id ? store.FindUser("qv_id", *send.qv_id) : std::nullopt;
        auto player = old_hash ? store.LoadUser(*old_hash) : std::nullopt;
        // The password is tested again, since this call does not depend on the check having been
        // made before. An unknown id, a missing password and a wrong one share one answer.
        if (!player || !send.pass || !PassMatches(*player, *send.pass))
          return Reply<Transfer::ResultData>::Code(1004, "引き継ぎに失敗しました");
        // The account moves: a new hash for the new phone, the old one forgotten; the password is used up.
        const std::string hash = RandomHex(16);
        // Erased before the save, so the copy under the new hash has no password. The player must
        // set a new one through ApiQvUserChangePass before moving again.
        player->erase("pass_salt");
        player->erase("pass_digest");
        // The new copy is written before the old one is removed. If the save fails, the stored
        // account is still under its old hash with its password, and the transfer can be tried
        // again.
        if (!store.SaveUser(hash, *player)) return Reply<Transfer::ResultData>::Code(1000);
        store.RemoveUser(*old_hash);
        Transfer::ResultData r;
        r.hash = hash;
        return Reply<Transfer::ResultData>::Ok(r);
      });

  using ChangePass = Network::ApiQvUserChangePass;
  server.Handle<ChangePass::SendData, ChangePass::ResultData>(
      ChangePass::method, [](const ChangePass::SendData& send, Context& context) {
        auto player = LoadPlayer(context);
        if (!player) return Reply<ChangePass::ResultData>::Code(kUserError);
        // The account is sound; only this password cannot be used.
        if (!PassAllowed(send.pass))
          return Reply<ChangePass::ResultData>::Code(1004, "このパスワードは使えません");
        // Replaces salt and digest together, so the previous password stops working. The transfer
        // id stays the same and is sent back for the player to note.
        SetPass(*player, *send.pass);
        SavePlayer(context, *player);
        ChangePass::ResultData r;
        r.qv_id = player->value("qv_id", "");
        return Reply<ChangePass::ResultData>::Ok(r);
      });

  using Name = Network::ApiUserNameChange;
  server.Handle<Name::SendData, Name::ResultData>(Name::method,
                                                  [](const Name::SendData& send, Context& context) {
                                                    auto player = LoadPlayer(context);
                                                    if (!player)
                                                      return Reply<Name::ResultData>::Code(kUserError);
                                                    Name::ResultData r;
                                                    // A refused name is reported as success = false in
                                                    // an Ok reply, and the stored name is left as it
                                                    // was.
                                                    r.success = NameAllowed(send.name);
                                                    if (r.success) {
                                                      (*player)["name"] = *send.name;
                                                      SavePlayer(context, *player);
                                                    }
                                                    return Reply<Name::ResultData>::Ok(r);
                                                  });

  using Push = Network::ApiChangePushSetting;
  server.Handle<Push::SendData, Push::ResultData>(Push::method,
                                                  [](const Push::SendData& send, Context& context) {
                                                    auto player = LoadPlayer(context);
                                                    if (!player)
                                                      return Reply<Push::ResultData>::Code(kUserError);
                                                    (*player)["push_enabled"] = send.push_enabled;
                                                    SavePlayer(context, *player);
                                                    return Reply<Push::ResultData>::Ok({});
                                                  });

  using DeleteCache = Network::ApiDeleteCache;
  server.Handle<DeleteCache::SendData, DeleteCache::ResultData>(
      DeleteCache::method,
      [](const DeleteCache::SendData&, Context&) { return Reply<DeleteCache::ResultData>::Ok({}); });
}

}  // namespace DevServer
