/*
 * Runs the pooled slimes from spawn to death. A slot goes NONE, ALIVE, DEAD and back to NONE: Add
 * claims it, Dead starts the death animation, and Clear frees it. The grid picks a master row by
 * rate, spawns one slime per lane from that row, and forwards updates, drawing and shifts to the
 * slots. HitCheck turns a touch into a cost from 0 to 2 and leaves the wind and aqua results in
 * flags for the caller.
 */
#include "run/objects/slime.h"

#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_atlas.h"
#include "data/master/master_data.h"
#include "data/master/master_enemy.h"
#include "framework/ae/ae_player.h"
#include "net/user/stage_data.h"
#include "platform/host/random.h"
#include "run/scene/main_game.h"
#include "run/scene/run_draw.h"
#include "run/scene/run_rect.h"

// --- one slime ---

void SlimeBase::Create(int index) {
  const auto& row = MasterData::Enemy()->ItemList().at(static_cast<size_t>(index));
  type_ = row.type;
  atlas_ = Loader::Atlas::LoadAsync(row.atlas);
  ae_ = Loader::AePlayer::LoadAsync(row.ae, atlas_, false);
  die_ae_ = Loader::AePlayer::LoadAsync(row.ae_die, atlas_, false);
  srect_ = {row.x, row.y, row.w, row.h};
  pos_ = {0, 0};
  Status = STATUS::NONE;
  wind_action_ = aqua_action_ = hit_ = false;
}

void SlimeBase::Delete() {
  if (die_ae_) die_ae_->Delete();
  if (ae_) ae_->Delete();
  die_ae_.reset();
  ae_.reset();
  atlas_.reset();
}

// Returns false while the slot is alive or dying, which lets Slime::Add try the next one. With a
// positive speed the slime starts out heading left.
bool SlimeBase::Add(float x, float y, float bb_xmin, float bb_xmax, float speed) {
  if (Status != STATUS::NONE) return false;
  Status = STATUS::ALIVE;
  hit_ = false;
  pos_ = {x, y};
  bb_xMin = bb_xmin;
  bb_xMax = bb_xmax;
  if (ae_ && ae_->Ready()) {
    ae_->Loop = true;
    ae_->Play();
  }
  speed_ = -speed;
  return true;
}

void SlimeBase::Update(bool pause) {
  if (ae_ && ae_->Active) {
    ae_->Pause = pause;
    if (!pause) {
      pos_.x += speed_ * MainGame::GetFrame();
      // Clamping to the edge before turning keeps the slime from flipping direction again on the
      // next call while still outside.
      if (pos_.x < bb_xMin) {
        pos_.x = bb_xMin;
        speed_ = -speed_;
      } else if (pos_.x > bb_xMax) {
        pos_.x = bb_xMax;
        speed_ = -speed_;
      }
    }
  }
  if (die_ae_ && die_ae_->Active) die_ae_->Pause = pause;
  // The slot stays taken until the death animation ends, so its player isn't reused in mid-play.
  if (Status == STATUS::DEAD && die_ae_ && die_ae_->EndFrame) Clear();
}

void SlimeBase::Disp(Platform::Vector2 camera) {
  if (Status != STATUS::ALIVE || !ae_ || !ae_->Active) return;
  ae_->X = pos_.x - camera.x;
  ae_->Y = pos_.y - camera.y;
  ae_->Flip = speed_ > 0.0f ? Qv::Flip::H : Qv::Flip::NORMAL;
  RunDraw::Ae(*ae_);
}

void SlimeBase::DispDead(Platform::Vector2 camera) {
  if (Status != STATUS::DEAD || !die_ae_ || !die_ae_->Active) return;
  die_ae_->X = pos_.x - camera.x;
  die_ae_->Y = pos_.y - camera.y;
  die_ae_->Flip = speed_ > 0.0f ? Qv::Flip::H : Qv::Flip::NORMAL;
  RunDraw::Ae(*die_ae_);
}

void SlimeBase::Dead() {
  if (Status != STATUS::ALIVE) return;
  Status = STATUS::DEAD;
  if (ae_) ae_->Stop();
  if (die_ae_ && die_ae_->Ready()) {
    die_ae_->SetLoopCount(1);
    die_ae_->Play();
  }
}

void SlimeBase::Clear() {
  Status = STATUS::NONE;
  wind_action_ = aqua_action_ = hit_ = false;
  if (ae_) ae_->Stop();
  if (die_ae_) die_ae_->Stop();
}

bool SlimeBase::IsHit(const Qv::Rect& rect) {
  if (Status != STATUS::ALIVE || hit_) return false;
  const Qv::Rect box{pos_.x + srect_.X, pos_.y + srect_.Y, srect_.W, srect_.H};
  if (!RunRect::Overlap(box, rect)) return false;
  // One touch per life: a slime that survives its hit can't charge the runner again on the next
  // frames.
  hit_ = true;
  return true;
}

// Returns the cost of the touch. muteki kills FIRE, WOOD, WIND and AQUA at no cost; a barrier
// changes the result only for FIRE and WOOD. Without either, FIRE with shadow 1 costs 2 and the
// slime lives, while with shadow 3 it costs 2 and dies.
int SlimeBase::HitAction(int shadow, bool barrier, bool muteki) {
  using T = Id::EnemyType;
  switch (type_) {
    case T::FIRE:
      if (muteki || barrier) {
        Dead();
        return muteki ? 0 : 1;
      }
      if (shadow >= 2) Dead();
      return 2;
    case T::WOOD:
      if (muteki || barrier) {
        Dead();
        return muteki ? 0 : 1;
      }
      if (shadow >= 1) Dead();
      return 1;
    case T::WIND:
      if (muteki) {
        Dead();
        return 0;
      }
      wind_action_ = true;
      return 0;
    case T::AQUA:
      if (muteki) {
        Dead();
        return 0;
      }
      aqua_action_ = true;
      return 0;
    case T::METAL:
      return muteki ? 0 : 1;
    default:
      return 0;
  }
}

void SlimeBase::removeInvisibleBuf(float px) {
  if (Status != STATUS::NONE && pos_.x < px - 1440.0f - 256.0f) Clear();
}

// The patrol bounds move along with the slime; otherwise Update would find it outside and snap it
// to the old left edge.
void SlimeBase::DistanceLimiter(float d) {
  if (Status == STATUS::NONE) return;
  pos_.x -= d;
  bb_xMin -= d;
  bb_xMax -= d;
}

// --- the grid ---

void Slime::Create() {
  rows_ = MasterData::Enemy()->Length();
  slime_.clear();
  slime_.resize(static_cast<size_t>(rows_ * SLIME_MAX));
  for (int r = 0; r < rows_; ++r)
    for (int s = 0; s < SLIME_MAX; ++s) At(r, s).Create(r);
}

void Slime::Delete() {
  for (auto& s : slime_) s.Delete();
  slime_.clear();
  rows_ = 0;
}

void Slime::Update(bool pause) {
  for (auto& s : slime_) s.Update(pause);
}
void Slime::Disp(Platform::Vector2 camera) {
  for (auto& s : slime_) s.Disp(camera);
}
void Slime::DispDead(Platform::Vector2 camera) {
  for (auto& s : slime_) s.DispDead(camera);
}
void Slime::Clear() {
  wind_action_ = aqua_action_ = false;
  for (auto& s : slime_) s.Clear();
}

// Walks down the rates with one draw: with rates 0.3 and 0.5, a draw of 0.6 leaves 0.3, then -0.2,
// so row 1 wins. If the rates run out first, row 0 is used.
int Slime::GetSlimeType() {
  float v = Platform::Random::Value();
  const auto& rows = MasterData::Enemy()->ItemList();
  for (size_t i = 0; i < rows.size(); ++i) {
    v -= rows[i].rate;
    if (v < 0.0f) return static_cast<int>(i);
  }
  return 0;
}

void Slime::Add(float x, float y, float bb_xMin, float bb_xMax) {
  if (rows_ == 0) return;
  const int row = GetSlimeType();
  const auto& r = MasterData::Enemy()->ItemList()[static_cast<size_t>(row)];
  const float speed = Platform::Random::Value() < r.rate_hispeed ? r.hispeed : r.speed;
  int n = StageData::SLane;
  // The top lane first; every lane gets the same row and speed while the row has room.
  for (int s = 0; s < SLIME_MAX && n > 0; ++s) {
    // n drops only when a slot takes the slime; with two lanes the first free slot gets y + 1280
    // and the next gets y.
    if (At(row, s).Add(x, y + static_cast<float>(n - 1) * 1280.0f, bb_xMin, bb_xMax, speed)) --n;
  }
}

int Slime::HitCheck(const Qv::Rect& prect, int shadow, bool barrier, bool muteki) {
  wind_action_ = aqua_action_ = false;
  // Only the first slime touched, in pool order, counts in one call; others that overlap keep hit_
  // clear and can answer in a later call.
  for (auto& s : slime_) {
    if (!s.IsHit(prect)) continue;
    const int result = s.HitAction(shadow, barrier, muteki);
    wind_action_ = s.wind_action_;
    aqua_action_ = s.aqua_action_;
    return result > 2 ? 2 : result;
  }
  return 0;
}

void Slime::removeInvisibleBuf(float px) {
  for (auto& s : slime_) s.removeInvisibleBuf(px);
}
void Slime::DistanceLimiter(float distance_limit) {
  for (auto& s : slime_) s.DistanceLimiter(distance_limit);
}
int Slime::CountActive() const {
  int n = 0;
  for (const auto& s : slime_) n += s.Status != SlimeBase::STATUS::NONE ? 1 : 0;
  return n;
}
