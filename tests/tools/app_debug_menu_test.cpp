// The debug menu booted as the desktop program boots it with --debug-menu, against the development
// server: the title is reached after the start-up without a login, any other scene only after one, and
// the test account it creates becomes the login.

#if QV_DEVELOP

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/debug/debug_settings.h"
#include "app/restart/full_install.h"
#include "app/start/scenes.h"
#include "app/start/start_up.h"
#include "app/startup_fixture.h"
#include "app/start/user_entry.h"
#include "app/title/title.h"
#include "data/settings/config.h"
#include "framework/core/scene_manager.h"
#include "net/client/web_utility.h"
#include "net/endpoints/api_account.h"
#include "net/user/stage_data.h"
#include "net/user/user_data.h"
#include "platform/debug_gui/debug_gui.h"
#include "platform/host/scenes.h"
#include "platform/io/http.h"
#include "tools/content/app_title_content.h"
#include "tools/content/asset_pack_content.h"
#include "tools/content/master_content.h"
#include "tools/dev_server/dev_server.h"
#include "tools/dev_server/handlers.h"
#include "boot_server.h"

namespace {

using S = DebugSettings::STATE;

std::string ContentRoot() {
  return StartupTest::Root() + "/debug_server";
}

class AppDebugMenuTest : public StartupTest::Fixture {
 protected:
  void SetUp() override {
    custom_entry_ = true;
    StartupTest::Fixture::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(BootServer::WriteContent(ContentRoot(), true, &error)) << error;
    server_ = BootServer::Start(ContentRoot(), &error);
    ASSERT_NE(server_, nullptr) << error;
    yield_per_frame_ = true;
    Platform::Host::SetScreenSize(320, 180);
    App::RegisterScenes();
    Platform::Scenes::LoadNow(DebugSettings::SCENE_NAME);
    UserEntry::Install();
    Qv::Sys::Create();
  }
  void TearDown() override {
    StartUp::ResetForTest();
    QvTest::ResetWorld();
    Qv::Sys::SetEntry({});
    Platform::DebugGui::Shutdown();
    WebUtility::ConnectClear();
    Platform::Http::Shutdown();
    BootServer::Stop(server_);
    Platform::Host::SetScreenSize(1920, 1080);
    StartupTest::Fixture::TearDown();
  }
  static DebugSettings* Menu() {
    auto* root = Platform::ObjectWorld::FindByPath(DebugSettings::SCENE_NAME);
    return root ? root->GetComponent<DebugSettings>() : nullptr;
  }
  bool UntilIdle() {
    return RunUntil([] { return Menu() != nullptr && Menu()->State == S::IDLE; }, 60);
  }
  std::unique_ptr<DevServer::Server> server_;
};

class AppDebugMenuTitleTest : public AppDebugMenuTest, public ::testing::WithParamInterface<bool> {};

// Through the scene manager or past it: either way the title runs (its steps go on) after the start-up,
// and no login was made.
TEST_P(AppDebugMenuTitleTest, TitleIsReachedAfterTheStartUpWithoutALogin) {
  const bool direct = GetParam();
  ASSERT_TRUE(UntilIdle());
  // The entry started a sequence outside the boot scene; the menu lets it end before its own.
  direct ? Menu()->OnSceneSelect("Title") : Menu()->OnSceneSelectQv("Title");
  ASSERT_TRUE(RunUntil(
      [] {
        auto* root = Platform::ObjectWorld::FindByPath(Title::SCENE_NAME);
        Title* t = root ? root->GetComponent<Title>() : nullptr;
        return t != nullptr && t->Step() == Title::STEP::MAIN;
      },
      3000));
  EXPECT_TRUE(UserEntry::Ready);
  EXPECT_EQ(server_->Calls(Network::ApiLogin::method), 0);
  EXPECT_EQ(server_->Calls("sys/check_version"), 2);
  EXPECT_TRUE(Qv::SceneManager::Active());
}

INSTANTIATE_TEST_SUITE_P(Loads, AppDebugMenuTitleTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Direct" : "SceneManager"); });

TEST_F(AppDebugMenuTest, TestAccountThenAnotherSceneAfterALogin) {
  ASSERT_TRUE(UntilIdle());
  Menu()->OnCreateUser();
  ASSERT_TRUE(RunUntil([] { return Platform::Preferences::HasKey(Config::USER_ID_KEY); }, 1200))
      << "user/create calls " << server_->Calls(Network::ApiCreate::method) << ", api "
      << (Network::System::Current() ? "busy" : "idle");
  const std::string hash = Platform::Preferences::GetString(Config::USER_ID_KEY);
  EXPECT_EQ(hash.size(), 32u);
  EXPECT_EQ(Network::System::UserId(), hash);
  EXPECT_EQ(server_->Calls(Network::ApiCreate::method), 1);
  // The new account is the one the login opens.

  Menu()->RunStageId = 3;
  Menu()->OnSceneSelectQv(FullInstall::SCENE_NAME);
  ASSERT_TRUE(RunUntil([] { return Qv::SceneManager::ActiveSceneName() == FullInstall::SCENE_NAME; }, 3000));
  EXPECT_EQ(server_->Calls(Network::ApiLogin::method), 1);
  EXPECT_EQ(StageData::StageId, 3);
  EXPECT_EQ(UserData::Player()->UserName, DebugSettings::TEST_USER_NAME);
}

}  // namespace

#endif  // QV_DEVELOP
