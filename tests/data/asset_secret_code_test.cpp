// The item scramble and its FNV-1 check value.

#include "data/asset/asset_secret_code.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Asset::SecretCode;

// Copies the characters without a terminating null, so "" becomes an empty vector and "a" a single
// byte.
std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

TEST(AssetSecretCode, FnvOneMatchesPublishedValues) {
  struct Case {
    std::string text;
    uint64_t fnv1;
  };
  // Published FNV-1 64-bit values (FNV-1, not FNV-1a: multiply first, then xor).
  const Case cases[] = {
      {"", 0xcbf29ce484222325ull},
      {"a", 0xaf63bd4c8601b7beull},
      {"foobar", 0x340d8765a4dda9c2ull},
  };
  for (const auto& c : cases) {
    // GetHash returns a signed 64-bit value. The expected value for "" has its top bit set, so
    // both sides are compared as unsigned.
    EXPECT_EQ(static_cast<uint64_t>(SecretCode::GetHash(Bytes(c.text))), c.fnv1) << c.text;
  }
}

TEST(AssetSecretCode, ConvertThenRevertGivesThePlainBytesAndTheirHash) {
  const std::vector<std::vector<uint8_t>> inputs = {
      {}, {0}, {0xFF, 0xFF, 0xFF, 0xFF}, Bytes("list.bin and its items"), std::vector<uint8_t>(1000, 0x00),
  };
  for (const auto& plain : inputs) {
    std::vector<uint8_t> data = plain;
    // Convert scrambles in place but returns the hash of the bytes as they were before, hence the
    // comparison with plain and not with data.
    const int64_t h_convert = SecretCode::Convert(data);
    EXPECT_EQ(h_convert, SecretCode::GetHash(plain));
    // Shorter inputs are left out of this check; an empty vector has no byte that could differ.
    if (plain.size() >= 4) {
      EXPECT_NE(data, plain) << "scramble left the bytes unchanged";
    }

    std::vector<uint8_t> out(data.size());
    const int64_t h_separate = SecretCode::Revert(data, out);
    EXPECT_EQ(out, plain);
    EXPECT_EQ(h_separate, SecretCode::GetHash(plain));

    // The in-place overload must agree with the two-buffer one in both hash and bytes.
    std::vector<uint8_t> in_place = data;
    EXPECT_EQ(SecretCode::Revert(in_place), h_separate);
    EXPECT_EQ(in_place, plain);
  }
}

TEST(AssetSecretCode, EmptyInputReturnsTheOffsetBasis) {
  std::vector<uint8_t> none;
  EXPECT_EQ(static_cast<uint64_t>(SecretCode::Revert(none)), SecretCode::FNV_OFFSET_BASIS);
}

TEST(AssetSecretCode, ACorruptedByteChangesTheHash) {
  std::vector<uint8_t> data = Bytes("0123456789abcdef");
  const int64_t good = SecretCode::Convert(data);
  for (size_t i = 0; i < data.size(); ++i) {
    std::vector<uint8_t> bad = data;
    bad[i] ^= 0x01;
    EXPECT_NE(SecretCode::Revert(bad), good) << "flip at " << i;
  }
}

TEST(AssetSecretCode, ShortOutputIsRefusedWithoutWriting) {
  const std::vector<uint8_t> src = {1, 2, 3};
  std::vector<uint8_t> dst = {9, 9};
  // Three bytes do not fit into two, so the call returns 0. That differs from empty input, which
  // returns the offset basis.
  EXPECT_EQ(SecretCode::Revert(src, dst), 0);
  EXPECT_EQ(dst, (std::vector<uint8_t>{9, 9}));
}

}  // namespace
