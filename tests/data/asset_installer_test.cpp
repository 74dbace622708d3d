// On-demand item downloads: shared requests, the write into the store, the checks before an item is
// marked installed, error retries and the closing of the store files.

#include "data/asset/asset_installer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/asset_download_fixture.h"
#include "data/asset/asset_error.h"
#include "data/asset/asset_secret_code.h"
#include "data/asset/asset_system.h"

namespace {

using Asset::Group;
using Asset::Installer;

// Each test starts with the sample pack published and the system running, with none of its items
// installed yet.
class AssetInstallerTest : public AssetTest::DownloadFixture {
 protected:
  void SetUp() override {
    DownloadFixture::SetUp();
    Publish(AssetPackContent::SamplePack());
    ASSERT_TRUE(StartSystem());
  }

  // Reads the bitmap file itself, so a test can tell what was saved from what Installer holds in
  // memory. Index 9 is bit 1 of byte 1; an index past the end of the file counts as not installed.
  bool BitOnDisk(int index) {
    const auto inst = ReadLocal("inst.bin");
    return static_cast<size_t>(index / 8) < inst.size() &&
           ((inst[static_cast<size_t>(index / 8)] >> (index % 8)) & 1);
  }
  // Cuts the item's range, from Pos up to but not including End(), out of the store file, which
  // must already reach that far. The store keeps items scrambled, so callers compare the result
  // with Scrambled(Plain(...)).
  std::vector<uint8_t> StoredBytes(const Asset::Item& item) {
    const auto data = ReadLocal("data.bin");
    return {data.begin() + item.Pos, data.begin() + static_cast<long>(item.End())};
  }
};

TEST_F(AssetInstallerTest, RequestsForOneItemAreSharedUntilItIsWritten) {
  auto a = Installer::InstallAsync(Group::Atlas, 1);
  // The name is given without its extension and leads to the same item as slot 1, so both calls
  // must return the same request.
  auto b = Installer::InstallAsync(Group::Atlas, "Home");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_TRUE(Installer::Installing());
  EXPECT_TRUE(a->Loading());
  EXPECT_EQ(a->Progress(), 0.0f);
  ASSERT_TRUE(RunUntil([&] { return !a->Loading(); }));
  EXPECT_EQ(a->Progress(), 1.0f);
  EXPECT_EQ(Hits(ItemPath("Home.atlas")), 1);
  EXPECT_TRUE(Installer::Check(Group::Atlas, 1));
  EXPECT_TRUE(Installer::Check(Group::Atlas, "Home"));
  // Null here means there is nothing to do, because the item is already installed.
  EXPECT_EQ(Installer::InstallAsync(Group::Atlas, 1), nullptr);

  const auto& item = Laid("Home.atlas");
  EXPECT_TRUE(BitOnDisk(item.Index));
  EXPECT_EQ(StoredBytes(item), AssetPackContent::Scrambled(Plain("Home.atlas")));
}

// Null also covers slots that can't be filled: Se has four slots, slot 1 is a gap between items,
// 99 and -1 lie outside the group, and the last name matches nothing.
TEST_F(AssetInstallerTest, EmptySlotsAndUnknownItemsAreNeverRequested) {
  EXPECT_EQ(Installer::InstallAsync(Group::Se, 1), nullptr);
  EXPECT_EQ(Installer::InstallAsync(Group::Se, 99), nullptr);
  EXPECT_EQ(Installer::InstallAsync(Group::Se, -1), nullptr);
  EXPECT_EQ(Installer::InstallAsync(Group::Se, "Nothing"), nullptr);
  EXPECT_FALSE(Installer::Installing());
}

TEST_F(AssetInstallerTest, ItemsAreWrittenInRequestOrderAndAllLand) {
  std::vector<Installer::RequestPtr> reqs;
  // Nothing is installed yet, so each call gives a request; the loop below dereferences them
  // without a null check.
  for (const auto& item : items_) reqs.push_back(Installer::InstallAsync(item.GetGroup(), item.Id));
  ASSERT_TRUE(RunUntil([] { return !Installer::Installing(); }));
  for (size_t i = 0; i < reqs.size(); ++i) {
    EXPECT_FALSE(reqs[i]->Loading());
    EXPECT_EQ(StoredBytes(items_[i]), AssetPackContent::Scrambled(Plain(items_[i].Name))) << items_[i].Name;
  }
  EXPECT_TRUE(Installer::Check());
  // The whole list fits in one byte, and its pad bits are set as well, so a complete install reads
  // 0xFF.
  EXPECT_EQ(ReadLocal("inst.bin"), std::vector<uint8_t>{0xFF});
}

TEST_F(AssetInstallerTest, StoreFilesCloseTenIdleFramesAfterTheLastWrite) {
  auto a = Installer::InstallAsync(Group::Bgm, 0);
  ASSERT_TRUE(RunUntil([] { return !Installer::Installing(); }));
  EXPECT_TRUE(Installer::FilesOpen());
  // A new request while they are open keeps them open.
  auto b = Installer::InstallAsync(Group::Se, 0);
  ASSERT_TRUE(RunUntil([] { return !Installer::Installing(); }));
  ASSERT_FALSE(b->Loading());
  int idle = 0;
  // The bound of 100 ends the loop if the files never close, so that the test fails instead of
  // hanging.
  while (Installer::FilesOpen() && idle < 100) {
    Frame();
    ++idle;
  }
  EXPECT_EQ(idle, Installer::CLOSE_FRAMES);
}

// The two failures and the final success make the three hits counted at the end.
TEST_F(AssetInstallerTest, TransportErrorsRepeatAfterThePrompt) {
  FailNext(ItemPath("Title.atlas"), 2);
  auto req = Installer::InstallAsync(Group::Atlas, 0);
  // Each failure raises the error latch and leaves the same request loading at zero progress; only
  // Retry lets it go on.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(RunUntil([] { return Asset::Error::Active(); }));
    EXPECT_EQ(req->Progress(), 0.0f);
    EXPECT_TRUE(req->Loading());
    Asset::Error::Retry();
  }
  ASSERT_TRUE(RunUntil([&] { return !req->Loading(); }));
  EXPECT_EQ(Hits(ItemPath("Title.atlas")), 3);
  EXPECT_TRUE(Installer::Check(Group::Atlas, 0));
}

TEST_F(AssetInstallerTest, BadDownloadsAreNeverWrittenOrMarked) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> how;
    bool too_long;  // refused by the transfer as it passes the listed size, not after it has all come in
  };
  const Case cases[] = {
      {"flipped byte", [](std::string& s) { s[s.size() / 2] ^= 0x10; }, false},
      {"cut short", [](std::string& s) { s.pop_back(); }, false},
      {"one byte too many", [](std::string& s) { s.push_back('x'); }, true},
      {"empty", [](std::string& s) { s.clear(); }, false},
      {"far too long", [](std::string& s) { s.append(size_t{8} << 20, 'x'); }, true},
  };
  // Each case takes another item, because a case ends with its item installed and a second
  // InstallAsync for it would return null.
  int id = 0;
  const std::string names[] = {"Title.atlas", "Home.atlas", "Bgm_Title.ogg", "Title_01.ae",
                               "Tutorial_01.bytes"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = names[id++];
    const auto& item = Laid(name);
    // The whole store is kept for comparison, so a stray write into another item's range would
    // show too.
    const auto neighbours = ReadLocal("data.bin");
    // Only one response is damaged, so the fetch after Retry gets good bytes and the hit count
    // ends at 2.
    CorruptNext(ItemPath(name), 1, c.how);
    auto req = Installer::InstallAsync(item.GetGroup(), item.Id);
    ASSERT_TRUE(RunUntil([] { return Asset::Error::Active(); }));
    if (c.too_long) {
      // rfind with position 0 matches only at the start of the text, so this is a prefix test that
      // leaves the rest of the message open.
      EXPECT_EQ(Asset::Error::Text().rfind("body too large (", 0), 0u) << Asset::Error::Text();
    } else {
      EXPECT_EQ(Asset::Error::Text(), "data error (" + name + ")");
    }
    EXPECT_FALSE(Installer::Check(item.Index));
    EXPECT_FALSE(BitOnDisk(item.Index));
    EXPECT_EQ(ReadLocal("data.bin"), neighbours) << "a bad download reached the store";
    EXPECT_TRUE(req->Loading());
    // Nothing is fetched again while the prompt is up.
    const int hits = Hits(ItemPath(name));
    for (int f = 0; f < 20; ++f) Frame();
    EXPECT_EQ(Hits(ItemPath(name)), hits);
    Asset::Error::Retry();
    ASSERT_TRUE(RunUntil([&] { return !req->Loading(); }));
    EXPECT_TRUE(Installer::Check(item.Index));
    EXPECT_TRUE(BitOnDisk(item.Index));
    EXPECT_EQ(StoredBytes(item), AssetPackContent::Scrambled(Plain(name)));
    EXPECT_EQ(Hits(ItemPath(name)), 2);
  }
}

// Good bytes the data folder cannot take (read-only, full: here data.bin is a folder, which no open
// gets past, not even root's) are the storage's fault, said so, and fetched again after the prompt.
TEST_F(AssetInstallerTest, AStoreThatCannotBeWrittenIsAStorageErrorNotABadDownload) {
  const std::string data = Asset::System::StoragePath() + Asset::System::DATA_FILE;
  // The store's bytes are kept so that the file can be put back as it was once the folder is gone.
  const auto before = ReadLocal("data.bin");
  // The file has to go first, since a directory can't be created under a name that is taken.
  std::filesystem::remove(data);
  ASSERT_TRUE(std::filesystem::create_directory(data));
  const auto& item = Laid("Title.atlas");
  auto req = Installer::InstallAsync(item.GetGroup(), item.Id);
  ASSERT_TRUE(RunUntil([] { return Asset::Error::Active(); }));
  // The kind and the text must both point at storage; "data error" is the wording for a download
  // that fails its checks.
  EXPECT_EQ(Asset::Error::What(), Asset::Error::Kind::STORAGE) << Asset::Error::Text();
  EXPECT_NE(Asset::Error::Text().find("cannot write"), std::string::npos) << Asset::Error::Text();
  EXPECT_EQ(Asset::Error::Text().find("data error"), std::string::npos) << Asset::Error::Text();
  EXPECT_FALSE(Installer::Check(item.Index));
  EXPECT_TRUE(req->Loading());
  // The player makes room; the retry lands it.
  std::filesystem::remove(data);
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // Retry starts another attempt.
  std::ofstream(data, std::ios::binary)
      .write(reinterpret_cast<const char*>(before.data()), static_cast<std::streamsize>(before.size()));
  Asset::Error::Retry();
  ASSERT_TRUE(RunUntil([&] { return !req->Loading(); }));
  EXPECT_FALSE(Asset::Error::Active());
  EXPECT_TRUE(Installer::Check(item.Index));
  EXPECT_EQ(StoredBytes(item), AssetPackContent::Scrambled(Plain("Title.atlas")));
}

// After Reset the memory and the file disagree: Check says missing while the saved bit is still
// set. InstallAsync goes by the memory, so it makes a new request instead of returning null.
TEST_F(AssetInstallerTest, ResetClearsOnlyTheBitInMemory) {
  auto req = Installer::InstallAsync(Group::Se, 3);
  ASSERT_TRUE(RunUntil([&] { return !req->Loading(); }));
  const int index = Laid("Se_Jump.wav").Index;
  Installer::Reset(index);
  EXPECT_FALSE(Installer::Check(index));
  EXPECT_TRUE(BitOnDisk(index));
  auto again = Installer::InstallAsync(Group::Se, 3);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, req);
  ASSERT_TRUE(RunUntil([&] { return !again->Loading(); }));
  EXPECT_TRUE(Installer::Check(index));
}

// Release ends a request without installing its item: the holder's copy stops loading, so a caller
// polling it does not wait for ever, yet Check still reports the list as incomplete.
TEST_F(AssetInstallerTest, ReleaseDropsPendingRequestsAndStopsTheirWait) {
  auto req = Installer::InstallAsync(Group::Bgm, 0);
  Frame();
  Installer::Release();
  EXPECT_FALSE(req->Loading());
  EXPECT_FALSE(Installer::Installing());
  EXPECT_EQ(Installer::PendingCount(), 0);
  EXPECT_FALSE(Installer::Check());
  // Further frames give work left over from the dropped request a chance to run after the release.
  for (int f = 0; f < 5; ++f) Frame();
}

TEST_F(AssetInstallerTest, ItemNamesAreEncodedInTheAddress) {
  // SetUp has already started the system with the sample pack, so it is torn down before another
  // pack is published.
  Restart();
  AssetPackContent::Pack pack;
  // The name holds characters with a meaning in a URL. The percent sign must itself become %25,
  // giving %2541, or the server would decode %41 to the letter A; a bare # would cut the address
  // off as a fragment.
  pack.groups[static_cast<size_t>(Group::Bytes)] = {{"odd+name%41#x.bytes", {1, 2, 3, 4, 5}}};
  pack.stamp = 9;
  Publish(pack);
  ASSERT_TRUE(StartSystem());
  std::string url;
  EXPECT_NE(Installer::ItemUrl(items_[0], url).find("odd%2Bname%2541%23x.bytes"), std::string::npos) << url;
  auto req = Installer::InstallAsync(Group::Bytes, 0);
  ASSERT_TRUE(RunUntil([&] { return !req->Loading(); }));
  EXPECT_TRUE(Installer::Check(Group::Bytes, "odd+name%41#x"));
  // Hits are looked up by the plain name, so a count of 1 shows that the encoded address decoded
  // back to the right file.
  EXPECT_EQ(Hits("Bytes/odd+name%41#x.bytes"), 1);
}

}  // namespace
