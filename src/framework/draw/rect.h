#pragma once
// Axis-aligned rectangle in virtual pixels; (X, Y) is the lower-left corner since y grows upward.

#include "platform/host/types.h"

namespace Qv {

struct Rect {
  float X = 0.0f;
  float Y = 0.0f;
  float W = 0.0f;
  float H = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : X(x), Y(y), W(w), H(h) {}
  constexpr Rect(const Platform::RectF& r) : X(r.x), Y(r.y), W(r.w), H(r.h) {}
  constexpr operator Platform::RectF() const { return Platform::RectF{X, Y, W, H}; }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace Qv
