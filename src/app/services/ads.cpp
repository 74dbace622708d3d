/*
 * Play only resets the shared static state; the work happens in Update, one state per call, and in
 * the callbacks that AdsManager fires in between. Success and failure both pass through
 * END_AD_MOVIE, the one state that ends the advert, restores the music and raises Finish. Since
 * the state is static, there is one flow at a time, and the object from AsFlow merely forwards to
 * it.
 */
#include "app/services/ads.h"

#include "app/services/ads_manager.h"
#include "framework/sound/sound.h"
#include "net/client/api.h"
#include "net/client/network_system.h"
#include "net/client/web_utility.h"
#include "platform/host/clock.h"

namespace {
class Flow final : public RewardedVideoFlow {
 public:
  // Any purpose other than GACHA is played as a result advert.
  void Play(Purpose item, int32_t log_id) override {
    Ads::Play(item == Purpose::GACHA ? Ads::AdsType::GACHA : Ads::AdsType::RESULT, log_id);
  }
  void Update() override { Ads::Update(); }
  bool Finish() const override { return Ads::Finish; }
  bool Success() const override { return Ads::Success; }
  int32_t AddGold() const override { return Ads::AddGold; }
  int32_t TextId() const override { return Ads::TextId; }
};
}  // namespace

RewardedVideoFlow& Ads::AsFlow() {
  static Flow flow;
  return flow;
}

void Ads::Play(AdsType item, int32_t log_id) {
  Finish = false;
  Success = true;
  TextId = -1;
  Playing = true;
  AddGold = 0;
  state_ = State::INIT;
  item_ = item;
  log_id_ = log_id;
  reply_life_.End();
  started_ = false;
  Network::Icon::Active = true;
}

// Does not finish the flow itself: the next Update runs END_AD_MOVIE, so the text and Success are
// already set when Finish turns true.
void Ads::Fail(Id::SYSTEM_TEXT text) {
  TextId = static_cast<int32_t>(text);
  Success = false;
  Network::Icon::Active = false;  // on every failure, also one before the advert started
  state_ = State::END_AD_MOVIE;
}

void Ads::Update() {
  switch (state_) {
    case State::INIT:
      // Saved before anything can fail, because END_AD_MOVIE writes this value back even when
      // StartAds refuses.
      bgm_volume_ = Qv::Bgm::Volume;
      Qv::Bgm::Volume = 0.0f;
      if (!AdsManager::StartAds()) {
        Fail(Id::SYSTEM_TEXT::ADS_NOT_SUPPORT);
        return;
      }
      // Registered after StartAds has succeeded, since without a wrapper the facade drops
      // callbacks.
      AdsManager::OnStart(&Ads::OnStart);
      AdsManager::OnFinished(&Ads::OnFinished);
      AdsManager::OnFailed(&Ads::OnFailed);
      AdsManager::OnClose(&Ads::OnFinished);  // closed while playing counts as finished
      time_out_ = 0.0f;
      state_ = State::PLAY_CHECK;
      return;
    case State::PLAY_CHECK:
      if (AdsManager::IsReady()) {
        state_ = State::START;
        return;
      }
      // Adds up frame times: at 0.5 s a frame the twentieth check reaches 10.0 and fails.
      time_out_ += Platform::GetClock().DeltaTime();
      if (time_out_ >= TIME_OUT) Fail(Id::SYSTEM_TEXT::ADS_INIT_ERROR);
      return;
    case State::START:
      if (AdsManager::PlayAds()) {
        state_ = State::SHOW;
      } else {
        Fail(Id::SYSTEM_TEXT::ADS_NO_ERROR);
      }
      return;
    case State::TYPE_CHECK:
    // Nothing to step here: OnFinished, OnFailed or the server's reply moves the state on.
    case State::SHOW:
    case State::API_CONNECTION:
      return;
    case State::END_AD_MOVIE:
      AdsManager::EndAds();
      Qv::Bgm::Volume = bgm_volume_;
      Finish = true;
      Playing = false;
      state_ = State::NONE;
      return;
    case State::NONE:
      return;
  }
}

void Ads::OnStart() {
  started_ = true;
  Network::Icon::Active = false;
}

void Ads::OnFinished() {
  // Set before the request goes out, so that a reply's END_AD_MOVIE cannot be overwritten.
  state_ = State::API_CONNECTION;
  if (item_ == AdsType::GACHA) {
    state_ = State::END_AD_MOVIE;  // the gacha makes its own draw request
    return;
  }
  reply_life_.End();
  const Qv::LifeToken::Watch life = reply_life_.Take();
  auto api = Network::Api::Create<Network::ApiGameResultAds>(log_id_);
  WebUtility::Connect(api, [life](Network::ApiGameResultAds& done) {
    if (!life) return;
    AddGold = done.Result().add_gold;
    state_ = State::END_AD_MOVIE;
  });
}

void Ads::OnFailed() {
  // Success was set to true by Play, so a failure has to clear it here.
  TextId = static_cast<int32_t>(Id::SYSTEM_TEXT::ADS_NO_ERROR);
  Success = false;
  // An advert that never started (the SDK refused to play it after saying it was ready) leaves the
  // icon of the flow's start on; once it has started, its start turned the icon off already.
  if (!started_) Network::Icon::Active = false;
  state_ = State::END_AD_MOVIE;
}

void Ads::ResetForTest() {
  Finish = false;
  Success = true;
  TextId = -1;
  Playing = false;
  AddGold = 0;
  state_ = State::NONE;
  time_out_ = 0.0f;
  started_ = false;
  reply_life_.End();
}
