/*
 * Tests the frame clock on its own and the host's frame loop on a headless GL context. The clock
 * is stepped by hand, so its deltas do not depend on how fast the machine runs. The host is
 * process-wide: SetUp makes sure it is started and the world is reset around each test, but what a
 * test installs on the host, such as a render hook, it has to take off again itself.
 */
#include "platform/host/host.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/clock.h"
#include "support/headless.h"

namespace {

TEST(ClockTest, CapsTheRealDeltaAndScales) {
  Platform::Clock clock;
  clock.SetManual(true);
  struct Case {
    double step;
    float scale;
    float delta;
    float unscaled;
  };
  // A frame's real delta is capped at half a second: 0.5 passes whole, 3.0 comes out as 0.5. Scale
  // touches only DeltaTime, so scale 0 freezes it while the unscaled delta stays 1/60.
  for (const Case& c : {Case{1.0 / 60, 1.0f, 1.0f / 60, 1.0f / 60}, Case{0.025, 1.0f, 0.025f, 0.025f},
                        Case{0.5, 1.0f, 0.5f, 0.5f}, Case{3.0, 1.0f, 0.5f, 0.5f}, Case{1.0 / 60, 0.5f, 0.5f / 60, 1.0f / 60},
                        Case{1.0 / 60, 0.0f, 0.0f, 1.0f / 60}}) {
    clock.SetTimeScale(c.scale);
    clock.Step(c.step);
    clock.BeginFrame();
    EXPECT_FLOAT_EQ(clock.DeltaTime(), c.delta) << c.step << " x" << c.scale;
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), c.unscaled);
  }
  // One clock serves all six cases, and a frame at scale 0 still counts.
  EXPECT_EQ(clock.FrameCount(), 6);
}

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
  }
  void TearDown() override { QvTest::ResetWorld(); }
};

TEST_F(HostTest, HeadlessContextIsGlEs3) {
  EXPECT_TRUE(Platform::Host::Headless());
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  ASSERT_NE(version, nullptr);
  EXPECT_NE(std::string(version).find("OpenGL ES 3"), std::string::npos) << version;
  EXPECT_EQ(Platform::Host::ScreenWidth(), 1920);
  EXPECT_EQ(Platform::Host::ScreenHeight(), 1080);
}

TEST_F(HostTest, RenderHookDrawsTheFrameThatIsCaptured) {
  Platform::Host::SetRenderHook([] {
    glViewport(0, 0, Platform::Host::ScreenWidth(), Platform::Host::ScreenHeight());
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  });
  std::vector<uint8_t> pixels;
  int w = 0;
  int h = 0;
  Platform::Host::CaptureNextFrame([&](const std::vector<uint8_t>& rgba, int cw, int ch) {
    pixels = rgba;
    w = cw;
    h = ch;
  });
  const std::string shot = QvTest::OutPath("host_red.png");
  Platform::Host::RequestScreenshot(shot);
  QvTest::RunFrames(1);
  // Taken off before the assertions: a failing ASSERT returns at once and would leave the hook
  // drawing in later tests.
  Platform::Host::SetRenderHook(nullptr);
  ASSERT_EQ(w, 1920);
  ASSERT_EQ(h, 1080);
  // First, middle and last pixel. The middle, 1920 * 1080 * 4 / 2 = 4147200, is a multiple of 4,
  // so it lands on a red byte.
  for (size_t at : {size_t(0), pixels.size() / 2, pixels.size() - 4}) {
    EXPECT_EQ(pixels[at], 255);
    EXPECT_EQ(pixels[at + 1], 0);
    EXPECT_EQ(pixels[at + 3], 255);
  }
  FILE* f = std::fopen(shot.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char sig[8] = {};
  EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
  std::fclose(f);
  EXPECT_EQ(sig[1], 'P');
}

TEST_F(HostTest, WindowCloseEndsTheLoop) {
  EXPECT_TRUE(Platform::Host::RunFrame());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(Platform::Host::RunFrame());
  EXPECT_TRUE(Platform::Host::QuitRequested());
}

}  // namespace
