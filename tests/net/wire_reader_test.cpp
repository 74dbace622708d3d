// The reader's bounds: hostile counts and lengths, truncation, nesting.
#include "net/wire/reader.h"

#include <gtest/gtest.h>

#include "net/records/common_records.h"
#include "net/records/common_result_data.h"
#include "net/wire/serializer.h"
#include "wire_test_util.h"

namespace {

using Network::Api;
using Network::Wire::MessagePackSerializer;
using Network::Wire::Reader;
using Network::Wire::WireError;

// Feeds hand-built MessagePack bytes to the reader and checks which error comes back, or which
// value when the bytes are good. Key and Cat assemble small maps that go through
// MessagePackSerializer::Deserialize into a record type, while the depth, sticky error and integer
// checks drive a Reader directly. A Reader keeps its first error, so a check that needs a fresh
// state has to make a new one.
std::vector<uint8_t> Key(const std::string& k) {
  std::vector<uint8_t> v;
  v.reserve(k.size() + 1);
  // The fixstr header keeps the length in its low five bits, so a key may have at most 31 bytes.
  // "qty" gives a3 71 74 79.
  v.push_back(static_cast<uint8_t>(0xa0 | k.size()));
  for (const char c : k) v.push_back(static_cast<uint8_t>(c));
  return v;
}

// Joins the parts in order with nothing between them. Cat({{0x81}, Key("qty"), {0x05}}) is a map
// of one pair: 81 a3 71 74 79 05.
std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(WireReader, HugeDeclaredCountsFailWithoutAllocating) {
  // The declared count or length is far beyond the bytes that follow: the map16 case promises
  // 65535 pairs with one byte left. The check has to come before any storage is reserved. The last
  // three cases sit under a key the record lacks, so skipping must check counts as well.
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"map32 envelope", {0xdf, 0xff, 0xff, 0xff, 0xff}},
      {"map16 envelope", {0xde, 0xff, 0xff, 0x01}},
      {"array32 of charas", Cat({{0x81}, Key("charas"), {0xdd, 0xff, 0xff, 0xff, 0xff, 0x80}})},
      {"int array32", Cat({{0x81}, Key("title_ids"), {0xdd, 0x7f, 0xff, 0xff, 0xff, 0x01}})},
      {"str32 key", {0x81, 0xdb, 0xff, 0xff, 0xff, 0xff, 0x61}},
      {"bin32 under unknown key", Cat({{0x81}, Key("zz"), {0xc6, 0xff, 0xff, 0xff, 0xff, 0x00}})},
      {"ext32 under unknown key", Cat({{0x81}, Key("zz"), {0xc9, 0xff, 0xff, 0xff, 0xf0, 0x01, 0x00}})},
      {"map32 under unknown key", Cat({{0x81}, Key("zz"), {0xdf, 0x7f, 0xff, 0xff, 0xff, 0x00}})},
  };
  for (const auto& [name, bytes] : cases) {
    const auto r = MessagePackSerializer::Deserialize<Api::CommonReceiveResultData>(bytes);
    EXPECT_EQ(r.error, WireError::COUNT_TOO_LARGE) << name;
    EXPECT_FALSE(r.value.has_value()) << name;
  }
}

TEST(WireReader, EveryTruncationFails) {
  const std::vector<uint8_t> full = WireTest::Vector("receive_full");
  // A missing vector comes back empty, and the loop below would then pass without testing
  // anything.
  ASSERT_FALSE(full.empty());
  // Lengths run from 0 to one byte short of the whole, so a cut falls inside headers, keys and
  // values alike.
  for (size_t len = 0; len < full.size(); ++len) {
    const std::vector<uint8_t> part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(len));
    const auto r = MessagePackSerializer::Deserialize<Api::CommonReceiveResultData>(part);
    EXPECT_FALSE(r.Ok()) << len;
  }
  // The uncut bytes must pass, which shows that the failures above came from the cut.
  EXPECT_TRUE(MessagePackSerializer::Deserialize<Api::CommonReceiveResultData>(full).Ok());
}

TEST(WireReader, DeepNestingUnderUnknownKeyIsSkippedWithoutRecursion) {
  // At this depth, one call per level could use up the stack.
  constexpr size_t kDepth = 200000;
  std::vector<uint8_t> bytes = Cat({{0x82}, Key("zz")});
  bytes.insert(bytes.end(), kDepth, 0x91);  // [[[[...]]]]
  // 0x91 opens an array of one element, so this single value completes the whole nest, and the
  // next byte starts a new key.
  bytes.push_back(0x01);
  // A known key after the nest shows that skipping stopped at exactly the right byte; otherwise
  // qty would not read as 5.
  const std::vector<uint8_t> tail = Cat({Key("qty"), {0x05}});
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  const auto r = MessagePackSerializer::Deserialize<Api::CommonMoneyResultData>(bytes);
  ASSERT_TRUE(r.Ok()) << Network::Wire::WireErrorName(r.error);
  EXPECT_EQ(r.value->qty, 5);

  // The same nesting cut short is an error, not a crash.
  std::vector<uint8_t> cut = Cat({{0x81}, Key("zz")});
  // Without the innermost value the last array lacks its element.
  cut.insert(cut.end(), kDepth, 0x91);
  EXPECT_FALSE(MessagePackSerializer::Deserialize<Api::CommonMoneyResultData>(cut).Ok());
}

TEST(WireReader, ContainerDepthIsCapped) {
  const std::vector<uint8_t> none;
  Reader rd(none);
  // Levels are entered and not left, so kMaxDepth of them succeed and the next one is refused,
  // even though no bytes are read.
  for (int i = 0; i < Reader::kMaxDepth; ++i) ASSERT_TRUE(rd.Enter());
  EXPECT_FALSE(rd.Enter());
  EXPECT_EQ(rd.Error(), WireError::TOO_DEEP);
}

TEST(WireReader, NeverUsedByteAndErrorsStick) {
  // 0xc1 is the one byte MessagePack leaves unassigned. It has to be refused even where the value
  // would only be skipped.
  const std::vector<uint8_t> bytes = Cat({{0x81}, Key("zz"), {0xc1}});
  EXPECT_EQ(MessagePackSerializer::Deserialize<Api::CommonMoneyResultData>(bytes).error,
            WireError::INVALID_BYTE);

  // The bytes start with the string "x", which a fresh reader would return. After the failed
  // integer read the same request must fail too.
  const std::vector<uint8_t> two = {0xa1, 'x', 0x05};
  Reader rd(two);
  int32_t v = 0;
  EXPECT_FALSE(rd.ReadInt32(v));
  EXPECT_EQ(rd.Error(), WireError::UNEXPECTED_TYPE);
  std::string_view s;
  EXPECT_FALSE(rd.ReadStringView(s));  // the first failure ends the read
}

TEST(WireReader, IntegerRanges) {
  // The value decides, not the form it was sent in: ce 7f ff ff ff is unsigned but fits, while ce
  // 80 00 00 00 is 2147483648, one too many. The d3 case is -2147483649, one below the range. A
  // float and nil are refused even though their value could pass for zero.
  const std::tuple<std::vector<uint8_t>, bool, int32_t> int32_cases[] = {
      {{0xce, 0x7f, 0xff, 0xff, 0xff}, true, 2147483647},
      {{0xce, 0x80, 0x00, 0x00, 0x00}, false, 0},
      {{0xd2, 0x80, 0x00, 0x00, 0x00}, true, -2147483647 - 1},
      {{0xd3, 0xff, 0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff}, false, 0},
      {{0xd0, 0x80}, true, -128},
      {{0xcc, 0xff}, true, 255},
      {{0xca, 0, 0, 0, 0}, false, 0},
      {{0xc0}, false, 0},
  };
  for (const auto& [bytes, ok, value] : int32_cases) {
    Reader rd(bytes);
    int32_t v = 0;
    EXPECT_EQ(rd.ReadInt32(v), ok) << WireTest::ToHex(bytes);
    if (ok) {
      EXPECT_EQ(v, value);
    }
  }
  // 0xff is the one-byte form of -1, which no unsigned type can hold.
  const std::vector<uint8_t> neg = {0xff};
  Reader rd(neg);
  uint64_t u = 0;
  EXPECT_FALSE(rd.ReadUInt64(u));
  EXPECT_EQ(rd.Error(), WireError::OUT_OF_RANGE);
  const std::vector<uint8_t> big = {0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
  Reader rd2(big);
  int64_t s = 0;
  EXPECT_FALSE(rd2.ReadInt64(s));
  // The same bytes are valid as unsigned, but rd2 has already failed and would refuse them.
  Reader rd3(big);
  EXPECT_TRUE(rd3.ReadUInt64(u));
  EXPECT_EQ(u, UINT64_MAX);
}

}  // namespace
