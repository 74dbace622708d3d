#include "run/shadow/shadow.h"

#include "run/scene/run_draw.h"
#include "run/status/player_status.h"

void Shadow::Create(TYPE type) {
  type_ = type;
  Clear();
}

void Shadow::AddShadow() {
  if (!IsAdd()) return;
  for (int k = 0; k < SHADOW_BUF_MAX; ++k) {
    if (shadowbuf_[k].isActive) continue;
    shadowbuf_[k].isActive = true;
    if (k > 0) {
      shadowbuf_[k]._p_prev = k - 1;
      shadowbuf_[k - 1]._p_nxt = k;
    }
    return;
  }
}

int Shadow::countShadow() const {
  int n = 0;
  for (const auto& s : shadowbuf_) n += s.isActive ? 1 : 0;
  return n;
}

bool Shadow::IsAdd() const { return countShadow() < PlayerStatus::ShadowLevel; }

int Shadow::SetSacrifice() {
  for (int k = 0; k < SHADOW_BUF_MAX; ++k) {
    ShadowBuf& s = shadowbuf_[k];
    if (!s.isActive || s._p_nxt != -1) continue;
    if (s._p_prev >= 0) shadowbuf_[s._p_prev]._p_nxt = -1;
    s = ShadowBuf{};
    return k;
  }
  return -1;
}

void Shadow::NewUpdate(const std::array<Platform::Vector2, 32>& pos_, float root_rotation) {
  for (int k = SHADOW_BUF_MAX - 1; k >= 1; --k) {
    if (!shadowbuf_[k].isActive) continue;
    shadowbuf_[k].x = pos_[k].x;
    shadowbuf_[k].y = pos_[k].y;
    shadowbuf_[k].rotation = shadowbuf_[k - 1].rotation;
  }
  if (shadowbuf_[0].isActive) {
    shadowbuf_[0].x = pos_[0].x;
    shadowbuf_[0].y = pos_[0].y;
    shadowbuf_[0].rotation = root_rotation;
  }
}

void Shadow::Clear() { shadowbuf_ = {}; }

int Sacrifice::AddSacrifice() {
  for (int k = 0; k < SACRIFICE_BUF_MAX; ++k) {
    if (sacrificebuf_[k].isActive) continue;
    sacrificebuf_[k].isActive = true;
    return k;
  }
  sacrificebuf_[0].isActive = true;
  return 0;
}

void Sacrifice::SetSacrificePos(int sh, float x, float y, float rot, float rot_max, float vup,
                                Platform::Vector2 vel) {
  if (sh < 0 || sh >= SACRIFICE_BUF_MAX) return;
  SacrificeBuf& s = sacrificebuf_[sh];
  s.x = x;
  s.y = y;
  s._rot = rot;
  s._rot_max = rot_max;
  s._vup = vup;
  s._vel = vel;
  s._b_pos = {x, y};
}

int Sacrifice::countSacrifice() const {
  int n = 0;
  for (const auto& s : sacrificebuf_) n += s.isActive ? 1 : 0;
  return n;
}

void Sacrifice::RotateSprite(const Qv::Atlas::Texture& tex, float x, float y, float w, float h, float r,
                             Qv::ColorEx col, bool invincible) {
  RunDraw::RotateSprite(tex, x, y, w, h, r, col, invincible);
}
