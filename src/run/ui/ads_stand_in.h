#pragma once
// Stand-in for the rewarded-video flow until the advert work lands: it walks the flow's steps (mute the
// music, wait for a prepared video, play it, ask the server for a result video's gold, restore the
// music) with a "video" that plays for a set number of frames, and can be told to fail at any step.
// The result screen installs it when no flow has been installed.

#include <cstdint>
#include <memory>

#include "platform/device/rewarded_ads.h"

class AdsStandIn : public Platform::RewardedAds {
 public:
  enum class State : int32_t { INIT = 0, PLAY_CHECK = 1, START = 3, SHOW = 4, API_CONNECTION = 5, END_AD_MOVIE = 6, NONE = 7 };
  enum class Outcome : int32_t { FINISHED = 0, CLOSED = 1, FAILED = 2 };

  // What the pretend video does; tests change it.
  struct Script {
    bool supported = true;      // false: "not supported"
    int prepare_frames = 30;    // frames until a video is prepared; < 0: never
    bool ready_at_play = true;  // false: the video is gone when asked to play
    int video_frames = 120;     // frames the video plays
    Outcome outcome = Outcome::FINISHED;
  };
  static constexpr float TIME_OUT = 10.0f;  // seconds to wait for a prepared video

  void Play(Purpose item, int32_t log_id) override;
  void Update() override;
  bool Finish() const override { return finish_; }
  bool Success() const override { return success_; }
  int32_t AddGold() const override { return add_gold_; }
  int32_t TextId() const override { return text_id_; }

  Script script;
  State GetState() const { return state_; }
  bool Playing() const { return playing_; }

 private:
  void Fail(int32_t text);
  void OnFinished();

  bool finish_ = false;
  bool success_ = true;
  int32_t text_id_ = -1;
  bool playing_ = false;
  int32_t add_gold_ = 0;
  Purpose item_ = Purpose::RESULT;
  int32_t log_id_ = 0;
  State state_ = State::NONE;
  float bgm_volume_ = 1.0f;
  float time_out_ = 0.0f;
  int frames_ = 0;
  std::shared_ptr<bool> reply_token_;  // a reply for an earlier Play, or after the flow is gone, is ignored
};
