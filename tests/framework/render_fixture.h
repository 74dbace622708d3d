#pragma once
// Shared set-up of the drawing tests: a hidden offscreen window with a GL ES 3 context, the drawing
// facade initialised for a given physical size, one frame stepped by hand, and pixel read-back.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/draw/graphic.h"
#include "framework/draw/offscreen.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"

namespace QvTest {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

class RenderTest : public ::testing::Test {
 protected:
  // Physical size of the screen for the whole test (before the facade is brought up).
  void Bring(int w = 1920, int h = 1080) {
    if (!Platform::Host::Initialized()) {
      Platform::HostConfig config;
      config.width = w;
      config.height = h;
      config.hidden = true;
      config.vsync = false;
      ASSERT_TRUE(Platform::Host::Init(config)) << Platform::Host::Error();
    }
    Platform::Host::SetScreenSize(w, h);
    // These tests read the pixels of every frame they draw.
    Platform::Host::SetPictureFramesOnly(false);
    if (Qv::Graphic::Initialized()) Qv::Graphic::OnDestroy();
    Qv::Graphic::Init();
    ASSERT_TRUE(Platform::Gfx::Ready());
    Qv::Offscreen::Init();
    w_ = w;
    h_ = h;
  }

  // A window made at exactly this size (a headless window may not follow a later resize, and the
  // host reads the window itself).
  void BringFreshWindow(int w, int h) {
    if (Qv::Graphic::Initialized()) Qv::Graphic::OnDestroy();
    if (Platform::Host::Initialized()) Platform::Host::Shutdown();
    Bring(w, h);
  }

  void TearDown() override {
    Platform::Gfx::SetBatchRecording(false);
    if (Qv::Graphic::Initialized()) Qv::Graphic::OnDestroy();
  }

  // Start of a frame: lists emptied, pools rewound.
  void BeginFrame() { Qv::Graphic::Update(); }
  // End of a frame: bars, text relayout, render, read back.
  void EndFrame(bool bars = true) {
    if (bars) Qv::Offscreen::Update();
    Qv::Graphic::UpdateAfter();
    Platform::Gfx::RenderAt(w_, h_);
    int w = 0, h = 0;
    ASSERT_TRUE(Platform::Gfx::ReadPixels(pixels_, w, h));
    ASSERT_EQ(w, w_);
    ASSERT_EQ(h, h_);
  }

  // Pixel at physical (x, y), y counted from the top row.
  Rgba At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * w_ + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
  }
  // Pixel under virtual point (vx, vy) (y up), for screens where one unit is one pixel.
  Rgba AtVirtual(float vx, float vy) const {
    const float sx = w_ / Qv::Graphic::ScreenW, sy = h_ / Qv::Graphic::ScreenH;
    const int x = static_cast<int>((vx + Qv::Graphic::ScreenW / 2) * sx);
    const int y = static_cast<int>((Qv::Graphic::ScreenH / 2 - vy) * sy);
    return At(x, y);
  }

  static ::testing::AssertionResult Near(Rgba got, Rgba want, int tol) {
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
        std::abs(got.b - want.b) <= tol) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want ("
                                         << want.r << "," << want.g << "," << want.b << ") tol " << tol;
  }

  // A w x h texture of one colour (RGBA bytes).
  static Qv::TexturePtr Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = r;
      px[i + 1] = g;
      px[i + 2] = b;
      px[i + 3] = a;
    }
    auto t = Platform::Texture::FromRgba(w, h, px);
    if (t) t->SetLinearFilter(false);
    return t;
  }

  int w_ = 1920, h_ = 1080;
  std::vector<uint8_t> pixels_;
};

}  // namespace QvTest
