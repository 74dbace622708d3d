/*
 * Runs a pretend rewarded video as a state machine: Play resets it, and each Update handles one
 * state. Success and failure both pass through END_AD_MOVIE, which restores the music and raises
 * Finish, so the results are to be read after that. API_CONNECTION is not advanced by Update; the
 * server reply moves it on.
 */
#include "run/ui/ads_stand_in.h"

#include <memory>

#include "data/master/id_master.h"
#include "framework/sound/sound.h"
#include "net/client/api.h"
#include "net/client/network_system.h"
#include "net/client/web_utility.h"
#include "net/endpoints/api_stage.h"
#include "platform/host/clock.h"

void AdsStandIn::Play(Purpose item, int32_t log_id) {
  finish_ = false;
  success_ = true;
  text_id_ = -1;
  playing_ = true;
  add_gold_ = 0;
  state_ = State::INIT;
  item_ = item;
  log_id_ = log_id;
  frames_ = 0;
  reply_token_.reset();
  Network::Icon::Active = true;
}

// Leaves the ending to the next Update, so that the music volume is restored on this path too.
void AdsStandIn::Fail(int32_t text) {
  text_id_ = text;
  success_ = false;
  Network::Icon::Active = false;
  state_ = State::END_AD_MOVIE;
}

void AdsStandIn::OnFinished() {
  state_ = State::API_CONNECTION;
  if (item_ == Purpose::GACHA) {
    state_ = State::END_AD_MOVIE;
    return;
  }
  reply_token_ = std::make_shared<bool>(true);
  // The callback holds only a weak pointer, because a shared one would keep the token alive and
  // the expired check could never stop a late reply.
  std::weak_ptr<bool> token = reply_token_;
  auto api = Network::Api::Create<Network::ApiGameResultAds>(log_id_);
  WebUtility::Connect(api, [this, token](Network::ApiGameResultAds& done) {
    if (token.expired()) return;
    add_gold_ = done.Result().add_gold;
    state_ = State::END_AD_MOVIE;
  });
}

void AdsStandIn::Update() {
  switch (state_) {
    case State::INIT:
      // Saved before muting. A new Play should wait for Finish, or the muted 0 would be saved as
      // the volume to restore.
      bgm_volume_ = Qv::Bgm::Volume;
      Qv::Bgm::Volume = 0.0f;
      if (!script.supported) {
        Fail(static_cast<int32_t>(Id::SYSTEM_TEXT::ADS_NOT_SUPPORT));
        return;
      }
      time_out_ = 0.0f;
      frames_ = 0;
      state_ = State::PLAY_CHECK;
      return;
    case State::PLAY_CHECK:
      // Tested before counting, so 0 passes on the first check and 30 on the 31st. A negative
      // value leaves only the time-out.
      if (script.prepare_frames >= 0 && frames_ >= script.prepare_frames) {
        state_ = State::START;
        return;
      }
      ++frames_;
      time_out_ += Platform::GetClock().DeltaTime();
      if (time_out_ >= TIME_OUT) Fail(static_cast<int32_t>(Id::SYSTEM_TEXT::ADS_INIT_ERROR));
      return;
    case State::START:
      if (!script.ready_at_play) {
        Fail(static_cast<int32_t>(Id::SYSTEM_TEXT::ADS_NO_ERROR));
        return;
      }
      Network::Icon::Active = false;  // the video has started
      frames_ = 0;
      state_ = State::SHOW;
      return;
    case State::SHOW:
      if (++frames_ < script.video_frames) return;
      if (script.outcome == Outcome::FAILED) {
        text_id_ = static_cast<int32_t>(Id::SYSTEM_TEXT::ADS_NO_ERROR);
        success_ = false;
        state_ = State::END_AD_MOVIE;
        return;
      }
      OnFinished();  // closing while playing counts as finished
      return;
    case State::API_CONNECTION:
      return;
    case State::END_AD_MOVIE:
      Qv::Bgm::Volume = bgm_volume_;
      finish_ = true;
      playing_ = false;
      state_ = State::NONE;
      return;
    case State::NONE:
      return;
  }
}
