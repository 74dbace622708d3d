// The debug menu's own logic without a server: which states take a button, the environment and
// language choices, the local-data wipe and its guard, and a scene choice that waits for a start-up
// already under way.

#if QV_DEVELOP

#include "app/debug/debug_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/startup_fixture.h"
#include "data/settings/config.h"
#include "framework/core/task.h"
#include "platform/debug_gui/debug_gui.h"
#include "platform/device/system_language.h"

namespace {

using S = DebugSettings::STATE;

class DebugSettingsTest : public StartupTest::Fixture {
 protected:
  void SetUp() override {
    StartupTest::Fixture::SetUp();
    if (HasFatalFailure()) return;
    menu_ = Platform::GameObject::Create(DebugSettings::SCENE_NAME)->AddComponent<DebugSettings>();
    ASSERT_TRUE(RunUntil([&] { return menu_->State == S::IDLE; }, 30));
  }
  void TearDown() override {
    StartupTest::Fixture::TearDown();
    Platform::DebugGui::Shutdown();
  }
  DebugSettings* menu_ = nullptr;
};

TEST_F(DebugSettingsTest, ReadyShowsTheCurrentChoices) {
  EXPECT_EQ(menu_->ServerSet, static_cast<int>(ServerSetting::ServerEnv()));
  EXPECT_EQ(menu_->ResourceSet, static_cast<int>(ServerSetting::ResourceEnv()));
  ASSERT_GE(menu_->LanguageSet, 0);
  EXPECT_EQ(Platform::kSystemLanguageNames[static_cast<size_t>(menu_->LanguageSet)],
            Platform::kSystemLanguageNames[static_cast<size_t>(SaveLoad::Data().Language)]);
  EXPECT_EQ(menu_->TopTitle, DebugSettings::InfoText());
  EXPECT_NE(menu_->TopTitle.find("API = " + ServerSetting::ApiUrl()), std::string::npos);
  EXPECT_TRUE(menu_->NextScene.empty());
}

TEST_F(DebugSettingsTest, ButtonsActOnlyWhenIdle) {
  for (const S busy : {S::NONE, S::INIT, S::LOAD, S::READY, S::SCENE_SELECT, S::STARTUP_WAIT, S::SCENE_CHANGE,
                       S::FULL_INSTALL, S::FULL_INSTALL_WAIT}) {
    menu_->State = busy;
    menu_->OnSceneSelectQv("Title");
    menu_->OnSceneSelect("Title");
    menu_->OnFullInstall();
    EXPECT_EQ(menu_->State, busy) << static_cast<int>(busy);
    EXPECT_TRUE(menu_->NextScene.empty());
  }
  struct Case {
    bool qv;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    menu_->State = S::IDLE;
    c.qv ? menu_->OnSceneSelectQv("Title") : menu_->OnSceneSelect("Title");
    EXPECT_EQ(menu_->State, S::SCENE_SELECT);
    EXPECT_EQ(menu_->NextScene, "Title");
    EXPECT_EQ(menu_->UseQv, c.qv);
  }
  menu_->State = S::IDLE;
  menu_->OnFullInstall();
  EXPECT_EQ(menu_->State, S::FULL_INSTALL);
  // The full-install button only blinks the menu.
  ASSERT_TRUE(RunUntil([&] { return menu_->State == S::IDLE; }, 5));
  EXPECT_TRUE(menu_->MenuActive);
}

TEST_F(DebugSettingsTest, EnvironmentPositionsOutsideTheListChangeNothing) {
  using E = ServerSetting::ServerEnvironment;
  using R = ServerSetting::ResourceEnvironment;
  ServerSetting::SetServerEnv(E::PRODUCTION);
  ServerSetting::SetResourceEnv(R::S3);
  ServerSetting::SetUp();
  struct Case {
    int pos;
    E server;
    R resource;
  };
  const Case cases[] = {{-1, E::PRODUCTION, R::S3}, {4, E::PRODUCTION, R::S3}, {2, E::DEVELOP, R::QV_DEV},
                        {3, E::PERSONAL, R::LOCAL}, {99, E::PERSONAL, R::LOCAL}, {0, E::PRODUCTION, R::S3}};
  for (const Case& c : cases) {
    menu_->ServerSet = c.pos;
    menu_->OnDropdownChangedServer();
    menu_->ResourceSet = c.pos;
    menu_->OnDropdownChangedResource();
    EXPECT_EQ(ServerSetting::ServerEnv(), c.server) << c.pos;
    EXPECT_EQ(ServerSetting::ResourceEnv(), c.resource) << c.pos;
    if (c.pos >= 0 && c.pos < ServerSetting::ENVIRONMENT_COUNT) {
      EXPECT_EQ(menu_->TopTitle, DebugSettings::InfoText()) << c.pos;
    }
  }
}

TEST_F(DebugSettingsTest, LanguageChoiceIsSavedAtOnce) {
  int english = -1;
  for (int i = 0; i < Platform::kSystemLanguageCount; ++i)
    if (Platform::kSystemLanguageNames[static_cast<size_t>(i)] == "English") english = i;
  ASSERT_GE(english, 0);
  menu_->LanguageSet = english;
  menu_->OnDropdownChangedLanguage();
  EXPECT_EQ(SaveLoad::Data().Language, Platform::SystemLanguage::ENGLISH);
  SavePlayerPrefs::ResetForTest();
  SaveLoad::Load("");
  EXPECT_EQ(SaveLoad::Data().Language, Platform::SystemLanguage::ENGLISH) << "stored, not only in memory";
}

TEST_F(DebugSettingsTest, DeleteSaveWipesThePreferencesButNeverTheDataRoot) {
  Platform::Preferences::SetString(Config::USER_ID_KEY, "0123456789abcdef0123456789abcdef");
  Platform::Preferences::Save();
  const std::string root = ServerSetting::StoragePath();
  const std::string kept = root + "/kept_by_the_wipe.txt";
  std::ofstream(kept) << "x";
  menu_->OnDelSave();
  EXPECT_FALSE(Platform::Preferences::HasKey(Config::USER_ID_KEY));
  Platform::Preferences::ReloadForTest();
  EXPECT_FALSE(Platform::Preferences::HasKey(Config::USER_ID_KEY)) << "the file was written too";
  EXPECT_TRUE(Platform::Files::IsDirectory(root));
  EXPECT_TRUE(Platform::Files::IsFile(kept));
  Platform::Files::RemoveFile(kept);
}

TEST_F(DebugSettingsTest, SceneChoiceWaitsForAStartUpUnderWay) {
  StartUp::Start();  // the entry's own run, outside the boot scene
  const StartUp::Implement* first = StartUp::Current();
  const int tasks = Qv::Task::Count();
  menu_->OnSceneSelectQv("Title");
  QvTest::RunFrames(10);
  EXPECT_EQ(menu_->State, S::SCENE_SELECT);
  EXPECT_EQ(StartUp::Current(), first);
  EXPECT_EQ(Qv::Task::Count(), tasks);
  EXPECT_FALSE(menu_->MenuActive);
  StartUp::ResetForTest();  // the first run has ended
  QvTest::RunFrames(1);
  EXPECT_EQ(menu_->State, S::STARTUP_WAIT);
  EXPECT_NE(StartUp::Current(), nullptr);
}

// Starting the sequence again replaces the run and its task: one task steps one run, once a frame.
TEST_F(DebugSettingsTest, StartingTheSequenceAgainKeepsOneTask) {
  const int before = Qv::Task::Count();
  StartUp::Start();
  EXPECT_EQ(Qv::Task::Count(), before + 1);
  QvTest::RunFrames(3);
  StartUp::Start();
  EXPECT_EQ(Qv::Task::Count(), before + 1);
  QvTest::RunFrames(6);
  EXPECT_NEAR(StartUp::Current()->Time(), 6.0f / 60.0f, 1e-4f);
}

}  // namespace

#endif  // QV_DEVELOP
