#pragma once
// PlayerData: the game's copy of the player's account as the server last reported it, plus the changes the
// game applies after its own successful requests. The server owns every value; only the preference keys
// below are kept on the device.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "net/endpoints/api_account.h"
#include "net/records/common_records.h"

class PlayerData {
 public:
  // Preference keys: the account's user hash (a credential: never log it) and its transfer id.
  static constexpr const char* kPrefUserId = "UserId";
  static constexpr const char* kPrefQvId = "QvId";

  // The push-notification switch lives in the application layer, which registers it at start-up.
  using PushNotifierFunc = std::function<void(bool enable)>;
  static void SetPushNotifier(PushNotifierFunc func);

  PlayerData() { Init(); }
  void Init();

  // From the login reply: every profile value; the hash is the one the login was sent with. A reply without
  // "qv_coin" leaves both balances as they were.
  struct LoginValues {
    std::string name;
    std::string qv_id;
    int32_t money = 0;
    uint64_t high_score = 0;
    int32_t total_money = 0;
    int32_t total_play_time = 0;
    const Network::Api::CommonQvCoinResultData* qv_coin = nullptr;
    bool push_enabled = false;
    int32_t chara_max = 0;
    int32_t select_chara_uid = 0;
    int32_t title_id = 0;
  };
  void SetLogin(std::string_view hash, const LoginValues& login);
  void SetData(std::string_view hash, const Network::ApiLogin::ResultData& result);
  // After account creation: "hash" and "qv_id".
  void SetData(const Network::ApiCreate::ResultData& result);
  // After a transfer: "hash".
  void SetData(const Network::ApiUserTransfer::ResultData& result);
  // After account creation: the new hash and transfer id. After a transfer: the hash.
  void SetAccount(std::string_view hash, std::string_view qv_id);
  void SetHash(std::string_view hash);

  void SetData(const Network::Api::CommonMoneyResultData& res);
  void SetData(const Network::Api::CommonQvCoinResultData& res);
  void SetData(const Network::Api::CommonQvCoinResultData& res, int32_t max);

  // Capped by the master constants MAX_CREDIT and MAX_TOTAL_CREDIT (summed in 64 bits).
  void AddMoney(int32_t n);
  // Capped by the master constant PLAY_TIME_MAX.
  void AddPlayTime(int32_t seconds);
  void UpdateDistance(uint64_t distance);
  void SetPushInfo(bool on);
  void ChangeUserName(std::string_view name) { UserName = name; }
  void ChangeSelectCharaUID(int32_t uid) { SelectCharaUID = uid; }
  void ChangeTitleId(int32_t title_id) { TitleId = title_id; }
  void SetMoney(int32_t money) { Credit = money; }
  void SetCurrency(int32_t pay, int32_t ads, int32_t free);

  int32_t Currency() const;

  std::string QvID;    // transfer id; "" until known
  std::string UserID;  // the user hash; "" until known. Never log it.
  std::string UserName;
  bool PushInfo = true;
  int32_t PayCurrency = 0;
  int32_t FreeCurrency = 0;  // free premium currency, including what adverts earned
  int32_t Credit = 0;        // money (gold)
  int32_t PresentHolderMax = 0;
  int32_t PlayTime = 0;  // seconds
  int32_t TotalMoney = 0;
  uint64_t MaxDistance = 0;
  int32_t SelectCharaUID = 0;
  int32_t CharaMax = 0;
  int32_t TitleId = 0;

 private:
  static void NotifyPush(bool on);
  static inline PushNotifierFunc push_notifier_;
};
