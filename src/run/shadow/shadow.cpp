/*
 * Keeps the shadows as a linked chain in an array and lays them along the body's trail.
 * AddShadow() grows the chain at its end, and both RemoveShadow() and SetSacrifice() shorten it
 * there. NewUpdate() passes the body's rotation down one slot per call, so each shadow repeats it
 * a little later than the one before; Disp() then draws the result.
 */
#include "run/shadow/shadow.h"

#include <algorithm>

#include "run/scene/run_draw.h"
#include "run/shadow/sacrifice.h"
#include "run/status/player_status.h"

namespace {

constexpr Qv::ColorEx kShadowColor(uint8_t{255}, uint8_t{255}, uint8_t{255}, uint8_t{128});

// A level of 40 gives 32 and a negative one gives 0, so the limit always fits the array.
int MaxShadows() { return std::clamp(PlayerStatus::ShadowLevel, 0, Shadow::SHADOW_BUF_MAX); }

}  // namespace

void Shadow::Reset(ShadowBuf& s) { s = ShadowBuf{}; }

void Shadow::Create(TYPE type) {
  type_ = type;
  Clear();
}

void Shadow::Clear() {
  for (auto& s : shadowbuf_) Reset(s);
}

int Shadow::countShadow() const {
  int n = 0;
  for (const auto& s : shadowbuf_)
    if (s.isActive && s._state == RunBodyState::SHADOW) ++n;
  return n;
}

bool Shadow::IsAdd() const { return countShadow() < MaxShadows(); }

void Shadow::AddShadow() {
  if (countShadow() >= MaxShadows()) return;
  for (int k = 0; k < SHADOW_BUF_MAX; ++k) {
    ShadowBuf& s = shadowbuf_[static_cast<size_t>(k)];
    if (s.isActive) continue;
    s.isActive = true;
    s._state = RunBodyState::SHADOW;
    if (k > 0) {
      // Only the tail is ever released, so the slots have no gaps and k - 1 is the live end of the
      // chain.
      s._p_prev = k - 1;
      shadowbuf_[static_cast<size_t>(k - 1)]._p_nxt = k;
    }
    return;
  }
}

// The tail is the live shadow with no next link. With slots 0 to 2 live, slot 2 is cleared, slot 1
// becomes the tail and 2 is returned; an empty chain gives -1.
int Shadow::ReleaseTail() {
  for (int k = 0; k < SHADOW_BUF_MAX; ++k) {
    ShadowBuf& s = shadowbuf_[static_cast<size_t>(k)];
    if (!s.isActive || s._state != RunBodyState::SHADOW || s._p_nxt != -1) continue;
    // Must come before Reset(), which wipes the link to the neighbour.
    if (s._p_prev >= 0) shadowbuf_[static_cast<size_t>(s._p_prev)]._p_nxt = -1;
    Reset(s);
    return k;
  }
  return -1;
}

void Shadow::RemoveShadow() { ReleaseTail(); }

int Shadow::SetSacrifice() { return ReleaseTail(); }

void Shadow::NewUpdate(std::span<const Platform::Vector2> pos_, float root_rotation) {
  // A trail that is too short leaves the whole chain where it was instead of reading past its end.
  if (pos_.size() < static_cast<size_t>(SHADOW_BUF_MAX)) return;
  // From the tail down, so each slot takes the angle its neighbour had before this update.
  for (int k = SHADOW_BUF_MAX - 1; k >= 1; --k) {
    ShadowBuf& s = shadowbuf_[static_cast<size_t>(k)];
    if (!s.isActive) continue;
    s.x = pos_[static_cast<size_t>(k)].x;
    s.y = pos_[static_cast<size_t>(k)].y;
    s.rotation = shadowbuf_[static_cast<size_t>(k - 1)].rotation;
  }
  ShadowBuf& first = shadowbuf_[0];
  if (first.isActive) {
    first.x = pos_[0].x;
    first.y = pos_[0].y;
    first.rotation = root_rotation;
  }
}

void Shadow::Disp(Platform::Vector2 camera, const Qv::Atlas* atlas_, bool gravityReversal) const {
  if (atlas_ == nullptr) return;
  const float h = gravityReversal ? -256.0f : 256.0f;
  // Drawn from the far end, so the shadow nearest the body ends up on top.
  for (int k = SHADOW_BUF_MAX - 1; k >= 0; --k) {
    const ShadowBuf& s = shadowbuf_[static_cast<size_t>(k)];
    if (!s.isActive) continue;
    const float sx = s.x - camera.x;
    const float sy = s.y - camera.y;
    if (type_ == TYPE::AXE) {
      // Mirroring the picture also reverses its turn, so the angle is negated to match the flipped
      // height.
      Sacrifice::RotateSprite(atlas_->Item(0), sx, sy, 256.0f, h, gravityReversal ? -s.rotation : s.rotation,
                              kShadowColor, false);
    } else {
      // Here rotation holds a sprite number: 3.0 draws atlas item 3 without turning it.
      RunDraw::Sprite(atlas_->Item(static_cast<int>(s.rotation)), sx, sy, 256.0f, h, kShadowColor,
                      Qv::Attribute::NORMAL);
    }
  }
}

void Shadow::PataPataSprite(const Qv::Atlas::Texture& tex, float x, float y, float w, float h, Qv::ColorEx col) {
  RunDraw::Sprite(tex, x, y, w, h, col, Qv::Attribute::NORMAL);
}

void Shadow::ShiftX(float dx) {
  for (auto& s : shadowbuf_) s.x -= dx;
}
