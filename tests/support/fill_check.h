#pragma once
// How many screens' worth of pixels one frame fills, read from the renderer's own statistic: the area of
// every colour-writing quad and mesh triangle, clipped to the viewport and scissor (depth-only mask
// shapes, clears and the copy of our target to the window are no fill). Software GL pays for each of
// them, so a screen is held to filling each pixel about twice at most. A tour stop calls it with its own
// way of running one frame.

#include <cstdint>

#include "platform/gfx/gfx.h"

namespace QvTest {

struct Fill {
  int64_t pixels = 0;  // filled in the frame
  int64_t area = 0;    // the frame's pixels
  double Screens() const { return area > 0 ? static_cast<double>(pixels) / static_cast<double>(area) : 0.0; }
};

// Runs `frame` (one frame, or a few: the fill is that of the last Render) with counting on.
template <class FrameFn>
Fill FillOf(FrameFn&& frame) {
  Platform::Gfx::SetFillCounting(true);
  frame();
  Fill f;
  f.pixels = Platform::Gfx::FilledPixels();
  Platform::Gfx::SetFillCounting(false);
  f.area = static_cast<int64_t>(Platform::Gfx::RenderWidth()) * Platform::Gfx::RenderHeight();
  return f;
}

}  // namespace QvTest
