// The start-up sequence without a server: the boot package's layout, the version texts it accepts, the
// settings-record step, and what Start and the end of a run do to the scene manager and the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/start/start_up.h"
#include "data/ids/ae_id.h"
#include "data/ids/atlas_id.h"
#include "data/ids/resource_id.h"
#include "data/loader/loader_pkg_ae_player.h"
#include "data/loader/loader_pkg_atlas.h"
#include "data/settings/save_value.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/util/player_prefs_utils.h"
#include "framework/core/scene_manager.h"
#include "framework/core/task.h"
#include "platform/host/clock.h"
#include "app/startup_fixture.h"

namespace {

using State = StartUp::Implement::State;
using StartupTest::Fixture;

class StartupSequenceTest : public Fixture {};

TEST_F(StartupSequenceTest, BootAtlasesHoldTheSpritesTheSplashAddresses) {
  struct Case {
    Id::PkgAtlas id;
    int sprite;
    const char* name;
  };
  const Case cases[] = {
      {Id::PkgAtlas::Terms, AtlasId::Terms::TermsFont, "TermsFont"},
      {Id::PkgAtlas::Splash, 0, "Splash"},
      {Id::PkgAtlas::CorporateLogo, 0, "CorporateLogo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto atlas = Loader::PkgAtlas::Load(c.id);
    ASSERT_TRUE(atlas->Ready());
    EXPECT_FALSE(atlas->Failed());
    EXPECT_EQ(atlas->Length(), 1);
    EXPECT_EQ(atlas->GetTextureNo(c.name), c.sprite);
  }
}

TEST_F(StartupSequenceTest, TermsAnimationPlacesItsPictureOnTheTermsSprite) {
  auto atlas = Loader::PkgAtlas::Load(Id::PkgAtlas::Terms);
  auto ae = Loader::PkgAePlayer::Load(Id::PkgAe::Terms, atlas);
  ASSERT_TRUE(ae->Ready());
  ASSERT_TRUE(ae->CheckLayerName("TermsFont"));
  ae->Play();
  ae->UpdatePos();
  Qv::AeLayer* layer = ae->Item(AeId::Terms::TermsFont);
  ASSERT_NE(layer, nullptr);
  EXPECT_NEAR(layer->W(), AppBootContent::kTermsW, 0.5f);
  EXPECT_NEAR(layer->H(), AppBootContent::kTermsH, 0.5f);
  // Centred on the player's position.
  EXPECT_NEAR(layer->X() + layer->W() / 2, 0.0f, 0.5f);
  EXPECT_NEAR(layer->Y() + layer->H() / 2, 0.0f, 0.5f);
}

TEST_F(StartupSequenceTest, VersionTextsThatMayGoIntoAnAddress) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"1.0", true},
      {"7", true},
      {"2024_05-b", true},
      {"", false},
      {".", false},
      {"..", false},
      {"../7", false},
      {"7/../../x", false},
      {"1.0?x=1", false},
      {"1 0", false},
      {"1%2F0", false},
      {"v\n1", false},
      {"123456789012345678901234567890ab", true},
      {"123456789012345678901234567890abc", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StartUp::ValidVersion(c.text), c.ok) << "'" << c.text << "'";
  }
}

TEST_F(StartupSequenceTest, SettingsRecordStep) {
  struct Case {
    const char* label;
    const char* stored;  // nullptr: nothing stored
    bool popup;          // the broken-record window comes up
    float bgm;           // the record in memory once the step is over
  };
  const Case cases[] = {
      {"no record", nullptr, false, 0.5f},
      {"readable record", "{\"BgmVol\":0.25}", false, 0.25f},
      {"broken record", "{\"BgmVol\":", true, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Platform::Preferences::DeleteAll();
    if (c.stored) Platform::Preferences::SetString(SavePlayerPrefs::SAVE_KEY, c.stored);
    ServerSetting::SetServerEnv(ServerSetting::ServerEnvironment::DEVELOP);
    StartUp::Start();
    Frame();  // START: load
    ASSERT_NE(StartUp::Current(), nullptr);
    EXPECT_EQ(SequenceState(), State::SAVELOAD);
    Frame();
    if (c.popup) {
      ASSERT_EQ(SequenceState(), State::SAVELOAD_ERR);
      // The window's pictures load on the pool's threads: the wait is bounded by time, not frames.
      ASSERT_GE(QvTest::StepUntil([] { return OpenWindow() != nullptr; }, [this] { Frame(); }), 0);
      EXPECT_EQ(OpenWindow()->Text(), UserText::START_SAVEDATA_BROKEN());
      EXPECT_EQ(OpenWindow()->Button(), UserText::OK());
      // The sequence waits for the player however long it takes.
      QvTest::RunFrames(120);
      EXPECT_EQ(SequenceState(), State::SAVELOAD_ERR);
      SaveLoad::Data().BgmVol = 0.9f;  // a change the reset to defaults must undo
      TapOk();
      ASSERT_TRUE(RunUntil([] { return SequenceState() != State::SAVELOAD_ERR; }, 10));
      EXPECT_EQ(StartUp::Current()->Window(), nullptr);
    } else {
      EXPECT_EQ(Popup::System::QueuedCount(), 0);
    }
    EXPECT_EQ(SequenceState(), State::GET_PROJECT_URL);
    EXPECT_FLOAT_EQ(SaveLoad::Data().BgmVol, c.bgm);
    // DEVELOP asks no project lookup: straight to the version check.
    Frame();
    EXPECT_EQ(SequenceState(), State::CHECK_VERSION);
    StartUp::ResetForTest();
    ServerSetting::SetServerEnv(ServerSetting::ServerEnvironment::PERSONAL);
  }
}

TEST_F(StartupSequenceTest, RunHoldsTheSceneManagerAndKeepsTheScreenAwakeUntilItEnds) {
  ASSERT_TRUE(Qv::SceneManager::Active());
  const int tasks = Qv::Task::Count();
  StartUp::Start();
  StartUp::Start();  // a second start replaces the run; it is still stepped once a frame
  EXPECT_EQ(Qv::Task::Count(), tasks + 1);
  EXPECT_FALSE(StartUp::Ready);
  EXPECT_FALSE(Qv::SceneManager::Active());
  EXPECT_FALSE(StartupTest::ScreenSaverAllowed());

  StartUp::Current()->OnDestroy();
  Frame();
  EXPECT_EQ(StartUp::Current(), nullptr);
  EXPECT_TRUE(StartUp::Ready);
  EXPECT_TRUE(Qv::SceneManager::Active());
  EXPECT_TRUE(StartupTest::ScreenSaverAllowed());
  EXPECT_EQ(Qv::Task::Count(), tasks);
}

TEST_F(StartupSequenceTest, RunCountsRealTimeWhateverTheTimeScale) {
  // Keep it from leaving the settings step's neighbourhood: no server is asked in DEVELOP without
  // the device facts, and nothing here waits for them.
  ServerSetting::SetServerEnv(ServerSetting::ServerEnvironment::DEVELOP);
  Platform::GetClock().SetTimeScale(0.25f);
  StartUp::Start();
  const StartUp::Implement* run = StartUp::Current();
  QvTest::RunFrames(90);
  ASSERT_EQ(StartUp::Current(), run);
  EXPECT_NEAR(run->Time(), 1.5f, 1e-3f);
  Platform::GetClock().SetTimeScale(1.0f);
  StartUp::ResetForTest();
  ServerSetting::SetServerEnv(ServerSetting::ServerEnvironment::PERSONAL);
}

}  // namespace
