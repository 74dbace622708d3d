// The start-up sequence against the development server: the whole boot through the game's own entry
// (splash, versions, addresses, asset registry, master data, restartable services, then the request for
// "Title"), the new-version and maintenance answers, and the project lookup of the release environments.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "app/start/game_start.h"
#include "app/start/scenes.h"
#include "app/start/start_up.h"
#include "app/startup_fixture.h"
#include "app/start/user_entry.h"
#include "data/asset/asset_system.h"
#include "data/master/master_data.h"
#include "framework/core/scene_manager.h"
#include "net/endpoints/api_project_url.h"
#include "net/endpoints/api_version_check.h"
#include "net/client/network_system.h"
#include "net/client/server_address.h"
#include "net/client/web_utility.h"
#include "platform/io/http.h"
#include "tools/content/asset_pack_content.h"
#include "tools/content/master_content.h"
#include "tools/dev_server/dev_server.h"
#include "tools/dev_server/handlers.h"
#include "boot_server.h"

namespace {

using State = StartUp::Implement::State;
using ServerEnvironment = ServerSetting::ServerEnvironment;

using BootServer::kMasterVersion;
using BootServer::kResourceVersion;
constexpr const char* kLookup = "api/get_project_url";
constexpr const char* kVersion = "sys/check_version";

std::string ContentRoot() {
  return StartupTest::Root() + "/server";
}

// The project lookup service. The game keeps the lookup address for the whole process, so one service
// serves every test of this program; what it answers is set per test.
struct LookupService {
  static LookupService& Get() {
    static LookupService s;
    return s;
  }
  std::atomic<int32_t> result{0};
  std::unique_ptr<DevServer::Server> server;
  bool Ready() const { return server && server->Port() != 0; }

 private:
  LookupService() {
    DevServer::Options o;
    o.port = 0;
    server = std::make_unique<DevServer::Server>(o);
    using Lookup = Network::ApiGetProjectUrl;
    server->Handle<Lookup::SendData, Lookup::ResultData>(
        kLookup,
        [this](const Lookup::SendData& send, DevServer::Context&) {
          Lookup::ResultData r;
          r.result = result.load();
          // Plain http off the device: a release environment must refuse these and keep its own bases.
          r.api_url = "http://api.plain.example/elsewhere/";
          r.web_url = "http://web.plain.example/web/";
          if (send.project.value_or("") != "kelmo2" || send.version.value_or("") != "1.0") r.result = 99;
          return DevServer::Reply<Lookup::ResultData>::Ok(r);
        },
        AESManager::AESType::PROJECT_MANAGER);
    if (!server->Start())
      server.reset();
    else
      Network::ServerAddress::SetProjectManagerUrlForTest(server->BaseUrl());
  }
};

// Services brought up by hand (no restartable start-up): the sequence up to its server answers.
class StartupServerTest : public StartupTest::Fixture {
 protected:
  void StartServer(const DevServer::Options& custom) {
    DevServer::Options o = custom;
    o.port = 0;
    o.content_root = ContentRoot();
    server_ = std::make_unique<DevServer::Server>(o);
    DevServer::RegisterAll(*server_);
    ASSERT_TRUE(server_->Start()) << server_->Error();
    setenv("UNKAI_API_URL", server_->BaseUrl().c_str(), 1);
    ServerSetting::Init();  // takes the address from the environment
    Network::System::SetErrorUi(nullptr);
    Network::System::Init();
    yield_per_frame_ = true;
    ASSERT_TRUE(RunUntil([] { return Network::System::Ready(); }, 600));
  }

  void TearDown() override {
    StartUp::ResetForTest();
    Network::System::OnDestroy();
    WebUtility::ConnectClear();
    Platform::Http::Shutdown();
    if (server_) server_->Stop();
    unsetenv("UNKAI_API_URL");
    LookupService::Get().result = 0;
    StartupTest::Fixture::TearDown();
  }

  std::unique_ptr<DevServer::Server> server_;
};

TEST_F(StartupServerTest, ARunStartedAgainIgnoresTheReplyOfTheRunItReplaced) {
  DevServer::Options o;
  o.maintenance = true;
  ASSERT_NO_FATAL_FAILURE(StartServer(o));
  ServerSetting::SetServerEnv(ServerEnvironment::PERSONAL);
  StartUp::Start();
  // The first run's version check is out.
  ASSERT_TRUE(RunUntil([] { return SequenceState() == State::NONE; }, 600));
  const StartUp::Implement* first = StartUp::Current();
  StartUp::Start();
  ASSERT_NE(StartUp::Current(), first);
  ASSERT_TRUE(RunUntil([] { return OpenWindow() != nullptr; }, 1200));
  QvTest::RunFrames(30);
  // Both replies came in; only the current run answered its own with a window.
  EXPECT_EQ(server_->Calls(kVersion), 2);
  EXPECT_EQ(Popup::System::QueuedCount(), 1);
  EXPECT_EQ(SequenceState(), State::MAINTENANCE);
  EXPECT_EQ(StartUp::Current()->Window(), Popup::System::Head());
}

struct AnswerCase {
  const char* label;
  const char* package_version;
  bool maintenance;
  State expected;  // PACKAGE or MAINTENANCE
};

class StartupAnswerTest : public StartupServerTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(StartupAnswerTest, ShowsTheWindowThenLeavesTheWayTheAnswerSays) {
  const AnswerCase& c = GetParam();
  DevServer::Options o;
  o.resource_version = "9";
  o.master_version = "5";
  o.package_version = c.package_version;
  o.maintenance = c.maintenance;
  ASSERT_NO_FATAL_FAILURE(StartServer(o));
  ServerSetting::SetServerEnv(ServerEnvironment::PERSONAL);
  const std::string master_before = ServerSetting::MasterData();
  const std::string assets_before = Asset::System::ServerPath();

  StartUp::Start();
  ASSERT_TRUE(RunUntil([] { return OpenWindow() != nullptr; }, 1200));
  EXPECT_EQ(SequenceState(), c.expected);
  EXPECT_EQ(OpenWindow()->Text(),
            c.expected == State::PACKAGE ? UserText::START_UP_PACKAGE() : UserText::START_UP_MAINTENANCE());
  EXPECT_EQ(OpenWindow()->Button(), UserText::OK());
  // The resource version is taken whatever the answer; nothing after it is.
  EXPECT_EQ(Qv::Define::RES_VERSION, "9");
  EXPECT_EQ(ServerSetting::MasterData(), master_before);
  EXPECT_EQ(Asset::System::ServerPath(), assets_before);
  EXPECT_EQ(Popup::System::QueuedCount(), 1);  // one window only, also when both are set
  EXPECT_EQ(server_->Calls(kVersion), 1);
  EXPECT_EQ(server_->Calls(kLookup), 0);

  TapOk();
  ASSERT_TRUE(RunUntil([] { return SequenceState() == State::NONE; }, 30));
  QvTest::RunFrames(200);
  if (c.expected == State::PACKAGE) {
    EXPECT_EQ(Platform::StorePage::OpenCount(), 1);
    EXPECT_EQ(Platform::StorePage::LastUrl(), UserText::SHARE_URL());
    EXPECT_FALSE(Platform::Host::QuitRequested());
  } else {
    EXPECT_EQ(Platform::StorePage::OpenCount(), 0);
    EXPECT_TRUE(Platform::Host::QuitRequested());
  }
  // The sequence never ends: the scene stays held, the screen awake.
  ASSERT_NE(StartUp::Current(), nullptr);
  EXPECT_FALSE(StartUp::Ready);
  EXPECT_FALSE(Qv::SceneManager::Active());
  EXPECT_FALSE(StartupTest::ScreenSaverAllowed());
  EXPECT_EQ(Popup::System::QueuedCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, StartupAnswerTest,
                         ::testing::Values(AnswerCase{"NewPackage", "2.0", false, State::PACKAGE},
                                           AnswerCase{"NewPackageInMaintenance", "2.0", true, State::PACKAGE},
                                           AnswerCase{"EmptyPackageVersion", "", false, State::PACKAGE},
                                           AnswerCase{"Maintenance", "1.0", true, State::MAINTENANCE}),
                         [](const auto& info) { return std::string(info.param.label); });

struct LookupCase {
  const char* label;
  ServerEnvironment env;
  int32_t lookup_result;
  int lookups;         // lookup requests expected
  int version_checks;  // version checks expected
};

class StartupLookupTest : public StartupServerTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(StartupLookupTest, ReleaseEnvironmentsAskTheLookupFirst) {
  const LookupCase& c = GetParam();
  LookupService& lookup = LookupService::Get();
  ASSERT_TRUE(lookup.Ready());
  // The lookup's address is fixed by its first use in a process (each test runs in its own under ctest).
  if (c.lookups > 0 && Network::ApiGetProjectUrl::URL() != lookup.server->BaseUrl())
    GTEST_SKIP() << "the lookup address was fixed earlier in this process";
  lookup.result = c.lookup_result;
  const int lookups_before = lookup.server->Calls(kLookup);
  DevServer::Options o;
  o.maintenance = true;  // the version check stops the sequence at its window
  ASSERT_NO_FATAL_FAILURE(StartServer(o));
  ServerSetting::SetServerEnv(c.env);
  const std::string api_before = ServerSetting::ApiUrl();
  const std::string web_before = ServerSetting::WebUrl();

  StartUp::Start();
  ASSERT_TRUE(RunUntil([] { return OpenWindow() != nullptr; }, 1200));
  EXPECT_EQ(SequenceState(), State::MAINTENANCE);
  EXPECT_EQ(OpenWindow()->Text(), UserText::START_UP_MAINTENANCE());
  EXPECT_EQ(lookup.server->Calls(kLookup) - lookups_before, c.lookups);
  EXPECT_EQ(server_->Calls(kVersion), c.version_checks);
  EXPECT_EQ(server_->Calls(kLookup), 0);
  // The lookup's plain-http bases off the device are not fit for a release environment: the old ones stay.
  EXPECT_EQ(ServerSetting::ApiUrl(), api_before);
  EXPECT_EQ(ServerSetting::WebUrl(), web_before);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, StartupLookupTest,
    ::testing::Values(LookupCase{"Production", ServerEnvironment::PRODUCTION, 0, 1, 1},
                      LookupCase{"Staging", ServerEnvironment::STAGING, 0, 1, 1},
                      LookupCase{"ProductionLookupMaintenance", ServerEnvironment::PRODUCTION, 1, 1, 0},
                      LookupCase{"DevelopSkipsLookup", ServerEnvironment::DEVELOP, 1, 0, 1},
                      LookupCase{"PersonalSkipsLookup", ServerEnvironment::PERSONAL, 1, 0, 1}),
    [](const auto& info) { return std::string(info.param.label); });

// The whole boot through the game's own entry, as the desktop program starts it.
class StartupBootTest : public StartupTest::Fixture {
 protected:
  void SetUp() override {
    custom_entry_ = true;
    StartupTest::Fixture::SetUp();
    std::string error;
    ASSERT_TRUE(BootServer::WriteContent(ContentRoot(), false, &error)) << error;
    server_ = BootServer::Start(ContentRoot(), &error);
    ASSERT_NE(server_, nullptr) << error;
    yield_per_frame_ = true;
    App::RegisterScenes();
    Platform::Scenes::LoadNow(App::START_SCENE);
    UserEntry::Install();
    Qv::Sys::Create();
  }

  void TearDown() override {
    StartUp::ResetForTest();
    QvTest::ResetWorld();  // the system object goes, and with it every service of the entry
    Qv::Sys::SetEntry({});
    WebUtility::ConnectClear();
    Platform::Http::Shutdown();
    BootServer::Stop(server_);
    StartupTest::Fixture::TearDown();
  }

  std::unique_ptr<DevServer::Server> server_;
};

TEST_F(StartupBootTest, BootsToTheEndOfTheStartUpAndAsksForTitle) {
  int frame = 0;
  int started = -1, services = -1, ended = -1, title = -1;
  for (; frame < 6000 && title < 0; ++frame) {
    Frame();
    if (started < 0 && StartUp::Current() != nullptr) started = frame;
    if (services < 0 && started >= 0 && UserEntry::Ready) services = frame;
    if (ended < 0 && started >= 0 && StartUp::Ready) ended = frame;
    if (Qv::SceneManager::SceneName() == GameStart::FirstScene) title = frame;
  }
  ASSERT_GE(started, 0) << "the splash never started the sequence";
  ASSERT_GE(services, 0) << "the restartable services never came up";
  ASSERT_GE(ended, 0) << "the sequence never ended";
  ASSERT_GE(title, 0) << "the splash never asked for Title";

  // After the fade-in; the sequence lasts at least 2 s of real time and ends with the services.
  EXPECT_GE(started, 28);
  EXPECT_GE(ended - started, 119);
  EXPECT_GE(ended, services);
  if (services - started < 119) {
    EXPECT_LE(ended - started, 122);
  }
  // Then the splash's own 2 s and the 0.5 s fade-out.
  EXPECT_GE(title - ended, 148);
  EXPECT_LE(title - ended, 156);

  EXPECT_EQ(Qv::Define::RES_VERSION, kResourceVersion);
  EXPECT_EQ(ServerSetting::MasterData(), kMasterVersion);
  EXPECT_EQ(Asset::System::ServerPath(), ServerSetting::ResourceUrl());
  EXPECT_EQ(Asset::System::ServerPath(), server_->BaseUrl() + "resource/7/Android/");
  EXPECT_EQ(MasterData::ServerMasterDataPath, server_->BaseUrl() + "master/3/");
  EXPECT_EQ(Asset::System::StoragePath(), ServerSetting::StoragePath() + "/data/");
  EXPECT_TRUE(Asset::System::Active());
  EXPECT_TRUE(MasterData::Ready());
  EXPECT_TRUE(UserEntry::Ready);
#if QV_DEVELOP
  EXPECT_EQ(server_->Calls(kLookup), 0);  // PERSONAL
#else
  EXPECT_EQ(server_->Calls(kLookup), 1);  // a release build is on PRODUCTION, which asks the lookup first
#endif
  EXPECT_EQ(server_->Calls(kVersion), 1);
  EXPECT_TRUE(Qv::SceneManager::Active());
  EXPECT_TRUE(StartupTest::ScreenSaverAllowed());
  EXPECT_EQ(Popup::System::QueuedCount(), 0);
}

}  // namespace
