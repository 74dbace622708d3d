/*
 * Runs the result screen after a run: shows distance and coins, reports the result to the server
 * and then serves the buttons. StartRetry fills the texts and waits in API_WAIT until the reply
 * opens RETRY. From there Update leads through a video and the coin count-up back to RETRY, or
 * through a short wait to NONE for another run or END for leaving. Replies arrive through
 * callbacks that hold this object, so reply_life_ decides whether they may still touch it.
 */
#include "run/ui/retry.h"

#include <charconv>
#include <cstdio>

#include "data/ids/ae_id.h"
#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_atlas.h"
#include "data/master/master_data.h"
#include "data/ui/popup_system.h"
#include "data/ui/popup_window.h"
#include "framework/ae/ae_player.h"
#include "framework/util/text_format.h"
#include "net/client/web_utility.h"
#include "net/endpoints/api_stage.h"
#include "net/user/player_data.h"
#include "net/user/stage_data.h"
#include "net/user/user_data.h"
#include "run/scene/run_draw.h"
#include "run/scene/run_sound.h"
#include "run/scene/run_trace.h"
#include "run/ui/rewarded_video_flow.h"
#include "run/ui/share.h"

namespace {

using L = AeId::Result;

// Gives an empty string when the text table is absent, so callers need no check of their own.
std::string MasterText(Id::SYSTEM_TEXT id) {
  const MasterTextSystem* t = MasterData::TextSystem();
  return t != nullptr ? std::string(t->Item(id)) : std::string();
}

// Without the application's flow (the run alone) no video can play.
class NoVideo final : public RewardedVideoFlow {
 public:
  void Play(Purpose, int32_t) override {}
  void Update() override {}
  // Finished at once but not successful, so AD_WAIT opens its question window on the first Update
  // instead of waiting forever.
  bool Finish() const override { return true; }
  bool Success() const override { return false; }
  int32_t AddGold() const override { return 0; }
  int32_t TextId() const override { return static_cast<int32_t>(Id::SYSTEM_TEXT::ADS_NOT_SUPPORT); }
};

RewardedVideoFlow& Ads() {
  static NoVideo none;
  // Asked on each call, so a flow installed or removed later takes effect without this screen
  // being told.
  RewardedVideoFlow* flow = RewardedVideoFlow::Current();
  return flow != nullptr ? *flow : none;
}

}  // namespace

// --- texts ---

std::string_view Retry::GetDistString(uint64_t num, char* buf) {
  // Least significant digit first, at least three digits, then reversed with the point before the
  // last two.
  char rev[DIST_STRING_MAX];
  // 12345 is stored as 54321 and comes out as 123.45; 7 is padded to 700 and comes out as 0.07.
  // The largest uint64_t needs 20 digits and the point, so buf must hold 21 characters. The
  // returned view points into buf and has no terminator.
  size_t n = 0;
  do {
    rev[n++] = static_cast<char>('0' + num % 10);
    num /= 10;
  } while (num != 0 || n < 3);
  size_t out = 0;
  for (size_t i = n; i-- > 0;) {
    buf[out++] = rev[i];
    if (i == 2) buf[out++] = '.';
  }
  return std::string_view(buf, out);
}

std::string Retry::GetDistString(uint64_t num) {
  char buf[DIST_STRING_MAX];
  // Copies the text out, because the view refers to the local buffer.
  return std::string(GetDistString(num, buf));
}

std::string Retry::MagniText(int percent) {
  // 50 percent becomes "1.5" and 0 becomes "1". Seven significant digits hide the float rounding
  // that would otherwise show in a value such as 1.2.
  const float value = static_cast<float>(percent) / 100.0f + 1.0f;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return buf;
}

// --- life ---

void Retry::Create() {
  result_atlas_ = Loader::Atlas::LoadAsync(Id::Atlas::Result);
  result_ae_ = Loader::AePlayer::LoadAsync(Id::Ae::Result, result_atlas_, false);
  hiscore_ae_ = Loader::AePlayer::LoadAsync(Id::Ae::Hiscore, result_atlas_, false);
  step_ = STEP::NONE;
}

void Retry::SetAnimations(std::shared_ptr<Qv::AePlayer> result, std::shared_ptr<Qv::AePlayer> hiscore) {
  result_ae_ = std::move(result);
  hiscore_ae_ = std::move(hiscore);
}

bool Retry::Ready() const { return result_ae_ && result_ae_->Ready() && hiscore_ae_ && hiscore_ae_->Ready(); }

void Retry::Delete() {
  m_Win.reset();
  if (result_ae_) result_ae_->Delete();
  if (hiscore_ae_) hiscore_ae_->Delete();
  result_ae_.reset();
  hiscore_ae_.reset();
  result_atlas_.reset();
  // Makes a reply that is still on its way return early instead of writing into this object.
  reply_life_.End();
}

void Retry::SetText(int layer, std::string_view text) {
  if (result_ae_ && result_ae_->Ready()) result_ae_->Item(layer)->SetString(std::string(text));
}

bool Retry::Tapped(int layer) const { return result_ae_ && result_ae_->Ready() && result_ae_->Item(layer)->Tap(); }

void Retry::StartRetry(int chara_no, uint64_t dist, int coin, int time, bool stage_clear, bool is_tutorial) {
  if (result_ae_ && result_ae_->Ready()) {
    // A tutorial result leaves the back button as it is, so there is still a way out of the
    // screen.
    for (int layer : {L::RetryButton, L::TwitterButton, L::AdButton}) result_ae_->Item(layer)->Active = !is_tutorial;
    // Undoes HideAdOffer from an earlier result.
    result_ae_->Item(L::AdButton)->Visible = true;
    result_ae_->Item(L::MagniText)->Visible = true;
  }
  SetText(L::DistanceText, GetDistString(dist));
  SetText(L::CoinText, std::to_string(coin));
  int percent = 0;
  if (const MasterConstants* c = MasterData::Constants()) percent = c->Item(Id::CONSTANTS::RESULT_ADS_GOLD_UP_PERCENT).value;
  SetText(L::MagniText, MagniText(percent));

  // A negative count would wrap to a huge number in the unsigned type, so the count-up starts from
  // 0 instead.
  const uint64_t coins = coin > 0 ? static_cast<uint64_t>(coin) : 0;
  start_coin_ = now_coin_ = end_coin_ = coins;
  log_id_ = 0;
  force_ads_ = false;
  m_Win.reset();
  if (result_ae_ && result_ae_->Ready()) result_ae_->Play();
  // Set before the request is made, so the RETRY from the reply is the later write. Until then
  // Update ignores the buttons.
  step_ = STEP::API_WAIT;

  if (RunTrace::On())
    RunTrace::Event("stage_result chara %d stage %d score %llu gold %d time %d clear %d", chara_no, StageData::StageId,
                    static_cast<unsigned long long>(dist), coin, time, stage_clear ? 1 : 0);
  // Ending the old life first cuts off the reply of an earlier StartRetry, which would otherwise
  // open this result with the wrong log_id_.
  reply_life_.End();
  const Qv::LifeToken::Watch life = reply_life_.Take();
  auto api = Network::Api::Create<Network::ApiStageResult>(chara_no, StageData::StageId, dist, coin, time, stage_clear);
  WebUtility::Connect(api, [this, life, dist, coin, time](Network::ApiStageResult& done) {
    if (!life) return;
    // The local totals grow when the reply arrives, not when the request is made, and are skipped
    // if there is no player data.
    if (PlayerData* player = UserData::Player()) {
      player->UpdateDistance(dist);
      player->AddMoney(coin);
      player->AddPlayTime(time);
    }
    log_id_ = done.Result().log_id;
    force_ads_ = done.Result().force_ads;
    step_ = STEP::RETRY;
  });
}

void Retry::StartHiscore() {
  if (!hiscore_ae_ || !hiscore_ae_->Ready()) return;
  hiscore_ae_->SetLoopCount(1);
  hiscore_ae_->Play();
}

void Retry::HideAdOffer() {
  if (!result_ae_ || !result_ae_->Ready()) return;
  Qv::AeLayer* ad = result_ae_->Item(L::AdButton);
  ad->Active = false;
  ad->Visible = false;
  result_ae_->Item(L::MagniText)->Visible = false;
}

// log_id_ comes with the result reply, so this is meant for the steps after API_WAIT.
void Retry::StartAds() { Ads().Play(RewardedVideoFlow::Purpose::RESULT, log_id_); }

void Retry::Update(bool normal) {
  Share::Update();
  switch (step_) {
    case STEP::NONE:
    case STEP::API_WAIT:
    case STEP::END:
      return;
    case STEP::RETRY:
      // Only the menu waits for normal; a video, a count-up or a wait already under way carries
      // on.
      if (!normal) return;
      // A forced video starts without a tap and takes precedence over the other buttons. Clearing
      // the flag keeps it to one start per reply.
      if (Tapped(L::AdButton) || force_ads_) {
        force_ads_ = false;
        StartAds();
        step_ = STEP::AD_WAIT;
        HideAdOffer();  // the offer is made once per result
      } else if (Tapped(L::RetryButton)) {
        step_ = STEP::RETRY_WAIT;
        count_ = 0;
      } else if (Tapped(L::BackButton)) {
        step_ = STEP::END_WAIT;
        count_ = 0;
      } else if (Tapped(L::TwitterButton)) {
        // Taken from the layer, so the shared distance is the one on screen. Tapped was true, so
        // result_ae_ is ready here.
        const std::string dist = result_ae_->Item(L::DistanceText)->String();
        Share::Start(QvUtil::FormatText(MasterText(Id::SYSTEM_TEXT::TWEET_MSG), {dist}),
                     MasterText(Id::SYSTEM_TEXT::TWEET_URL));
      } else {
        // No button was hit, so the decision sound shared by the branches above is skipped.
        return;
      }
      RunSound::Se(Id::Se::se001_decision);
      return;
    case STEP::AD_WAIT: {
      RewardedVideoFlow& ads = Ads();
      ads.Update();
      if (!ads.Finish()) return;
      if (ads.Success()) {
        const int32_t gold = ads.AddGold();
        // With 100 coins and 50 gold the count runs to 150; negative gold leaves the shown total
        // where it was.
        end_coin_ = start_coin_ + static_cast<uint64_t>(gold > 0 ? gold : 0);
        if (PlayerData* player = UserData::Player()) player->AddMoney(gold);
        step_ = STEP::COIN_UP;
        count_ = 0;
      } else {
        m_Win = Popup::System::Open<Popup::YesNoWindow>(MasterText(static_cast<Id::SYSTEM_TEXT>(ads.TextId())),
                                                        MasterText(Id::SYSTEM_TEXT::ADS_GIVE_UP),
                                                        MasterText(Id::SYSTEM_TEXT::ADS_RETRY));
        step_ = STEP::AD_PAUSE;
      }
      return;
    }
    case STEP::AD_PAUSE:
      // If no window could be opened this counts as giving up, so the screen cannot get stuck
      // here.
      if (m_Win && !m_Win->Done()) return;
      if (m_Win && m_Win->Result()) {
        StartAds();
        step_ = STEP::AD_WAIT;
      } else {
        step_ = STEP::RETRY;
      }
      m_Win.reset();
      return;
    case STEP::COIN_UP: {
      ++count_;
      // Multiplying before dividing keeps the integer steps: from 100 to 150, half the frames give
      // 125. On the last frame the division is exact and the value equals end_coin_.
      const uint64_t value =
          start_coin_ + (end_coin_ - start_coin_) * static_cast<uint64_t>(count_) / COIN_UP_FRAMES;
      // The sound follows changes of the whole number, so a gain of 0 stays silent.
      if (value != now_coin_) {
        now_coin_ = value;
        RunSound::Se(Id::Se::se014_coin);
      }
      char buf[24];
      const auto r = std::to_chars(buf, buf + sizeof buf, value);
      SetText(L::CoinText, std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
      if (count_ >= COIN_UP_FRAMES) step_ = STEP::RETRY;
      return;
    }
    case STEP::RETRY_WAIT:
    case STEP::END_WAIT:
      // Both waits share count_, which the tap set to 0, so the step changes on the Update that
      // brings it to WAIT_FRAMES.
      if (++count_ < WAIT_FRAMES) return;
      step_ = step_ == STEP::RETRY_WAIT ? STEP::NONE : STEP::END;
      return;
  }
}

void Retry::Disp() {
  if (step_ == STEP::NONE) return;
  if (result_ae_ && result_ae_->Ready()) RunDraw::Ae(*result_ae_);
  // Drawn after the result, so the high-score animation lies on top of it.
  if (hiscore_ae_ && hiscore_ae_->Ready()) RunDraw::Ae(*hiscore_ae_);
}
