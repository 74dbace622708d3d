/*
 * Tests the fade cover and the flat shapes by moving a manual clock and reading back state and
 * framebuffer pixels. In the fade fixture each Step advances time by one sixtieth of a second,
 * begins a clock frame and only then updates the fade. Clock and fade are reached without an
 * instance, so whatever a test leaves set would carry into the next one. Teardown therefore
 * restores time scale and manual mode and takes the cover away before the base fixture's own
 * teardown.
 */
#include "framework/draw/fade.h"

#include <gtest/gtest.h>

#include "framework/draw/fig.h"
#include "framework/draw/sprite.h"
#include "platform/host/clock.h"
#include "render_fixture.h"

namespace {

using QvTest::RenderTest;

class FadeTest : public RenderTest {
 protected:
  void SetUp() override {
    Bring(320, 180);
    Platform::GetClock().Reset();
    Platform::GetClock().SetManual(true);
  }
  void TearDown() override {
    Platform::GetClock().SetTimeScale(1.0f);
    Platform::GetClock().SetManual(false);
    Qv::Fade::In(0);
    RenderTest::TearDown();
  }
  void Step() {
    Platform::GetClock().Step(1.0 / 60.0);
    Platform::GetClock().BeginFrame();
    Qv::Fade::Update();
  }
};

TEST_F(FadeTest, OutRisesLinearlyAndStaysCovered) {
  Qv::Fade::Out(0.5f);
  EXPECT_TRUE(Qv::Fade::Check());
  EXPECT_FLOAT_EQ(Qv::Fade::Opacity(), 0.0f);
  int frames = 0;
  while (Qv::Fade::Check() && frames < 100) {
    Step();
    ++frames;
    // Check is asked again because this step may have ended the fade. After 15 steps the opacity
    // is 15 / 30 = 0.5.
    if (Qv::Fade::Check()) {
      EXPECT_NEAR(Qv::Fade::Opacity(), frames / 30.0f, 1e-3) << frames;
    }
  }
  // 0.5 s is 30 steps of 1/60 s. One more is allowed because the summed steps may land just below
  // 0.5.
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 31);
  EXPECT_FALSE(Qv::Fade::Check());
  EXPECT_TRUE(Qv::Fade::Displaying());
  EXPECT_FLOAT_EQ(Qv::Fade::Opacity(), 1.0f);
}

TEST_F(FadeTest, ZeroTimesActAtOnce) {
  Qv::Fade::Out(0);
  EXPECT_FALSE(Qv::Fade::Check());
  EXPECT_TRUE(Qv::Fade::Displaying());
  EXPECT_FLOAT_EQ(Qv::Fade::Opacity(), 1.0f);
  Qv::Fade::In(0);
  EXPECT_FALSE(Qv::Fade::Check());
  EXPECT_FALSE(Qv::Fade::Displaying());
  // In during a running Out restarts fully covered.
  Qv::Fade::Out(1.0f);
  // One step leaves Out at about 1/60, so the 1.0 read after In cannot be carried over from it.
  Step();
  Qv::Fade::In(1.0f);
  EXPECT_FLOAT_EQ(Qv::Fade::Opacity(), 1.0f);
  for (int i = 0; i < 61; ++i) Step();
  EXPECT_FALSE(Qv::Fade::Displaying());
}

TEST_F(FadeTest, StandsStillWithTimeScaleZero) {
  Qv::Fade::Out(0.5f);
  Platform::GetClock().SetTimeScale(0.0f);
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_FLOAT_EQ(Qv::Fade::Opacity(), 0.0f);
  EXPECT_TRUE(Qv::Fade::Check());
}

TEST_F(FadeTest, HalfWayCoverIsHalfGrey) {
  auto white = Solid(2, 2, 255, 255, 255);
  Qv::Fade::Out(0.5f);
  // Half of the 30 steps give opacity 0.5, and black over white 255 then shows about 128.
  for (int i = 0; i < 15; ++i) Step();
  BeginFrame();
  Qv::Sprite::Disp(white, 0, 0, 1920, 1080, Qv::Attribute::NORMAL);
  // The cover must be queued inside this render frame, so Update runs again, with a zero step to
  // hold the opacity.
  Platform::GetClock().Step(0);
  Platform::GetClock().BeginFrame();
  Qv::Fade::Update();  // queues the cover on FRONT without moving it
  EndFrame();
  EXPECT_TRUE(Near(AtVirtual(0, 0), {128, 128, 128}, 3));
  EXPECT_TRUE(Near(AtVirtual(900, 500), {128, 128, 128}, 3));
}

TEST_F(RenderTest, SquarePoolGrowsOnlyWhenItsLastSpareIsTaken) {
  Bring(320, 180);
  const int n = Qv::Fig::Square::PoolSize();
  EXPECT_GE(n, 5);
  BeginFrame();
  // With n = 5, four squares leave one spare and the size at 5; the fifth takes the spare and
  // makes it 6.
  for (int i = 0; i < n - 1; ++i) Qv::Fig::Square::Disp(0, 0, 1, 1, Qv::ColorEx::Black);
  EXPECT_EQ(Qv::Fig::Square::PoolSize(), n);
  Qv::Fig::Square::Disp(0, 0, 1, 1, Qv::ColorEx::Black);
  EXPECT_EQ(Qv::Fig::Square::PoolSize(), n + 1);
  BeginFrame();
}

TEST_F(RenderTest, SquaresAndLinesDrawFlatColour) {
  Bring(320, 180);
  BeginFrame();
  Qv::Fig::Square::Disp(Qv::Rect(-100, -50, 100, 100), Qv::ColorEx(0x00FF00FFu));
  Qv::Fig::Line::Disp(500, -500, 500, 500, Qv::ColorEx(0xFF0000FFu));
  EndFrame();
  EXPECT_TRUE(Near(AtVirtual(-50, 0), {0, 255, 0}, 0));
  EXPECT_TRUE(Near(AtVirtual(50, 0), {0, 0, 0}, 0));
  // The vertical line at x = 500 is one pixel wide at 1/6 scale: x = 500 -> column 243.
  bool found = false;
  for (int x = 240; x < 247; ++x) found |= At(x, 90).r > 200;
  EXPECT_TRUE(found);
}

}  // namespace
