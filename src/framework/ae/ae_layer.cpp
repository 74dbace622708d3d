/*
 * Holds what the Ae layers share: placing a record's unit box as a quad, fading colours by the
 * player's Alpha and testing touches against the last placed quad. A layer has to be placed before
 * its queries can match the picture. With a probe installed, the queries also report their area to
 * it. The keeper holds owners of queued draw requests until its first use in a later frame.
 */
#include "framework/ae/ae_layer.h"

#include <algorithm>
#include <cmath>

#include "framework/ae/ae_player.h"
#include "framework/draw/draw_probe.h"
#include "framework/draw/graphic.h"
#include "framework/input/touch.h"

namespace Qv {

void AeDrawKeeper::Keep(std::shared_ptr<const void> owner) {
  // Lists of earlier frames are already emptied (Graphic::Update runs before any task queues).
  if (Graphic::FrameNo() != frame_) {
    kept_.clear();
    frame_ = Graphic::FrameNo();
  }
  // clear leaves the capacity alone, so this reservation is made only once.
  if (kept_.capacity() == 0) kept_.reserve(64);
  kept_.push_back(std::move(owner));
}

void AeDrawKeeper::Queue(const std::shared_ptr<DrawObject>& request) {
  // Ownership is taken before the request enters a draw list, so the list does not hold a pointer
  // without an owner.
  Keep(request);
  request->Disp();
}

namespace {
// A layer's query goes to the probe with the layer as its owner (the area query inside is not told again).
template <class F>
bool Probed(const AeLayer* layer, F query) {
  DrawProbe* sink = DrawProbe::Sink;
  if (Touch::Enable) {
    // Corner 0 is not always top left: a mirrored quad has X1 left of X0. Minimum and maximum over
    // the four corners give the bounding box in any orientation.
    const Position4 q = layer->Pos();
    sink->TouchArea(layer, std::min({q.X0, q.X1, q.X2, q.X3}), std::min({q.Y0, q.Y1, q.Y2, q.Y3}),
                    std::max({q.X0, q.X1, q.X2, q.X3}), std::max({q.Y0, q.Y1, q.Y2, q.Y3}));
  }
  DrawProbe::Sink = nullptr;
  const bool hit = query();
  DrawProbe::Sink = sink;
  return hit;
}
}  // namespace

// 255 times 0.5 is 127.5 and becomes 127; 200 times 2 is 400 and is held at 255. The range tests
// come before the cast because converting a float that does not fit the byte is undefined.
uint8_t AeScaleAlpha(uint8_t alpha, float factor) {
  const float v = static_cast<float>(alpha) * factor;
  if (!(v > 0.0f)) return 0;  // also NaN
  if (v >= 255.0f) return 255;
  return static_cast<uint8_t>(v);
}

ColorEx AeLayer::LayerColor(const AePlayer& player, const AeFrameData& record) {
  ColorEx c = record.Color;
  c.SetA(AeScaleAlpha(c.A(), player.Alpha));
  return c;
}

// Mirroring negates the origin and the axes but not the player's position, so the picture flips
// about the player's point. With px 100, ox 20 and ax 50, the edges at 120 and 170 move to 80 and
// 30 under Flip::H.
AeLayer::Frame2d AeLayer::Place(const AePlayer& player, const AeFrameData& r) {
  Frame2d f{player.X, player.Y, r.WX, r.WY, r.XX, r.XY, r.YX, r.YY};
  switch (player.Flip) {
    case Flip::H:
      f.ox = -f.ox, f.ax = -f.ax, f.bx = -f.bx;
      break;
    case Flip::V:
      f.oy = -f.oy, f.ay = -f.ay, f.by = -f.by;
      break;
    case Flip::HV:
      f.ox = -f.ox, f.ax = -f.ax, f.bx = -f.bx;
      f.oy = -f.oy, f.ay = -f.ay, f.by = -f.by;
      break;
    default:
      break;
  }
  return f;
}

static bool FlipKnown(const AePlayer& player) {
  const int f = static_cast<int>(player.Flip);
  return f >= 0 && f <= 3;
}

void AeLayer::SetPosNormal(const AePlayer& player, const AeFrameData& record) {
  if (!FlipKnown(player)) return;  // an unknown mirroring leaves the quad as it was
  const Frame2d f = Place(player, record);
  // The corners run round the box from (0,0) by (1,0) and (1,1) to (0,1). W, H and the nested
  // player's centring rely on this order.
  pos_ = Position4(f.AtX(0, 0), f.AtY(0, 0), f.AtX(1, 0), f.AtY(1, 0), f.AtX(1, 1), f.AtY(1, 1), f.AtX(0, 1),
                   f.AtY(0, 1));
}

bool AeLayer::Tap() const {
  // Active is tested first, so an inactive layer answers false and reports no area to the probe.
  // The other five queries follow the same pattern.
  if (DrawProbe::Sink != nullptr) [[unlikely]]
    return Active && Probed(this, [this] { return Touch::CheckTap(pos_, 0); });
  return Active && Touch::CheckTap(pos_, 0);
}
bool AeLayer::Push() const {
  if (DrawProbe::Sink != nullptr) [[unlikely]]
    return Active && Probed(this, [this] { return Touch::CheckPush(pos_, 0); });
  return Active && Touch::CheckPush(pos_, 0);
}
bool AeLayer::Edge() const {
  if (DrawProbe::Sink != nullptr) [[unlikely]]
    return Active && Probed(this, [this] { return Touch::CheckEdge(pos_, 0); });
  return Active && Touch::CheckEdge(pos_, 0);
}
bool AeLayer::LongTap() const {
  if (DrawProbe::Sink != nullptr) [[unlikely]]
    return Active && Probed(this, [this] { return Touch::CheckLongTap(pos_, 0); });
  return Active && Touch::CheckLongTap(pos_, 0);
}
bool AeLayer::Flick() const {
  if (DrawProbe::Sink != nullptr) [[unlikely]]
    return Active && Probed(this, [this] { return Touch::CheckFlick(pos_, 0); });
  return Active && Touch::CheckFlick(pos_, 0);
}
bool AeLayer::Drag() const {
  if (DrawProbe::Sink != nullptr) [[unlikely]]
    return Active && Probed(this, [this] { return Touch::CheckDrag(pos_, 0); });
  return Active && Touch::CheckDrag(pos_, 0);
}

}  // namespace Qv
