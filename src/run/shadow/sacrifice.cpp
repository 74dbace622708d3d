/*
 * Moves and draws a fixed pool of falling clones. AddSacrifice() claims a slot and
 * SetSacrificePos() must then give it a place and motion; updateAll() steps the live ones until
 * they drop far below the player, which frees their slots.
 */
#include "run/shadow/sacrifice.h"

#include <algorithm>

#include "run/scene/main_game.h"
#include "run/scene/run_draw.h"
#include "run/scene/run_rect.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;  // a clone moves one fixed step per call, whatever the frame rate
constexpr Qv::ColorEx kCloneColor(uint8_t{255}, uint8_t{255}, uint8_t{255}, uint8_t{128});

}  // namespace

void Sacrifice::Create() { Clear(); }

void Sacrifice::Clear() {
  for (auto& s : sacrificebuf_) s = SacrificeBuf{};
}

int Sacrifice::AddSacrifice() {
  int slot = 0;  // all busy: the first slot starts again at the new place
  for (int k = 0; k < SACRIFICE_BUF_MAX; ++k) {
    if (!sacrificebuf_[static_cast<size_t>(k)].isActive) {
      slot = k;
      break;
    }
  }
  // Position and speed are still those of the slot's last use until SetSacrificePos() is called
  // with the returned number.
  SacrificeBuf& s = sacrificebuf_[static_cast<size_t>(slot)];
  s.isActive = true;
  s._state = RunBodyState::SACRIFICE;
  return slot;
}

void Sacrifice::SetSacrificePos(int sh, float x, float y, float rot, float rot_max, float vup,
                                Platform::Vector2 vel) {
  if (sh < 0 || sh >= SACRIFICE_BUF_MAX) return;
  SacrificeBuf& s = sacrificebuf_[static_cast<size_t>(sh)];
  s.x = x;
  s.y = y;
  s._rot = rot;
  s._rot_max = rot_max;
  s._vup = vup;
  s._vel = vel;
}

void Sacrifice::updateAll(float player_y) {
  // Stored before the loop because Update() measures the fall limit from it.
  player_y_ = player_y;
  for (auto& s : sacrificebuf_)
    if (s.isActive) Update(s);
}

void Sacrifice::Update(SacrificeBuf& s) const {
  if (!s.isActive || s._state != RunBodyState::SACRIFICE) return;
  // _rot counts turns per second: a value of 2 adds 12 degrees a step.
  s.rotation += s._rot * 360.0f * kStep;
  // _vup is already per step, so unlike _vel.x it is not scaled by kStep. From 10 it takes 20
  // steps to reach the limit of -18.
  s._vup = std::max(s._vup - 1.4f, -18.0f);
  s.y += s._vup;
  s._vel.y = s._vup;
  s.x += s._vel.x * kStep;
  // With the player at y = 200 the slot is freed once the clone is below -880.
  if (s.y < player_y_ - 1080.0f) s.isActive = false;
}

void Sacrifice::Disp(Platform::Vector2 camera, const Qv::Atlas* atlas_, TYPE) const {
  if (atlas_ == nullptr) return;
  // Runs downwards so that lower slots are drawn on top.
  for (int k = SACRIFICE_BUF_MAX - 1; k >= 0; --k) {
    const SacrificeBuf& s = sacrificebuf_[static_cast<size_t>(k)];
    if (!s.isActive) continue;
    const float sx = s.x - camera.x;
    const float sy = s.y - camera.y;
    if (!RunRect::Overlap({sx - 128.0f, sy - 128.0f, 256.0f, 256.0f}, MainGame::GetScreenRect())) continue;
    RotateSprite(atlas_->Item(0), sx, sy, 256.0f, 256.0f, s.rotation, kCloneColor, false);
  }
}

int Sacrifice::countSacrifice() const {
  return static_cast<int>(std::count_if(sacrificebuf_.begin(), sacrificebuf_.end(), [](const SacrificeBuf& s) {
    return s.isActive && s._state == RunBodyState::SACRIFICE;
  }));
}

// A positive dx moves the clones left. Free slots are skipped, as they get a new position when
// they are next placed.
void Sacrifice::ShiftX(float dx) {
  for (auto& s : sacrificebuf_) {
    if (!s.isActive) continue;
    s.x -= dx;
    s._b_pos.x -= dx;
  }
}

void Sacrifice::RotateSprite(const Qv::Atlas::Texture& tex, float x, float y, float w, float h, float r,
                             Qv::ColorEx col, bool invincible) {
  RunDraw::RotateSprite(tex, x, y, w, h, r, col, invincible);
}
