// The registry's set-up against a real server: stamp, list, carry-over, errors and offline starts.

#include "data/asset/asset_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>

#include "data/asset/asset_all_download.h"
#include "data/asset/asset_error.h"
#include "data/asset/asset_installer.h"
#include "data/asset/asset_install_data.h"
#include "data/asset/asset_list_data.h"
#include "data/asset_download_fixture.h"
#include "platform/io/http.h"

namespace {

using Asset::Group;
using Asset::Installer;
using Asset::System;

class AssetSystemTest : public AssetTest::DownloadFixture {
 protected:
  // Fetches whatever is not installed yet by calling Update once per check until Done. The system
  // has to be active first, so callers run StartSystem before it. A false result means RunUntil
  // gave up waiting.
  bool DownloadAll() {
    Asset::AllDownload all;
    return RunUntil([&] {
      all.Update();
      return all.Done();
    });
  }
};

TEST_F(AssetSystemTest, FreshStartDownloadsTheListAndWritesTheLocalStore) {
  Publish(AssetPackContent::SamplePack());
  ASSERT_TRUE(StartSystem());
  EXPECT_FALSE(System::Preparing());
  EXPECT_EQ(Hits("hash.bin"), 1);
  EXPECT_EQ(Hits("list.bin"), 1);

  EXPECT_EQ(ReadLocal("hash.bin"), *Platform::Files::ReadAll(server_dir_ + "/hash.bin"));
  EXPECT_EQ(ReadLocal("list.bin"), *Platform::Files::ReadAll(server_dir_ + "/list.bin"));  // still scrambled
  // The stored bitmap equals one freshly made for 7 items, so the set-up itself marks nothing as
  // installed.
  EXPECT_EQ(ReadLocal("inst.bin"), Asset::InstallData(7).Snapshot());
  // The store already has its full length, up to the end of the last item, before any item has
  // been downloaded.
  EXPECT_EQ(*Platform::Files::FileSize(LocalFile("data.bin")), static_cast<int64_t>(items_.back().End()));

  EXPECT_EQ(System::GetItemGroup(Group::Se).size(), 4u);
  EXPECT_EQ(System::GetItemId(Group::Se, "Se_Jump"), 3);
  EXPECT_EQ(System::GetItem(Group::Atlas, "Home").Size, 1500);
  // Empty slots still take up an id, which is why Se_Jump sits at id 3 in a group of four.
  EXPECT_EQ(System::GetItem(Group::Se, 1).Size, 0);  // an empty slot
  // An unknown name gives 0, which is also the id of a group's first item. HasItem is the call
  // that tells the two apart.
  EXPECT_EQ(System::GetItemId(Group::Atlas, "Nothing"), 0);
  EXPECT_FALSE(System::HasItem(Group::Atlas, "Title_01"));  // in Ae, not Atlas
  EXPECT_EQ(System::GetItemGroup(static_cast<Group>(9)).size(), 0u);
  EXPECT_FALSE(Installer::Check());
  EXPECT_FALSE(Installer::Check(Group::Atlas, 0));
}

TEST_F(AssetSystemTest, InitDoesNothingWhileActiveOrPreparing) {
  Publish(AssetPackContent::SamplePack());
  ASSERT_TRUE(StartSystem());
  Platform::Routine again = System::Init();
  // Resume returns false once a routine has finished, so the second Init ends on its first step
  // and the stamp is not requested again.
  EXPECT_FALSE(again.Resume());  // ended at once
  EXPECT_EQ(Hits("hash.bin"), 1);
}

TEST_F(AssetSystemTest, SameStampReusesTheLocalListAndBitmap) {
  Publish(AssetPackContent::SamplePack());
  ASSERT_TRUE(StartSystem());
  auto req = Installer::InstallAsync(Group::Bgm, 0);
  ASSERT_NE(req, nullptr);
  ASSERT_TRUE(RunUntil([&] { return !req->Loading(); }));

  Restart();
  ASSERT_TRUE(StartSystem());
  // The stamp is requested on each of the two starts, while the list is requested once, because an
  // equal stamp lets the local copy stand. The bitmap survives as well: the one installed item is
  // still marked, and an item never fetched is still unmarked.
  EXPECT_EQ(Hits("hash.bin"), 2);
  EXPECT_EQ(Hits("list.bin"), 1);
  EXPECT_TRUE(Installer::Check(Group::Bgm, 0));
  EXPECT_FALSE(Installer::Check(Group::Atlas, 0));
  EXPECT_EQ(System::GetItemId(Group::Bytes, "Tutorial_01"), 0);
}

// When the list changes, an installed item is carried over if its offset and hash are the same in
// both lists. The test breaks the hash of one item and the offset of another, then checks that
// exactly these two are fetched again.
TEST_F(AssetSystemTest, NewListKeepsItemsWithTheSameOffsetAndHash) {
  auto v1 = AssetPackContent::SamplePack();
  Publish(v1);
  ASSERT_TRUE(StartSystem());
  ASSERT_TRUE(DownloadAll());
  ASSERT_TRUE(Installer::Check());

  // v2: Home.atlas changes its bytes in place; Tutorial_01.bytes moves further out.
  auto v2 = v1;
  v2.stamp = 2;
  auto& home = v2.groups[static_cast<size_t>(Group::Atlas)][1];
  // The xor changes the content but not the length, so Home.atlas keeps its place in the store and
  // differs by hash alone.
  for (auto& b : home.bytes) b ^= 0x5A;
  auto& tut = v2.groups[static_cast<size_t>(Group::Bytes)][0];
  // Here the bytes stay equal and the offset moves. items_ still describes the first pack at this
  // point, so the position has to be worked out before Publish(v2).
  tut.pos = items_.back().Pos + 100;
  Publish(v2);

  Restart();
  ASSERT_TRUE(StartSystem());
  EXPECT_EQ(Hits("list.bin"), 2);
  struct Case {
    Group grp;
    int id;
    bool kept;
  };
  const Case cases[] = {
      {Group::Atlas, 0, true}, {Group::Atlas, 1, false}, {Group::Bgm, 0, true},    {Group::Se, 0, true},
      {Group::Se, 3, true},    {Group::Ae, 0, true},     {Group::Bytes, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Installer::Check(c.grp, c.id), c.kept) << static_cast<int>(c.grp) << "/" << c.id;
  }
  // items_ now describes v2, so the store must have grown to the new end of the last item.
  EXPECT_EQ(*Platform::Files::FileSize(LocalFile("data.bin")), static_cast<int64_t>(items_.back().End()));

  Asset::AllDownload all;
  EXPECT_EQ(all.Max(), 2);
  // Home.atlas has 1500 bytes and Tutorial_01.bytes has 333, so 1833 bytes are left to fetch.
  EXPECT_EQ(all.MaxSize(), 1500 + 333);
  ASSERT_TRUE(RunUntil([&] {
    all.Update();
    return all.Done();
  }));
  // Two hits mean one download for each version of the list; Title.atlas stays at one because it
  // was carried over.
  EXPECT_EQ(Hits(ItemPath("Home.atlas")), 2);
  EXPECT_EQ(Hits(ItemPath("Tutorial_01.bytes")), 2);
  EXPECT_EQ(Hits(ItemPath("Title.atlas")), 1);
}

// Packs stamped by their content: the same build again fetches nothing but the stamp; a build with one
// changed item brings a new list, and only that item is fetched again.
TEST_F(AssetSystemTest, TheContentStampBringsAChangedItemToAWarmStoreAndNothingElse) {
  Publish(AssetPackContent::SamplePack());
  ASSERT_TRUE(StartSystem());
  ASSERT_TRUE(DownloadAll());

  Publish(AssetPackContent::SamplePack());  // built again, unchanged
  Restart();
  ASSERT_TRUE(StartSystem());
  EXPECT_EQ(Hits("hash.bin"), 2);
  EXPECT_EQ(Hits("list.bin"), 1);
  EXPECT_TRUE(Installer::Check());
  // With the same content there is nothing left to fetch, so a new AllDownload starts with a count
  // of 0.
  EXPECT_EQ(Asset::AllDownload().Max(), 0);

  auto changed = AssetPackContent::SamplePack();
  auto& home = changed.groups[static_cast<size_t>(Group::Atlas)][1];
  home.bytes[17] ^= 0x01;  // one bit of one item
  Publish(changed);
  Restart();
  ASSERT_TRUE(StartSystem());
  EXPECT_EQ(Hits("list.bin"), 2);
  EXPECT_FALSE(Installer::Check(Group::Atlas, 1));
  ASSERT_TRUE(DownloadAll());
  // The counts run over all three starts: Home.atlas was fetched for the first and the third, the
  // unchanged items for the first alone.
  EXPECT_EQ(Hits(ItemPath("Home.atlas")), 2);
  EXPECT_EQ(Hits(ItemPath("Title.atlas")), 1);
  EXPECT_EQ(Hits(ItemPath("Bgm_Title.ogg")), 1);
  EXPECT_TRUE(Installer::Check());
}

// The stamp and the announced version follow every part of the content the list carries.
TEST(AssetPackStamp, FollowsTheContent) {
  const auto base = AssetPackContent::SamplePack();
  const int64_t stamp = AssetPackContent::ContentStamp(base);
  EXPECT_GT(stamp, 0);
  EXPECT_EQ(AssetPackContent::ContentStamp(AssetPackContent::SamplePack()), stamp);
  EXPECT_EQ(AssetPackContent::StampOf(base), stamp);
  auto given = base;
  // A stamp set in the pack wins over the computed one. The sample pack leaves it unset, so
  // StampOf(base) falls back to ContentStamp.
  given.stamp = 9;
  EXPECT_EQ(AssetPackContent::StampOf(given), 9);

  // Each entry changes a single aspect: a byte's value, an item's length, its name, its position,
  // the number of items, or which group holds which items. Appending a zero byte matters because a
  // stamp that ignored lengths could miss it.
  const std::function<void(AssetPackContent::Pack&)> changes[] = {
      [](auto& p) { p.groups[static_cast<size_t>(Group::Se)][0].bytes.back() ^= 0x80; },
      [](auto& p) { p.groups[static_cast<size_t>(Group::Se)][0].bytes.push_back(0); },
      [](auto& p) { p.groups[static_cast<size_t>(Group::Ae)][0].name = "Title_02.ae"; },
      [](auto& p) { p.groups[static_cast<size_t>(Group::Bytes)][0].pos = 1u << 20; },
      [](auto& p) {
        p.groups[static_cast<size_t>(Group::Bytes)].push_back({"More.bytes", {1, 2, 3}});
      },
      [](auto& p) {
        std::swap(p.groups[static_cast<size_t>(Group::Bgm)], p.groups[static_cast<size_t>(Group::Voice)]);
      },
  };
  std::set<std::string> versions = {AssetPackContent::VersionOf(stamp)};
  for (const auto& change : changes) {
    // Each change starts from a new copy of base, so the changes do not add up.
    auto p = base;
    change(p);
    EXPECT_NE(AssetPackContent::ContentStamp(p), stamp);
    versions.insert(AssetPackContent::VersionOf(AssetPackContent::ContentStamp(p)));
  }
  // Six changes and the base give seven versions. Two equal ones would collapse in the set and
  // make it smaller.
  EXPECT_EQ(versions.size(), std::size(changes) + 1);
  for (const auto& v : versions) {
    EXPECT_EQ(v.size(), 12u);
    EXPECT_EQ(v.find_first_not_of("0123456789abcdef"), std::string::npos) << v;
  }
}

// The bitmap is deleted while the system is down. Although the stamp still matches, the list is
// fetched again and all items start as not installed, even though their bytes are still in
// data.bin.
TEST_F(AssetSystemTest, MissingBitmapMeansListAgainAndNothingCarriedOver) {
  Publish(AssetPackContent::SamplePack());
  ASSERT_TRUE(StartSystem());
  ASSERT_TRUE(DownloadAll());
  Restart();
  Platform::Files::RemoveFile(LocalFile("inst.bin"));
  ASSERT_TRUE(StartSystem());
  EXPECT_EQ(Hits("list.bin"), 2);
  EXPECT_FALSE(Installer::Check(Group::Atlas, 0));
}

TEST_F(AssetSystemTest, BitmapOfTheWrongLengthIsTreatedAsMissing) {
  Publish(AssetPackContent::SamplePack());
  ASSERT_TRUE(StartSystem());
  ASSERT_TRUE(DownloadAll());
  Restart();
  // All bits are set on purpose: if a bitmap of the wrong length were accepted, Check could report
  // items as installed.
  ASSERT_TRUE(Platform::Files::AtomicWrite(LocalFile("inst.bin"), std::vector<uint8_t>{0xFF, 0xFF, 0xFF}));
  ASSERT_TRUE(StartSystem());
  EXPECT_EQ(Hits("list.bin"), 2);
  EXPECT_FALSE(Installer::Check());
}

TEST_F(AssetSystemTest, MissingOrShortStoreDropsTheInstalledBits) {
  Publish(AssetPackContent::SamplePack());
  ASSERT_TRUE(StartSystem());
  ASSERT_TRUE(DownloadAll());
  // Both rounds need a full store to damage. The DownloadAll at the end of the first round
  // provides it for the second.
  for (const bool remove : {true, false}) {
    SCOPED_TRACE(remove ? "removed" : "cut short");
    Restart();
    if (remove) {
      Platform::Files::RemoveFile(LocalFile("data.bin"));
    } else {
      // The stream lives in this block so that it is closed before StartSystem opens the store.
      // WRITE_KEEP leaves the content in place, and SetLength then takes off a single byte.
      Platform::FileStream f;
      ASSERT_TRUE(f.Open(LocalFile("data.bin"), Platform::FileStream::Mode::WRITE_KEEP));
      ASSERT_TRUE(f.SetLength(static_cast<int64_t>(items_.back().End()) - 1));
    }
    ASSERT_TRUE(StartSystem());
    // Two items are checked, and at most one of them can be the last in the store. So losing one
    // byte drops more than the mark of the item that was cut.
    EXPECT_FALSE(Installer::Check(Group::Atlas, 0));
    EXPECT_FALSE(Installer::Check(Group::Bytes, 0));
    // And the store is whole again for what comes next.
    EXPECT_EQ(*Platform::Files::FileSize(LocalFile("data.bin")), static_cast<int64_t>(items_.back().End()));
    ASSERT_TRUE(DownloadAll());
  }
}

TEST_F(AssetSystemTest, SetupDownloadErrorsRepeatAfterEachPrompt) {
  struct Case {
    const char* file;
    int failures;
  };
  for (const Case c : {Case{"hash.bin", 2}, Case{"list.bin", 3}}) {
    SCOPED_TRACE(c.file);
    Restart();
    // The local store is wiped for each case. With a stored list and an equal stamp, list.bin
    // would not be requested and its failures would never show. SetStoragePath then creates the
    // folder anew.
    Platform::Files::RemoveTree(Asset::System::StoragePath());
    Asset::System::SetStoragePath(root_ + "/local");
    Publish(AssetPackContent::SamplePack());
    FailNext(c.file, c.failures);
    // Hits keep adding up over both cases, so the expected numbers are counted from here.
    const int before = Hits(c.file);
    init_ = System::Init();
    init_.Resume();
    for (int i = 0; i < c.failures; ++i) {
      ASSERT_TRUE(RunUntil([] { return Asset::Error::Active(); }));
      EXPECT_FALSE(System::Active());
      EXPECT_NE(Asset::Error::Text().find(c.file), std::string::npos) << Asset::Error::Text();
      // While the prompt is up nothing is asked again.
      for (int f = 0; f < 20; ++f) Frame();
      // Request i + 1 has failed and the prompt is up. Twenty frames later the count must be the
      // same, since the next request waits for Retry.
      EXPECT_EQ(Hits(c.file), before + i + 1);
      Asset::Error::Retry();
    }
    ASSERT_TRUE(RunUntil([] { return System::Active(); }));
    // Each failure costs one request and the success one more: for list.bin with 3 failures that
    // makes 4.
    EXPECT_EQ(Hits(c.file), before + c.failures + 1);
  }
}

TEST_F(AssetSystemTest, ARefusedListTouchesNothingLocalAndIsFetchedAgain) {
  Publish(AssetPackContent::SamplePack());
  ASSERT_TRUE(StartSystem());
  Restart();

  auto v2 = AssetPackContent::SamplePack();
  v2.stamp = 5;
  Publish(v2);
  // A list naming an item outside its folder: refused as a whole.
  std::vector<Asset::GroupData> groups(6);
  for (auto& g : groups) g.Path = "G/";
  groups[0].Size = 1;
  Asset::Item evil;
  evil.Name = "../../escape.bin";
  evil.Size = 4;
  // The replacement is served once, so the request after Retry receives the real list of v2.
  ServeInstead("list.bin", 1,
               AssetPackContent::Scrambled(AssetPackContent::EncodeList(groups, {evil}, std::nullopt)));
  const auto local_list = ReadLocal("list.bin");

  init_ = System::Init();
  init_.Resume();
  ASSERT_TRUE(RunUntil([] { return Asset::Error::Active(); }));
  EXPECT_NE(Asset::Error::Text().find("list"), std::string::npos);
  // The local list must equal the copy taken before Init, which shows that a list is checked
  // before anything is stored.
  EXPECT_EQ(ReadLocal("list.bin"), local_list);
  EXPECT_FALSE(System::Active());
  Asset::Error::Retry();
  ASSERT_TRUE(RunUntil([] { return System::Active(); }));
  // One request came from the first start, one got the refused list and one followed the retry.
  EXPECT_EQ(Hits("list.bin"), 3);
  EXPECT_EQ(System::GetItemId(Group::Ae, "Title_01"), 0);
  EXPECT_TRUE(System::HasItem(Group::Ae, "Title_01"));
}

TEST_F(AssetSystemTest, ShortStampIsAnErrorNotAStamp) {
  Publish(AssetPackContent::SamplePack());
  // Three bytes are too few for a stamp. The download itself succeeds, so this checks that the
  // length is tested and that a bad length takes the same prompt and retry path as a failed
  // request.
  ServeInstead("hash.bin", 1, {1, 2, 3});
  init_ = System::Init();
  init_.Resume();
  ASSERT_TRUE(RunUntil([] { return Asset::Error::Active(); }));
  Asset::Error::Retry();
  ASSERT_TRUE(RunUntil([] { return System::Active(); }));
  EXPECT_EQ(Hits("hash.bin"), 2);
}

TEST_F(AssetSystemTest, OfflineStartRunsFromTheLocalList) {
  Publish(AssetPackContent::SamplePack());
  ASSERT_TRUE(StartSystem());
  auto req = Installer::InstallAsync(Group::Ae, 0);
  ASSERT_TRUE(RunUntil([&] { return !req->Loading(); }));
  Restart();

  Platform::Http::SetNetworkReachableForTest(false);
  // The start succeeds without a stamp from the server because a list is already stored, and no
  // prompt is raised. The item installed before the restart stays marked.
  ASSERT_TRUE(StartSystem());
  EXPECT_TRUE(Installer::Check(Group::Ae, 0));
  EXPECT_FALSE(Asset::Error::Active());
}

TEST_F(AssetSystemTest, OfflineStartWithNothingStoredRaisesTheLatchAndRetries) {
  Publish(AssetPackContent::SamplePack());
  Platform::Http::SetNetworkReachableForTest(false);
  init_ = System::Init();
  init_.Resume();
  // Without a stored list there is nothing to fall back on, so the set-up stops at the prompt. The
  // network has to be back before Retry, or the repeated request would fail again.
  ASSERT_TRUE(RunUntil([] { return Asset::Error::Active(); }));
  EXPECT_FALSE(System::Active());
  Platform::Http::SetNetworkReachableForTest(true);
  Asset::Error::Retry();
  ASSERT_TRUE(RunUntil([] { return System::Active(); }));
  EXPECT_EQ(Hits("list.bin"), 1);
}

TEST_F(AssetSystemTest, TeardownDuringTheSetUpLetsTheNextInitStartAgain) {
  Publish(AssetPackContent::SamplePack());
  FailNext("hash.bin", 1);
  init_ = System::Init();
  init_.Resume();
  ASSERT_TRUE(RunUntil([] { return Asset::Error::Active(); }));
  // The routine is now waiting at the prompt, with the set-up half done. Restart has to clear the
  // preparing state too, because an Init during preparation does nothing and the system could then
  // not start again.
  EXPECT_TRUE(System::Preparing());
  Restart();
  Asset::Error::Retry();
  EXPECT_FALSE(System::Preparing());
  ASSERT_TRUE(StartSystem());
}

TEST_F(AssetSystemTest, OnDestroyDropsTablesAndTask) {
  Publish(AssetPackContent::SamplePack());
  // The count is taken before the start, so tasks that exist for other reasons do not matter. The
  // system adds exactly one and must give it back.
  const int tasks = Qv::Task::Count();
  ASSERT_TRUE(StartSystem());
  EXPECT_EQ(Qv::Task::Count(), tasks + 1);
  Restart();
  EXPECT_FALSE(System::Active());
  EXPECT_EQ(Qv::Task::Count(), tasks);
  EXPECT_TRUE(System::GetItemGroup(Group::Atlas).empty());
  // After teardown a request returns null rather than an object that would never finish loading.
  EXPECT_EQ(Installer::InstallAsync(Group::Atlas, 0), nullptr);
  System::OnDestroy();  // twice is fine
}

TEST_F(AssetSystemTest, APathAsServerReadsThePackFromDisk) {
  Publish(AssetPackContent::SamplePack());
  // A plain folder path takes the place of the server address. The zero hits below show that the
  // files did not come through the HTTP server.
  System::SetServerPath(server_dir_ + "/");
  ASSERT_TRUE(StartSystem());
  auto req = Installer::InstallAsync(Group::Se, "Se_Jump");
  ASSERT_NE(req, nullptr);
  ASSERT_TRUE(RunUntil([&] { return !req->Loading(); }));
  EXPECT_TRUE(Installer::Check(Group::Se, 3));
  EXPECT_EQ(Hits("hash.bin"), 0);

  // A file that is not there fails like a missing download and is asked for again.
  Platform::Files::RemoveFile(server_dir_ + "/" + ItemPath("Se_Tap.wav"));
  // The request stays in the loading state while the prompt is up; a missing file does not end it.
  auto missing = Installer::InstallAsync(Group::Se, 0);
  ASSERT_TRUE(RunUntil([] { return Asset::Error::Active(); }));
  EXPECT_NE(Asset::Error::Text().find("Se_Tap.wav"), std::string::npos);
  EXPECT_TRUE(missing->Loading());
}

TEST_F(AssetSystemTest, StoragePathAddsDataFolderAndCreatesIt) {
  // The given path ends in a slash, and the result still has a single one before "data".
  System::SetStoragePath(root_ + "/other/");
  EXPECT_EQ(System::StoragePath(), root_ + "/other/data/");
  EXPECT_TRUE(Platform::Files::IsDirectory(root_ + "/other/data"));
}

}  // namespace
