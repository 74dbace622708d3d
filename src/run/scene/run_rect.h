#pragma once
// Rectangle rules of the run: strict overlap (rectangles that only touch do not overlap) and the
// screen area around the camera that drawing culls against.

#include "framework/draw/rect.h"

namespace RunRect {

constexpr Qv::Rect SCREEN{-1440.0f, -810.0f, 2880.0f, 1620.0f};

constexpr bool Overlap(const Qv::Rect& a, const Qv::Rect& b) {
  return a.X + a.W > b.X && a.X < b.X + b.W && a.Y + a.H > b.Y && a.Y < b.Y + b.H;
}

constexpr bool OnScreen(const Qv::Rect& r) { return Overlap(r, SCREEN); }

}  // namespace RunRect
