// The asset registry inside the running host: the set-up hosted as a routine on the system object and
// the per-frame task stepped by the framework's update, as the start-up sequence uses them.

#include <gtest/gtest.h>

#include "data/asset/asset_all_download.h"
#include "data/asset_download_fixture.h"
#include "data/asset/asset_error.h"
#include "data/asset/asset_installer.h"
#include "data/asset/asset_reader.h"
#include "data/asset/asset_system.h"
#include "framework/core/sys.h"
#include "support/headless.h"
#include "support/wait.h"

namespace {

class AssetHostTest : public AssetTest::DownloadFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    Qv::Sys::Create();
    DownloadFixture::SetUp();
  }
  void TearDown() override {
    DownloadFixture::TearDown();
    QvTest::ResetWorld();
  }
  static bool RunHostUntil(const std::function<bool()>& pred) {
    return QvTest::StepUntil(pred, [] { QvTest::RunFrames(1); }) >= 0;
  }
};

TEST_F(AssetHostTest, SetUpRoutineAndTaskRunInTheHostFrames) {
  Publish(AssetPackContent::SamplePack());
  Platform::StartRoutine(Qv::Sys::Instance, Asset::System::Init());
  ASSERT_TRUE(RunHostUntil([] { return Asset::System::Active(); }));

  auto reader = Asset::Reader::Create();
  reader->ReadAsync(Asset::Group::Ae, "Title_01");
  ASSERT_TRUE(RunHostUntil([&] { return !reader->Reading(); }));
  ASSERT_NE(reader->Bytes(), nullptr);
  EXPECT_EQ(*reader->Bytes(), Plain("Title_01.ae"));

  Asset::AllDownload all;
  EXPECT_EQ(all.Max(), 6);
  ASSERT_TRUE(RunHostUntil([&] {
    all.Update();
    return all.Done();
  }));
  EXPECT_TRUE(Asset::Installer::Check());
}

}  // namespace
