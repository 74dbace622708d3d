/*
 * Sets a UI canvas's scale from the screen size, on attach or start and then from a per-frame
 * check. Both components share ScaleCanvas, which does nothing while the size is unchanged.
 */
#include "home/common/canvas_scaler.h"

#include <algorithm>

#include "platform/device/scroll_view.h"
#include "platform/host/host.h"

namespace {

constexpr float kRefW = 1920.0f;
constexpr float kRefH = 1080.0f;
constexpr float kRefAspect = 1.7777778f;

void ScaleCanvas(Platform::Component& self, int& w, int& h) {
  const int sw = Platform::Host::ScreenWidth();
  const int sh = Platform::Host::ScreenHeight();
  // The stored sizes start at -1, so the first call gets past this test on a real screen.
  if (sw == w && sh == h) return;
  w = sw;
  h = sh;
  if (auto* canvas = self.Owner() != nullptr ? self.Owner()->Attached<Platform::UiCanvas>() : nullptr)
    canvas->Scale = CanvasScaleFor(sw, sh);
}

}  // namespace

float CanvasMatchFor(int screen_w, int screen_h) {
  if (screen_h <= 0) return 0.0f;
  return static_cast<float>(screen_w) / static_cast<float>(screen_h) > kRefAspect ? 1.0f : 0.0f;
}

float CanvasScaleFor(int screen_w, int screen_h) {
  if (screen_w <= 0 || screen_h <= 0) return 1.0f;
  // A 2400 x 1080 screen is wider than the reference and gives 1080 / 1080 = 1; 1440 x 1080 is
  // narrower and gives 1440 / 1920 = 0.75.
  return CanvasMatchFor(screen_w, screen_h) >= 1.0f ? static_cast<float>(screen_h) / kRefH
                                                    : static_cast<float>(screen_w) / kRefW;
}

void CanvasScalerSetting::Start() {
  Apply();
}

void CanvasScalerSetting::Update() {
  Apply();
}

void CanvasScalerSetting::Apply() {
  match_ = CanvasMatchFor(Platform::Host::ScreenWidth(), Platform::Host::ScreenHeight());
  ScaleCanvas(*this, w_, h_);
}

void ScrollViewCanvas::OnAttach() {
  ScaleCanvas(*this, w_, h_);
}

void ScrollViewCanvas::Update() {
  ScaleCanvas(*this, w_, h_);
}
