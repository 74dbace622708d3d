// The writer's own encoder against msgpack-c's packer: the same bytes for every form boundary, and the
// vector holding exactly the written bytes once the writer is finished.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <msgpack.hpp>

#include "net/wire/writer.h"

namespace {

using Network::Wire::Writer;

// Compares the project's Writer with msgpack-c's packer by running the same write through both.
// Ours and Theirs each take a callback, give it a fresh encoder and return the bytes, so a test
// only names the two matching calls. The values lie on both sides of the points where MessagePack
// changes form. The last test mixes both encoders on one vector that is not empty at the start.
template <class F>
std::vector<uint8_t> Ours(F&& write) {
  std::vector<uint8_t> out;
  Writer w(out);
  write(w);
  // The vector is sized exactly only once the writer is finished, so this has to come before the
  // return.
  w.Finish();
  return out;
}

// The reference side: the packer writes into an sbuffer, whose chars are copied out as bytes so
// that the two results can be compared directly.
template <class F>
std::vector<uint8_t> Theirs(F&& pack) {
  msgpack::sbuffer buf;
  msgpack::packer<msgpack::sbuffer> p(buf);
  pack(p);
  return std::vector<uint8_t>(buf.data(), buf.data() + buf.size());
}

TEST(WireWriter, IntegersTakeMsgpackCsFormAtEveryBoundary) {
  // The neighbours matter: -32 is the single byte e0, while -33 becomes d0 df.
  const std::vector<int64_t> values = {0, 1, 127, 128, 255, 256, 65535, 65536, 4294967295LL, 4294967296LL,
                                       INT64_MAX, -1, -32, -33, -128, -129, -32768, -32769, INT32_MIN,
                                       static_cast<int64_t>(INT32_MIN) - 1, INT64_MIN};
  for (const int64_t v : values) {
    EXPECT_EQ(Ours([&](Writer& w) { w.WriteInt64(v); }),
              Theirs([&](auto& p) { p.pack_int64(v); }))
        << v;
    // Narrowing a value outside this range would change it, so only those that fit are also tried
    // as int32_t.
    if (v >= INT32_MIN && v <= INT32_MAX) {
      const auto v32 = static_cast<int32_t>(v);
      EXPECT_EQ(Ours([&](Writer& w) { w.WriteInt32(v32); }), Theirs([&](auto& p) { p.pack_int32(v32); })) << v;
    }
  }
  for (const uint64_t v : {uint64_t{0}, uint64_t{127}, uint64_t{128}, uint64_t{UINT32_MAX}, uint64_t{UINT64_MAX}}) {
    EXPECT_EQ(Ours([&](Writer& w) { w.WriteUInt64(v); }), Theirs([&](auto& p) { p.pack_uint64(v); })) << v;
  }
}

TEST(WireWriter, StringsAndHeadersTakeMsgpackCsForm) {
  // 31, 255 and 65535 are the longest strings for fixstr, str8 and str16; the number after each
  // needs the next larger header.
  for (const size_t n : {0, 1, 31, 32, 255, 256, 65535, 65536}) {
    const std::string s(n, 'x');
    EXPECT_EQ(Ours([&](Writer& w) { w.WriteString(s); }), Theirs([&](auto& p) {
                // msgpack-c writes a string in two calls, the header and then the body, where
                // WriteString does both.
                p.pack_str(static_cast<uint32_t>(n));
                p.pack_str_body(s.data(), static_cast<uint32_t>(n));
              }))
        << n;
  }
  // Only headers are written here, with no elements after them. 15 still fits in one byte, while
  // 16 needs de 00 10 for a map and dc 00 10 for an array.
  for (const uint32_t n : {0u, 15u, 16u, 65535u, 65536u}) {
    EXPECT_EQ(Ours([&](Writer& w) { w.WriteMapHeader(n); }), Theirs([&](auto& p) { p.pack_map(n); })) << n;
    EXPECT_EQ(Ours([&](Writer& w) { w.WriteArrayHeader(n); }), Theirs([&](auto& p) { p.pack_array(n); })) << n;
  }
  EXPECT_EQ(Ours([](Writer& w) {
              w.WriteNil();
              w.WriteBool(true);
              w.WriteBool(false);
            }),
            (std::vector<uint8_t>{0xc0, 0xc3, 0xc2}));
}

TEST(WireWriter, AppendsToWhatTheVectorHeldAndSizesItExactlyWhenFinished) {
  std::vector<uint8_t> out = {0x01, 0x02};
  {
    // The inner block ends the writer's life without a call to Finish, and out is compared only
    // after that.
    Writer w(out);
    // Size includes the two bytes that were already in the vector.
    EXPECT_EQ(w.Size(), 2u);
    for (int i = 0; i < 1000; ++i) w.WriteInt32(i);  // grows past any first allocation
    w.Packer().pack_int32(-5);                         // the packer writes through the same buffer
    w.WriteRaw(std::vector<uint8_t>{0xaa});
  }
  std::vector<uint8_t> expect = {0x01, 0x02};
  msgpack::sbuffer buf;
  msgpack::packer<msgpack::sbuffer> p(buf);
  for (int i = 0; i < 1000; ++i) p.pack_int32(i);
  p.pack_int32(-5);
  // The reference bytes go behind the same two leading bytes, so an overwritten prefix would show
  // as well.
  expect.insert(expect.end(), buf.data(), buf.data() + buf.size());
  expect.push_back(0xaa);
  EXPECT_EQ(out, expect);
}

}  // namespace
