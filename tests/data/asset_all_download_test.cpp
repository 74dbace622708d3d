// The full download pass.

#include "data/asset/asset_all_download.h"

#include <gtest/gtest.h>

#include "data/asset_download_fixture.h"
#include "data/asset/asset_error.h"
#include "data/asset/asset_installer.h"
#include "data/asset/asset_system.h"

namespace {

using Asset::AllDownload;
using Asset::Group;
using Asset::Installer;

// Publishes the pack and finishes the set-up before each test body, because AllDownload already
// knows its item count and total size once constructed.
class AssetAllDownloadTest : public AssetTest::DownloadFixture {
 protected:
  void SetUp() override {
    DownloadFixture::SetUp();
    Publish(AssetPackContent::SamplePack());
    ASSERT_TRUE(StartSystem());
  }
};

TEST_F(AssetAllDownloadTest, DownloadsEveryMissingItemOnce) {
  AllDownload all;
  EXPECT_EQ(all.Max(), 7);
  int64_t total = 0;
  for (const auto& item : items_) total += item.Size;
  EXPECT_EQ(all.MaxSize(), total);
  EXPECT_FALSE(all.Done());
  int updates = 0;
  ASSERT_TRUE(RunUntil([&] {
    all.Update();
    ++updates;
    EXPECT_GE(all.Progress(), 0.0f);
    EXPECT_LE(all.Progress(), 1.0f);
    return all.Done();
  }));
  // Seven items take at least 14 updates, two for each on average.
  EXPECT_GE(updates, 2 * all.Max());
  EXPECT_EQ(all.Pos(), all.Max());
  EXPECT_TRUE(Installer::Check());
  EXPECT_FALSE(Installer::Installing());
  for (const auto& item : items_) EXPECT_EQ(Hits(ItemPath(item.Name)), 1) << item.Name;
  EXPECT_EQ(Hits("Se/"), 0);  // the empty slots were never asked for

  // A pass created once everything is installed has nothing to do. It reports progress 1 and Done
  // without an Update, although its Max is 0.
  AllDownload none;
  EXPECT_EQ(none.Max(), 0);
  EXPECT_EQ(none.MaxSize(), 0);
  EXPECT_EQ(none.Progress(), 1.0f);
  EXPECT_TRUE(none.Done());
}

TEST_F(AssetAllDownloadTest, ItemsInstalledMeanwhileAreSkippedAndNotCounted) {
  AllDownload all;
  ASSERT_EQ(all.Max(), 7);
  // Installs one item outside the pass after the pass has counted seven, so it ends with Pos at 6
  // and never reaches Max.
  auto req = Installer::InstallAsync(Group::Bytes, 0);
  ASSERT_TRUE(RunUntil([&] { return !req->Loading(); }));
  ASSERT_TRUE(RunUntil([&] {
    all.Update();
    return all.Done();
  }));
  EXPECT_EQ(all.Pos(), 6);
  EXPECT_TRUE(Installer::Check());
}

TEST_F(AssetAllDownloadTest, WaitsThroughADownloadError) {
  // The server answers the first request for this item with status 500, which raises the error
  // latch.
  FailNext(ItemPath("Se_Jump.wav"), 1);
  AllDownload all;
  ASSERT_TRUE(RunUntil([&] {
    all.Update();
    return Asset::Error::Active();
  }));
  EXPECT_EQ(all.Progress(), 0.0f);
  // With the latch up, updates and frames go on but the pass must not finish until Retry.
  for (int f = 0; f < 10; ++f) {
    all.Update();
    Frame();
  }
  EXPECT_FALSE(all.Done());
  Asset::Error::Retry();
  ASSERT_TRUE(RunUntil([&] {
    all.Update();
    return all.Done();
  }));
  EXPECT_TRUE(Installer::Check());
  // Two requests: the one that failed and the one after Retry. The ten rounds under the latch
  // added none.
  EXPECT_EQ(Hits(ItemPath("Se_Jump.wav")), 2);
}

}  // namespace
