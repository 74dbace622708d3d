// Readers: installed items from the store, missing ones through the installer, the hash check and
// the recovery from a corrupted store.

#include "data/asset/asset_reader.h"

#include <gtest/gtest.h>

#include "data/asset_download_fixture.h"
#include "data/asset/asset_error.h"
#include "data/asset/asset_installer.h"
#include "data/asset/asset_system.h"

namespace {

using Asset::Group;
using Asset::Installer;
using Asset::Reader;

class AssetReaderTest : public AssetTest::DownloadFixture {
 protected:
  void SetUp() override {
    DownloadFixture::SetUp();
    Publish(AssetPackContent::SamplePack());
    ASSERT_TRUE(StartSystem());
  }
  // Downloads one item to the end. The item must not be installed yet, since InstallAsync would
  // then return null and fail the assertion.
  void Install(Group grp, int id) {
    auto req = Installer::InstallAsync(grp, id);
    ASSERT_NE(req, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !req->Loading(); }));
  }
  // Overwrites three bytes of the stored item, starting five bytes in, and keeps the rest of the
  // file. The installed bit stays set, so readers still go to the store and only the hash check
  // can notice the damage.
  void CorruptStored(const std::string& name) {
    const auto& item = Laid(name);
    Platform::FileStream f;
    ASSERT_TRUE(f.Open(LocalFile("data.bin"), Platform::FileStream::Mode::WRITE_KEEP));
    ASSERT_TRUE(f.Seek(item.Pos + 5));
    const uint8_t junk[3] = {0xDE, 0xAD, 0x00};
    ASSERT_EQ(f.Write(junk, 3), 3);
  }
};

TEST_F(AssetReaderTest, InstalledItemIsDeliveredInALaterStep) {
  Install(Group::Atlas, 0);
  auto r = Reader::Create();
  r->ReadAsync(Group::Atlas, 0);
  // Even an installed item is not ready within the call; Bytes stays null until a later frame has
  // finished the read.
  EXPECT_TRUE(r->Reading());
  EXPECT_TRUE(Reader::ReadingAll());
  EXPECT_EQ(r->Bytes(), nullptr);
  ASSERT_TRUE(RunUntil([&] { return !r->Reading(); }));
  ASSERT_NE(r->Bytes(), nullptr);
  EXPECT_EQ(*r->Bytes(), Plain("Title.atlas"));
  EXPECT_FALSE(Reader::ReadingAll());
  // The single hit comes from Install above; reading from the store adds none.
  EXPECT_EQ(Hits(ItemPath("Title.atlas")), 1);

  // Reused for the next item, by name.
  Install(Group::Ae, 0);
  r->ReadAsync(Group::Ae, "Title_01");
  ASSERT_TRUE(RunUntil([&] { return !r->Reading(); }));
  ASSERT_NE(r->Bytes(), nullptr);
  EXPECT_EQ(*r->Bytes(), Plain("Title_01.ae"));
}

TEST_F(AssetReaderTest, MissingItemIsDownloadedOnceForEveryReaderAskingForIt) {
  std::vector<std::unique_ptr<Reader>> readers;
  for (int i = 0; i < 3; ++i) {
    readers.push_back(Reader::Create());
    readers.back()->ReadAsync(Group::Bgm, 0);
  }
  // A missing item puts the reader into INSTALL within the call itself, before a frame has run.
  // All three readers then wait on one shared download.
  EXPECT_EQ(readers[0]->GetState(), Reader::State::INSTALL);
  ASSERT_TRUE(RunUntil([&] { return !Reader::ReadingAll(); }));
  EXPECT_EQ(Hits(ItemPath("Bgm_Title.ogg")), 1);
  for (const auto& r : readers) {
    ASSERT_NE(r->Bytes(), nullptr);
    EXPECT_EQ(*r->Bytes(), Plain("Bgm_Title.ogg"));
  }
  EXPECT_NE(readers[0]->Bytes(), readers[1]->Bytes());  // each its own copy
  EXPECT_TRUE(Installer::Check(Group::Bgm, 0));
}

TEST_F(AssetReaderTest, CorruptedStoredItemRaisesTheLatchAndIsFetchedAgain) {
  Install(Group::Atlas, 1);
  CorruptStored("Home.atlas");
  auto r = Reader::Create();
  r->ReadAsync(Group::Atlas, 1);
  ASSERT_TRUE(RunUntil([] { return Asset::Error::Active(); }));
  EXPECT_EQ(Asset::Error::Text(), "data error (Home.atlas)");
  EXPECT_EQ(r->GetState(), Reader::State::ERROR);
  // The failed hash check clears the installed bit. Without that, the retry would read the same
  // bad bytes from the store again.
  EXPECT_FALSE(Installer::Check(Group::Atlas, 1));
  // A reader in the ERROR state still counts as reading, so a caller waiting on Reading() keeps
  // waiting through the prompt.
  EXPECT_TRUE(r->Reading());
  for (int f = 0; f < 10; ++f) Frame();
  EXPECT_EQ(Hits(ItemPath("Home.atlas")), 1);  // waits for the prompt
  Asset::Error::Retry();
  ASSERT_TRUE(RunUntil([&] { return !r->Reading(); }));
  ASSERT_NE(r->Bytes(), nullptr);
  EXPECT_EQ(*r->Bytes(), Plain("Home.atlas"));
  EXPECT_EQ(Hits(ItemPath("Home.atlas")), 2);
  EXPECT_TRUE(Installer::Check(Group::Atlas, 1));
  // And the store holds good bytes again.
  auto again = Reader::Create();
  // Read never downloads, so bytes from it can only come from the repaired store.
  ASSERT_NE(again->Read(Group::Atlas, 1), nullptr);
}

TEST_F(AssetReaderTest, SynchronousReadNeverDownloadsNorRaises) {
  auto r = Reader::Create();
  EXPECT_EQ(r->Read(Group::Se, 0), nullptr);
  // The frames would let a download run if the failed read had queued one.
  for (int f = 0; f < 10; ++f) Frame();
  EXPECT_EQ(Hits(ItemPath("Se_Tap.wav")), 0);

  Install(Group::Se, 0);
  auto bytes = r->Read(Group::Se, "Se_Tap");
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(*bytes, Plain("Se_Tap.wav"));

  CorruptStored("Se_Tap.wav");
  // The damage is found here too, but the result is just null: no error latch and no new download,
  // unlike ReadAsync.
  EXPECT_EQ(r->Read(Group::Se, 0), nullptr);
  EXPECT_FALSE(Asset::Error::Active());
  EXPECT_TRUE(Installer::Check(Group::Se, 0));  // the synchronous read leaves the bit alone
  EXPECT_EQ(r->Read(Group::Se, 1), nullptr);    // empty slot
  EXPECT_EQ(r->Read(Group::Se, "Nothing"), nullptr);
}

// A request that can't be met still reads as busy until the next frame, then ends with null bytes.
// Callers that poll Reading() need no special case, but must check Bytes() for null.
TEST_F(AssetReaderTest, EmptySlotOrUnknownNameEndsWithoutBytesOrError) {
  auto r = Reader::Create();
  for (auto read : std::vector<std::function<void()>>{[&] { r->ReadAsync(Group::Se, 1); },
                                                      [&] { r->ReadAsync(Group::Se, 999); },
                                                      [&] { r->ReadAsync(Group::Se, "Nothing"); }}) {
    read();
    EXPECT_TRUE(r->Reading());
    Frame();
    EXPECT_FALSE(r->Reading());
    EXPECT_EQ(r->Bytes(), nullptr);
    EXPECT_FALSE(Asset::Error::Active());
    EXPECT_FALSE(Reader::ReadingAll());
  }
  EXPECT_FALSE(Installer::Installing());
}

TEST_F(AssetReaderTest, DeletingInTheMiddleOfAReadEndsItWithoutBytes) {
  Install(Group::Bgm, 0);
  // Counts are compared with this starting value, so readers that exist already don't matter.
  const int before = Reader::Manager::Count();
  auto a = Reader::Create();
  auto b = Reader::Create();
  EXPECT_EQ(Reader::Manager::Count(), before + 2);
  a->ReadAsync(Group::Bgm, 0);
  b->ReadAsync(Group::Atlas, 0);  // downloading
  EXPECT_TRUE(Reader::ReadingAll());
  a->Delete();
  b->Delete();
  // A second Delete changes nothing; the count below drops by one for each reader, not by one for
  // each call.
  b->Delete();
  EXPECT_FALSE(Reader::ReadingAll());
  EXPECT_FALSE(a->Reading());
  EXPECT_EQ(a->Bytes(), nullptr);
  EXPECT_EQ(Reader::Manager::Count(), before);
  // Enough frames for the abandoned read to finish, which must not deliver bytes to a deleted
  // reader.
  for (int f = 0; f < 30; ++f) Frame();
  EXPECT_EQ(a->Bytes(), nullptr);
  a->ReadAsync(Group::Bgm, 0);  // a deleted reader reads nothing
  EXPECT_FALSE(a->Reading());
}

TEST_F(AssetReaderTest, ReadAsyncAgainWhileReadingDeliversTheNewItem) {
  Install(Group::Atlas, 0);
  Install(Group::Atlas, 1);
  auto r = Reader::Create();
  r->ReadAsync(Group::Atlas, 0);
  // No frame has run since the first call, so this one replaces a read still under way. ReadingAll
  // being false at the end shows the replaced read is not left counted.
  r->ReadAsync(Group::Atlas, 1);
  ASSERT_TRUE(RunUntil([&] { return !r->Reading(); }));
  ASSERT_NE(r->Bytes(), nullptr);
  EXPECT_EQ(*r->Bytes(), Plain("Home.atlas"));
  EXPECT_FALSE(Reader::ReadingAll());
}

TEST_F(AssetReaderTest, TeardownDeletesEveryReader) {
  auto a = Reader::Create();
  auto b = Reader::Create();
  a->ReadAsync(Group::Bgm, 0);
  // The test still owns both readers, so the objects outlive the teardown and can be asked for
  // their state; they are only marked deleted and dropped from the manager's count.
  Restart();
  EXPECT_TRUE(a->Deleted());
  EXPECT_TRUE(b->Deleted());
  EXPECT_FALSE(Reader::ReadingAll());
  EXPECT_EQ(Reader::Manager::Count(), 0);
}

}  // namespace
