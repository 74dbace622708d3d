// The store's file helpers.

#include "data/asset/asset_storage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io/files.h"

namespace {

using Asset::Storage;
using Asset::StorageReader;
using Asset::StorageWriter;

class AssetStorageTest : public ::testing::Test {
 protected:
  // The tree is removed first because a run that was cut off never reached TearDown and may have
  // left files behind. Creating a/b in one call also shows that missing parent folders are made.
  void SetUp() override {
    dir_ = Platform::Files::DataFolder() + "/asset_storage_test";
    Platform::Files::RemoveTree(dir_);
    ASSERT_TRUE(Storage::CreateDirectory(dir_ + "/a/b"));
  }
  void TearDown() override { Platform::Files::RemoveTree(dir_); }
  std::string dir_;
};

TEST_F(AssetStorageTest, ReadOfAMissingFileIsEmpty) {
  EXPECT_FALSE(Storage::Read(dir_ + "/none.bin").has_value());
  EXPECT_FALSE(Storage::Exist(dir_ + "/none.bin"));
  // A missing file reports -1, which keeps it apart from an empty file of size 0.
  EXPECT_EQ(Storage::GetSize(dir_ + "/none.bin"), -1);
}

TEST_F(AssetStorageTest, WriteReplacesAndDeleteRemoves) {
  const std::string f = dir_ + "/a/b/x.bin";
  ASSERT_TRUE(Storage::Write(f, std::vector<uint8_t>{1, 2, 3, 4}));
  ASSERT_TRUE(Storage::Write(f, std::vector<uint8_t>{9}));
  // The second write is shorter than the first, so a leftover tail would show here as {9, 2, 3,
  // 4}.
  EXPECT_EQ(*Storage::Read(f), std::vector<uint8_t>{9});
  EXPECT_EQ(Storage::GetSize(f), 1);
  Storage::Delete(f);
  EXPECT_FALSE(Storage::Exist(f));
  Storage::Delete(f);  // twice is fine
}

TEST_F(AssetStorageTest, ReadRefusesAFileLargerThanTheBound) {
  const std::string f = dir_ + "/big.bin";
  ASSERT_TRUE(Storage::Write(f, std::vector<uint8_t>(100, 7)));
  // The bound is inclusive: 100 bytes are refused at 99 and read at 100.
  EXPECT_FALSE(Storage::Read(f, 99).has_value());
  EXPECT_TRUE(Storage::Read(f, 100).has_value());
}

TEST_F(AssetStorageTest, WriterSeekBeyondTheEndExtendsAndKeepsContent) {
  const std::string f = dir_ + "/data.bin";
  {
    StorageWriter w(f, true);
    ASSERT_TRUE(w.IsOpen());
    ASSERT_TRUE(w.Write(std::vector<uint8_t>{1, 2, 3}));
    // Seeking to position 10 in a 3-byte file makes that position exist, so the length becomes 11.
    // The two bytes then land at 10 and 11, which gives 12.
    ASSERT_TRUE(w.Seek(10));
    EXPECT_EQ(w.Length(), 11);
    ASSERT_TRUE(w.Write(std::vector<uint8_t>{0xAA, 0xBB}));
    EXPECT_EQ(w.Length(), 12);
  }
  {
    // With false as the second argument the content stays; with true, as for fresh below, the file
    // is cut to length 0.
    StorageWriter keep(f, false);
    EXPECT_EQ(keep.Length(), 12);
  }
  StorageReader r(f);
  ASSERT_TRUE(r.IsOpen());
  std::vector<uint8_t> out(2);
  ASSERT_TRUE(r.ReadAt(10, out));
  EXPECT_EQ(out, (std::vector<uint8_t>{0xAA, 0xBB}));
  ASSERT_TRUE(r.ReadAt(0, std::span<uint8_t>(out.data(), 2)));
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 2}));
  // Ranges past the end are refused rather than read short.
  std::vector<uint8_t> past(3);
  // Offset 10 plus 3 bytes ends at 13, one past the length of 12, although two of those bytes
  // exist.
  EXPECT_FALSE(r.ReadAt(10, past));
  EXPECT_FALSE(r.ReadAt(1000, out));
  {
    StorageWriter fresh(f, true);
    EXPECT_EQ(fresh.Length(), 0);
  }
}

TEST_F(AssetStorageTest, ReaderOfAMissingFileIsClosed) {
  StorageReader r(dir_ + "/none.bin");
  EXPECT_FALSE(r.IsOpen());
  std::vector<uint8_t> out(1);
  EXPECT_FALSE(r.ReadAt(0, out));
}

}  // namespace
