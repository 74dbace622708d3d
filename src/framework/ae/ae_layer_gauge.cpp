/*
 * Draws part of a picture according to a rate from 0 to 1, as a bar or as a circular sweep. Both
 * kinds clamp the rate when it is set, and fit pos_ to the sprite before using it, since all later
 * geometry starts from that quad. The bar shortens the quad together with its texture coordinates;
 * the circle leaves the sprite whole and draws it through a mask.
 */
#include "framework/ae/ae_layer_gauge.h"

#include <cmath>

#include "framework/ae/ae_player.h"
#include "framework/util/math.h"
#include "framework/draw/sprite.h"

namespace QvUtil {

using Qv::Position4;

namespace {
float Clamp01(float r) {
  if (!(r > 0)) return 0;  // also NaN
  return r > 1 ? 1 : r;
}
}  // namespace

void AeLayerGauge::SetRate(float r) {
  rate_ = Clamp01(r);
}

// Corners 0 and 3 are one horizontal end, 1 and 2 the other; 0 and 1 are one vertical end, 2 and 3
// the other. Quad and uv lose the same fraction, so the picture is not squeezed: X from 10 to 110
// at r 0.25 ends at 35, or starts at 85 when reversed.
void AeLayerGauge::Cut(Position4& p, Position4& uv, float r, int direction, bool reverse) {
  if (direction == 0 && !reverse) {
    p.X1 = p.X2 = p.X0 + (p.X2 - p.X0) * r;
    uv.X1 = uv.X2 = uv.X0 + (uv.X2 - uv.X0) * r;
  } else if (direction == 0) {
    p.X0 = p.X3 = p.X1 - (p.X1 - p.X0) * r;
    uv.X0 = uv.X3 = uv.X1 - (uv.X1 - uv.X0) * r;
  } else if (direction == 1 && !reverse) {
    p.Y2 = p.Y3 = p.Y0 + (p.Y3 - p.Y0) * r;
    uv.Y2 = uv.Y3 = uv.Y0 + (uv.Y3 - uv.Y0) * r;
  } else if (direction == 1) {
    p.Y0 = p.Y1 = p.Y3 - (p.Y3 - p.Y0) * r;
    uv.Y0 = uv.Y1 = uv.Y3 - (uv.Y3 - uv.Y0) * r;
  }
}

void AeLayerGauge::Disp(Qv::AePlayer& player, const Qv::AeFrameData& record) {
  const Qv::Atlas::Texture* spr = Tex.Get();
  if (!spr) return;
  SetPosAtlas(player, record, *spr);
  // A copy, because Cut writes to it and the atlas entry must keep its full coordinates.
  Position4 uv = spr->Uv;
  Cut(pos_, uv, rate_, Direction, IsReverse);
  Qv::Sprite::Disp(*spr, pos_, uv, LayerColor(player, record), Qv::AeAttr(record));
}

void AeLayerGaugeCircle::SetRate(float r) {
  rate_ = Clamp01(r);
}

Position4 AeLayerGaugeCircle::BasePosCalc(float len, float rate) const {
  // ComputeQuarters passes rates below 0 and above 1; they become an empty and a full quarter. At
  // 0 the last three points coincide, so the shape has no area.
  const double a = Clamp01(rate);
  const double q = Qv::Math::PI / 4, h = Qv::Math::PI / 2;
  if (!IsReverse)
    return Position4(0, 0, len, 0, static_cast<float>(len * std::cos(a * q)),
                     static_cast<float>(len * std::sin(a * q)), static_cast<float>(len * std::cos(a * h)),
                     static_cast<float>(len * std::sin(a * h)));
  return Position4(0, 0, static_cast<float>(len * std::sin(a * h)), static_cast<float>(len * std::cos(a * h)),
                   static_cast<float>(len * std::sin(a * q)), static_cast<float>(len * std::cos(a * q)), 0,
                   len);
}

namespace {
// Turns a quarter shape's corners (x, y) into a quadrant around c: (sx * pick(x, y), ...).
Position4 Turn(const Position4& s, float cx, float cy, int mode) {
  // With Y upwards, each forward quarter starts where the one before it ends: top, right, bottom,
  // left. The reversed shape starts on the other axis and so runs the opposite way.
  auto f = [&](float x, float y, float& ox, float& oy) {
    switch (mode) {
      case 0:  // right-top: (y, x)
        ox = cx + y, oy = cy + x;
        break;
      case 1:  // right-bottom: (x, -y)
        ox = cx + x, oy = cy - y;
        break;
      case 2:  // left-bottom: (-y, -x)
        ox = cx - y, oy = cy - x;
        break;
      default:  // left-top: (-x, y)
        ox = cx - x, oy = cy + y;
        break;
    }
  };
  Position4 o;
  f(s.X0, s.Y0, o.X0, o.Y0);
  f(s.X1, s.Y1, o.X1, o.Y1);
  f(s.X2, s.Y2, o.X2, o.Y2);
  f(s.X3, s.Y3, o.X3, o.Y3);
  return o;
}
}  // namespace

void AeLayerGaugeCircle::ComputeQuarters() {
  const float cx = pos_.X0 + (pos_.X1 - pos_.X0) / 2;
  const float cy = pos_.Y0 + (pos_.Y3 - pos_.Y0) / 2;
  // Centre to corner 2. For a square 100 wide this is about 70.7, which puts a full quarter's
  // bisector point on the square's corner.
  const float L = std::sqrt((pos_.X2 - cx) * (pos_.X2 - cx) + (pos_.Y2 - cy) * (pos_.Y2 - cy));
  // One unit per quarter: rate 0.625 gives 2.5, so two quarters are full, the third is half and
  // the fourth gets -0.5, clamped to empty.
  const float q = rate_ * 4;
  if (!IsReverse) {
    pos_rt = Turn(BasePosCalc(L, q), cx, cy, 0);
    pos_rb = Turn(BasePosCalc(L, q - 1), cx, cy, 1);
    pos_lb = Turn(BasePosCalc(L, q - 2), cx, cy, 2);
    pos_lt = Turn(BasePosCalc(L, q - 3), cx, cy, 3);
  } else {
    pos_lt = Turn(BasePosCalc(L, q), cx, cy, 3);
    pos_lb = Turn(BasePosCalc(L, q - 1), cx, cy, 2);
    pos_rb = Turn(BasePosCalc(L, q - 2), cx, cy, 1);
    pos_rt = Turn(BasePosCalc(L, q - 3), cx, cy, 0);
  }
}

void AeLayerGaugeCircle::Disp(Qv::AePlayer& player, const Qv::AeFrameData& record) {
  const Qv::Atlas::Texture* spr = Tex.Get();
  if (!spr) return;
  SetPosAtlas(player, record, *spr);
  const Qv::ColorEx col = LayerColor(player, record);
  const Qv::Attribute attr = Qv::AeAttr(record);
  // Nothing is hidden at full rate, so the mask is not needed.
  if (rate_ >= 1) {
    Qv::Sprite::Disp(*spr, pos_, col, attr);
    return;
  }
  ComputeQuarters();
  // The framework's depth-buffer mask (no stencil).
  Qv::AeDrawKeeper::Keep(mask_);
  mask_->Start();
  mask_->Clear();
  if (const Qv::Atlas::Texture* m = mask_tex_.Get()) {
    mask_->Disp(*m, pos_rt, false);
    mask_->Disp(*m, pos_rb, false);
    mask_->Disp(*m, pos_lb, false);
    mask_->Disp(*m, pos_lt, false);
  }
  Qv::Sprite::Disp(*spr, pos_, col, attr);
  mask_->End();
}

}  // namespace QvUtil
