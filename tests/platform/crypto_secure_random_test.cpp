#include "platform/crypto/secure_random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Platform::SecureRandom;

TEST(CryptoSecureRandom, FillsAndDiffers) {
  std::array<uint8_t, 32> a{}, b{};
  ASSERT_TRUE(SecureRandom::Fill(a));
  ASSERT_TRUE(SecureRandom::Fill(b));
  // 2^-256 chance of a false failure.
  EXPECT_NE(a, b);
}

TEST(CryptoSecureRandom, UniformBelowCoversRangeOnly) {
  std::vector<int> seen(62, 0);
  for (int i = 0; i < 6200; ++i) {
    uint32_t v = 99;
    ASSERT_TRUE(SecureRandom::UniformBelow(62, v));
    ASSERT_LT(v, 62u);
    ++seen[v];
  }
  // Every value appears; with 100 expected per bucket, 0 has probability about e^-100.
  for (int count : seen) EXPECT_GT(count, 0);
  uint32_t v = 0;
  EXPECT_FALSE(SecureRandom::UniformBelow(0, v));
  ASSERT_TRUE(SecureRandom::UniformBelow(1, v));
  EXPECT_EQ(v, 0u);
}

}  // namespace
