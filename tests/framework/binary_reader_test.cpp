/*
 * Pins down the byte format shared by BinaryBuilder and BinaryReader, working from both ends. The
 * reader tests feed hand-written little-endian bytes and check the value, the cursor and the error
 * flag, while the builder tests compare emitted bytes with literals. A round trip then joins the
 * two. The reader picks the type of each value by the getter called, so reads have to follow the
 * order of the adds. The last test covers the UTF-8 and UTF-16 conversions on malformed input.
 */
#include "framework/util/binary_reader.h"
#include "framework/util/binary_builder.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <cmath>
#include <limits>

namespace {

using Qv::BinaryBuilder;
using Qv::BinaryReader;
using Bytes = std::vector<uint8_t>;

TEST(BinaryReaderTest, EmptyReaderIsNotReady) {
  BinaryReader r;
  EXPECT_FALSE(r.Ready());
  EXPECT_EQ(r.Size(), 0u);
  EXPECT_EQ(r.GetInt(), 0);
  EXPECT_TRUE(r.Error());
  // SetData must also clear the error left by the failed read above, so that one reader object can
  // be used again with new data.
  r.SetData(Bytes{1, 0, 0, 0});
  EXPECT_TRUE(r.Ready());
  EXPECT_FALSE(r.Error());
  EXPECT_EQ(r.GetInt(), 1);
}

TEST(BinaryReaderTest, IntegerAndFloatDecoding) {
  struct Case {
    Bytes bytes;
    // Wide enough for the result of each kind, so short and int are compared after sign extension:
    // FF FF gives -1, not 65535.
    int64_t want;
    int kind;  // 0 short, 1 int, 2 long, 3 bool, 4 byte
  };
  // The least significant byte comes first, so 78 56 34 12 reads as 0x12345678. The bool row with
  // 0x02 shows that a nonzero byte other than 1 also counts as true, while GetByte stays unsigned
  // (0xFE is 254).
  const Case cases[] = {
      {{0xFF, 0x7F}, 32767, 0},
      {{0xFF, 0xFF}, -1, 0},
      {{0x00, 0x80}, -32768, 0},
      {{0x01, 0x00, 0x00, 0x80}, -2147483647, 1},
      {{0x78, 0x56, 0x34, 0x12}, 0x12345678, 1},
      {{0x01, 0, 0, 0, 0, 0, 0, 0}, 1, 2},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, -1, 2},
      {{0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}, 0x0102030405060708, 2},
      {{0x02}, 1, 3},
      {{0x00}, 0, 3},
      {{0xFE}, 254, 4},
  };
  for (const auto& c : cases) {
    BinaryReader r(c.bytes);
    int64_t got = 0;
    switch (c.kind) {
      case 0:
        got = r.GetShort();
        break;
      case 1:
        got = r.GetInt();
        break;
      case 2:
        got = r.GetLong();
        break;
      case 3:
        got = r.GetBool() ? 1 : 0;
        break;
      default:
        got = r.GetByte();
        break;
    }
    EXPECT_EQ(got, c.want) << "kind " << c.kind;
    // Each case holds exactly one value, so the cursor has to land on the end without raising the
    // error.
    EXPECT_EQ(r.Pos(), c.bytes.size());
    EXPECT_FALSE(r.Error());
  }
  // These bytes form 0x80000001, the negative subnormal closest to zero. Comparing the bits
  // catches a decoder that loses the last bit and yields -0.
  BinaryReader f(Bytes{0x01, 0x00, 0x00, 0x80});
  const float v = f.GetFloat();
  EXPECT_EQ(std::bit_cast<uint32_t>(v), 0x80000001u);
  EXPECT_TRUE(std::signbit(v));
}

TEST(BinaryReaderTest, Strings) {
  BinaryReader a(Bytes{0x41, 0x42, 0x00, 0x43});
  EXPECT_EQ(a.GetStringAscii(), "AB");
  // The terminator is consumed but not returned: two letters and the zero put the cursor at 3,
  // where the next read finds 0x43.
  EXPECT_EQ(a.Pos(), 3u);
  EXPECT_EQ(a.GetByte(), 0x43);

  BinaryReader empty(Bytes{0x00});
  EXPECT_EQ(empty.GetStringAscii(), "");
  // A lone terminator is still consumed, so the cursor moves by one.
  EXPECT_EQ(empty.Pos(), 1u);

  BinaryReader latin(Bytes{0xE9, 0x00});
  // A byte above 0x7F comes back as the same single char. It is not converted to UTF-8, which
  // would take two bytes.
  EXPECT_EQ(latin.GetStringAscii(), std::string("\xE9"));

  BinaryReader w(Bytes{0x41, 0x00, 0x00, 0x00});
  EXPECT_EQ(w.GetString(), u"A");
  // One UTF-16 unit plus a terminator that is itself two bytes wide.
  EXPECT_EQ(w.Pos(), 4u);

  // "あ" U+3042 and a surrogate pair U+1F600, as UTF-16 units.
  BinaryReader j(Bytes{0x42, 0x30, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0x00});
  // U+3042 takes three bytes. The units D83D DE00 must be joined into one code point and written
  // as four bytes, not as two three-byte sequences.
  EXPECT_EQ(j.GetStringUtf8(), "\xE3\x81\x82\xF0\x9F\x98\x80");
  EXPECT_FALSE(j.Error());
}

TEST(BinaryReaderTest, PosClamps) {
  BinaryReader r(Bytes{1, 2, 3});
  // Positions are clamped to the range from 0 to Size(): -5 becomes 0 and 13 becomes 3, the end
  // itself being a valid position.
  r.SetPos(-5);
  EXPECT_EQ(r.Pos(), 0u);
  r.SetPos(13);
  EXPECT_EQ(r.Pos(), 3u);
  EXPECT_TRUE(r.AtEnd());
  r.SetPos(1);
  EXPECT_EQ(r.Remaining(), 2u);
  // Item takes an absolute index and leaves the cursor alone, which the next check confirms.
  EXPECT_EQ(r.Item(2), 3);
  EXPECT_EQ(r.Pos(), 1u);
  EXPECT_TRUE(r.SetItem(2, 9));
  // The cursor is still at 1 and SetItem has changed the last byte, so the short is made of 2 and
  // 9: 2 + 9 * 256 = 2306.
  EXPECT_EQ(r.GetShort(), 2 | 9 << 8);
  // Index 3 equals the size, so the write is refused and the data does not grow.
  EXPECT_FALSE(r.SetItem(3, 1));
}

// Every read that would run past the end: zero/empty result, error set, cursor at the end, and the
// reader never looks beyond the data (a view over a sub-range of a bigger buffer proves it).
TEST(BinaryReaderTest, ReadingPastTheEnd) {
  // The zeros lie just outside the widest view of eight bytes. A string read that ran on would
  // find its terminator there and return text, which the empty() checks would catch.
  const Bytes backing = {0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x00, 0x00, 0x00, 0x00};
  struct Case {
    const char* name;
    size_t avail;  // bytes visible to the reader, all 0x41 (no terminator)
    std::function<bool(BinaryReader&)> read_is_zero;
  };
  const Case cases[] = {
      {"byte", 0, [](BinaryReader& r) { return r.GetByte() == 0; }},
      {"bool", 0, [](BinaryReader& r) { return !r.GetBool(); }},
      {"short", 1, [](BinaryReader& r) { return r.GetShort() == 0; }},
      {"ushort", 1, [](BinaryReader& r) { return r.GetUShort() == 0; }},
      {"int", 3, [](BinaryReader& r) { return r.GetInt() == 0; }},
      {"uint", 3, [](BinaryReader& r) { return r.GetUInt() == 0; }},
      {"long", 7, [](BinaryReader& r) { return r.GetLong() == 0; }},
      {"float", 3, [](BinaryReader& r) { return r.GetFloat() == 0.0f; }},
      {"ascii", 8, [](BinaryReader& r) { return r.GetStringAscii().empty(); }},
      {"utf16", 8, [](BinaryReader& r) { return r.GetString().empty(); }},
      {"utf16 odd", 7, [](BinaryReader& r) { return r.GetString().empty(); }},
      {"array", 4, [](BinaryReader& r) { return r.GetByteArray(5).empty(); }},
      {"array negative", 4, [](BinaryReader& r) { return r.GetByteArray(-1).empty(); }},
      {"span", 4, [](BinaryReader& r) { return r.GetSpan(5).empty(); }},
      {"skip", 4, [](BinaryReader& r) { return !r.Skip(5); }},
      {"bytes", 2,
       [](BinaryReader& r) {
         // Prefilled with 7 to tell a cleared buffer from an untouched one. Even out[0], for which
         // a byte was available, must be zero after the failure.
         uint8_t out[3] = {7, 7, 7};
         return !r.GetBytes(out) && out[0] == 0 && out[2] == 0;
       }},
  };
  for (const auto& c : cases) {
    BinaryReader r(std::span<const uint8_t>(backing.data(), c.avail));
    EXPECT_TRUE(c.read_is_zero(r)) << c.name;
    EXPECT_TRUE(r.Error()) << c.name;
    // A failed read moves the cursor to the end even if some bytes were left, as with 3 bytes for
    // an int. The one-byte read that follows therefore cannot pick up a leftover 0x41.
    EXPECT_EQ(r.Pos(), r.Size()) << c.name;
    // Sticky: the next read fails as well.
    EXPECT_EQ(r.GetByte(), 0) << c.name;
    EXPECT_TRUE(r.Error()) << c.name;
  }
}

TEST(BinaryReaderTest, ExactFitIsNoError) {
  BinaryReader r(Bytes{1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(r.GetInt(), 0x04030201);
  EXPECT_EQ(r.GetByteArray(3), (Bytes{5, 6, 7}));
  EXPECT_TRUE(r.AtEnd());
  EXPECT_FALSE(r.Error());
  // Asking for zero bytes at the end is a valid read, unlike the negative length in the test
  // above, which sets the error.
  EXPECT_TRUE(r.GetByteArray(0).empty());
  EXPECT_FALSE(r.Error());
}

TEST(BinaryBuilderTest, Encodings) {
  struct Case {
    const char* name;
    std::function<void(BinaryBuilder&)> add;
    Bytes want;
  };
  // Add writes text as UTF-16 with a two-byte zero whether it is given UTF-16 or UTF-8, while
  // AddAscii writes one byte per character and a single zero. AddAscii keeps just the low byte of
  // a UTF-16 unit, so U+0141 comes out as 0x41.
  const Case cases[] = {
      {"string A", [](BinaryBuilder& b) { b.Add(u"A"); }, {0x41, 0x00, 0x00, 0x00}},
      {"utf8 string A", [](BinaryBuilder& b) { b.Add("A"); }, {0x41, 0x00, 0x00, 0x00}},
      {"ascii A", [](BinaryBuilder& b) { b.AddAscii("A"); }, {0x41, 0x00}},
      {"ascii from utf16",
       [](BinaryBuilder& b) { b.AddAscii(std::u16string_view(u"\u0141B")); },
       {0x41, 0x42, 0x00}},
      {"long 1", [](BinaryBuilder& b) { b.Add(int64_t{1}); }, {1, 0, 0, 0, 0, 0, 0, 0}},
      {"true", [](BinaryBuilder& b) { b.Add(true); }, {1}},
      {"ushort", [](BinaryBuilder& b) { b.Add(uint16_t{0xABCD}); }, {0xCD, 0xAB}},
      {"char16", [](BinaryBuilder& b) { b.Add(u'\u3042'); }, {0x42, 0x30}},
      {"uint", [](BinaryBuilder& b) { b.Add(uint32_t{0xDEADBEEF}); }, {0xEF, 0xBE, 0xAD, 0xDE}},
      {"float 1", [](BinaryBuilder& b) { b.Add(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
  };
  for (const auto& c : cases) {
    BinaryBuilder b;
    c.add(b);
    EXPECT_EQ(b.GetArray(), c.want) << c.name;
  }
}

TEST(BinaryBuilderTest, RoundTripOfEveryPrimitive) {
  BinaryBuilder b;
  b.Add(true);
  b.Add(false);
  b.Add(uint8_t{0});
  b.Add(uint8_t{255});
  b.Add(int16_t{-32768});
  b.Add(int16_t{32767});
  b.Add(uint16_t{65535});
  b.Add(std::numeric_limits<int32_t>::min());
  b.Add(std::numeric_limits<int32_t>::max());
  b.Add(uint32_t{0xFFFFFFFF});
  b.Add(std::numeric_limits<int64_t>::min());
  b.Add(std::numeric_limits<int64_t>::max());
  b.Add(-1.5f);
  b.Add(std::numeric_limits<float>::denorm_min());
  // A single char16_t is written as two bytes without a terminator, which is why it is read back
  // with GetShort and not GetString.
  b.Add(u'Z');
  b.Add(u"雲海 RUN");
  b.Add("");
  b.AddAscii("ascii");
  b.AddAscii("");
  const uint8_t raw[] = {9, 8, 7};
  b.AddBytes(raw, sizeof raw);

  BinaryReader r(b.GetArray());
  EXPECT_TRUE(r.GetBool());
  EXPECT_FALSE(r.GetBool());
  EXPECT_EQ(r.GetByte(), 0);
  EXPECT_EQ(r.GetByte(), 255);
  EXPECT_EQ(r.GetShort(), -32768);
  EXPECT_EQ(r.GetShort(), 32767);
  EXPECT_EQ(r.GetShort(), -1);  // ushort 65535 reads back signed
  EXPECT_EQ(r.GetInt(), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(r.GetInt(), std::numeric_limits<int32_t>::max());
  // The uint32_t 0xFFFFFFFF read back through the signed getter.
  EXPECT_EQ(r.GetInt(), -1);
  EXPECT_EQ(r.GetLong(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(r.GetLong(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(r.GetFloat(), -1.5f);
  EXPECT_EQ(r.GetFloat(), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(r.GetShort(), 'Z');
  EXPECT_EQ(r.GetString(), u"雲海 RUN");
  EXPECT_EQ(r.GetString(), u"");
  EXPECT_EQ(r.GetStringAscii(), "ascii");
  EXPECT_EQ(r.GetStringAscii(), "");
  EXPECT_EQ(r.GetByteArray(3), (Bytes{9, 8, 7}));
  EXPECT_TRUE(r.AtEnd());
  EXPECT_FALSE(r.Error());

  b.Clear();
  EXPECT_EQ(b.Size(), 0u);
}

TEST(Utf8Test, InvalidInputBecomesReplacement) {
  // C0 80 is an overlong form of zero and must not decode to it. Each bad byte gives its own
  // U+FFFD, and the letters around them survive.
  EXPECT_EQ(Qv::Utf8ToUtf16("a\xC0\x80z"), u"a\uFFFD\uFFFDz");
  // A three-byte sequence cut off after two bytes also gives one replacement per byte, not one for
  // the whole sequence.
  EXPECT_EQ(Qv::Utf8ToUtf16("\xE3\x81"), u"\uFFFD\uFFFD");
  // A high surrogate without its partner has no UTF-8 form, so it is written as U+FFFD, which is
  // EF BF BD.
  EXPECT_EQ(Qv::Utf16ToUtf8(std::u16string(1, char16_t{0xD800})), "\xEF\xBF\xBD");
  EXPECT_EQ(Qv::Utf8ToUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
}

}  // namespace
