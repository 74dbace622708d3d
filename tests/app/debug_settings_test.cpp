// The debug menu's own logic without a server: which states take a button, the environment and
// language choices, the local-data wipe and its guard, and a scene choice that waits for a start-up
// already under way.

#if QV_DEVELOP

#include "app/debug/debug_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/restart/data_folder.h"
#include "app/startup_fixture.h"
#include "data/settings/config.h"
#include "framework/core/sys.h"
#include "framework/core/task.h"
#include "framework/draw/graphic.h"
#include "framework/draw/layer_object.h"
#include "framework/text/text.h"
#include "platform/debug_gui/debug_gui.h"
#include "platform/device/system_language.h"

namespace {

using S = DebugSettings::STATE;

class DebugSettingsTest : public StartupTest::Fixture {
 protected:
  void SetUp() override {
    StartupTest::Fixture::SetUp();
    if (HasFatalFailure()) return;
    menu_ = Platform::SceneObject::Create(DebugSettings::SCENE_NAME)->Attach<DebugSettings>();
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

// The save folder is the data folder: what it holds goes, the folder itself stays, and links out of it
// lose only themselves. A data folder of its own, so the process's other files stay.
TEST_F(DebugSettingsTest, DeleteSaveEmptiesTheDataFolderAndNothingOutsideIt) {
  namespace fs = std::filesystem;
  const fs::path base = fs::path(QV_TEST_OUT_DIR) / "debug_delete_save";
  fs::remove_all(base);
  const fs::path root = base / "data";
  const fs::path outside = base / "outside";
  fs::create_directories(root);
  fs::create_directories(outside / "folder");
  std::ofstream(outside / "keep.txt") << "x";
  std::ofstream(outside / "folder" / "keep.txt") << "x";
  const char* before = std::getenv("QV_DATA_DIR");
  const std::string old_dir = before != nullptr ? before : "";
  struct Restore {
    std::string dir;
    ~Restore() {
      if (dir.empty())
        unsetenv("QV_DATA_DIR");
      else
        setenv("QV_DATA_DIR", dir.c_str(), 1);
      Platform::Files::ResetPathsForTest();
    }
  } restore{old_dir};
  setenv("QV_DATA_DIR", root.c_str(), 1);
  Platform::Files::ResetPathsForTest();
  ASSERT_EQ(fs::path(ServerSetting::StoragePath()), root);

  Platform::Preferences::SetString(Config::USER_ID_KEY, "0123456789abcdef0123456789abcdef");
  Platform::Preferences::Save();
  fs::create_directories(root / "data" / "Banner");
  std::ofstream(root / "data" / "hash.bin") << "h";
  std::ofstream(root / "data" / "Banner" / "b.png") << "b";
  std::ofstream(root / "image.png") << "i";
  fs::create_directory_symlink(outside / "folder", root / "linked_folder");
  fs::create_symlink(outside / "keep.txt", root / "linked_file");
  ASSERT_GE(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 4);

  testing::internal::CaptureStderr();
  menu_->OnDelSave();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("refused"), std::string::npos) << log;
  EXPECT_FALSE(Platform::Preferences::HasKey(Config::USER_ID_KEY));
  Platform::Preferences::ReloadForTest();
  EXPECT_FALSE(Platform::Preferences::HasKey(Config::USER_ID_KEY)) << "the stored preferences are gone too";
  ASSERT_TRUE(fs::is_directory(root)) << "the data folder itself stays";
  for (const auto& e : fs::directory_iterator(root)) {
    // Only the asset store's folder comes back, empty, for the next start-up.
    EXPECT_EQ(e.path().filename(), "data") << e.path();
    EXPECT_TRUE(fs::is_directory(e.path()) && fs::is_empty(e.path())) << e.path();
  }
  EXPECT_TRUE(fs::is_regular_file(outside / "keep.txt"));
  EXPECT_TRUE(fs::is_regular_file(outside / "folder" / "keep.txt"));
}

// The guard of the folder wipe: the data folder or a folder inside it, nothing else.
TEST_F(DebugSettingsTest, EmptyingRefusesAnyFolderOutsideTheData) {
  namespace fs = std::filesystem;
  const fs::path outside = fs::path(QV_TEST_OUT_DIR) / "debug_empty_outside";
  fs::create_directories(outside);
  std::ofstream(outside / "keep.txt") << "x";
  const std::string root = ServerSetting::StoragePath();
  for (const std::string& folder : {outside.string(), std::string(), root + "/..", std::string("/")}) {
    EXPECT_FALSE(App::EmptyDataFolder(folder)) << folder;
  }
  EXPECT_TRUE(fs::is_regular_file(outside / "keep.txt"));
  EXPECT_TRUE(fs::is_directory(root));
  fs::create_directories(root + "/inner/deeper");
  std::ofstream(root + "/inner/deeper/x.txt") << "x";
  EXPECT_TRUE(App::EmptyDataFolder(root + "/inner"));
  EXPECT_TRUE(fs::is_directory(root + "/inner"));
  EXPECT_TRUE(fs::is_empty(root + "/inner"));
  fs::remove(root + "/inner");
}

// Glyphs of the text requests the layer holds at the end of the frame (what the frame draws).
int GlyphsOn(Qv::Layer layer) {
  const Qv::LayerObject* l = Qv::Graphic::GetLayer(layer);
  int n = 0;
  for (Qv::DrawObject* d = l != nullptr ? l->First() : nullptr; d != nullptr; d = d->Next) {
    if (const auto* t = dynamic_cast<const Qv::Text::DrawText*>(d)) n += t->GlyphCount();
    if (d == l->Last()) break;
  }
  return n;
}

// The menu is the boot scene, made before the framework's own object as the game starts it: the waiting
// text after a scene choice still reaches the picture of its frame.
TEST_F(DebugSettingsTest, TheWaitingTextReachesTheFrameWhenTheMenuRunsFirst) {
  Platform::SceneObject::Destroy(menu_->Owner());
  Platform::SceneObject::Destroy(Qv::Sys::Object);
  QvTest::RunFrames(1);
  menu_ = Platform::SceneObject::Create(DebugSettings::SCENE_NAME)->Attach<DebugSettings>();
  Qv::Sys::Create();
  Qv::Graphic::CreateLayer(Qv::Layer::LOADER, 99, 0, true);
  ASSERT_TRUE(RunUntil([&] { return menu_->State == S::IDLE; }, 30));
  QvTest::RunFrames(1);
  EXPECT_EQ(GlyphsOn(Qv::Layer::MAIN), 0) << "nothing is written while the menu is idle";
  menu_->OnSceneSelectQv("Title");
  ASSERT_TRUE(RunUntil([&] { return menu_->State == S::STARTUP_WAIT; }, 30));
  QvTest::RunFrames(1);
  ASSERT_EQ(menu_->State, S::STARTUP_WAIT) << "no server here: the start-up waits";
  // One glyph a character of "StartUp Waiting..." (ASCII).
  EXPECT_EQ(GlyphsOn(Qv::Layer::MAIN),
            static_cast<int>(std::string_view(DebugSettings::WAITING_TEXT).size()));
}

// Before the start-up's project lookup the master id is unknown: the information line says so instead
// of showing an address with an empty folder.
TEST_F(DebugSettingsTest, TheInformationLineShowsNoMasterAddressBeforeTheIdIsKnown) {
  const std::string kept = ServerSetting::MasterData();
  ServerSetting::SetMasterData("");
  ServerSetting::SetUp();
  std::string info = DebugSettings::InfoText();
  EXPECT_EQ(info.find("//\n"), std::string::npos) << info;
  EXPECT_NE(info.find(std::string("MAS = ") + DebugSettings::MASTER_UNKNOWN), std::string::npos) << info;
  ServerSetting::SetMasterData("m20240101");
  ServerSetting::SetUp();
  info = DebugSettings::InfoText();
  EXPECT_NE(info.find("MAS = " + ServerSetting::MasterDataUrl() + "\n"), std::string::npos) << info;
  EXPECT_NE(ServerSetting::MasterDataUrl().find("m20240101/"), std::string::npos);
  ServerSetting::SetMasterData(kept);
  ServerSetting::SetUp();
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
