/*
 * Keeps the carried shadows in a fixed array where the index is the place in the line. AddShadow
 * takes the first free slot and Clear empties them all, so the live slots stay together from 0 up.
 */
#include "run/hunter/snatch_shadow.h"

#include "run/scene/run_draw.h"
#include "run/shadow/sacrifice.h"

namespace {
constexpr Qv::ColorEx kColor(uint8_t{255}, uint8_t{255}, uint8_t{255}, uint8_t{128});
}

void SnatchShadow::Create(TYPE type) {
  type_ = type;
  Clear();
}

void SnatchShadow::Clear() {
  for (auto& s : shadowbuf_) s = ShadowBuf{};
}

void SnatchShadow::AddShadow(float x, float y) {
  size_t slot = 0;  // all live: the first one is overwritten
  for (size_t k = 0; k < shadowbuf_.size(); ++k) {
    if (!shadowbuf_[k].isActive) {
      slot = k;
      break;
    }
  }
  shadowbuf_[slot] = {true, x, y};
}

void SnatchShadow::Update(bool pause, Platform::Vector2 pos_) {
  if (pause) return;
  // Goes from the back so that each slot copies the old position of the one before it; going
  // forward would put them all on one point. Stopping at 1 also keeps the unsigned k from
  // wrapping.
  for (size_t k = shadowbuf_.size() - 1; k >= 1; --k) {
    ShadowBuf& s = shadowbuf_[k];
    if (!s.isActive) continue;
    s.screen_x = shadowbuf_[k - 1].screen_x;
    s.screen_y = shadowbuf_[k - 1].screen_y;
  }
  if (shadowbuf_[0].isActive) {
    shadowbuf_[0].screen_x = pos_.x;
    shadowbuf_[0].screen_y = pos_.y;
  }
}

void SnatchShadow::Disp(const Qv::Atlas* atlas_) const {
  if (atlas_ == nullptr) return;
  // Backwards, so the head of the line is drawn last.
  for (int k = SHADOW_BUF_MAX - 1; k >= 0; --k) {
    const ShadowBuf& s = shadowbuf_[static_cast<size_t>(k)];
    if (!s.isActive) continue;
    if (type_ == TYPE::AXE) {
      Sacrifice::RotateSprite(atlas_->Item(0), s.screen_x, s.screen_y, 256.0f, 256.0f, 0.0f, kColor, false);
    } else {
      RunDraw::Sprite(atlas_->Item(0), s.screen_x, s.screen_y, 256.0f, 256.0f, kColor, Qv::Attribute::NORMAL);
    }
  }
}

int SnatchShadow::Count() const {
  int n = 0;
  for (const auto& s : shadowbuf_) n += s.isActive ? 1 : 0;
  return n;
}
