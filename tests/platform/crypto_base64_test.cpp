/*
 * Checks the encoder against known pairs, then encoder and decoder against each other, then what
 * the decoder refuses and what it skips. Decode reports success by its return value and fills the
 * caller's vector, so both are checked.
 */
#include "platform/crypto/base64.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Platform::Base64;

std::vector<uint8_t> Bytes(std::string_view s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

TEST(CryptoBase64, Rfc4648Vectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Base64::Encode(std::string_view(plain)), encoded);
    std::vector<uint8_t> out;
    ASSERT_TRUE(Base64::Decode(encoded, out)) << encoded;
    EXPECT_EQ(out, Bytes(plain));
  }
}

TEST(CryptoBase64, StandardAlphabetAndEmptyRecord) {
  // The 24 bits split into 62, 63, 62, 63, the two values whose characters differ in the URL-safe
  // alphabet.
  const std::vector<uint8_t> high = {0xfb, 0xff, 0xbf};
  EXPECT_EQ(Base64::Encode(high), "+/+/");
  // The empty MessagePack record 0x90 is what an empty send record becomes.
  EXPECT_EQ(Base64::Encode(std::vector<uint8_t>{0x90}), "kA==");
}

TEST(CryptoBase64, RoundTripsRandomBytes) {
  std::mt19937 rng(7);
  // Lengths 0 to 69 meet each remainder modulo 3, hence each form of padding.
  for (size_t len = 0; len < 70; ++len) {
    std::vector<uint8_t> v(len);
    for (auto& b : v) b = static_cast<uint8_t>(rng());
    std::vector<uint8_t> back;
    ASSERT_TRUE(Base64::Decode(Base64::Encode(v), back));
    EXPECT_EQ(back, v);
  }
}

TEST(CryptoBase64, RejectsMalformedText) {
  // Wrong lengths, misplaced padding, text after padding, URL-safe characters and bytes outside
  // ASCII.
  const char* bad[] = {"Zg=",      "Zg",   "Z",        "Zm9",  "Z===", "=Zg=",
                       "Zg==Zg==", "Zg=a", "Zm9v!A==", "Zm-v", "Zm_v", "\xff\xff\xff\xff"};
  for (const char* text : bad) {
    // Filled beforehand to show that a failed decode empties the vector.
    std::vector<uint8_t> out = {1, 2, 3};
    EXPECT_FALSE(Base64::Decode(text, out)) << text;
    EXPECT_TRUE(out.empty());
  }
}

TEST(CryptoBase64, SkipsWhitespace) {
  std::vector<uint8_t> out;
  ASSERT_TRUE(Base64::Decode("Zm9v\r\nYmFy\n", out));
  EXPECT_EQ(out, Bytes("foobar"));
}

}  // namespace
