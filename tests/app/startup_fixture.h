#pragma once
// Shared set-up of the start-up tests: a headless host with the framework's system object, the
// long-lived services the boot flow talks to (settings, settings record, built-in texts, popups) over a
// package written by the content generators, and helpers that step whole frames and tap the one-button
// window's button where the player would.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/start/start_up.h"
#include "app/start/user_entry.h"
#include "data/loader/loader_system.h"
#include "data/ui/popup_system.h"
#include "data/ui/popup_window.h"
#include "data/settings/save_load.h"
#include "data/settings/server_setting.h"
#include "data/settings/user_text.h"
#include "framework/core/define.h"
#include "framework/draw/graphic.h"
#include "framework/core/sys.h"
#include "framework/input/touch.h"
#include "net/client/network_system.h"
#include "net/client/web_utility.h"
#include "platform/io/files.h"
#include "platform/input/input.h"
#include "platform/io/preferences.h"
#include "platform/device/store_page.h"
#include "support/headless.h"
#include "support/touch.h"
#include "tools/content/app_boot_content.h"
#include "tools/content/app_restart_content.h"
#include "tools/content/loader_content.h"
#include "tools/content/ui_content.h"
#include "support/wait.h"

namespace StartupTest {

inline std::string Root() {
  return Platform::Files::DataFolder() + "/startup";
}
inline std::string PackageRoot() {
  return Root() + "/package";
}

// The package the splash and the system windows draw from, and the built-in texts. Once per process.
inline bool WritePackage(std::string* error) {
  static bool written = false;
  if (written) return true;
  namespace fs = std::filesystem;
  if (!AppBootContent::WritePackage(PackageRoot(), error) || !UiContent::WritePackage(PackageRoot(), error))
    return false;
  if (!AppRestartContent::WritePackage(PackageRoot(), error)) return false;
  if (!LoaderContent::WritePackage(PackageRoot())) {
    *error = "loader package";
    return false;
  }
  std::error_code ec;
  fs::create_directories(PackageRoot() + "/PkgBytes", ec);
  fs::copy_file(std::string(QV_TEST_DATA_DIR) + "/../../package/PkgBytes/UserText.bytes",
                PackageRoot() + "/PkgBytes/UserText.bytes", fs::copy_options::overwrite_existing, ec);
  if (ec) {
    *error = "UserText.bytes: " + ec.message();
    return false;
  }
  written = true;
  return true;
}

inline bool ScreenSaverAllowed() {
  return SDL_IsScreenSaverEnabled() == SDL_TRUE;
}

class Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(WritePackage(&error)) << error;
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    QvTest::ResetTouch();
    setenv("QV_ASSETS_DIR", PackageRoot().c_str(), 1);
    Platform::Files::ResetPathsForTest();
    Platform::StorePage::ResetForTest();
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& ch : name) {
      if (ch == '/') ch = '_';
    }
    Platform::Preferences::SetPathForTest(Root() + "/prefs_" + name + ".json");
    Platform::Preferences::DeleteAll();
    SavePlayerPrefs::ResetForTest();
    Qv::Define::RES_VERSION = "1.0";
    UserEntry::Ready = false;
    if (!custom_entry_) {
      // Only the framework: each test brings up the services it needs.
      Qv::Sys::SetEntry({});
      Qv::Sys::Create();
      ServerSetting::Create();
      SaveLoad::Create();
      ASSERT_TRUE(UserText::Init());
      Popup::System::Init();
      Qv::Graphic::CreateLayer(Qv::Layer::LOADER, 99, 0, true);
    }
  }

  void TearDown() override {
    StartUp::ResetForTest();
    // Nothing a run may have queued reaches a later test's server.
    Network::System::ClearApi();
    WebUtility::ConnectClear();
    if (!custom_entry_) {
      Popup::System::OnDestroy();
      UserText::OnDestroy();
      Qv::Graphic::DeleteLayer(Qv::Layer::LOADER);
    }
    QvTest::ResetWorld();
    // A test that reached the title leaves its loads queued; the next test starts with none.
    Loader::System::OnDestroy();
    QvTest::ResetTouch();
    Qv::Define::RES_VERSION = "1.0";
    UserEntry::Ready = false;
    unsetenv("QV_ASSETS_DIR");
    Platform::Files::ResetPathsForTest();
    Platform::StorePage::ResetForTest();
  }

  // One whole frame of 1/60 s. Tests that talk to a server give its threads a moment each frame.
  void Frame() {
    QvTest::RunFrames(1);
    if (yield_per_frame_) std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  // Frames until pred holds; false after max_frames. With a server the frames a reply takes depend on the
  // machine, so there only a generous wall-clock bound ends the wait (it keeps a broken build from hanging).
  bool RunUntil(const std::function<bool()>& pred, int max_frames = 2400) {
    return FramesUntil(pred, max_frames) >= 0;
  }
  // Frames run until pred held (-1 when it never did).
  int FramesUntil(const std::function<bool()>& pred, int max_frames = 2400) {
    if (yield_per_frame_)
      return QvTest::StepUntil(
          pred, [this] { Frame(); }, std::chrono::microseconds(0));
    for (int i = 0; i < max_frames; ++i) {
      if (pred()) return i;
      Frame();
    }
    return pred() ? max_frames : -1;
  }

  static StartUp::Implement::State SequenceState() {
    const StartUp::Implement* impl = StartUp::Current();
    return impl ? impl->GetState() : StartUp::Implement::State::NONE;
  }

  // The one-button window at the head of the queue, once it takes taps.
  static std::shared_ptr<Popup::OneWindow> OpenWindow() {
    auto win = std::dynamic_pointer_cast<Popup::OneWindow>(Popup::System::Head());
    if (!win || win->GetState() != Popup::OneWindow::State::MAIN) return nullptr;
    return win;
  }

  // A tap on the one-button window's button: virtual pixels, origin at the centre, y up.
  void TapOk() { Tap(UiContent::kButtonOk); }
  // The box is in virtual pixels of the 1920 x 1080 screen; the touch lands in physical pixels.
  void Tap(const UiContent::Box& b) {
    QvTest::Tap(b, [this] { Frame(); });
  }

  bool custom_entry_ = false;  // set before SetUp: the test makes the services through the game's entry
  bool yield_per_frame_ = false;
};

}  // namespace StartupTest
