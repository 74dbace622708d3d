/*
 * Plays hit effects from fixed pools, one pool per kind, with a position array that shares the
 * player's index. Add claims an idle player and starts it, Disp places it relative to the camera,
 * and the slot is free again when the player's Active flag drops. No separate list of running
 * effects is kept, so Active is the only record of what is in use.
 */
#include "run/effects/in_game_ef.h"

#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_atlas.h"
#include "framework/ae/ae_player.h"
#include "run/scene/run_draw.h"

void InGameEF::Create() {
  atlas_ = Loader::Atlas::LoadAsync(Id::Atlas::InGameEF);
  for (int i = 0; i < EF_MAX; ++i) {
    // Each slot needs its own player because frame, pause and position differ per effect; the
    // atlas is shared by them all.
    fire_ae_[static_cast<size_t>(i)] = Loader::AePlayer::LoadAsync(Id::Ae::EfFire, atlas_, true);
    normal_ae_[static_cast<size_t>(i)] = Loader::AePlayer::LoadAsync(Id::Ae::EfNormal, atlas_, true);
    water_ae_[static_cast<size_t>(i)] = Loader::AePlayer::LoadAsync(Id::Ae::EfWater, atlas_, true);
  }
  fire_pos_ = normal_pos_ = water_pos_ = {};
}

bool InGameEF::Ready() const {
  for (const Players* p : {&fire_ae_, &normal_ae_, &water_ae_})
    for (const auto& ae : *p)
      if (!ae || !ae->Ready()) return false;
  return true;
}

InGameEF::Players& InGameEF::PlayersOf(Kind kind) {
  return kind == Kind::FIRE ? fire_ae_ : kind == Kind::NORMAL ? normal_ae_ : water_ae_;
}
const InGameEF::Players& InGameEF::PlayersOf(Kind kind) const {
  return kind == Kind::FIRE ? fire_ae_ : kind == Kind::NORMAL ? normal_ae_ : water_ae_;
}
InGameEF::Positions& InGameEF::PositionsOf(Kind kind) {
  return kind == Kind::FIRE ? fire_pos_ : kind == Kind::NORMAL ? normal_pos_ : water_pos_;
}
const InGameEF::Positions& InGameEF::PositionsOf(Kind kind) const {
  return kind == Kind::FIRE ? fire_pos_ : kind == Kind::NORMAL ? normal_pos_ : water_pos_;
}

void InGameEF::SetAnimation(Kind kind, int slot, std::shared_ptr<Qv::AePlayer> ae) {
  PlayersOf(kind)[static_cast<size_t>(slot)] = std::move(ae);
}

void InGameEF::Add(Kind kind, float x, float y) {
  Players& players = PlayersOf(kind);
  for (size_t i = 0; i < players.size(); ++i) {
    Qv::AePlayer* ae = players[i].get();
    // Skips slots that can't start now; if none is left, the request is dropped without disturbing
    // running effects.
    if (ae == nullptr || !ae->Ready() || ae->Active) continue;
    // Must use the player's own index, since Disp and DistanceLimiter pair the two arrays by it.
    PositionsOf(kind)[i] = {x, y};
    ae->SetLoopCount(1);
    ae->Play();
    return;
  }
}

void InGameEF::Update(bool pause) {
  for (Players* p : {&fire_ae_, &normal_ae_, &water_ae_})
    for (auto& ae : *p)
      if (ae && ae->Active) ae->Pause = pause;
}

void InGameEF::Disp(Platform::Vector2 camera) {
  // Slots are the outer loop, so water in slot 0 is drawn before fire in slot 1.
  for (size_t i = 0; i < static_cast<size_t>(EF_MAX); ++i) {
    for (Kind kind : {Kind::FIRE, Kind::NORMAL, Kind::WATER}) {
      Qv::AePlayer* ae = PlayersOf(kind)[i].get();
      if (ae == nullptr || !ae->Active) continue;
      const Platform::Vector2 p = PositionsOf(kind)[i];
      // Recomputed on every draw, because the stored position is in world units and the camera
      // moves.
      ae->X = p.x - camera.x;
      ae->Y = p.y - camera.y;
      RunDraw::Ae(*ae);
    }
  }
}

void InGameEF::DistanceLimiter(float distance_limit) {
  for (Kind kind : {Kind::FIRE, Kind::NORMAL, Kind::WATER}) {
    for (size_t i = 0; i < static_cast<size_t>(EF_MAX); ++i) {
      const Qv::AePlayer* ae = PlayersOf(kind)[i].get();
      // Shifts running effects back when world coordinates are lowered: x = 10200 with a limit of
      // 10000 becomes 200. The camera has to drop by the same amount or the effect jumps on
      // screen. Idle slots need no shift, as Add overwrites their position.
      if (ae != nullptr && ae->Active) PositionsOf(kind)[i].x -= distance_limit;
    }
  }
}

int InGameEF::ActiveCount(Kind kind) const {
  int n = 0;
  for (const auto& ae : PlayersOf(kind)) n += ae && ae->Active ? 1 : 0;
  return n;
}

// The slot isn't checked; it must be from 0 to EF_MAX - 1.
Platform::Vector2 InGameEF::Position(Kind kind, int slot) const { return PositionsOf(kind)[static_cast<size_t>(slot)]; }

void InGameEF::Delete() {
  for (Players* p : {&fire_ae_, &normal_ae_, &water_ae_})
    for (auto& ae : *p) {
      // The player is told to delete its contents before this reference goes, as other holders of
      // the shared pointer may keep the object alive.
      if (ae) ae->Delete();
      ae.reset();
    }
  atlas_.reset();
}
