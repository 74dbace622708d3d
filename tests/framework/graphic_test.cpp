/*
 * Tests how a physical screen size becomes the virtual screen and where the bars around the 16:9
 * picture then lie. The size rule is checked as plain arithmetic; after that Bring starts the
 * renderer at a given size, and bar rectangles, position conversions and framebuffer pixels are
 * compared with numbers from the same rule. Virtual coordinates have their origin in the centre,
 * while pixels count from a corner.
 */
#include "framework/draw/graphic.h"

#include <gtest/gtest.h>

#include "framework/draw/fade.h"
#include "framework/draw/fig.h"
#include "framework/draw/offscreen.h"
#include "framework/draw/sprite.h"
#include "render_fixture.h"

namespace {

using QvTest::RenderTest;
using QvTest::Rgba;

struct SizeCase {
  int w, h;
  float screen_w, screen_h;
};

// The scale is the smaller of w / 1920 and h / 1080. For 1440 x 1080 that is 0.75, and dividing
// both sides by it gives 1920 x 1440.
TEST(GraphicSize, VirtualScreenGrowsTheLongerSide) {
  const SizeCase cases[] = {
      {2340, 1080, 2340, 1080}, {1440, 1080, 1920, 1440}, {1920, 1080, 1920, 1080}, {1280, 720, 1920, 1080}};
  for (const auto& c : cases) {
    float sw = 0, sh = 0;
    Qv::Graphic::ComputeSize(c.w, c.h, sw, sh);
    EXPECT_FLOAT_EQ(sw, c.screen_w) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(sh, c.screen_h) << c.w << "x" << c.h;
  }
}

TEST_F(RenderTest, BarRectanglesFollowTheAspect) {
  Bring(2340, 1080);
  EXPECT_TRUE(Qv::Offscreen::Active());
  // The spare width is 2340 - 1920 = 420, or 210 a side. The left bar starts at -1170, the right
  // one where the picture ends at 960.
  EXPECT_EQ(Qv::Offscreen::Rect1(), Qv::Rect(-1170, -540, 210, 1080));
  EXPECT_EQ(Qv::Offscreen::Rect2(), Qv::Rect(960, -540, 210, 1080));
  Bring(1440, 1080);
  EXPECT_TRUE(Qv::Offscreen::Active());
  // Here the height is spare: (1440 - 1080) / 2 = 180 above and below.
  EXPECT_EQ(Qv::Offscreen::Rect1(), Qv::Rect(-960, -720, 1920, 180));
  EXPECT_EQ(Qv::Offscreen::Rect2(), Qv::Rect(-960, 540, 1920, 180));
  Bring(1920, 1080);
  EXPECT_FALSE(Qv::Offscreen::Active());
}

TEST_F(RenderTest, PositionConversionsRoundTrip) {
  Bring(2340, 1080);
  float x = 0, y = 0;
  Qv::Graphic::ChangePositionOrginalToVirtual(x, y);
  EXPECT_FLOAT_EQ(x, -1170);
  EXPECT_FLOAT_EQ(y, -540);
  // Both conversions work in place, so this one starts from the result of the first and must
  // return to the corner.
  Qv::Graphic::ChangePositionVirtualToOrginal(x, y);
  EXPECT_NEAR(x, 0, 1e-3);
  EXPECT_NEAR(y, 0, 1e-3);
}

// White everywhere on MAIN, then the bars must be the only black.
class BarPixels : public RenderTest {
 protected:
  void DrawWhite() {
    BeginFrame();
    auto white = Solid(4, 4, 255, 255, 255);
    // 4000 units exceed each virtual screen used here, so black can only come from the bars.
    Qv::Sprite::Disp(white, 0, 0, 4000, 4000, Qv::Attribute::NORMAL);
    EndFrame();
  }
};

TEST_F(BarPixels, WideScreenHasSideBars210Wide) {
  Bring(2340, 1080);
  DrawWhite();
  for (int y : {0, 540, 1079}) {
    EXPECT_TRUE(Near(At(0, y), {0, 0, 0}, 0));
    EXPECT_TRUE(Near(At(209, y), {0, 0, 0}, 0));
    // At scale 1 the left bar fills columns 0 to 209 and the right one starts at 2130, so both
    // sides of each edge are sampled.
    EXPECT_TRUE(Near(At(210, y), {255, 255, 255}, 0));
    EXPECT_TRUE(Near(At(2129, y), {255, 255, 255}, 0));
    EXPECT_TRUE(Near(At(2130, y), {0, 0, 0}, 0));
    EXPECT_TRUE(Near(At(2339, y), {0, 0, 0}, 0));
  }
}

TEST_F(BarPixels, FourByThreeHasBars180HighAboveAndBelow) {
  Bring(1440, 1080);
  DrawWhite();
  // 180 virtual units are 135 physical rows at 0.75 pixels per unit.
  for (int x : {0, 720, 1439}) {
    EXPECT_TRUE(Near(At(x, 0), {0, 0, 0}, 0));
    // The bars end at row 134 and start again at row 945; each sample stays one pixel clear of the
    // edge to allow for rounding.
    EXPECT_TRUE(Near(At(x, 133), {0, 0, 0}, 0));
    EXPECT_TRUE(Near(At(x, 136), {255, 255, 255}, 0));
    EXPECT_TRUE(Near(At(x, 943), {255, 255, 255}, 0));
    EXPECT_TRUE(Near(At(x, 946), {0, 0, 0}, 0));
    EXPECT_TRUE(Near(At(x, 1079), {0, 0, 0}, 0));
  }
}

TEST_F(BarPixels, SixteenByNineHasNone) {
  Bring(1920, 1080);
  DrawWhite();
  for (int x : {0, 960, 1919}) {
    for (int y : {0, 540, 1079}) EXPECT_TRUE(Near(At(x, y), {255, 255, 255}, 0));
  }
}

TEST_F(RenderTest, ScreenshotWritesPng) {
  Bring(320, 180);
  BeginFrame();
  EndFrame();
  const std::string path = std::string(QV_TEST_OUT_DIR) + "/render_screenshot.png";
  // Without this a picture from an earlier run could make the test pass.
  std::remove(path.c_str());
  ASSERT_TRUE(Platform::Gfx::SaveScreenshot(path));
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char sig[8] = {};
  EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
  std::fclose(f);
  EXPECT_EQ(sig[1], 'P');
  EXPECT_EQ(sig[2], 'N');
  EXPECT_EQ(sig[3], 'G');
}

}  // namespace

namespace {

TEST_F(RenderTest, SideTexturesReplaceTheBlackBars) {
  Bring(2340, 1080);
  auto left = Solid(300, 4, 0, 255, 0), right = Solid(150, 4, 0, 0, 255);
  Qv::Offscreen::SetTexture(left, right);
  // The textures keep their width and touch the picture with their inner edge: -960 - 300 = -1260
  // on the left, even though the screen ends at -1170.
  EXPECT_EQ(Qv::Offscreen::Rect1(), Qv::Rect(-1260, -540, 300, 1080));
  EXPECT_EQ(Qv::Offscreen::Rect2(), Qv::Rect(960, -540, 150, 1080));
  BeginFrame();
  EndFrame();
  EXPECT_TRUE(Near(AtVirtual(-1000, 0), {0, 255, 0}, 0));
  EXPECT_TRUE(Near(AtVirtual(1000, 0), {0, 0, 255}, 0));
  EXPECT_TRUE(Near(AtVirtual(0, 0), {0, 0, 0}, 0));
  // Null textures bring the plain bars back, also for later tests.
  Qv::Offscreen::SetTexture(nullptr, nullptr);
  EXPECT_EQ(Qv::Offscreen::Rect1(), Qv::Rect(-1170, -540, 210, 1080));
}

}  // namespace
