// The loader screen: loading its animation through the loaders, the Screen and Fade transitions, and
// what is drawn on the LOADER layer.

#include "data/loader/loader_screen.h"

#include <gtest/gtest.h>

#include "data/loader_test_fixture.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/fade.h"
#include "framework/draw/graphic.h"
#include "framework/draw/layer_object.h"

namespace {

using Mode = LoaderScreen::Mode;

class LoaderScreenTest : public LoaderTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    if (HasFatalFailure()) return;
    Qv::Graphic::CreateLayer(Qv::Layer::LOADER, 99, 0, true);
    LoaderScreen::Init();
    ASSERT_TRUE(Until([] { return LoaderScreen::Ready(); }));
    // Start uncovered: the game begins under a black fade.
    Qv::Fade::In(0.0f);
    Step();
  }
  void TearDown() override {
    Qv::Graphic::DeleteLayer(Qv::Layer::LOADER);
    Fixture::TearDown();
  }
  // Frames until the transition ends (at most `limit`); how many it took.
  int FramesUntilIdle(int limit = 200) {
    int n = 0;
    while (LoaderScreen::IsBusy() && n < limit) {
      Step();
      ++n;
    }
    return n;
  }
};

TEST_F(LoaderScreenTest, InitLoadsTheAnimationThroughTheLoaders) {
  ASSERT_NE(LoaderScreen::Ae(), nullptr);
  EXPECT_EQ(LoaderScreen::Ae()->Length(), 8);
  EXPECT_FALSE(LoaderScreen::Ae()->Active);
  EXPECT_FALSE(LoaderScreen::IsBusy());
  EXPECT_FALSE(LoaderScreen::IsDisp());
  EXPECT_EQ(LoaderScreen::GetMode(), Mode::Fade);
}

TEST_F(LoaderScreenTest, ScreenTransitionsTakeTheirTime) {
  struct Case {
    float time;
    int min_frames, max_frames;
  };
  // A time of 0 completes in the first update; 0.5 s takes about 30 frames.
  for (const Case& c : {Case{0.0f, 1, 1}, Case{0.5f, 29, 32}}) {
    LoaderScreen::Out(Mode::Screen, c.time);
    EXPECT_TRUE(LoaderScreen::IsBusy());
    const int out = FramesUntilIdle();
    EXPECT_GE(out, c.min_frames) << c.time;
    EXPECT_LE(out, c.max_frames) << c.time;
    // Covered: drawn at full alpha and still playing.
    EXPECT_TRUE(LoaderScreen::IsDisp());
    EXPECT_FLOAT_EQ(LoaderScreen::Ae()->Alpha, 1.0f);
    EXPECT_TRUE(LoaderScreen::Ae()->Active);

    LoaderScreen::In(Mode::None, c.time);  // keeps Screen
    EXPECT_EQ(LoaderScreen::GetMode(), Mode::Screen);
    const int in = FramesUntilIdle();
    EXPECT_GE(in, c.min_frames) << c.time;
    EXPECT_LE(in, c.max_frames) << c.time;
    EXPECT_FALSE(LoaderScreen::IsDisp());
    EXPECT_FALSE(LoaderScreen::Ae()->Active);
  }
}

TEST_F(LoaderScreenTest, AlphaFollowsTheTimer) {
  LoaderScreen::Out(Mode::Screen, 1.0f);
  EXPECT_FLOAT_EQ(LoaderScreen::Ae()->Alpha, 0.0f);
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_NEAR(LoaderScreen::Ae()->Alpha, 0.5f, 0.02f);
  FramesUntilIdle();
  LoaderScreen::In(Mode::Screen, 1.0f);
  EXPECT_FLOAT_EQ(LoaderScreen::Ae()->Alpha, 1.0f);
  for (int i = 0; i < 15; ++i) Step();
  EXPECT_NEAR(LoaderScreen::Ae()->Alpha, 0.75f, 0.02f);
}

TEST_F(LoaderScreenTest, OutRestartsTheAnimationAndInDoesNot) {
  LoaderScreen::Out(Mode::Screen, 0.5f);
  for (int i = 0; i < 10; ++i) Step();
  const int running = LoaderScreen::Ae()->Frame;
  EXPECT_GT(running, 0);
  LoaderScreen::In(Mode::Screen, 0.5f);
  EXPECT_EQ(LoaderScreen::Ae()->Frame, running);  // not restarted
  LoaderScreen::Out(Mode::Screen, 0.5f);
  EXPECT_EQ(LoaderScreen::Ae()->Frame, 0);  // from its first frame
}

TEST_F(LoaderScreenTest, FadeModeCoversWithTheScreenFadeAndDrawsNothing) {
  LoaderScreen::Out(Mode::Fade, 0.5f);
  EXPECT_TRUE(Qv::Fade::Check());
  const int out = FramesUntilIdle();
  EXPECT_GE(out, 29);
  EXPECT_LE(out, 33);
  EXPECT_FALSE(LoaderScreen::IsDisp());
  EXPECT_FALSE(LoaderScreen::Ae()->Active);
  EXPECT_FLOAT_EQ(Qv::Fade::Opacity(), 1.0f);
  LoaderScreen::In(Mode::None, 0.5f);  // keeps Fade
  EXPECT_EQ(LoaderScreen::GetMode(), Mode::Fade);
  FramesUntilIdle();
  EXPECT_LT(Qv::Fade::Opacity(), 0.05f);  // the fade ends on its last step
}

TEST_F(LoaderScreenTest, ScreenModeDrawsOnTheLoaderLayerOnly) {
  Qv::LayerObject* loader = Qv::Graphic::GetLayer(Qv::Layer::LOADER);
  ASSERT_NE(loader, nullptr);
  // The draw lists are emptied at the start of each frame and filled by the tasks; read them inside
  // a task that runs after the screen's.
  int queued = -1;
  Qv::Task probe([&] { queued = loader->Count(); }, Qv::USER_POPUP_UPDATE);
  Step();
  EXPECT_EQ(queued, 0);
  LoaderScreen::Out(Mode::Screen, 0.0f);
  Step();
  EXPECT_GT(queued, 0);
  EXPECT_EQ(Qv::Graphic::TargetLayer, Qv::Graphic::GetLayer(Qv::Layer::MAIN));  // MAIN selected again
  LoaderScreen::In(Mode::Screen, 0.0f);
  Step();
  Step();
  EXPECT_EQ(queued, 0);
}

TEST_F(LoaderScreenTest, TeardownForgetsTheAnimationAndStopsTheTask) {
  LoaderScreen::Out(Mode::Screen, 0.5f);
  LoaderScreen::OnDestory();
  EXPECT_FALSE(LoaderScreen::Ready());
  EXPECT_EQ(LoaderScreen::Ae(), nullptr);
  EXPECT_FALSE(LoaderScreen::IsBusy());
  Step();  // no task left to touch what was dropped
  LoaderScreen::OnDestory();
  // A transition asked for while torn down (or before the animation is loaded) still ends.
  LoaderScreen::Init();
  LoaderScreen::Out(Mode::Screen, 0.0f);
  EXPECT_LE(FramesUntilIdle(), 1);
}

}  // namespace
