#pragma once
// UserData: the user data of the running game, made by the restartable start-up and dropped by the restart:
// the profile, the owned characters, a present-box list and the completed tutorial flags.

#include <memory>

#include "net/user/chara_data.h"
#include "net/user/player_data.h"
#include "net/user/present_data.h"
#include "net/records/common_records.h"
#include "net/user/tutorial_data.h"

class UserData {
 public:
  static void Init();
  // Safe twice and before Init.
  static void OnDestroy();

  // Null outside Init .. OnDestroy.
  static PlayerData* Player() { return player_.get(); }
  static CharaDataList* Chara() { return chara_.get(); }
  static PresentDataList* Present() { return present_.get(); }
  static TutorialData* Tutorial() { return tutorial_.get(); }

  // Applies goods received: new characters, then the premium-currency and money totals of the first
  // elements. Titles are not kept here.
  static void CommonReceive(const Network::Api::CommonReceiveResultData* res);
  static void CommonReceive(const Network::Api::CommonReceiveResultData& res) { CommonReceive(&res); }

  // An account exists on this device (a user hash is saved).
  static bool IsUserExist();

 private:
  static inline std::unique_ptr<PlayerData> player_;
  static inline std::unique_ptr<CharaDataList> chara_;
  static inline std::unique_ptr<PresentDataList> present_;
  static inline std::shared_ptr<TutorialData> tutorial_;
};
