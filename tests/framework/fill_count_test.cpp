// The renderer's pixel fill statistic: the screen area of the colour-writing draws of one frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "framework/draw/mask.h"
#include "framework/draw/sprite.h"
#include "render_fixture.h"

namespace {

using QvTest::RenderTest;

// Draws on a 640 x 360 screen with counting switched on. The switch belongs to the renderer and
// not to the test, so teardown turns it off for the tests that follow.
class FillCountTest : public RenderTest {
 protected:
  void SetUp() override {
    Bring(640, 360);
    white_ = Solid(2, 2, 255, 255, 255);
    Platform::Gfx::SetFillCounting(true);
  }
  void TearDown() override {
    Platform::Gfx::SetFillCounting(false);
    RenderTest::TearDown();
  }
  Qv::TexturePtr white_;
};

struct FillCase {
  std::string name;
  std::function<void(const Qv::TexturePtr&)> draw;  // in virtual units (1920 x 1080, centre origin)
  double screens;                                     // expected fill in whole 640 x 360 screens
};

TEST_F(FillCountTest, CountsTheClippedAreaOfColourDrawsOnly) {
  const double area = 640.0 * 360.0;
  // Sprites are placed by their centre. At x = 960 a width of 1920 spans 0 to 1920 while the
  // screen ends at 960, which leaves half. The quarter sprite spans -960 to 0 by 0 to 540, exactly
  // one quadrant or 57600 pixels.
  const FillCase cases[] = {
      {"nothing", [](const Qv::TexturePtr&) {}, 0.0},
      {"one full-screen sprite",
       [](const Qv::TexturePtr& t) { Qv::Sprite::Disp(t, 0, 0, 1920, 1080, Qv::Attribute::NORMAL); }, 1.0},
      {"two full-screen sprites overlap",
       [](const Qv::TexturePtr& t) {
         Qv::Sprite::Disp(t, 0, 0, 1920, 1080, Qv::Attribute::NORMAL);
         // Overlap is not taken out: each draw adds its own area, so the same pixels count twice.
         Qv::Sprite::Disp(t, 0, 0, 1920, 1080, Qv::Attribute::PLUS);
       },
       2.0},
      {"half hangs off the right edge",
       [](const Qv::TexturePtr& t) { Qv::Sprite::Disp(t, 960, 0, 1920, 1080, Qv::Attribute::NORMAL); }, 0.5},
      {"wholly off screen",
       [](const Qv::TexturePtr& t) { Qv::Sprite::Disp(t, 3000, 0, 1920, 1080, Qv::Attribute::NORMAL); }, 0.0},
      {"a quarter-screen sprite",
       [](const Qv::TexturePtr& t) { Qv::Sprite::Disp(t, -480, 270, 960, 540, Qv::Attribute::NORMAL); }, 0.25},
      {"mask shapes write depth only; the masked sprite counts whole",
       [](const Qv::TexturePtr& t) {
         Qv::Mask mask;
         mask.Start();
         mask.Clear();
         mask.Disp(t, 0, 0, 1920, 1080, false);
         // The full-screen mask shape adds nothing. This sprite is half the screen wide, so the
         // case gives 0.5.
         Qv::Sprite::Disp(t, 0, 0, 960, 1080, Qv::Attribute::NORMAL);
         mask.End();
       },
       0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BeginFrame();
    c.draw(white_);
    EndFrame(false);
    EXPECT_NEAR(static_cast<double>(Platform::Gfx::FilledPixels()), c.screens * area, 2.0);
  }
}

TEST_F(FillCountTest, NothingIsCountedWhileCountingIsOff) {
  // SetUp has switched counting on, so it goes off before the frame begins. The same sprite would
  // otherwise count 230400 pixels.
  Platform::Gfx::SetFillCounting(false);
  BeginFrame();
  Qv::Sprite::Disp(white_, 0, 0, 1920, 1080, Qv::Attribute::NORMAL);
  EndFrame(false);
  EXPECT_EQ(Platform::Gfx::FilledPixels(), 0);
}

}  // namespace
