/*
 * Each constructor copies its arguments into its own SendData and passes that to SetSend with the
 * class's path, so a request is complete once constructed. The constructors take time as an
 * int32_t and never call WholeSeconds, so a caller holding a double converts it first.
 */
#include "net/endpoints/api_stage.h"

#include <cmath>
#include <limits>

namespace Network {

ApiStageList::ApiStageList(bool offline) : Api(offline) {
  SetSend(method, SendData{});
}

int32_t ApiStageResult::WholeSeconds(double seconds) {
  if (!(seconds > 0.0)) return 0;  // also not-a-number
  const double whole = std::floor(seconds);
  // The limit is tested in double before the cast, because casting a double beyond the int32_t
  // range is undefined behaviour. For example, 59.9 floors to 59 and passes through, while 3e9 or
  // infinity returns 2147483647.
  if (whole >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(whole);
}

ApiStageResult::ApiStageResult(int32_t chara_uid, int32_t stage_id, uint64_t score, int32_t gold,
                               int32_t time, bool is_clear, bool offline)
    : Api(offline) {
  SendData send;
  send.chara_uid = chara_uid;
  send.stage_id = stage_id;
  send.score = score;
  send.gold = gold;
  send.time = time;
  send.is_clear = is_clear;
  SetSend(method, send);
}

ApiGameResultAds::ApiGameResultAds(int32_t log_id, bool offline) : Api(offline) {
  SendData send;
  send.log_id = log_id;
  SetSend(method, send);
}

ApiGameResult::ApiGameResult(int32_t chara_id, uint64_t score, int32_t gold, int32_t time, bool offline)
    : Api(offline) {
  SendData send;
  send.chara_id = chara_id;
  send.score = score;
  send.gold = gold;
  send.time = time;
  SetSend(method, send);
}

ApiInGamePlayAds::ApiInGamePlayAds(AdsType ads_type, bool offline) : Api(offline) {
  SendData send;
  send.ads_type = ads_type;
  SetSend(method, send);
}

}  // namespace Network
