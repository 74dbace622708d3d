// The restartable start-up against the development server: asset packs, loaders, master data, the
// loading overlay, user data, sound, language and the popup wrapper come up in their order and set
// Ready; a restart tears them down and a new start-up builds them again.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/start/error_message.h"
#include "app/start/scenes.h"
#include "app/start/user_entry.h"
#include "data/asset/asset_system.h"
#include "data/settings/language_manager.h"
#include "data/loader/loader_screen.h"
#include "data/loader/loader_system.h"
#include "data/master/master_data.h"
#include "data/ui/popup_system.h"
#include "data/ui/popup_window.h"
#include "data/ui/popup_wrapper.h"
#include "data/settings/server_setting.h"
#include "data/sound/sound_system.h"
#include "e2e_fixture.h"
#include "framework/core/define.h"
#include "framework/core/sys.h"
#include "net/user/user_data.h"
#include "platform/io/preferences.h"
#include "platform/host/scenes.h"
#include "tools/content/app_entry_content.h"
#include "support/wait.h"

namespace {

// The restartable services at one moment, in the order the start-up brings them up.
struct Snap {
  bool assets, loaders, master, overlay_started, overlay_ready, user_data, sound, language, ready;
};
Snap Take() {
  return Snap{Asset::System::Active(),       Loader::System::Initialized(), MasterData::Ready(),
              LoaderScreen::Ae() != nullptr, LoaderScreen::Ready(),         UserData::Player() != nullptr,
              SoundSystem::Ready(),          LanguageManager::Ready(),      UserEntry::Ready};
}
bool AllDown(const Snap& s) {
  return !s.assets && !s.loaders && !s.master && !s.overlay_started && !s.user_data && !s.language &&
         !s.ready;
}

class AppEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(E2e::WriteContent(&error)) << error;
    ASSERT_TRUE(AppEntryContent::WritePackage(E2e::PackageRoot(), &error)) << error;
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    Platform::Input::Shutdown();
    Platform::Input::Init();

    DevServer::Options options;
    options.port = 0;
    options.content_root = E2e::ContentRoot();
    options.resource_version = E2e::kResourceVersion;
    options.master_version = E2e::kMasterVersion;
    server_ = std::make_unique<DevServer::Server>(options);
    DevServer::RegisterAll(*server_);
    ASSERT_TRUE(server_->Start()) << server_->Error();
    const std::string base = server_->BaseUrl();
    setenv("UNKAI_API_URL", base.c_str(), 1);
    setenv("UNKAI_RESOURCE_URL", (base + "resource/").c_str(), 1);
    setenv("UNKAI_MASTERDATA_URL", (base + "master/").c_str(), 1);
    setenv("QV_ASSETS_DIR", E2e::PackageRoot().c_str(), 1);
    Platform::Files::ResetPathsForTest();
    Platform::Preferences::SetPathForTest(E2e::Root() + "/prefs_app_entry.json");
    Platform::Preferences::DeleteAll();

    // Boot scene: the entry leaves the start-up sequence to the splash, and the test plays its part.
    Platform::Scenes::Register(App::START_SCENE, [] {});
    Platform::Scenes::LoadNow(App::START_SCENE);
    UserEntry::Install();
    Qv::Sys::Create();
    ASSERT_TRUE(UserEntry::Initialized());

    // What the start-up sequence sets before it starts the restartable half.
    Qv::Define::RES_VERSION = E2e::kResourceVersion;
    ServerSetting::SetMasterData(E2e::kMasterVersion);
    ServerSetting::SetUpRerource();
    std::filesystem::remove_all(ServerSetting::StoragePath() + "/data");
    Asset::System::SetServerPath(ServerSetting::ResourceUrl());
    MasterData::ServerMasterDataPath = ServerSetting::MasterDataUrl();
    Asset::System::SetStoragePath(ServerSetting::StoragePath());
  }

  void TearDown() override {
    QvTest::ResetWorld();  // quit: the system object goes and takes the entry's services with it
    Qv::Sys::SetEntry({});
    Asset::Error::Retry();
    Network::System::SetUserId("");
    Qv::Define::RES_VERSION = "1.0";
    for (const char* v : {"UNKAI_API_URL", "UNKAI_RESOURCE_URL", "UNKAI_MASTERDATA_URL", "QV_ASSETS_DIR"})
      unsetenv(v);
    Platform::Files::ResetPathsForTest();
    Platform::Input::Shutdown();
    Platform::Input::Init();
    Platform::Http::Shutdown();
    if (server_) server_->Stop();
  }

  // Frames until pred holds, checking the start-up's order in every frame. The server answers on a real
  // socket: a generous wall-clock bound only keeps a broken build from hanging.
  bool RunUntil(const std::function<bool()>& pred) {
    return QvTest::StepUntil(
               pred,
               [this] {
                 QvTest::RunFrames(1);
                 CheckOrder();
               },
               std::chrono::microseconds(500)) >= 0;
  }
  void CheckOrder() {
    const Snap s = Take();
    ++frame_;
    if (s.loaders && !s.assets) order_errors_.push_back("loaders before the asset registry");
    if (s.overlay_started && !s.master) order_errors_.push_back("overlay before master data");
    if (s.user_data && !s.overlay_ready) order_errors_.push_back("user data before the overlay");
    if (s.language && !(s.sound && s.user_data)) order_errors_.push_back("language before sound");
    if (s.ready &&
        !(s.assets && s.loaders && s.master && s.overlay_ready && s.user_data && s.sound && s.language))
      order_errors_.push_back("ready with a service down");
    if (s.loaders && first_loaders_ < 0) first_loaders_ = frame_;
    if (s.master && first_master_ < 0) first_master_ = frame_;
  }

  std::unique_ptr<DevServer::Server> server_;
  std::vector<std::string> order_errors_;
  int frame_ = 0, first_loaders_ = -1, first_master_ = -1;
};

TEST_F(AppEntryTest, InitRestartBringsTheServicesUpInOrderAndSetsReady) {
  UserEntry::Ready = true;
  UserEntry::InitRestart();
  EXPECT_FALSE(UserEntry::Ready);
  ASSERT_TRUE(RunUntil([] { return UserEntry::Ready; }))
      << "assets " << Asset::System::Active() << " master " << MasterData::Ready() << " overlay "
      << LoaderScreen::Ready() << " sound " << SoundSystem::Ready();
  EXPECT_TRUE(order_errors_.empty()) << order_errors_.front();
  const Snap s = Take();
  EXPECT_TRUE(s.assets && s.loaders && s.master && s.overlay_ready && s.user_data && s.sound && s.language);
  // Master data is never ready in the frame of its Init.
  EXPECT_GT(first_master_, first_loaders_);
  EXPECT_FALSE(Asset::Error::Active());
  // The popup wrapper is up: its windows call back.
  bool called = false;
  PopupWrapper::OkWindow("ok", [&called] { called = true; });
  EXPECT_EQ(PopupWrapper::WaitingCount(), 1);
  auto head = std::dynamic_pointer_cast<Popup::OneWindow>(Popup::System::Head());
  ASSERT_TRUE(head);
  ASSERT_TRUE(RunUntil([&head] { return head->GetState() == Popup::OneWindow::State::MAIN; }));
  const float x = UiContent::kButtonOk.CenterX() + 960.0f, y = UiContent::kButtonOk.CenterY() + 540.0f;
  Platform::Input::InjectDown(1, x, y);
  QvTest::RunFrames(1);
  Platform::Input::InjectUp(1, x, y);
  EXPECT_TRUE(RunUntil([&called] { return called; }));
  EXPECT_EQ(PopupWrapper::WaitingCount(), 0);
}

TEST_F(AppEntryTest, RestartTearsDownQueuedPopupsAndServicesThenBuildsThemAgain) {
  UserEntry::InitRestart();
  ASSERT_TRUE(RunUntil([] { return UserEntry::Ready; }));
  auto win = Popup::System::Open<Popup::OkWindow>("before the restart");
  PopupWrapper::OkWindow("waiting", [] {});
  ASSERT_EQ(Popup::System::QueuedCount(), 2);

  UserEntry::OnDestroyRestart();
  EXPECT_TRUE(AllDown(Take()));
  EXPECT_EQ(Popup::System::QueuedCount(), 0);
  EXPECT_EQ(PopupWrapper::WaitingCount(), 0);
  // The long-lived services stay.
  EXPECT_TRUE(UserEntry::Initialized());
  EXPECT_NE(ServerSetting::Instance(), nullptr);
  EXPECT_TRUE(ErrorMessage::Initialized());
  QvTest::RunFrames(20);
  EXPECT_TRUE(AllDown(Take())) << "nothing comes back by itself";

  // The boot scene runs the start-up again.
  Asset::System::SetStoragePath(ServerSetting::StoragePath());
  UserEntry::InitRestart();
  ASSERT_TRUE(RunUntil([] { return UserEntry::Ready; }));
  EXPECT_TRUE(order_errors_.empty()) << order_errors_.front();
  EXPECT_EQ(Popup::System::QueuedCount(), 0);
}

TEST_F(AppEntryTest, ARestartDuringTheAssetStepStopsTheOldStartUp) {
  UserEntry::InitRestart();
  QvTest::RunFrames(1);
  ASSERT_FALSE(Asset::System::Active()) << "the list download takes more than one frame";
  UserEntry::OnDestroyRestart();
  // The overtaken routine must not build anything over the torn-down services.
  for (int i = 0; i < 120; ++i) {
    QvTest::RunFrames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    ASSERT_TRUE(AllDown(Take())) << "frame " << i;
  }
  UserEntry::InitRestart();
  ASSERT_TRUE(RunUntil([] { return UserEntry::Ready; }));
  EXPECT_TRUE(order_errors_.empty()) << order_errors_.front();
}

TEST_F(AppEntryTest, ASecondStartUpWhileTheFirstRunsEndsReadyOnce) {
  UserEntry::InitRestart();
  QvTest::RunFrames(1);
  UserEntry::InitRestart();  // overtakes the first
  ASSERT_TRUE(RunUntil([] { return UserEntry::Ready; }));
  EXPECT_TRUE(order_errors_.empty()) << order_errors_.front();
  QvTest::RunFrames(30);
  EXPECT_TRUE(UserEntry::Ready);
  EXPECT_TRUE(Loader::System::Initialized());
  EXPECT_TRUE(MasterData::Ready());
}

}  // namespace
