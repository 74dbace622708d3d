/*
 * Keeps floor boxes in a fixed set of reusable slots. A caller takes a slot with getBuf and fills
 * it with Init; removeInvisibleBuf frees it once the runner has left it behind.
 */
#include "run/course/box.h"

#include "net/user/stage_data.h"
#include "run/scene/run_draw.h"
#include "run/scene/run_rect.h"

namespace {
// Floor sprite by lane: the bottom lane has its own top, the others share darker ones.
int LaneSprite(int lane) { return lane == 0 ? 2 : lane == 1 ? 1 : 0; }
}  // namespace

void Box::BoxBuf::Init(float x_, float y_, float w_, float h_) {
  x = x_;
  y = y_;
  w = w_;
  h = h_;
  width = w_ * 128.0f;
  height = h_ * 128.0f;
}

void Box::BoxBuf::Disp(Platform::Vector2 camera, const Qv::Atlas& atlas) const {
  if (h <= 0.0f) return;
  // A fractional size is rounded up when drawn: h = 2.5 gives three rows, though height is 320
  // pixels.
  for (int i = 0; static_cast<float>(i) < h; ++i) {
    for (int j = 0; static_cast<float>(j) < w; ++j) {
      const Qv::Rect tile{x - camera.x + 128.0f * static_cast<float>(j), y - camera.y + 128.0f * static_cast<float>(i),
                          128.0f, 128.0f};
      for (int k = 0; k < StageData::SLane; ++k) {
        // Each lane repeats the box 1280 higher in y, the same step colRect uses.
        const Qv::Rect lane{tile.X, tile.Y + 1280.0f * static_cast<float>(k), tile.W, tile.H};
        if (!RunRect::OnScreen(lane)) continue;
        RunDraw::Sprite(atlas.Item(LaneSprite(k)), lane, Qv::Attribute::NORMAL);
      }
    }
  }
}

void Box::Create() {
  boxbuf_ = {};
  lastbox = -1;
}

int Box::getBuf() {
  for (int i = 0; i < BOX_BUF_MAX; ++i) {
    if (boxbuf_[i].isActive) continue;
    // The slot is taken before it has a new size, so Init should follow at once; until then it
    // still holds the previous box's values.
    boxbuf_[i].isActive = true;
    lastbox = i;
    return i;
  }
  return -1;
}

void Box::Init(float x, float y, float w, float h, int i) {
  // Accepts the -1 that getBuf returns when every slot is taken, and does nothing.
  if (i < 0 || i >= BOX_BUF_MAX) return;
  boxbuf_[i].Init(x, y, w, h);
}

void Box::Disp(Platform::Vector2 camera, const Qv::Atlas* atlas) const {
  if (atlas == nullptr || !atlas->Ready()) return;
  for (const auto& b : boxbuf_) {
    if (b.isActive) b.Disp(camera, *atlas);
  }
}

void Box::removeInvisibleBuf(float px) {
  for (auto& b : boxbuf_) {
    // Compares the right edge: with px = 5000 and a width of 1280, the box goes once x is below
    // 2280.
    if (b.isActive && b.x < px - 1440.0f - b.width) b.isActive = false;
  }
}

void Box::Clear() {
  for (auto& b : boxbuf_) b.isActive = false;
}
