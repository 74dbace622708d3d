// The debug menu booted as the desktop program boots it with --debug-menu, against the development
// server: the title is reached after the start-up without a login, any other scene only after one, and
// the test account it creates becomes the login.

#if QV_DEVELOP

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/debug/debug_settings.h"
#include "app/restart/full_install.h"
#include "app/start/development_run.h"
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
#include "platform/io/preferences.h"
#include "run/scene/main_game.h"
#include "data/master/master_data.h"
#include "net/client/network_system.h"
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
    return root ? root->Attached<DebugSettings>() : nullptr;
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
        Title* t = root ? root->Attached<Title>() : nullptr;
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

// --run from the title: a machine without an account signs one up first and logs it in, so the run is
// one the server will take the result of; the next --run logs the same account in again. Ids the master
// data lacks end it, with the reason.
TEST_F(AppDebugMenuTest, ADevelopmentRunPlaysAsALoggedInAccount) {
  ASSERT_TRUE(UntilIdle());
  Menu()->OnSceneSelectQv("Title");
  ASSERT_TRUE(RunUntil([] { return Qv::SceneManager::SceneName() == "Title" && MasterData::Ready(); }, 3000));
  ASSERT_FALSE(Platform::Preferences::HasKey(Config::USER_ID_KEY));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    App::DevelopmentRun run(3, 0);
    App::DevelopmentRun::Outcome o = App::DevelopmentRun::Outcome::WAITING;
    ASSERT_TRUE(RunUntil(
        [&] {
          o = run.Step();
          return o != App::DevelopmentRun::Outcome::WAITING;
        },
        1200))
        << "user/create " << server_->Calls(Network::ApiCreate::method) << ", login "
        << server_->Calls(Network::ApiLogin::method);
    ASSERT_EQ(o, App::DevelopmentRun::Outcome::STARTED) << run.Error();
    EXPECT_EQ(server_->Calls(Network::ApiCreate::method), 1) << "one account, kept for the next run";
    EXPECT_EQ(server_->Calls(Network::ApiLogin::method), round + 1);
    const std::string hash = Platform::Preferences::GetString(Config::USER_ID_KEY);
    EXPECT_EQ(hash.size(), 32u);
    EXPECT_FALSE(Platform::Preferences::GetString(Config::QV_ID_KEY).empty());
    EXPECT_EQ(Network::System::UserId(), hash);
    EXPECT_EQ(UserData::Player()->UserName, App::DevelopmentRun::USER_NAME);
    EXPECT_EQ(StageData::StageId, 3);
    ASSERT_TRUE(RunUntil([] { return Qv::SceneManager::ActiveSceneName() == MainGame::SCENE_NAME; }, 3000));
    // Back to the title for the next round.
    Qv::SceneManager::LoadScene("Title");
    ASSERT_TRUE(RunUntil([] { return Qv::SceneManager::ActiveSceneName() == "Title"; }, 3000));
  }
  struct Case {
    int stage, chara;
    const char* reason;
  };
  for (const Case c : {Case{555, 0, "no stage 555"}, Case{3, 999, "no character 999"}}) {
    App::DevelopmentRun run(c.stage, c.chara);
    EXPECT_EQ(run.Step(), App::DevelopmentRun::Outcome::FAILED);
    EXPECT_NE(run.Error().find(c.reason), std::string::npos) << run.Error();
    EXPECT_EQ(run.Step(), App::DevelopmentRun::Outcome::FAILED) << "final";
  }
  EXPECT_EQ(server_->Calls(Network::ApiLogin::method), 2) << "a refused run asks the server nothing";
}

}  // namespace

#endif  // QV_DEVELOP
