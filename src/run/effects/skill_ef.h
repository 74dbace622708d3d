/*
 * Declares the state and entry points of the runner's effect animations. In SkillEF the Add calls
 * take a flag per slot and pass on that slot's drawing offset, Update takes the pause flag, and
 * Disp takes the camera and the runner's position. JumpEF keeps two bursts whose position is given
 * once, at the start, so its Disp needs the camera alone. Both classes are built from small
 * per-animation objects that share ownership of their atlas and player.
 */
#pragma once
// Ae animations that show the skills on the runner (SkillEF: eight slots switched each frame from the
// skill's queries, drawn around the body) and the two world-placed bursts of the super jump (JumpEF).

#include <array>
#include <cstdint>
#include <memory>

#include "data/ids/resource_id.h"
#include "framework/draw/graphic_types.h"
#include "platform/host/types.h"

namespace Qv {
// Forward declarations are enough here, because a shared_ptr member can hold a type that is still
// incomplete.
class AePlayer;
class Atlas;
}  // namespace Qv

class SkillEFBase {
 public:
  // FADE_TIME and FADE_FRAME describe the same fade: an alpha of 1.0 that loses 2.0 per second
  // reaches 0 after 0.5 s, so change them together.
  static constexpr float FADE_TIME = 0.5f;
  static constexpr float FADE_FRAME = 2.0f;  // alpha lost per second while fading
  enum class Status : int32_t { NONE = 0, ACTIVE = 1, FADEOUT = 2, ONESHOT = 3 };

  void Create(Id::Atlas atlas_id, Id::Ae ae_id, Qv::Flip flip);
  void Add(bool on, float xoffset, float yoffset);
  void AddOneShot(float xoffset, float yoffset);
  void Update(bool pause);
  void Disp(Platform::Vector2 camera, float px, float py);
  void Clear();
  void Delete();

  bool Ready() const;
  Status GetStatus() const { return status_; }
  float FadeAlpha() const { return fade_alpha_; }
  Qv::Flip GetFlip() const { return flip_; }
  const std::shared_ptr<Qv::AePlayer>& Ae() const { return ae_; }
  // Tests: a ready animation instead of the loaded one.
  void SetAnimation(std::shared_ptr<Qv::AePlayer> ae, Qv::Flip flip);

 private:
  std::shared_ptr<Qv::Atlas> atlas_;
  std::shared_ptr<Qv::AePlayer> ae_;
  Status status_ = Status::NONE;
  float fade_alpha_ = 1.0f;
  Qv::Flip flip_ = Qv::Flip::NORMAL;
  float xoffset_ = 0.0f, yoffset_ = 0.0f;
};

class SkillEF {
 public:
  // SLOT_COUNT must stay last: counting from 0, the eight names before it make it 8.
  enum Slot { BARRIER = 0, BOOST, GRAVITY, INVINCIBLE, COINUP, GLIDING, SLOW, SHADOW_ADD, SLOT_COUNT };

  void Create();
  bool Ready() const;
  void Update(bool pause);
  void Disp(Platform::Vector2 camera, float px, float py);
  void Clear();
  void Delete();
  void AddBarrier(bool on) { barrier_.Add(on, 0.0f, 0.0f); }
  void AddBoost(bool on) { boost_.Add(on, 0.0f, 0.0f); }
  void AddGravity(bool on) { gravity_.Add(on, 0.0f, 0.0f); }
  void AddInvincible(bool on) { invincible_.Add(on, 0.0f, 0.0f); }
  void AddCoinUp(bool on) { coinup_.Add(on, 0.0f, 128.0f); }
  void AddGliding(bool on, float xoffset, float yoffset) { gliding_.Add(on, xoffset, yoffset); }
  void AddSlow(bool on) { slow_.Add(on, 0.0f, 0.0f); }
  void AddShadowAdd() { shadow_add_.AddOneShot(0.0f, 128.0f); }

  SkillEFBase& Item(Slot slot);

 private:
  // In update and drawing order.
  SkillEFBase barrier_, boost_, gravity_, invincible_, coinup_, gliding_, slow_, shadow_add_;
};

class JumpEFBase {
 public:
  void Create(Id::Atlas atlas_id, Id::Ae ae_id);
  void AddStart(float x, float y);
  void Update(bool pause);
  void Disp(Platform::Vector2 camera);
  void DistanceLimiter(float distance_limit);
  void Clear();
  void Delete();

  bool Ready() const;
  bool Active() const;
  Platform::Vector2 Pos() const { return pos_; }
  void SetAnimation(std::shared_ptr<Qv::AePlayer> ae) { ae_ = std::move(ae); }

 private:
  std::shared_ptr<Qv::Atlas> atlas_;
  std::shared_ptr<Qv::AePlayer> ae_;
  Platform::Vector2 pos_;
};

class JumpEF {
 public:
  void Create();
  bool Ready() const { return superjump_.Ready() && sj_landing_.Ready(); }
  void AddStart(float x, float y) { superjump_.AddStart(x, y); }
  // Uses the AddStart of its own object, so a landing burst does not take the place of a take-off
  // burst that is still playing.
  void AddLanding(float x, float y) { sj_landing_.AddStart(x, y); }
  void Update(bool pause);
  void Disp(Platform::Vector2 camera);
  void DistanceLimiter(float distance_limit);
  void Clear();
  void Delete();

  JumpEFBase superjump_;
  JumpEFBase sj_landing_;
};
