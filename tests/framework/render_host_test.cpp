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

// Frames of a pictures-only host do all their work but draw no pixel; the frames a picture is asked of
// draw whole, and reading after a frame that drew none fails instead of handing back an old picture.
TEST_F(RenderTest, PicturesOnlyFramesDrawOnlyThePicturesAskedFor) {
  BringFreshWindow(320, 180);
  Platform::Host::SetPictureFramesOnly(true);
  auto green = Solid(2, 2, 0, 255, 0);
  auto red = Solid(2, 2, 255, 0, 0);
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  auto frame = [&](const Qv::TexturePtr& colour) {
    BeginFrame();
    Qv::Sprite::Disp(colour, -480, 0, 960, 1080, Qv::Attribute::NORMAL);  // the left half
    Platform::Host::RunFrame();
  };
  Platform::Gfx::SetFillCounting(true);
  frame(green);
  const int drawn_calls = Platform::Gfx::DrawCallCount();
  const int64_t drawn_fill = Platform::Gfx::FilledPixels();
  EXPECT_FALSE(Platform::Gfx::ReadPixels(rgba, w, h)) << "a frame nobody asked a picture of was read";
  EXPECT_FALSE(Platform::Host::ReadPixels(rgba, w, h));
  EXPECT_GT(drawn_calls, 0) << "the frame's batches are still built and counted";
  EXPECT_GT(drawn_fill, 0);

  Platform::Host::DrawNextFrame();
  frame(green);
  ASSERT_TRUE(Platform::Gfx::ReadPixels(rgba, w, h));
  EXPECT_EQ(rgba[(90 * 320 + 40) * 4 + 1], 255);
  EXPECT_EQ(Platform::Gfx::DrawCallCount(), drawn_calls) << "a drawn frame makes the same draws";
  EXPECT_EQ(Platform::Gfx::FilledPixels(), drawn_fill);

  // Red in a frame that draws nothing never reaches the pixels; the captured frame after it is whole.
  frame(red);
  std::vector<uint8_t> win;
  Platform::Host::CaptureNextFrame([&](const std::vector<uint8_t>& px, int, int) { win = px; });
  frame(green);
  ASSERT_FALSE(win.empty());
  EXPECT_EQ(win[(90 * 320 + 40) * 4 + 0], 0);
  EXPECT_EQ(win[(90 * 320 + 40) * 4 + 1], 255);

  // A render by hand outside the host's frame always draws.
  BeginFrame();
  Qv::Sprite::Disp(red, -480, 0, 960, 1080, Qv::Attribute::NORMAL);
  EndFrame();
  EXPECT_EQ(At(40, 90).r, 255);
  Platform::Gfx::SetFillCounting(false);
  Platform::Host::SetPictureFramesOnly(false);
}

}  // namespace
