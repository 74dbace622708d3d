#pragma once
// Fingers where a player would put them. Layouts are in virtual points of the 1920 x 1080 design screen
// (origin at the centre, y up); touches go in as pixels of the headless screen, whatever its size.

#include "framework/input/touch.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "tools/content/ui_content.h"

namespace QvTest {

// No finger down, no touch left over from the last test, and the game's touch switched on.
inline void ResetTouch() {
  Platform::Input::Shutdown();
  Platform::Input::Init();
  Qv::Touch::Reset();
  Qv::Touch::Enable = true;
}

// A virtual point to the screen's pixels.
inline float ScreenX(float vx) {
  const float scale = static_cast<float>(Platform::Host::ScreenWidth()) / 1920.0f;
  return (vx + 960.0f) * scale;
}
inline float ScreenY(float vy) {
  const float scale = static_cast<float>(Platform::Host::ScreenHeight()) / 1080.0f;
  return (vy + 540.0f) * scale;
}

// A tap at a virtual point: down, `frame()`, up, `frame()` (a tap is seen in the frame of the release).
template <class FrameFn>
void TapAt(float vx, float vy, FrameFn&& frame) {
  const float x = ScreenX(vx), y = ScreenY(vy);
  Platform::Input::InjectDown(1, x, y);
  frame();
  Platform::Input::InjectUp(1, x, y);
  frame();
}
template <class FrameFn>
void Tap(const UiContent::Box& b, FrameFn&& frame) {
  TapAt(b.CenterX(), b.CenterY(), frame);
}

}  // namespace QvTest
