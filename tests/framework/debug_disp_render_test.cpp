#include <gtest/gtest.h>

#include <vector>

#include "framework/debug/debug_disp.h"
#include "framework/core/sys.h"
#include "support/headless.h"

namespace {

// Counts near-white pixels in a box of the frame (rows top first).
int WhiteIn(const std::vector<uint8_t>& rgba, int w, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++n;
    }
  }
  return n;
}

TEST(DebugDispRender, OverlayTextDrawsInTheTopLeftCorner) {
#if !defined(QV_DEVELOP)
  GTEST_SKIP() << "the overlay exists only in development builds";
#endif
  ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
  QvTest::ResetWorld();
  Platform::Scenes::Register("_Start_", [] { Platform::GameObject::Create("_Start_"); });
  Platform::Scenes::LoadNow("_Start_");
  Qv::Sys::Create();
  std::vector<uint8_t> pixels;
  int w = 0;
  int h = 0;
  for (int frame = 0; frame < 3; ++frame) {
    Qv::DebugDisp::Disp("DEBUG 123");
    if (frame == 2) {
      Platform::Host::CaptureNextFrame([&](const std::vector<uint8_t>& rgba, int cw, int ch) {
        pixels = rgba;
        w = cw;
        h = ch;
      });
    }
    QvTest::RunFrames(1);
  }
  ASSERT_EQ(w, 1920);
  ASSERT_EQ(h, 1080);
  // Font size is h / 32 = 33 pixels: the line sits in the top 60 rows at the left.
  EXPECT_GT(WhiteIn(pixels, w, 0, 0, 400, 60), 50);
  EXPECT_EQ(WhiteIn(pixels, w, 0, 80, w, h), 0);
  EXPECT_EQ(WhiteIn(pixels, w, 600, 0, w, 80), 0);
  QvTest::ResetWorld();
}

}  // namespace
