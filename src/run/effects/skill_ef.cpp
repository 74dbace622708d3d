/*
 * Drives two families of run effects. Skill effects follow the runner: Add or AddOneShot sets a
 * status, Update moves it through fading to NONE, and Disp places the animation from the runner's
 * current position. Jump effects stay at the world point where they began, so they alone need
 * DistanceLimiter. SkillEF and JumpEF own the single effects and pass each call on to them; both
 * expect Create first, then Update and Disp every frame.
 */
#include "run/effects/skill_ef.h"

#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_atlas.h"
#include "framework/ae/ae_player.h"
#include "platform/host/clock.h"
#include "run/scene/run_draw.h"

// --- SkillEFBase ---

void SkillEFBase::Create(Id::Atlas atlas_id, Id::Ae ae_id, Qv::Flip flip) {
  atlas_ = Loader::Atlas::LoadAsync(atlas_id);
  ae_ = Loader::AePlayer::LoadAsync(ae_id, atlas_);
  flip_ = flip;
  // Whatever ran before is forgotten, so nothing is drawn until the next Add or AddOneShot.
  status_ = Status::NONE;
}

void SkillEFBase::SetAnimation(std::shared_ptr<Qv::AePlayer> ae, Qv::Flip flip) {
  ae_ = std::move(ae);
  flip_ = flip;
  status_ = Status::NONE;
}

bool SkillEFBase::Ready() const { return ae_ && ae_->Ready(); }

void SkillEFBase::Add(bool on, float xoffset, float yoffset) {
  if (!on) {
    // Only a held effect starts to fade here. Repeated off calls don't restart the fade, and a
    // one-shot is left to finish by itself.
    if (status_ == Status::ACTIVE) {
      status_ = Status::FADEOUT;
      fade_alpha_ = 1.0f;
    }
    return;
  }
  // Switching on during a fade cancels it: the player is still active, so it goes on from its
  // current frame, and Disp returns to full alpha.
  status_ = Status::ACTIVE;
  xoffset_ = xoffset;
  yoffset_ = yoffset;
  // If the animation isn't loaded yet, the status is set but nothing plays; a later Add call
  // starts it.
  if (Ready() && !ae_->Active) {  // a running effect keeps its frame
    ae_->Loop = true;
    ae_->SetLoopCount(0);
    ae_->Play();
  }
}

void SkillEFBase::AddOneShot(float xoffset, float yoffset) {
  status_ = Status::ONESHOT;
  xoffset_ = xoffset;
  yoffset_ = yoffset;
  if (Ready() && !ae_->Active) {
    ae_->SetLoopCount(2);
    ae_->Play();
  }
}

void SkillEFBase::Update(bool pause) {
  const bool active = ae_ && ae_->Active;
  switch (status_) {
    case Status::ACTIVE:
      if (active) ae_->Pause = pause;
      return;
    case Status::ONESHOT:
      if (!active) return;
      ae_->Pause = pause;
      // The end of the animation leads into the same fade as switching a held effect off, so a
      // one-shot doesn't vanish abruptly.
      if (ae_->EndFrame) {
        status_ = Status::FADEOUT;
        fade_alpha_ = 1.0f;
      }
      return;
    case Status::FADEOUT:
      if (active) ae_->Pause = pause;
      // Returning before the subtraction freezes the fade during a pause.
      if (pause) return;
      // Scaled by frame time, so the fade lasts equally long at any frame rate.
      fade_alpha_ -= FADE_FRAME * Platform::GetClock().DeltaTime();
      if (fade_alpha_ <= 0.0f) {
        status_ = Status::NONE;
        fade_alpha_ = 0.0f;
        // The player is stopped only now, since Disp needs it active to show the fade.
        if (ae_) ae_->Stop();
      }
      return;
    case Status::NONE:
      return;
  }
}

void SkillEFBase::Disp(Platform::Vector2 camera, float px, float py) {
  if (status_ == Status::NONE || !ae_ || !ae_->Active) return;
  // Built from the runner's position on each draw, so the effect needs no correction when world
  // coordinates are shifted.
  ae_->X = px - camera.x + xoffset_;
  ae_->Y = py - camera.y + yoffset_;
  // Full alpha is written back explicitly because the same player is reused after a fade has
  // lowered it.
  ae_->Alpha = status_ == Status::FADEOUT ? fade_alpha_ : 1.0f;
  ae_->Flip = flip_;
  RunDraw::Ae(*ae_);
}

void SkillEFBase::Clear() {
  // Ends the effect at once, with no fade, but keeps the animation loaded for the next Add; Delete
  // releases it.
  status_ = Status::NONE;
  if (ae_) ae_->Stop();
}

void SkillEFBase::Delete() {
  if (ae_) ae_->Delete();
  ae_.reset();
  atlas_.reset();
}

// --- SkillEF ---

void SkillEF::Create() {
  using A = Id::Atlas;
  using E = Id::Ae;
  barrier_.Create(A::Skill_Effect_BARRIER, E::Skill_Effect_BARRIER, Qv::Flip::NORMAL);
  boost_.Create(A::Skill_Effect_BOOST, E::Skill_Effect_BOOST, Qv::Flip::NORMAL);
  // Gravity is the one effect here created with a flip other than NORMAL.
  gravity_.Create(A::Skill_Effect_GRAVITY_R, E::Skill_Effect_GRAVITY_R, Qv::Flip::V);
  invincible_.Create(A::Skill_Effect_INVINCIBLE, E::Skill_Effect_INVINCIBLE, Qv::Flip::NORMAL);
  coinup_.Create(A::Skill_Effect_COIN_UP, E::Skill_Effect_COIN_UP, Qv::Flip::NORMAL);
  gliding_.Create(A::Skill_Effect_GLIDING, E::Skill_Effect_GLIDING, Qv::Flip::NORMAL);
  slow_.Create(A::Skill_Effect_SLOW, E::Skill_Effect_SLOW, Qv::Flip::NORMAL);
  shadow_add_.Create(A::Skill_Effect_SHADOW_ADD, E::Skill_Effect_SHADOW_ADD, Qv::Flip::NORMAL);
}

SkillEFBase& SkillEF::Item(Slot slot) {
  // The order must match the values of Slot, which index this array; the slot is not
  // range-checked.
  SkillEFBase* slots[] = {&barrier_, &boost_, &gravity_, &invincible_, &coinup_, &gliding_, &slow_, &shadow_add_};
  return *slots[slot];
}

bool SkillEF::Ready() const {
  // All eight must be loaded, so a single failed file keeps this false.
  for (const SkillEFBase* s : {&barrier_, &boost_, &gravity_, &invincible_, &coinup_, &gliding_, &slow_, &shadow_add_})
    if (!s->Ready()) return false;
  return true;
}

void SkillEF::Update(bool pause) {
  for (SkillEFBase* s : {&barrier_, &boost_, &gravity_, &invincible_, &coinup_, &gliding_, &slow_, &shadow_add_})
    s->Update(pause);
}

void SkillEF::Disp(Platform::Vector2 camera, float px, float py) {
  // The list order is also the draw order when several skills are active together.
  for (SkillEFBase* s : {&barrier_, &boost_, &gravity_, &invincible_, &coinup_, &gliding_, &slow_, &shadow_add_})
    s->Disp(camera, px, py);
}

void SkillEF::Clear() {
  for (SkillEFBase* s : {&barrier_, &boost_, &gravity_, &invincible_, &coinup_, &gliding_, &slow_, &shadow_add_})
    s->Clear();
}

void SkillEF::Delete() {
  for (SkillEFBase* s : {&barrier_, &boost_, &gravity_, &invincible_, &coinup_, &gliding_, &slow_, &shadow_add_})
    s->Delete();
}

// --- JumpEFBase / JumpEF ---

void JumpEFBase::Create(Id::Atlas atlas_id, Id::Ae ae_id) {
  atlas_ = Loader::Atlas::LoadAsync(atlas_id);
  ae_ = Loader::AePlayer::LoadAsync(ae_id, atlas_);
}

bool JumpEFBase::Ready() const { return ae_ && ae_->Ready(); }
bool JumpEFBase::Active() const { return ae_ && ae_->Active; }

void JumpEFBase::AddStart(float x, float y) {
  // Stored even when the animation isn't ready; a burst that can't start now is not queued for
  // later.
  pos_ = {x, y};
  if (!Ready()) return;
  ae_->SetLoopCount(1);
  ae_->Play();  // a running burst restarts at the new place
}

void JumpEFBase::Update(bool pause) {
  if (Active()) ae_->Pause = pause;
}

void JumpEFBase::Disp(Platform::Vector2 camera) {
  if (!Active()) return;
  ae_->X = pos_.x - camera.x;
  ae_->Y = pos_.y - camera.y;
  RunDraw::Ae(*ae_);
}

void JumpEFBase::DistanceLimiter(float distance_limit) {
  // An idle burst needs no shift, because AddStart sets a new position before playing.
  if (Active()) pos_.x -= distance_limit;
}

void JumpEFBase::Clear() {
  // Stops the burst but keeps the player and atlas, so AddStart can be used again without Create.
  if (ae_) ae_->Stop();
}

void JumpEFBase::Delete() {
  if (ae_) ae_->Delete();
  ae_.reset();
  atlas_.reset();
}

void JumpEF::Create() {
  superjump_.Create(Id::Atlas::Skill_Effect_S_JUMP, Id::Ae::Skill_Effect_S_JUMP);
  sj_landing_.Create(Id::Atlas::Skill_Effect_SJ_LANDING, Id::Ae::Skill_Effect_SJ_LANDING);
}

// The two bursts have separate players, so a landing can play while the jump's burst is still
// running.
void JumpEF::Update(bool pause) {
  superjump_.Update(pause);
  sj_landing_.Update(pause);
}

void JumpEF::Disp(Platform::Vector2 camera) {
  superjump_.Disp(camera);
  sj_landing_.Disp(camera);
}

void JumpEF::DistanceLimiter(float distance_limit) {
  superjump_.DistanceLimiter(distance_limit);
  sj_landing_.DistanceLimiter(distance_limit);
}

void JumpEF::Clear() {
  superjump_.Clear();
  sj_landing_.Clear();
}

void JumpEF::Delete() {
  superjump_.Delete();
  sj_landing_.Delete();
}
