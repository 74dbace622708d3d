/*
 * Checks Rand against a 64-bit reference that multiplies by 48271 modulo 2147483647 and is stepped
 * beside it. A plain Get returns the low 16 bits of the new state, and the sized and ranged forms
 * scale those bits. The state is global, so the fixture saves it before a test and restores it
 * afterwards.
 */
#include "framework/util/rand.h"

#include <gtest/gtest.h>

namespace {

using Qv::Rand;

// Plain 64-bit reference of the same generator.
int64_t Next(int64_t s) {
  return s * 48271 % 2147483647;
}

class RandTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = Rand::StateForTest(); }
  void TearDown() override { Rand::SetStateForTest(saved_); }
  int32_t saved_ = 0;
};

TEST_F(RandTest, FromStateOne) {
  Rand::SetStateForTest(1);
  EXPECT_EQ(Rand::Get(), 48271);
  EXPECT_EQ(Rand::StateForTest(), 48271);
  // 48271 squared is 2330089441, which leaves 182605794 after the modulus; its low 16 bits are
  // 22498, so from here Get and the state differ.
  const int64_t s2 = int64_t{48271} * 48271 % 2147483647;
  EXPECT_EQ(Rand::Get(), static_cast<int>(s2 & 0xFFFF));
  EXPECT_EQ(Rand::StateForTest(), s2);
}

TEST_F(RandTest, SchrageMatchesReferenceFromKnownStates) {
  // 2147483647 is 48271 * 44488 + 3399, so Schrage's method gets -3399 from state 44488 and must
  // add the modulus, while 44489 gives 44872 without it.
  const int32_t starts[] = {1, 2, 44488, 44489, 48271, 123456789, 2147483646};
  for (int32_t start : starts) {
    Rand::SetStateForTest(start);
    int64_t s = start;
    for (int i = 0; i < 2000; ++i) {
      s = Next(s);
      ASSERT_EQ(Rand::Get(), static_cast<int>(s & 0xFFFF)) << start << " step " << i;
      ASSERT_EQ(Rand::StateForTest(), s);
    }
  }
}

TEST_F(RandTest, SizedAndRanged) {
  Rand::SetStateForTest(987654321);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(Rand::Get(1), 0);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(Rand::Get(5, 5), 5);
  // The reference is picked up here, after draws it did not follow.
  int64_t s = Rand::StateForTest();
  for (int size : {2, 3, 100, 1000, 65535, 65536}) {
    for (int i = 0; i < 200; ++i) {
      s = Next(s);
      const int r = Rand::Get(size);
      ASSERT_EQ(r, static_cast<int>(((s & 0xFFFF) * size) >> 16)) << size;
      ASSERT_GE(r, 0);
      ASSERT_LT(r, size);
    }
  }
  for (int i = 0; i < 500; ++i) {
    s = Next(s);
    const int r = Rand::Get(-3, 7);
    // The inclusive range has 11 values, and the mask turns the negative ones into 65533 to 65535.
    ASSERT_EQ(r, static_cast<int>((((s & 0xFFFF) * 11 >> 16) - 3) & 0xFFFF));
  }
  for (int i = 0; i < 500; ++i) {
    const int r = Rand::Get(100, 65535);
    ASSERT_GE(r, 100);
    ASSERT_LE(r, 65535);
  }
  // Sizes the game never passes stay defined (no signed overflow): results are still 16-bit.
  for (int size : {-1, 1 << 30, 0x7FFFFFFF}) {
    const int r = Rand::Get(size);
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 0xFFFF);
  }
  EXPECT_GE(Rand::Get(-2147483647 - 1, 2147483647), 0);
}

TEST_F(RandTest, SeedFromTicks) {
  struct Case {
    int64_t ticks;
    int32_t want;
  };
  const Case cases[] = {
      {0, 2147483647},
      {2147483647, 2147483647},
      {2147483648, 1},
      {638400000000000000, static_cast<int32_t>(638400000000000000 % 2147483647)},
  };
  // A multiple of the modulus is expected to seed as 2147483647, not 0.
  for (const auto& c : cases) EXPECT_EQ(Rand::SeedFromTicks(c.ticks), c.want) << c.ticks;
  // Today in ticks: after 2020-01-01 (637134336000000000) and before 2100.
  const int64_t now = Rand::LocalTicksNow();
  EXPECT_GT(now, 637134336000000000);
  EXPECT_LT(now, 662380416000000000);
}

}  // namespace
