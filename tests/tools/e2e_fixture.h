#pragma once
// End-to-end fixture: the development server (every endpoint, the content this process wrote) on a free
// loopback port, and the game's own client stack pointed at it through its settings: the request queue
// with the game's error windows over the real popups, the user data, a headless host stepping whole
// frames and touches injected where the player would tap.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "app/restart/restart.h"
#include "data/asset/asset_error.h"
#include "data/asset/asset_system.h"
#include "data/loader/loader_screen.h"
#include "data/loader/loader_system.h"
#include "data/master/master_data.h"
#include "data/ui/popup_system.h"
#include "data/ui/popup_window.h"
#include "data/ui/popup_wrapper.h"
#include "framework/ae/ae_layer.h"
#include "data/settings/server_setting.h"
#include "data/settings/user_text.h"
#include "framework/core/define.h"
#include "framework/draw/graphic.h"
#include "framework/core/sys.h"
#include "framework/input/touch.h"
#include "net/client/api.h"
#include "net/client/call_api.h"
#include "net/endpoints/api_account.h"
#include "net/client/network_system.h"
#include "net/client/server_address.h"
#include "net/user/user_data.h"
#include "net/client/web_utility.h"
#include "net/wire/serializer.h"
#include "platform/io/files.h"
#include "platform/io/http.h"
#include "platform/input/input.h"
#include "platform/io/preferences.h"
#include "support/headless.h"
#include "support/touch.h"
#include "tools/content/app_restart_content.h"
#include "tools/content/asset_pack_content.h"
#include "tools/content/banner_content.h"
#include "tools/content/home2_content.h"
#include "tools/content/loader_content.h"
#include "tools/content/master_content.h"
#include "tools/content/ui_content.h"
#include "tools/dev_server/dev_server.h"
#include "tools/dev_server/handlers.h"
#include "support/wait.h"

namespace E2e {

// Versions the server announces; the content is written under them, so a client that builds its
// addresses from anything else finds nothing.
inline constexpr const char* kResourceVersion = "7";
inline constexpr const char* kMasterVersion = "3";

// The process's data folder (each test program has its own).
inline std::string Root() {
  return Platform::Files::DataFolder() + "/e2e";
}
inline std::string ContentRoot() {
  return Root() + "/server";
}
inline std::string PackageRoot() {
  return Root() + "/package";
}

// What the server serves, laid out as the content builder lays it out, and the package the popups
// draw from. Written once per process.
inline bool WriteContent(std::string* error) {
  static bool written = false;
  if (written) return true;
  namespace fs = std::filesystem;
  AssetPackContent::Pack pack;
  for (auto& f : LoaderContent::AssetFiles()) {
    pack.groups[static_cast<size_t>(f.group)].push_back({f.name, f.bytes, f.id});
  }
  if (!AssetPackContent::WritePack(pack, ContentRoot() + "/resource/" + kResourceVersion + "/Android", error))
    return false;
  const std::string master_dir = ContentRoot() + "/master/" + kMasterVersion;
  const std::vector<uint8_t> master = MasterContent::BuildFile(false);
  if (!Platform::Files::CreateDirectories(master_dir) ||
      !Platform::Files::AtomicWrite(master_dir + "/" + MasterData::MASTER_DATA_FILE,
                                    std::span<const uint8_t>(master))) {
    *error = "cannot write " + master_dir;
    return false;
  }
  if (!BannerContent::Write(ContentRoot() + "/banner", error)) return false;
  if (!UiContent::WritePackage(PackageRoot(), error) || !LoaderContent::WritePackage(PackageRoot()) ||
      !AppRestartContent::WritePackage(PackageRoot(), error))
    return false;
  fs::create_directories(PackageRoot() + "/PkgBytes");
  std::error_code ec;
  fs::copy_file(std::string(QV_TEST_DATA_DIR) + "/../../package/PkgBytes/UserText.bytes",
                PackageRoot() + "/PkgBytes/UserText.bytes", fs::copy_options::overwrite_existing, ec);
  if (ec) {
    *error = "UserText.bytes: " + ec.message();
    return false;
  }
  written = true;
  return true;
}

class Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(WriteContent(&error)) << error;
    ASSERT_TRUE(QvTest::StartHeadlessHost(screen_w_, screen_h_)) << Platform::Host::Error();
    QvTest::ResetWorld();
    QvTest::ResetTouch();
    Network::Wire::RegisterDefaultResolver();
    // The game's own restart scene, which the client's fatal answers lead to.
    App::RegisterRestartScenes();

    DevServer::Options options;
    options.port = 0;
    options.content_root = ContentRoot();
    options.resource_version = kResourceVersion;
    options.master_version = kMasterVersion;
    server_ = std::make_unique<DevServer::Server>(options);
    DevServer::RegisterAll(*server_);
    ASSERT_TRUE(server_->Start()) << server_->Error();

    // The client finds the server the way a development build is pointed at one.
    const std::string base = server_->BaseUrl();
    setenv("UNKAI_API_URL", base.c_str(), 1);
    setenv("UNKAI_RESOURCE_URL", (base + "resource/").c_str(), 1);
    setenv("UNKAI_MASTERDATA_URL", (base + "master/").c_str(), 1);
    setenv("QV_ASSETS_DIR", PackageRoot().c_str(), 1);
    Platform::Files::ResetPathsForTest();
    Qv::Sys::Create();
    ServerSetting::Create();
    Qv::Graphic::CreateLayer(Qv::Layer::LOADER, 99, 0, true);
    ASSERT_TRUE(UserText::Init());
    Popup::System::Init();

    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& ch : name) {
      if (ch == '/') ch = '_';
    }
    test_name_ = name;
    Platform::Preferences::SetPathForTest(Root() + "/prefs_" + name + ".json");
    Platform::Preferences::DeleteAll();
    Network::System::SetErrorUi(nullptr);  // the game's own windows
    Network::System::Init();
    UserData::Init();
    // Start-up waits for the device facts before its first request.
    ASSERT_TRUE(RunUntil([] { return Network::System::Ready(); }));
  }

  void TearDown() override {
    Platform::Host::SetScreenSize(1920, 1080);
    MasterData::OnDestroy();
    Asset::System::OnDestroy();
    asset_init_ = Platform::Routine();
    Asset::Error::Retry();
    UserData::OnDestroy();
    Network::System::OnDestroy();
    Network::System::SetUserId("");
    Popup::System::OnDestroy();
    UserText::OnDestroy();
    Qv::Graphic::DeleteLayer(Qv::Layer::LOADER);
    QvTest::ResetWorld();
    QvTest::ResetTouch();
    Qv::Define::RES_VERSION = "1.0";
    for (const char* v : {"UNKAI_API_URL", "UNKAI_RESOURCE_URL", "UNKAI_MASTERDATA_URL", "QV_ASSETS_DIR"})
      unsetenv(v);
    Platform::Files::ResetPathsForTest();
    Platform::Http::Shutdown();  // drops kept-alive connections so the server stops at once
    if (server_) server_->Stop();
  }

  // Serves the files of `sets` as one asset pack in `pack_folder` of the content root, with the banner
  // strip's pictures under the commit folder the server's banner records name, and starts the asset
  // system on it with a storage folder of this test's own.
  void ServeAssets(std::initializer_list<std::vector<LoaderContent::AssetFile>> sets,
                   const std::string& pack_folder, const std::string& storage) {
    AssetPackContent::Pack pack;
    for (const auto& files : sets)
      for (const auto& f : files)
        pack.groups[static_cast<size_t>(f.group)].push_back({f.name, f.bytes, f.id});
    std::string error;
    ASSERT_TRUE(AssetPackContent::WritePack(pack, ContentRoot() + "/" + pack_folder, &error)) << error;
    const std::string banners = ContentRoot() + "/banner_pictures";
    ASSERT_TRUE(Home2Content::WriteServer(banners, &error)) << error;
    namespace fs = std::filesystem;
    fs::create_directories(ContentRoot() + "/banner/dev1");
    for (const auto& f : fs::directory_iterator(banners + "/banner"))
      fs::copy_file(f.path(), ContentRoot() + "/banner/dev1/" + f.path().filename().string(),
                    fs::copy_options::overwrite_existing);
    ServerSetting::Instance()->URL.BANNER = server_->BaseUrl() + "banner/";
    Asset::System::SetServerPath(server_->BaseUrl() + pack_folder + "/");
    Asset::System::SetStoragePath(Root() + "/" + storage + "_" + test_name_);
    asset_init_ = Asset::System::Init();
    asset_init_.Resume();
    ASSERT_TRUE(RunUntil([] { return Asset::System::Active(); }));
  }

  // The loader and the master data of `master_json`, which the scenes and popups under test load from.
  void StartLoader(std::string_view master_json) {
    Loader::System::Init();
    ASSERT_TRUE(MasterData::InitForTest(master_json, Platform::SystemLanguage::JAPANESE));
  }
  // The loading screen, ready, and the game's popup queue, over the loader.
  void StartLoaderScreen() {
    LoaderScreen::Init();
    ASSERT_TRUE(RunUntil([] { return LoaderScreen::Ready(); }));
    PopupWrapper::Init();
  }
  // Undoes both, the scene objects before the loader they load through; safe where either did not run.
  void StopLoader() {
    PopupWrapper::OnDestroy();
    LoaderScreen::OnDestory();
    QvTest::ResetWorld();
    Loader::System::OnDestroy();
  }

  // One whole frame of the host; the set-up routine of the asset system when one runs.
  void Frame() {
    QvTest::RunFrames(1);
    if (!asset_init_.Done()) asset_init_.Resume();
  }

  // Frames until pred holds. The server answers on a real socket, so how many frames that takes depends
  // on the machine: a generous wall-clock bound only keeps a broken build from hanging.
  bool RunUntil(const std::function<bool()>& pred) {
    return QvTest::StepUntil(
               pred, [this] { Frame(); }, std::chrono::microseconds(500)) >= 0;
  }

  // Every request answered and every waiter served.
  bool Settle() {
    return RunUntil([] { return !Network::System::Current() && WebUtility::PendingCount() == 0; });
  }

  // Sends a request through the game's connect helper and runs frames until its reply was handed over.
  template <class T, class... Args>
  std::shared_ptr<T> Send(std::function<void(T&)> on_end, Args&&... args) {
    auto api = Network::Api::Create<T>(std::forward<Args>(args)...);
    bool ended = false;
    WebUtility::Connect<T>(api, [&ended, on_end](T& a) {
      ended = true;
      if (on_end) on_end(a);
    });
    EXPECT_TRUE(RunUntil([&] { return ended; })) << api->Method() << " never ended";
    return api;
  }

  // Sign-up as the title screen does it: the new hash is saved on the device, the profile takes it.
  std::string SignUp(const std::string& name) {
    std::string hash;
    Send<Network::ApiCreate>(
        [&hash](Network::ApiCreate& create) {
          const auto& r = create.Result();
          if (r.state != Network::ApiCreate::State::SUCCESS || !r.hash) return;
          hash = *r.hash;
          UserData::Player()->SetData(r);
          Platform::Preferences::SetString(PlayerData::kPrefUserId, hash);
          Platform::Preferences::Save();
        },
        name, std::nullopt, std::nullopt, false);
    return hash;
  }

  // The login chain to its end, the tutorial flags included.
  bool Login() {
    bool ended = false;
    CallApi::Login([&ended] { ended = true; }, nullptr);
    return RunUntil([&] { return ended; }) && Settle();
  }

  // The user data dropped and made again, as the restart does.
  void ResetUserData() {
    UserData::OnDestroy();
    UserData::Init();
  }

  // A tap where the player would put a finger: virtual pixels, origin at the centre, y up.
  void Tap(const UiContent::Box& b) {
    QvTest::Tap(b, [this] { Frame(); });
  }
  // A tap at the centre of a layer's quad.
  void TapLayer(const Qv::AeLayer* l) { Tap({l->X(), l->Y(), l->W(), l->H()}); }
  // The popup in front, when it is a T.
  template <class T>
  static std::shared_ptr<T> Front() {
    return std::dynamic_pointer_cast<T>(Popup::System::Head());
  }

  // The window, in pixels; a test that runs thousands of frames takes a small one (the layout is
  // virtual, so only the cost of drawing changes).
  int screen_w_ = 1920;
  int screen_h_ = 1080;
  std::unique_ptr<DevServer::Server> server_;
  Platform::Routine asset_init_;
  std::string test_name_;
};

}  // namespace E2e
