#pragma once
// Test support for the loaders: the headless host with the system object (routines, tasks, GL for
// textures), an asset pack served on loopback and the registry started on it, the loader core up,
// and a package folder written by the loader content generator.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "data/asset_download_fixture.h"
#include "data/asset/asset_error.h"
#include "data/asset/asset_system.h"
#include "data/loader/loader_screen.h"
#include "data/loader/loader_system.h"
#include "framework/core/sys.h"
#include "platform/io/files.h"
#include "platform/host/scenes.h"
#include "support/headless.h"
#include "tools/content/loader_content.h"
#include "support/wait.h"

namespace LoaderTest {

class Fixture : public AssetTest::DownloadFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    for (const char* name : {"A", "B"}) Platform::Scenes::Register(name, [] {});
    Platform::Scenes::LoadNow("A");
    Qv::Sys::Create();
    DownloadFixture::SetUp();
    package_ = root_ + "/package";
    ASSERT_TRUE(LoaderContent::WritePackage(package_));
    setenv("QV_ASSETS_DIR", package_.c_str(), 1);
    Platform::Files::ResetPathsForTest();
    Publish(MakePack());
    ASSERT_TRUE(StartSystem());
    Loader::System::OnDestroy();  // nothing left queued by earlier tests
    Loader::System::Init();
  }

  void TearDown() override {
    LoaderScreen::OnDestory();
    Loader::System::OnDestroy();
    DownloadFixture::TearDown();
    unsetenv("QV_ASSETS_DIR");
    Platform::Files::ResetPathsForTest();
    QvTest::ResetWorld();
  }

  // The pack the tests load from; tests that need more items override it.
  virtual AssetPackContent::Pack MakePack() {
    AssetPackContent::Pack pack;
    for (auto& f : LoaderContent::AssetFiles()) {
      pack.groups[static_cast<size_t>(f.group)].push_back({f.name, f.bytes, f.id});
    }
    return pack;
  }

  // One whole host frame (HTTP, scene switch, tasks, routines), then a breath for the pool.
  void Step() {
    QvTest::RunFrames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }

  // Loads run on the pool and downloads on a socket: a generous wall-clock bound, no frame count; the
  // asset error latch ends the wait as a failure (see UntilOrLatch).
  bool Until(const std::function<bool()>& pred) {
    std::string why;
    if (UntilOrLatch(
            pred, [this] { Step(); }, std::chrono::microseconds(0), &why))
      return true;
    ADD_FAILURE() << why;
    return false;
  }

  // Runs until no load is queued.
  bool Settle() {
    return Until([] { return !Loader::System::Loading(); });
  }

  // Changes the platform scene (the loaders renew their caches on the change).
  void ChangeScene(const char* name) { Platform::Scenes::LoadNow(name); }

  std::string package_;
};

}  // namespace LoaderTest
