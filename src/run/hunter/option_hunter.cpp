/*
 * Runs the hunter as a state machine over screen positions. Update calls Add once the run distance
 * is far enough past the last start, then moves the hunter: the first three states go through
 * PosUpdate and its table, the later ones are coded in the switch. IsHit is a separate test that
 * can succeed only in GO and once per appearance. The table states and the bobbing share time_, so
 * it is set to zero at each change between them.
 */
#include "run/hunter/option_hunter.h"

#include <cmath>

#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_atlas.h"
#include "data/master/master_data.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "platform/host/random.h"
#include "run/hunter/snatch_shadow.h"
#include "run/scene/main_game.h"
#include "run/scene/run_draw.h"
#include "run/scene/run_rect.h"
#include "run/scene/run_trace.h"
#include "run/shadow/shadow.h"

// PosUpdate uses the STATUS value as the row number, so the rows must keep the order IN, WAIT,
// MOVE_BACK. Each row starts where the one before ends, which keeps the hunter from jumping.
OptionHunter::OptionHunter()
    : target_tbl_{{
          {1088.0f, 270.0f, 480.0f, 270.0f, 2.0f},   // IN
          {480.0f, 270.0f, 480.0f, 270.0f, 1.0f},    // WAIT
          {480.0f, 270.0f, -720.0f, 270.0f, 1.0f},   // MOVE_BACK
      }} {}

void OptionHunter::Create() {
  atlas_ = Loader::Atlas::LoadAsync(Id::Atlas::OptionHunter);
  ae_ = Loader::AePlayer::LoadAsync(Id::Ae::OptionHunter, atlas_);
  if (const MasterConstantsFloat* f = MasterData::ConstantsFloat()) {
    srect_ = {f->Item(Id::CONSTANTSFLOAT::OPTIONHUNTER_X).value, f->Item(Id::CONSTANTSFLOAT::OPTIONHUNTER_Y).value,
              f->Item(Id::CONSTANTSFLOAT::OPTIONHUNTER_W).value, f->Item(Id::CONSTANTSFLOAT::OPTIONHUNTER_H).value};
  }
  if (const MasterConstants* c = MasterData::Constants()) {
    const int32_t timing = c->Item(Id::CONSTANTS::OPTIONHUNTER_TIMING).value;
    timing_ = timing > 0 ? static_cast<uint64_t>(timing) : 0;
  }
  pos_ = {target_tbl_[0].start_x, target_tbl_[0].start_y};
  Status = STATUS::NONE;
  hit_ = false;
  last_add_dist_ = 0;
}

void OptionHunter::Delete() {
  if (ae_) ae_->Delete();
  ae_.reset();
  atlas_.reset();
}

bool OptionHunter::Ready() const { return ae_ && ae_->Ready(); }

void OptionHunter::Add(uint64_t dist) {
  if (RunTrace::On()) RunTrace::Event("hunter in dist=%llu", static_cast<unsigned long long>(dist));
  // The next appearance counts from the distance of this start: a start at 1037 with a step of
  // 1000 leads to the next one at 2037.
  last_add_dist_ = dist;
  Status = STATUS::IN;
  hit_ = false;
  pos_ = {target_tbl_[0].start_x, target_tbl_[0].start_y};
  time_ = 0.0f;
  if (ae_ && ae_->Ready()) {
    ae_->Loop = true;
    // DOWN mirrors the animation, so a new appearance has to turn it back.
    ae_->Flip = Qv::Flip::NORMAL;
    ae_->Play();
  }
}

// Moves along a straight line and returns the state for the next frame. One second into IN, x is
// 1088 + (480 - 1088) * 1 / 2 = 784. When the time is up the position snaps to the end point and
// the next STATUS value is returned, so MOVE_BACK leads to DOWN.
OptionHunter::STATUS OptionHunter::PosUpdate(STATUS num) {
  const Target& t = target_tbl_[static_cast<size_t>(num)];
  time_ += MainGame::GetDeltaTime();
  if (time_ > t.time) {
    time_ = 0.0f;
    pos_ = {t.end_x, t.end_y};
    return static_cast<STATUS>(static_cast<int32_t>(num) + 1);
  }
  pos_.x = t.start_x + (t.end_x - t.start_x) * time_ / t.time;
  pos_.y = t.start_y + (t.end_y - t.start_y) * time_ / t.time;
  return num;
}

// Leaves last_add_dist_ alone, so the wait for the next appearance still runs from the last start;
// Retry also sets it back to 0.
void OptionHunter::Clear() {
  Status = STATUS::NONE;
  hit_ = false;
  if (ae_) ae_->Stop();
}

void OptionHunter::Retry() {
  Clear();
  last_add_dist_ = 0;
}

void OptionHunter::Update(bool pause, float px, float py, SnatchShadow& snatchshadow, uint64_t dist) {
  // Compared as "at least one step beyond", so a distance that steps back by a unit cannot wrap the
  // unsigned difference into a restart.
  if (dist >= last_add_dist_ && dist - last_add_dist_ >= timing_) Add(dist);
  if (!ae_ || !ae_->Active) return;
  // Passed on before the early return, so that the animation freezes together with the movement.
  ae_->Pause = pause;
  if (pause) return;
  (void)px;
  const float dt = MainGame::GetDeltaTime();
  const float f = MainGame::GetFrame();
  switch (Status) {
    case STATUS::IN:
    case STATUS::WAIT:
    case STATUS::MOVE_BACK:
      Status = PosUpdate(Status);
      break;
    case STATUS::DOWN:
      ae_->Flip = Qv::Flip::H;
      pos_.y -= 4.0f * f;
      if (pos_.y <= py) {
        // The height reached here is the middle of the bobbing. Since sin(0) is 0, UPDOWN begins
        // without a jump; the offset peaks at 384 after about 1.57 s and turns negative after
        // about 3.14 s.
        tmp_y_ = pos_.y;
        time_ = 0.0f;
        time_max_ = Platform::Random::Range(2.0f, 4.0f);
        Status = STATUS::UPDOWN;
      }
      break;
    case STATUS::UPDOWN:
      time_ += dt;
      pos_.y = tmp_y_ + std::sin(time_) * 384.0f;
      if (time_ >= time_max_) Status = STATUS::GO;
      break;
    case STATUS::GO:
      pos_.x += 32.0f * f;
      if (pos_.x >= 720.0f) {
        pos_.x = 720.0f;
        Status = STATUS::OUT;
      }
      break;
    case STATUS::OUT:
      pos_.y += 4.0f * f;
      if (pos_.y >= 1080.0f) {
        Clear();
        snatchshadow.Clear();
      }
      break;
    case STATUS::NONE:
      break;
  }
}

void OptionHunter::Disp(Platform::Vector2) {
  if (Status == STATUS::NONE || !ae_ || !ae_->Active) return;
  ae_->X = pos_.x;
  ae_->Y = pos_.y;
  RunDraw::Ae(*ae_);
}

int OptionHunter::IsHit(const Shadow& shadow, Platform::Vector2 camera, const Qv::Rect& colRect) {
  const int n = shadow.countShadow();
  // The camera is added because the shadows' positions are in world coordinates and pos_ is not.
  const Qv::Rect hunter{pos_.x + srect_.X + camera.x, pos_.y + srect_.Y + camera.y, srect_.W, srect_.H};
  if (Status != STATUS::GO || hit_) return 0;
  for (int i = 0; i < n; ++i) {
    const Shadow::ShadowBuf& s = shadow.Item(i);
    const Qv::Rect r{s.x + colRect.X, s.y + colRect.Y, colRect.W, colRect.H};
    if (RunRect::Overlap(r, hunter)) {
      hit_ = true;
      if (RunTrace::On()) RunTrace::Event("hunter snatch %d of %d", n - i, n);
      // The touched shadow and those after it: a hit on index 2 of 5 gives 3.
      return n - i;
    }
  }
  return 0;
}
