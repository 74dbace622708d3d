// The install bitmap.

#include "data/asset/asset_install_data.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Asset::InstallData;

// Bits are stored eight to a byte, and those past the last item start out set. For 9 items the
// second byte holds only item 8 in bit 0, so its other seven bits give 0xFE.
TEST(AssetInstallData, FreshBitmapHasPadBitsSetAndNothingElse) {
  struct Case {
    int count;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {0, {}},
      {1, {0xFE}},
      {7, {0x80}},
      {8, {0x00}},
      {9, {0x00, 0xFE}},
      {16, {0x00, 0x00}},
      {17, {0x00, 0x00, 0xFE}},
  };
  for (const auto& c : cases) {
    InstallData d(c.count);
    EXPECT_EQ(d.Snapshot(), c.bytes) << c.count;
    // An empty list has nothing left to install, so it counts as installed from the start.
    EXPECT_EQ(d.Installed(), c.count == 0) << c.count;
    for (int i = 0; i < c.count; ++i) d.Set(i);
    EXPECT_TRUE(d.Installed()) << c.count;
    for (int i = 0; i < c.count; ++i) EXPECT_TRUE(d.Get(i));
    if (c.count > 0) {
      d.Reset(c.count - 1);
      EXPECT_FALSE(d.Installed());
      EXPECT_FALSE(d.Get(c.count - 1));
      // With one item, index 0 is the bit just cleared, so the check is skipped.
      EXPECT_TRUE(c.count == 1 || d.Get(0));
    }
  }
}

TEST(AssetInstallData, BitOrderIsLeastSignificantFirst) {
  InstallData d(16);
  d.Set(0);
  d.Set(9);
  EXPECT_EQ(d.Snapshot(), (std::vector<uint8_t>{0x01, 0x02}));
}

TEST(AssetInstallData, OutOfRangeIndicesAreIgnored) {
  InstallData d(9);
  // Index 15 falls inside the second byte, on a pad bit that is set, yet Get must return false:
  // the limit is the item count, not the byte length.
  for (int i : {-1, 9, 15, 1000}) {
    d.Set(i);
    EXPECT_FALSE(d.Get(i)) << i;
  }
  EXPECT_EQ(d.Snapshot(), (std::vector<uint8_t>{0x00, 0xFE}));
}

TEST(AssetInstallData, AssignRefusesABitmapOfTheWrongLength) {
  InstallData d;
  // Nine items need exactly two bytes; a refused call leaves the count at 0.
  EXPECT_FALSE(d.Assign(std::vector<uint8_t>{0xFF}, 9));
  EXPECT_FALSE(d.Assign(std::vector<uint8_t>{0xFF, 0xFF, 0xFF}, 9));
  EXPECT_EQ(d.Count(), 0);
  EXPECT_TRUE(d.Assign(std::vector<uint8_t>{0x05, 0xFF}, 9));
  EXPECT_TRUE(d.Get(0));
  EXPECT_FALSE(d.Get(1));
  EXPECT_TRUE(d.Get(2));
  EXPECT_TRUE(d.Get(8));
}

// The writer sets bits on a pool thread while the main thread clears others in the same bytes: no
// update may be lost.
TEST(AssetInstallData, ConcurrentSetAndResetInOneByteLoseNothing) {
  // A lost update depends on timing, so the race is run many times. A lost Set would leave a low
  // bit clear, a lost Reset a high bit set.
  for (int round = 0; round < 200; ++round) {
    InstallData d(8);
    for (int i = 4; i < 8; ++i) d.Set(i);
    std::thread writer([&] {
      for (int i = 0; i < 4; ++i) d.Set(i);
    });
    for (int i = 4; i < 8; ++i) d.Reset(i);
    writer.join();
    ASSERT_EQ(d.Snapshot(), (std::vector<uint8_t>{0x0F})) << "round " << round;
  }
}

}  // namespace
