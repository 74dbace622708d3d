/*
 * Tests gzip in both directions with round trips, a fixed stream and damaged input. Decompress
 * returns text and DecompressBytes raw bytes; both take an output limit and answer a bad stream
 * with none and a message. Several refused streams are made from the known good one by changing,
 * cutting or adding bytes, which shows what each check catches.
 */
#include "framework/util/gzip.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using QvUtil::GZip;

// gzip of "abc" as written by the gzip tool (mtime 0, no name).
const std::vector<uint8_t> kAbcGz = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x4b, 0x4c,
                                     0x4a, 0x06, 0x00, 0xc2, 0x41, 0x24, 0x35, 0x03, 0x00, 0x00, 0x00};

TEST(GZipTest, DecompressKnownStream) {
  const auto text = GZip::Decompress(kAbcGz);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "abc");
}

TEST(GZipTest, RoundTripLargeAndUtf8) {
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "{\"id\":" + std::to_string(i) + ",\"name\":\"雲海\"},";
  const auto gz = GZip::Compress(big);
  ASSERT_LT(gz.size(), big.size());
  const auto back = GZip::Decompress(gz);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, big);
  // An empty text still makes a complete stream, and reading it gives an empty text rather than
  // none.
  EXPECT_EQ(GZip::Decompress(GZip::Compress(std::string_view(""))).value(), "");
}

TEST(GZipTest, ConcatenatedMembers) {
  auto a = GZip::Compress(std::string_view("hello "));
  const auto b = GZip::Compress(std::string_view("world"));
  // Gzip members may follow one another, so reading must go on after the first trailer and join
  // the results.
  a.insert(a.end(), b.begin(), b.end());
  EXPECT_EQ(GZip::Decompress(a).value(), "hello world");
}

TEST(GZipTest, BadStreamsFail) {
  std::vector<uint8_t> flipped = kAbcGz;
  // Ten header bytes and five data bytes put the checksum at bytes 15 to 18. Changing byte 16
  // leaves data and stated size intact, so only the checksum comparison can refuse it.
  flipped[16] ^= 0xFF;  // CRC
  std::vector<uint8_t> trailing = kAbcGz;
  trailing.push_back(0x42);
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
  };
  // Cutting 5 of the 23 bytes removes the size field and the last checksum byte while the
  // compressed data stays whole.
  const Case cases[] = {
      {"empty", {}},
      {"not gzip", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'}},
      {"truncated", std::vector<uint8_t>(kAbcGz.begin(), kAbcGz.end() - 5)},
      {"header only", std::vector<uint8_t>(kAbcGz.begin(), kAbcGz.begin() + 10)},
      {"bad crc", flipped},
      {"trailing garbage", trailing},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(GZip::Decompress(c.data, GZip::kDefaultMaxOutput, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(GZipTest, OutputLimit) {
  const std::string zeros(1 << 20, '\0');
  const auto gz = GZip::Compress(zeros);
  ASSERT_LT(gz.size(), 4096u);  // a small file that expands a lot
  std::string error;
  EXPECT_FALSE(GZip::DecompressBytes(gz, (1 << 20) - 1, &error));
  EXPECT_EQ(error, "gzip output larger than allowed");
  // The limit is inclusive: exactly 1048576 bytes pass, and one byte less was refused above.
  const auto exact = GZip::DecompressBytes(gz, 1 << 20);
  ASSERT_TRUE(exact);
  EXPECT_EQ(exact->size(), size_t{1} << 20);
}

// The output is sized from the size the stream's trailer states; where that figure is wrong (the last of
// several members, or a trailer that lies) the result is still exact or the stream is refused.
TEST(GZipTest, StatedSizeIsOnlyAHint) {
  const std::string big(300000, 'x');
  auto many = GZip::Compress(big);
  const auto small = GZip::Compress(std::string_view("end"));
  many.insert(many.end(), small.begin(), small.end());  // the trailer states 3 bytes
  // The last argument asks for 64 bytes of spare capacity behind the result, which holds 300003
  // bytes and not the stated 3.
  const auto joined = GZip::DecompressBytes(many, GZip::kDefaultMaxOutput, nullptr, 64);
  ASSERT_TRUE(joined);
  EXPECT_EQ(std::string(joined->begin(), joined->end()), big + "end");
  EXPECT_GE(joined->capacity(), joined->size() + 64);

  // The true size is 3. Values just beside it must fail as well as 0xFFFFFFFF, which would mean
  // about 4 GiB if it were believed.
  for (const uint32_t stated : {0u, 2u, 4u, 1000u, 0xFFFFFFFFu}) {
    std::vector<uint8_t> lying = kAbcGz;
    // The size is stored low byte first in the last four bytes: 1000 is 0x3E8 and becomes E8 03 00
    // 00.
    for (int i = 0; i < 4; ++i) lying[lying.size() - 4 + i] = static_cast<uint8_t>(stated >> (8 * i));
    std::string error;
    EXPECT_FALSE(GZip::DecompressBytes(lying, GZip::kDefaultMaxOutput, &error)) << stated;
    EXPECT_FALSE(error.empty()) << stated;
  }
  const auto exact = GZip::DecompressBytes(kAbcGz, GZip::kDefaultMaxOutput, nullptr, 64);
  ASSERT_TRUE(exact);
  EXPECT_EQ(std::string(exact->begin(), exact->end()), "abc");
  EXPECT_GE(exact->capacity(), exact->size() + 64);
}

TEST(GZipTest, InvalidUtf8IsReplaced) {
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape before it.
  const auto gz =
      GZip::Compress(std::string_view("a\xFF"
                                      "b\xE3\x81"));
  // The lone FF gives one replacement character. The unfinished E3 81 gives two, one for each
  // byte.
  EXPECT_EQ(GZip::Decompress(gz).value(),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(QvUtil::SanitizeUtf8("ok 雲"), "ok 雲");
}

}  // namespace
