#pragma once
// Ads: the rewarded-video flow a screen starts with Play and then steps with Update every frame until
// Finish. It silences the music, asks the advert wrapper (AdsManager) for a prepared advert within 10 s,
// plays it, and for a result advert asks the server for the bonus gold ("game/result_ads"); then it
// restores the music and reports Success, AddGold or the failure text. Closing an advert while it plays
// counts as finished and is rewarded, as the game has always done.

#include <cstdint>
#include <memory>

#include "data/master/id_master.h"
#include "framework/util/life_token.h"
#include "net/endpoints/api_stage.h"
#include "run/ui/rewarded_video_flow.h"

class Ads {
 public:
  enum class State : int32_t {
    INIT = 0,
    PLAY_CHECK = 1,
    TYPE_CHECK = 2,  // never entered
    START = 3,
    SHOW = 4,
    API_CONNECTION = 5,
    END_AD_MOVIE = 6,
    NONE = 7,
  };
  using AdsType = Network::ApiInGamePlayAds::AdsType;
  static constexpr float TIME_OUT = 10.0f;  // seconds to wait for a prepared advert

  static inline bool Finish = false;
  static inline bool Success = true;
  static inline int32_t TextId = -1;  // Id::SYSTEM_TEXT of the failure
  static inline bool Playing = false;
  static inline int32_t AddGold = 0;

  static void Play(AdsType item, int32_t log_id);
  static void Update();
  static void OnStart();
  static void OnFinished();
  static void OnFailed();

  static State GetState() { return state_; }
  static float TimeOut() { return time_out_; }
  // The flow as the lower layers see it (the result screen, the gacha).
  static RewardedVideoFlow& AsFlow();
  // Tests: back to the state at class set-up.
  static void ResetForTest();

 private:
  static void Fail(Id::SYSTEM_TEXT text);

  static inline AdsType item_ = AdsType::RESULT;
  static inline int32_t log_id_ = 0;
  static inline State state_ = State::NONE;
  static inline float bgm_volume_ = 1.0f;
  static inline float time_out_ = 0.0f;
  static inline bool started_ = false;  // the SDK reported the advert's start
  // Ended at each Play and at each request for a result advert's reward: a reply for an earlier one is
  // ignored.
  static inline Qv::LifeToken reply_life_;
};
