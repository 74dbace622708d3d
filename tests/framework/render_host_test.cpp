// The renderer inside the host's own frame: Gfx::Init registers the render hook, the host calls it
// before the swap, and the host's read-back sees the frame.
#include <gtest/gtest.h>

#include "framework/draw/sprite.h"
#include "platform/host/host.h"
#include "render_fixture.h"

namespace {

using QvTest::RenderTest;

TEST_F(RenderTest, HostFrameDrawsThroughTheRenderHook) {
  BringFreshWindow(320, 180);
  auto green = Solid(2, 2, 0, 255, 0);
  BeginFrame();
  Qv::Sprite::Disp(green, -480, 0, 960, 1080, Qv::Attribute::NORMAL);  // the left half
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  Platform::Host::RunFrame();  // the render hook draws the queued lists
  ASSERT_TRUE(Platform::Gfx::ReadPixels(rgba, w, h));
  ASSERT_EQ(w, 320);
  ASSERT_EQ(h, 180);
  EXPECT_EQ(rgba[(90 * 320 + 40) * 4 + 1], 255);  // left half green
  EXPECT_EQ(rgba[(90 * 320 + 280) * 4 + 1], 0);   // right half black
  EXPECT_EQ(Platform::Gfx::RenderWidth(), Platform::Host::ScreenWidth());
  // The window got the frame too: the host's capture reads it before the swap.
  std::vector<uint8_t> win;
  int ww = 0, wh = 0;
  Platform::Host::CaptureNextFrame([&](const std::vector<uint8_t>& px, int cw, int ch) {
    win = px;
    ww = cw;
    wh = ch;
  });
  BeginFrame();
  Qv::Sprite::Disp(green, -480, 0, 960, 1080, Qv::Attribute::NORMAL);
  Platform::Host::RunFrame();
  ASSERT_EQ(ww, 320);
  ASSERT_EQ(wh, 180);
  EXPECT_EQ(win[(90 * 320 + 40) * 4 + 1], 255);
  EXPECT_EQ(win[(90 * 320 + 280) * 4 + 1], 0);
}

}  // namespace
