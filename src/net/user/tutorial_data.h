#pragma once
// TutorialData: the first-run tutorial steps the server has recorded as done, and marking one done.
// Id::TUTORIAL_FLAGS: the step ids.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/util/life_token.h"

namespace Id {

enum class TUTORIAL_FLAGS : int32_t {
  UNDEFINE = -1,
  FIRST_HOME_START = 101,
  FIRST_HOME_HOME_COIN = 102,
  FIRST_HOME_END = 103,
  FIRST_GACHA_START = 201,
  FIRST_GACHA_PLAY = 202,
  FIRST_GACHA_END = 203,
  SECOND_HOME_START = 301,
  SECOND_HOME_END = 302,
  GAME_START = 401,
  GAME_SHADOW = 402,
  GAME_SKILL = 403,
  GAME_KUI = 404,
  GAME_END = 405,
  THIRD_HOME_START = 501,
  THIRD_HOME_END = 502,
  SECOND_GACHA_PLAY = 601,
  SECOND_GACHA_END = 602,
  MIX_START = 701,
  MIX_EXECUTION = 702,
  MIX_KP = 703,
  MIX_END = 704,
  LAST_HOME_START = 801,
  LAST_HOME_POWER_UP = 802,
  LAST_HOME_END = 803,
};

}  // namespace Id

namespace Network {
class ApiTutorialList;
}

// A reply that lands after a restart has replaced the record finds it gone.
class TutorialData {
 public:
  // The completed flags, each once, in the order they became known.
  std::vector<int32_t> FlagIdList;

  // Adds every flag of the reply that is not yet held.
  void SetData(const std::vector<int32_t>& flag_ids);
  void AddData(int32_t flag_id);
  bool Check(Id::TUTORIAL_FLAGS flag_id) const;

  // Marks flag_id done through the server. A flag already held sends nothing and calls nothing. On the
  // reply the flag is added, then success runs; a give-up after an API error runs error instead and never
  // restarts the game.
  void Complete(Id::TUTORIAL_FLAGS flag_id, std::function<void()> success, std::function<void()> error);

 private:
  Qv::LifeToken life_;
};
