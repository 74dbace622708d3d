#pragma once
// The result screen of a run: shows the result window, reports the run with "game/stage_result" and
// applies the reply to the profile, then offers a rewarded video for extra coins (with a count-up of
// the coin total), sharing, a retry and the way home. The run scene steps it every frame and leaves on
// IsRetry or IsEnd.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/util/life_token.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv
namespace Popup {
class YesNoWindow;
}

class Retry {
 public:
  enum class STEP : int32_t {
    NONE = 0,
    API_WAIT = 1,
    RETRY = 2,
    AD_PAUSE = 3,
    AD_WAIT = 4,
    COIN_UP = 5,
    RETRY_WAIT = 6,
    END_WAIT = 7,
    END = 8,
  };
  static constexpr int WAIT_FRAMES = 60;     // retry and end are counted this many updates after the tap
  static constexpr int COIN_UP_FRAMES = 60;  // the bonus is counted up over one second of updates
  static constexpr size_t DIST_STRING_MAX = 24;  // 20 digits, the point and room to spare

  Retry() = default;
  void Create();
  bool Ready() const;
  void Delete();
  void StartRetry(int chara_no, uint64_t dist, int coin, int time, bool stage_clear, bool is_tutorial);
  void StartHiscore();
  void Update(bool normal);
  void Disp();
  bool IsRetry() const { return step_ == STEP::RETRY_WAIT; }
  bool IsEnd() const { return step_ == STEP::END_WAIT; }

  // 12345 gives "123.45", 5 gives "0.05": the distance in hundredths with two decimals.
  static std::string GetDistString(uint64_t num);
  // The same into a caller's buffer of at least DIST_STRING_MAX characters (nothing allocated).
  static std::string_view GetDistString(uint64_t num, char* buf);
  // RESULT_ADS_GOLD_UP_PERCENT / 100 + 1 in general format: 50 gives "1.5", 100 gives "2".
  static std::string MagniText(int percent);

  // Tests and traces.
  STEP Step() const { return step_; }
  int Count() const { return count_; }
  uint64_t NowCoin() const { return now_coin_; }
  uint64_t EndCoin() const { return end_coin_; }
  int LogId() const { return log_id_; }
  bool ForceAds() const { return force_ads_; }
  const std::shared_ptr<Qv::AePlayer>& ResultAe() const { return result_ae_; }
  const std::shared_ptr<Qv::AePlayer>& HiscoreAe() const { return hiscore_ae_; }
  // Tests: ready animations instead of the loaded ones.
  void SetAnimations(std::shared_ptr<Qv::AePlayer> result, std::shared_ptr<Qv::AePlayer> hiscore);

 private:
  bool Tapped(int layer) const;
  void SetText(int layer, std::string_view text);
  void HideAdOffer();
  void StartAds();

  STEP step_ = STEP::NONE;
  int count_ = 0;
  std::shared_ptr<Qv::Atlas> result_atlas_;
  std::shared_ptr<Qv::AePlayer> result_ae_;
  std::shared_ptr<Qv::AePlayer> hiscore_ae_;
  uint64_t start_coin_ = 0, now_coin_ = 0, end_coin_ = 0;
  std::shared_ptr<Popup::YesNoWindow> m_Win;
  int log_id_ = 0;
  bool force_ads_ = false;
  // Ended at each report and at Delete: a reply for an earlier result, or one that lands after the
  // screen is gone, is ignored.
  Qv::LifeToken reply_life_;
};
