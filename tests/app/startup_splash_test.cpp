// The boot scene's terms splash: its fade-in, the start-up it starts, its own display time after the
// start-up has ended, the fade-out and the scene it asks for, on a frame-stepped clock.

#include <gtest/gtest.h>

#include <memory>

#include "app/start/game_start.h"
#include "app/start/scenes.h"
#include "app/start/start_up.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/draw/fade.h"
#include "framework/core/scene_manager.h"
#include "platform/host/scenes.h"
#include "app/startup_fixture.h"

namespace {

using StartupTest::Fixture;
using STATE = GameStart::STATE;

class StartupSplashTest : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    if (empty_package_) {
      // A package without the boot files (a build fault): the loads fail, the boot must not.
      const std::string dir = StartupTest::Root() + "/empty_package";
      ASSERT_TRUE(Platform::Files::CreateDirectories(dir));
      setenv("QV_ASSETS_DIR", dir.c_str(), 1);
      Platform::Files::ResetPathsForTest();
    }
    App::RegisterScenes();
    Platform::Scenes::Register("Other", [] { Platform::SceneObject::Create("Other"); });
    Platform::Scenes::LoadNow(App::START_SCENE);
  }

  static GameStart* Splash() { return dynamic_cast<GameStart*>(Qv::SceneManager::GetBaseScene()); }

  bool empty_package_ = false;
};

class StartupSplashNoPackageTest : public StartupSplashTest {
 protected:
  void SetUp() override {
    empty_package_ = true;
    StartupSplashTest::SetUp();
  }
};

TEST_F(StartupSplashNoPackageTest, StillFadesInAndStartsTheSequence) {
  Frame();
  GameStart* splash = Splash();
  ASSERT_NE(splash, nullptr);
  ASSERT_TRUE(splash->Ae());
  EXPECT_FALSE(splash->Ae()->Ready());
  EXPECT_FALSE(splash->Ae()->Active);
  ASSERT_TRUE(RunUntil([] { return StartUp::Current() != nullptr; }, 120));
  EXPECT_EQ(splash->State(), STATE::MAIN);
}

TEST_F(StartupSplashTest, FadesInThenStartsTheSequenceOnce) {
  Frame();  // the scene's start: package loads, fade-in
  GameStart* splash = Splash();
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->State(), STATE::IN);
  ASSERT_TRUE(splash->GetAtlas() && splash->GetAtlas()->Ready());
  ASSERT_TRUE(splash->Ae() && splash->Ae()->Ready());
  EXPECT_TRUE(splash->Ae()->Active);
  EXPECT_EQ(StartUp::Current(), nullptr);

  const int frames = FramesUntil([] { return StartUp::Current() != nullptr; }, 120);
  // The fade-in takes 0.5 s: 30 frames, give or take the frame the fade ends in.
  EXPECT_GE(frames, 28);
  EXPECT_LE(frames, 31);
  EXPECT_EQ(splash->State(), STATE::MAIN);
  EXPECT_FALSE(Qv::Fade::Check());
  const StartUp::Implement* run = StartUp::Current();

  // Held: the splash neither counts its time nor starts another run; its animation still plays.
  UserEntry::Ready = true;
  QvTest::RunFrames(300);
  EXPECT_EQ(StartUp::Current(), run);
  EXPECT_EQ(splash->State(), STATE::MAIN);
  EXPECT_FLOAT_EQ(splash->TimeLeft(), GameStart::DispTime);
  EXPECT_TRUE(splash->Ae()->Active);
}

TEST_F(StartupSplashTest, ShowsItsOwnTimeAfterTheSequenceThenFadesOutAndAsksForTitle) {
  ASSERT_TRUE(RunUntil([] { return StartUp::Current() != nullptr; }, 120));
  GameStart* splash = Splash();
  ASSERT_NE(splash, nullptr);
  UserEntry::Ready = true;
  StartUp::Current()->OnDestroy();
  Frame();
  ASSERT_TRUE(StartUp::Ready);
  ASSERT_TRUE(Qv::SceneManager::Active());

  // 2.0 s of scaled time: about 120 frames before the fade-out begins.
  const int shown = FramesUntil([splash] { return splash->State() == STATE::OUT; }, 600);
  EXPECT_GE(shown, 119);
  EXPECT_LE(shown, 123);
  EXPECT_TRUE(Qv::Fade::Check());

  const int fading = FramesUntil([] { return Qv::SceneManager::SceneName() == GameStart::FirstScene; }, 300);
  EXPECT_GE(fading, 29);
  EXPECT_LE(fading, 34);
  EXPECT_EQ(splash->State(), STATE::NONE);
  // The splash hands over to the title scene.
  QvTest::RunFrames(5);
  EXPECT_EQ(Platform::Scenes::ActiveName(), "Title");
}

TEST_F(StartupSplashTest, WaitsForTheRestartableServicesAfterItsOwnTime) {
  ASSERT_TRUE(RunUntil([] { return StartUp::Current() != nullptr; }, 120));
  GameStart* splash = Splash();
  ASSERT_NE(splash, nullptr);
  // The run ends without the services (ended from outside); the splash must still wait for them.
  StartUp::Current()->OnDestroy();
  QvTest::RunFrames(600);
  EXPECT_EQ(splash->State(), STATE::MAIN);
  EXPECT_LT(splash->TimeLeft(), 0.0f);
  UserEntry::Ready = true;
  Frame();
  EXPECT_EQ(splash->State(), STATE::OUT);
}

TEST_F(StartupSplashTest, LeavingTheSceneReleasesTheSplash) {
  Frame();
  GameStart* splash = Splash();
  ASSERT_NE(splash, nullptr);
  std::shared_ptr<Qv::AePlayer> ae = splash->Ae();
  std::shared_ptr<Qv::Atlas> atlas = splash->GetAtlas();
  ASSERT_TRUE(ae->Active);
  Platform::Scenes::LoadNow("Other");
  EXPECT_FALSE(ae->Active);
  EXPECT_EQ(atlas->ColorTexture(), nullptr);
}

}  // namespace
